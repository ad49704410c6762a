/*
 * Pins down the pure lookup and formatting functions behind the deck screens: strings, numbers and
 * optionals go in, and colours, icons, glyphs or texts come out. Most tests walk a small local
 * table of cases and compare one or more functions against each row, and the tables usually end
 * with an unknown or empty key to fix the fallback. No widget, controller or shared fixture is
 * involved, so the tests hold no common state and can run in any order.
 */
#include "ui/screens/decks/deck_look.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/kit/paint/palette.h"

namespace veyra {
namespace {

// Matching is exact and case-sensitive: "White" does not count as "white". It lands on the same
// blue as an empty or unknown karma, which is the fourth case.
TEST(DeckLookTest, KarmaColourHasFourCases) {
    struct Case {
        std::string karma;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"white", palette::amber},
        {"black", palette::purple},
        {"neutral", palette::grey},
        {"", palette::blue},
        {"White", palette::blue},
        {"chaos", palette::blue},
    };
    for (const auto& c : cases) {
        // The trace adds the row's key to a failure message, since every row fails at the same
        // source line.
        SCOPED_TRACE(c.karma);
        EXPECT_EQ(deckKarmaColor(c.karma), c.colour);
    }
}

TEST(DeckLookTest, GridColumnsFollowWidthWithinTwoToSix) {
    struct Case {
        int width;
        int columns;
    };
    // The widths sit on both sides of each step. The results fit one column per full 160 pixels,
    // held between 2 and 6: 479 gives 2, 480 gives 3, and 1920 would give 12 but stays at 6. Zero
    // and negative widths also yield 2, so a grid that has not been laid out yet still gets a
    // usable column count.
    const Case cases[] = {
        {-50, 2}, {0, 2},   {319, 2},  {320, 2},  {479, 2},  {480, 3},  {639, 3},
        {640, 4}, {799, 4}, {800, 5},  {959, 5},  {960, 6},  {1920, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(cardGridColumnCount(c.width), c.columns);
    }
}

// Two thresholds are at work. The badge appears from the first copy, while its colour and the
// hover strip change only when copies reach the limit. With a limit of 1 both happen at once, as
// the last row shows. The text and colour functions must still answer for zero copies, although no
// badge is shown then.
TEST(DeckLookTest, TileBadgeAndStripFollowCopiesAgainstLimit) {
    struct Case {
        int copies;
        int limit;
        bool badge;
        std::string badgeText;
        std::uint32_t badgeColour;
        std::string_view strip;
    };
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
    // "veyra_socket" is shortened to SOCKET, and "equipment" shares both text and colour with
    // "item". Any other type is put in capitals on grey, so "relic" still reads RELIC and an empty
    // type gives an empty text.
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
    // An unknown karma borrows the scales icon of "neutral" but keeps its own name in capitals, so
    // "chaos" remains recognisable.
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
    // The unlisted suit "stars" yields a plain question mark, never an empty badge.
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
    // "frost" is the one id without a glyph of its own; the question mark emoji it gets is also
    // what its chip text shows further down.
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

// The first option of each table carries an empty value, which stands for no filter. Labels and
// values are checked as separate lists, so a change in order or a label paired with the wrong
// value fails too.
TEST(DeckLookTest, FilterChipTablesStartWithTheClearingOption) {
    struct Case {
        std::span<const FilterChipOption> options;
        std::vector<std::string> labels;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {typeFilterOptions(),
         {"All Types", "Unit", "Spell", "Socket", "Item"},
         {"", "unit", "spell", "veyra_socket", "item"}},
        {karmaFilterOptions(),
         {"All Karma", "☀️ White", "🌙 Black", "⚖️ Neutral"},
         {"", "white", "black", "neutral"}},
        {suitFilterOptions(),
         {"All Suits", "♦ Diamonds", "♣ Clubs", "♠ Spades", "♥ Hearts"},
         {"", "diamonds", "clubs", "spades", "hearts"}},
        {rarityFilterOptions(),
         {"All Rarities", "Common", "Uncommon", "Rare", "Epic", "Legendary"},
         {"", "common", "uncommon", "rare", "epic", "legendary"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels.front());
        std::vector<std::string> labels;
        std::vector<std::string> values;
        for (const auto& option : c.options) {
            // The option texts are copied into owned strings so that the two vectors compare
            // directly with the expected ones.
            labels.emplace_back(option.label);
            values.emplace_back(option.value);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(values, c.values);
    }

    std::vector<std::string> costLabels;
    // Cost needs an optional where the other filters use an empty string, because 0 is a real cost
    // and must differ from no filter. The "5+" chip carries the plain value 5.
    std::vector<std::optional<int>> costValues;
    for (const auto& option : costFilterOptions()) {
        costLabels.emplace_back(option.label);
        costValues.push_back(option.value);
    }
    EXPECT_EQ(costLabels, (std::vector<std::string>{"All Costs", "0", "1", "2", "3", "4", "5+"}));
    EXPECT_EQ(costValues, (std::vector<std::optional<int>>{std::nullopt, 0, 1, 2, 3, 4, 5}));
}

TEST(DeckLookTest, ManifestChipOrderAndText) {
    // Begin and end come from two separate calls, so both must refer to the same lasting storage.
    // If the function returned a new container by value, the two iterators would not form a valid
    // range.
    const std::vector<std::string_view> order(manifestChipOrder().begin(), manifestChipOrder().end());
    EXPECT_EQ(order, (std::vector<std::string_view>{"slash", "stab", "crush", "fire", "shock", "magic",
                                                    "psychic", "void", "poison"}));
    // The range part appears only when a range is given. An id without an icon still produces a
    // full chip.
    EXPECT_EQ(manifestChipText("fire", 3, std::nullopt), "🔥 fire: 3");
    EXPECT_EQ(manifestChipText("slash", 2, 1), "⚔️ slash: 2 (Range 1)");
    EXPECT_EQ(manifestChipText("frost", 1, 4), "❓ frost: 1 (Range 4)");
}

TEST(DeckLookTest, PreviewIconsAndColoursByKind) {
    struct TypeCase {
        std::string type;
        IconId icon;
    };
    // The key is "veyra_socket"; plain "socket" is unknown here and gets the help icon.
    for (const TypeCase& c : {TypeCase{"unit", IconId::person}, TypeCase{"spell", IconId::wand},
                              TypeCase{"veyra_socket", IconId::bolt}, TypeCase{"item", IconId::storageBox},
                              TypeCase{"equipment", IconId::storageBox}, TypeCase{"socket", IconId::helpOutline}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(previewTypeIcon(c.type), c.icon);
    }

    struct CostCase {
        std::string type;
        SectionLook look;
    };
    // An unlisted cost such as "exile" falls back to a yellow warning. Comparing whole structs
    // checks colour and icon together, which relies on SectionLook having an equality operator.
    for (const CostCase& c : {CostCase{"sacrifice_units", {palette::red, IconId::personRemove}},
                              CostCase{"discard_cards", {palette::orange, IconId::binOutline}},
                              CostCase{"pay_hp", {palette::pink, IconId::heart}},
                              CostCase{"exile", {palette::yellow, IconId::warning}}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(castCostLook(c.type), c.look);
    }

    struct SlotCase {
        std::string type;
        SlotLook look;
        std::string toolTip;
    };
    // "any" and the empty type share one look but not one tooltip: the tooltip is the type with
    // its first letter raised, so an empty type leaves it empty.
    for (const SlotCase& c : {SlotCase{"weapon", {IconId::gavel, palette::orange}, "Weapon"},
                              SlotCase{"armor", {IconId::shield, palette::blue}, "Armor"},
                              SlotCase{"accessory", {IconId::gem, palette::purple}, "Accessory"},
                              SlotCase{"consumable", {IconId::drinkingGlass, palette::green}, "Consumable"},
                              SlotCase{"any", {IconId::storageBoxOutline, deckTone::lightBrown}, "Any"},
                              SlotCase{"", {IconId::storageBoxOutline, deckTone::lightBrown}, ""}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(slotLook(c.type), c.look);
        EXPECT_EQ(slotToolTip(c.type), c.toolTip);
    }
    // The slot count decides the length of the result. Missing types are filled with "any", so 3
    // slots with one type give two fillers, and surplus types are cut from the end, so 1 slot
    // keeps only "armor".
    EXPECT_EQ(itemSlotTypes(3, {"weapon"}), (std::vector<std::string>{"weapon", "any", "any"}));
    EXPECT_EQ(itemSlotTypes(1, {"armor", "weapon"}), (std::vector<std::string>{"armor"}));
}

TEST(DeckLookTest, LevelHeroAndCountTexts) {
    // The flag changes only the prefix, and a missing level is written as a dash.
    EXPECT_EQ(levelBoxText(true, 1), "Starting Level: 1");
    EXPECT_EQ(levelBoxText(false, 3), "Level: 3");
    EXPECT_EQ(levelBoxText(false, std::nullopt), "Level: -");
    struct RankCase {
        std::optional<std::string> rank;
        std::string text;
    };
    // Ranks are matched in lower case only, so "King" is treated like a missing rank and shows a
    // question mark.
    for (const RankCase& c : {RankCase{"jack", "Hero Unit (Jack)"}, RankCase{"queen", "Hero Unit (Queen)"},
                              RankCase{"king", "Hero Unit (King)"}, RankCase{"King", "Hero Unit (?)"},
                              RankCase{std::nullopt, "Hero Unit (?)"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(heroBoxText(c.rank), c.text);
    }
    EXPECT_EQ(inDeckText(2, 4), "In deck: 2 / 4");
    // The optional flag has three states: true is a trigger socket, false a continuous one, and an
    // unset flag must still return a usable look.
    EXPECT_EQ(socketKindLook(true).title, "Trigger Socket");
    EXPECT_EQ(socketKindLook(false).title, "Continuous Socket");
    EXPECT_EQ(socketKindLook(std::nullopt).icon, IconId::loop);
}

}  // namespace
}  // namespace veyra
