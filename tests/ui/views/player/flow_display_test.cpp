/*
 * Checks the flow meter at two levels. Pure look functions get sizes and flow values, and their
 * results are compared at the boundaries; then real widgets are built, resized and grabbed to see
 * that the same rules reach the chips and the pixels. A widget reads flow and cap from the player
 * object in its inputs, so a test that changes the player later calls setInputs again before it
 * grabs.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ui/kit/paint/palette.h"
#include "../../paint_test_support.h"
#include "player_test_support.h"
#include "ui/views/player/flow_display.h"
#include "ui/views/player/side_palette.h"

namespace veyra {
namespace {

TEST(FlowDisplayTest, ChipSizeBoltAndBorderAroundFourteenPixels) {
    struct Case {
        int width;
        std::int64_t cap;
        double size;
        bool bolt;
        double border;
    };
    // The width less 16 is split into cap + 1 parts and held to 12 to 18. The bolt comes at 14,
    // the thick border only above it, so exactly 14 gives a bolt with border 1. At width 40 and
    // cap 20, 24 / 21 is about 1.1 and is raised to 12.
    const Case cases[] = {
        {160, 10, 12.0 + 12.0 / 11.0, false, 1},  // 144 / 11, about 13.1
        {160, 5, 18, true, 2},                    // 144 / 6 = 24, held to 18
        {100, 5, 14, true, 1},                    // 84 / 6 = 14: the bolt, a thin border
        {115, 6, 99.0 / 7.0, true, 2},            // about 14.1
        {40, 20, 12, false, 1},                   // held to 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " / " + std::to_string(c.cap));
        const FlowDisplayLook look = flowDisplayLook(0, c.cap, false, QSize(c.width, -1));
        EXPECT_DOUBLE_EQ(look.chipSize, c.size);
        const FlowChipLook filled = flowChipLook(true, look.accent, look.chipSize);
        EXPECT_EQ(filled.bolt, c.bolt);
        EXPECT_EQ(filled.borderWidth, c.border);
        // An unfilled chip has no bolt even at 18, where a filled one has.
        EXPECT_FALSE(flowChipLook(false, look.accent, look.chipSize).bolt);
    }
}

TEST(FlowDisplayTest, HeightFormsSwitchAtTheirHeightsForWideAndNarrow) {
    struct Case {
        int width;
        int height;
        FlowDisplayForm form;
    };
    // Each pair sits one pixel either side of a switch: 28 and 44 at width 160, 26 and 42 at width
    // 120. A height of -1 sets no limit and gives the fullest form.
    const Case cases[] = {
        {160, 27, FlowDisplayForm::oneLine},  {160, 28, FlowDisplayForm::readOut},
        {160, 43, FlowDisplayForm::readOut},  {160, 44, FlowDisplayForm::readOutAndChips},
        {120, 25, FlowDisplayForm::oneLine},  {120, 26, FlowDisplayForm::readOut},
        {120, 41, FlowDisplayForm::readOut},  {120, 42, FlowDisplayForm::readOutAndChips},
        {120, -1, FlowDisplayForm::readOutAndChips},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(flowDisplayLook(3, 10, false, QSize(c.width, c.height)).form, c.form);
    }
    // At height 20 the form is oneLine, yet the look still carries the readOut text: both texts
    // are filled in whatever the form.
    const FlowDisplayLook wide = flowDisplayLook(3, 10, true, QSize(160, 20));
    EXPECT_EQ(wide.oneLine, QStringLiteral("⚡3/10"));
    EXPECT_EQ(wide.readOut, QStringLiteral("3/10"));
    EXPECT_TRUE(wide.showFlowWord);
    EXPECT_EQ(wide.accent, kRedSide.shade400);
    EXPECT_EQ(wide.background, palette::atPercent(kRedSide.shade900, 40));
    EXPECT_FALSE(flowDisplayLook(3, 10, false, QSize(149, 20)).showFlowWord);
}

TEST(FlowDisplayTest, ChipsShownAndFilledByFlowAndCap) {
    struct Case {
        std::int64_t flow;
        std::int64_t cap;
        int chips;
        int filled;
    };
    // A flow above the cap fills every chip and no more, a negative flow fills none, and a
    // negative cap makes no chips.
    const Case cases[] = {
        {3, 10, 10, 3}, {0, 0, 0, 0}, {7, 5, 5, 5}, {-2, 4, 4, 0}, {2, -3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flow) + "/" + std::to_string(c.cap));
        auto player = playertest::makePlayer("Ann");
        player->flow = c.flow;
        player->maxFlow = c.cap;
        FlowDisplay display({player, false});
        display.resize(200, 80);
        const auto chips = display.chips();
        // Fatal on a mismatch, because the last loop indexes chips up to the expected filled
        // count.
        ASSERT_EQ(static_cast<int>(chips.size()), c.chips);
        int filled = 0;
        for (const Chip* chip : chips) filled += chip->isSelected() ? 1 : 0;
        EXPECT_EQ(filled, c.filled);
        // The count alone would accept any chips; the filled ones have to be the first in the row.
        for (int i = 0; i < c.filled; ++i) EXPECT_TRUE(chips[static_cast<std::size_t>(i)]->isSelected());
    }
    // A cap of 0 reads 0/0 without chips.
    auto empty = playertest::makePlayer("Ann");
    FlowDisplay display({empty, false});
    display.resize(200, 80);
    EXPECT_EQ(display.look().readOut, QStringLiteral("0/0"));
}

TEST(FlowDisplayTest, FilledChipsShowTheAccentAndEmptyOnesGrey) {
    auto player = playertest::makePlayer("Ann");
    player->flow = 1;
    player->maxFlow = 2;
    FlowDisplay display({player, false});
    display.resize(200, 80);
    const QImage image = display.grab().toImage();
    const auto chips = display.chips();
    ASSERT_EQ(chips.size(), 2u);
    // Just inside each chip's left edge, past the border.
    const QPoint filled = chips[0]->mapTo(&display, QPoint(4, chips[0]->height() / 2));
    const QPoint empty = chips[1]->mapTo(&display, QPoint(4, chips[1]->height() / 2));
    painttest::expectRgbNear(image.pixelColor(filled), kBlueSide.shade400);
    painttest::expectRgbNear(image.pixelColor(empty), palette::darkGrey);

    // Chips are drawn from pictures kept per look: the chip that fills, and
    // the other side's accent at the same size, each show their own colour.
    player->flow = 2;
    // The point from the first layout is used again: cap and size are unchanged, so the second
    // chip stays where it was.
    display.setInputs({player, false});
    painttest::expectRgbNear(display.grab().toImage().pixelColor(empty), kBlueSide.shade400);
    display.setInputs({player, true});
    painttest::expectRgbNear(display.grab().toImage().pixelColor(empty), sidePalette(true).shade400);
}

TEST(FlowDisplayTest, NoPlayerGivesZeroSize) {
    FlowDisplay display({nullptr, false});
    EXPECT_EQ(display.sizeHint(), QSize(0, 0));
}

}  // namespace
}  // namespace veyra
