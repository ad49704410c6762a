/*
 * Compares the palette helpers with tables of expected 8-bit values. The inputs include
 * out-of-range numbers and NaN, because the helpers must clamp or fall back instead of passing
 * these on to a colour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ui/kit/paint/palette.h"

namespace veyra {
namespace {

TEST(PaletteTest, ColourAtPercentRoundsHalvesAway) {
    struct Case {
        double percent;
        int alpha;
    };
    // 10 % is 25.5 and 30 % 76.5: the halves go up.
    const Case cases[] = {{0, 0},   {10, 26},  {12, 31},  {30, 77},   {50, 128},  {70, 179},
                          {85, 217}, {100, 255}, {-5, 0},  {140, 255}, {std::nan(""), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(alphaForPercent(c.percent), c.alpha);
        // atPercent() takes an int, so fractions are left out, and NaN must not reach the cast,
        // where its conversion is undefined.
        if (!std::isnan(c.percent) && c.percent == std::floor(c.percent)) {
            EXPECT_EQ(palette::atPercent(0xFF123456u, static_cast<int>(c.percent)),
                      (static_cast<std::uint32_t>(c.alpha) << 24) | 0x123456u);
        }
    }
    // White at 70 %: 178.5 rounds up to 179, which is 0xB3.
    EXPECT_EQ(palette::dimmedWhite, 0xB3FFFFFFu);
}

TEST(PaletteTest, ColourAtOpacityTakesTheEightBitRule) {
    struct Case {
        double opacity;
        int alpha;
    };
    // The last three are opacities at which a 16-bit alpha read back as
    // 8 bits lands one step above the rule (172, 216, 223).
    const Case cases[] = {{0.0, 0},        {0.1, 26},       {0.5, 128},      {0.7, 179},
                          {1.0, 255},      {-0.2, 0},       {1.5, 255},      {std::nan(""), 0},
                          {0.672549, 171}, {0.845098, 215}, {0.872549, 222}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        EXPECT_EQ(alphaForOpacity(c.opacity), c.alpha);
        // At 0.672549 the product with 255 is just under 171.5, so the alpha is 171.
        const QColor viaArgb = argbAtOpacity(0xFF2196F3u, c.opacity);
        EXPECT_EQ(viaArgb.alpha(), c.alpha);
        EXPECT_EQ(viaArgb.rgb() & 0xFFFFFFu, 0x2196F3u);
        // The colour's own alpha of 40 is replaced, not multiplied in.
        EXPECT_EQ(atOpacity(QColor(10, 20, 30, 40), c.opacity).alpha(), c.alpha);
    }
}

TEST(PaletteTest, KarmaSideAndCycleColours) {
    struct Case {
        std::string karma;
        std::uint32_t color;
    };
    // Matching is case-sensitive: "White" gets the same grey as an empty or neutral karma.
    const Case cases[] = {{"white", 0xFFFFC107u}, {"black", 0xFF673AB7u}, {"neutral", 0xFF9E9E9Eu},
                          {"", 0xFF9E9E9Eu},      {"White", 0xFF9E9E9Eu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.karma);
        EXPECT_EQ(karmaColor(c.karma), c.color);
    }
    // The second argument replaces the grey fallback and leaves the colours of known karmas alone.
    EXPECT_EQ(karmaColor("neutral", palette::blue), 0xFF2196F3u);
    EXPECT_EQ(karmaColor("black", palette::blue), 0xFF673AB7u);

    EXPECT_EQ(sideColor(Player::player1), 0xFF2196F3u);
    EXPECT_EQ(sideColor(Player::player2), 0xFFF44336u);
    EXPECT_EQ(cycleColor(true), 0xFFFFC107u);
    EXPECT_EQ(cycleColor(false), 0xFF2196F3u);
}

TEST(PaletteTest, ClampsAndAlphaLimits) {
    EXPECT_EQ(withAlpha(0xFF112233u, -4).alpha(), 0);
    EXPECT_EQ(withAlpha(0xFF112233u, 300).alpha(), 255);
    // An alpha of 64 is 0x40 and replaces the old alpha byte.
    EXPECT_EQ(withAlpha(0x00112233u, 64).rgba(), 0x40112233u);
    EXPECT_EQ(clampOr(std::nan(""), 0, 1, 0.25), 0.25);
    // Crossed limits: the lower one wins.
    EXPECT_EQ(clampOr(5, 3, 2, 0), 3);
    // Alpha is blended like the other channels: halfway from 0 to 255 is 127.5, rounded up to
    // 0x80.
    EXPECT_EQ(lerpColor(argbColor(0x00000000u), argbColor(0xFFFFFFFFu), 0.5).rgba(), 0x80808080u);
}

}  // namespace
}  // namespace veyra
