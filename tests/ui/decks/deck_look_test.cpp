/*
 * Pins the texts, colours, glyphs and column counts that the deck look functions return for given
 * strings and numbers. Each test walks a table of inputs beside the results expected for them, and
 * SCOPED_TRACE names the row in a failure's message, since a bare colour mismatch would not say
 * which input caused it. The tables include values with no entry of their own, so the fallbacks
 * are fixed as firmly as the regular cases. The tests share no state and can run in any order.
 */
#include "ui/decks/deck_look.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/kit/palette.h"

namespace veyra {
namespace {

TEST(DeckLookTest, KarmaColourHasFourCases) {
    struct Case {
        std::string karma;
        std::uint32_t colour;
    };
    // Matching is exact and minds the case: "White" falls to the same blue as an empty or unknown
    // karma.
    const Case cases[] = {
        {"white", palette::amber},
        {"black", palette::purple},
        {"neutral", palette::grey},
        {"", palette::blue},
        {"White", palette::blue},
        {"chaos", palette::blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.karma);
        EXPECT_EQ(deckKarmaColor(c.karma), c.colour);
    }
}

TEST(DeckLookTest, GridColumnsFollowWidthWithinTwoToSix) {
    struct Case {
        int width;
        int columns;
    };
    // The expected counts follow whole steps of 160 held between 2 and 6: 479 / 160 gives 2, 480 /
    // 160 gives 3, and 1920 / 160 gives 12, cut to 6. Pairs such as 959 and 960 sit on both sides
    // of a step.
    const Case cases[] = {
        {-50, 2}, {0, 2},   {319, 2},  {320, 2},  {479, 2},  {480, 3},  {639, 3},
        {640, 4}, {799, 4}, {800, 5},  {959, 5},  {960, 6},  {1920, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(cardGridColumnCount(c.width), c.columns);
    }
}

TEST(DeckLookTest, TileBadgeAndStripFollowCopiesAgainstLimit) {
    struct Case {
        int copies;
        int limit;
        bool badge;
        std::string badgeText;
        std::uint32_t badgeColour;
        std::string_view strip;
    };
    // Red and "Max copies" begin where copies equals the limit, so 1 of 1 is full while 1 of 4 is
    // still green. The text "0/4" is formed even though the badge stays hidden at zero.
    const Case cases[] = {
        {0, 4, false, "0/4", palette::green, "Click to add"},
        {1, 4, true, "1/4", palette::green, "Click to add"},
        {3, 4, true, "3/4", palette::green, "Click to add"},
        {4, 4, true, "4/4", palette::red, "Max copies"},
        {1, 1, true, "1/1", palette::red, "Max copies"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badgeText);
        EXPECT_EQ(tileShowsCopyBadge(c.copies), c.badge);
        EXPECT_EQ(tileCopyBadgeText(c.copies, c.limit), c.badgeText);
        EXPECT_EQ(tileCopyBadgeColor(c.copies, c.limit), c.badgeColour);
        EXPECT_EQ(tileHoverStripText(c.copies, c.limit), c.strip);
    }
    EXPECT_EQ(maxCopiesNoticeText("Fire Imp"), "Maximum copies of Fire Imp reached");
}

TEST(DeckLookTest, TypeBadgeTextAndColour) {
    struct Case {
        std::string type;
        std::string text;
        std::uint32_t colour;
    };
    // A type without an entry shows its own name in capitals on grey, and an empty one gives an
    // empty text.
    const Case cases[] = {
        {"unit", "UNIT", palette::blue},
        {"spell", "SPELL", palette::purple},
        {"veyra_socket", "SOCKET", palette::cyan},
        {"item", "ITEM", palette::brown},
        {"equipment", "ITEM", palette::brown},
        {"relic", "RELIC", palette::grey},
        {"", "", palette::grey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(typeBadgeText(c.type), c.text);
        EXPECT_EQ(typeBadgeColor(c.type), c.colour);
    }
}

TEST(DeckLookTest, SubtypeKarmaAndSuitBadgeTexts) {
    EXPECT_EQ(formatSubtype("weapon"), "Weapon");
    EXPECT_EQ(formatSubtype(""), "");

    struct KarmaCase {
        std::string karma;
        std::string_view icon;
        std::string text;
    };
    // Here an unknown karma shares neutral's scales but keeps its own name in capitals.
    const KarmaCase karmas[] = {
        {"white", "☀️", "WHITE"},
        {"black", "🌙", "BLACK"},
        {"neutral", "⚖️", "NEUTRAL"},
        {"chaos", "⚖️", "CHAOS"},
    };
    for (const auto& c : karmas) {
        SCOPED_TRACE(c.karma);
        EXPECT_EQ(karmaBadgeIcon(c.karma), c.icon);
        EXPECT_EQ(karmaBadgeText(c.karma), c.text);
    }

    struct SuitCase {
        std::string suit;
        std::string_view glyph;
    };
    const SuitCase suits[] = {
        {"diamonds", "♦"}, {"clubs", "♣"}, {"spades", "♠"}, {"hearts", "♥"}, {"stars", "?"},
    };
    for (const auto& c : suits) {
        SCOPED_TRACE(c.suit);
        EXPECT_EQ(suitBadgeText(c.suit), c.glyph);
    }
}

TEST(DeckLookTest, ManifestIconsByIdWithQuestionMarkForOthers) {
    struct Case {
        std::string id;
        std::string_view glyph;
    };
    // Glyphs are compared byte by byte, so one retyped without its invisible emoji variation
    // selector no longer matches.
    const Case cases[] = {
        {"slash", "⚔️"},  {"stab", "🗡️"},  {"crush", "🔨"}, {"fire", "🔥"},
        {"shock", "⚡"},   {"magic", "✨"},  {"psychic", "🧠"}, {"void", "🌀"},
        {"poison", "☠️"}, {"frost", "❓"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(manifestIcon(c.id), c.glyph);
    }
}

}  // namespace
}  // namespace veyra
