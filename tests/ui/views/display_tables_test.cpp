/*
 * Checks the lookup helpers that turn ids, signs, suits and numbers into the names, icons and
 * colours to display. Most tests walk rows of input and expected output, pairing known keys with
 * near misses so that both the table entries and the fallbacks are pinned. Letter case counts for
 * damage types and suits, but not for zodiac signs. The tests share no state, so their order
 * doesn't matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/views/info_panel_utils.h"
#include "ui/views/manifest_display.h"
#include "ui/views/zodiac_utils.h"

namespace veyra {
namespace {

// `id` is the key handed to all three lookups; the other fields are what they must return for it.
struct TablesManifestCase {
    std::string id;
    std::string name;
    IconId icon;
    std::uint32_t color;
};

TEST(DisplayTablesTest, DamageTypesComparedExactlyWithFallbacks) {
    // "fire" and "Fire" give the same name, so only icon and colour tell a hit from a miss: the
    // flame for the first, the question mark for the second.
    const std::vector<TablesManifestCase> cases = {
        {"slash", "Slash", IconId::scissors, 0xFFBDBDBD},
        {"fire", "Fire", IconId::flame, 0xFFFB8C00},
        {"psychic", "Psychic", IconId::psychology, 0xFFF06292},
        {"void", "Void", IconId::moon, 0xFF512DA8},
        {"physical", "Physical", IconId::boxingGlove, 0xFF9E9E9E},
        // Not in the table: the id capitalised, the question mark, light grey.
        {"ice", "Ice", IconId::helpOutline, 0xFFBDBDBD},
        {"Fire", "Fire", IconId::helpOutline, 0xFFBDBDBD},
        {"POISON", "POISON", IconId::helpOutline, 0xFFBDBDBD},
        {"", "", IconId::helpOutline, 0xFFBDBDBD},
    };
    for (const TablesManifestCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(getManifestDisplayName(c.id), c.name);
        EXPECT_EQ(getManifestIcon(c.id), c.icon);
        EXPECT_EQ(getManifestColor(c.id), c.color);
    }
}

TEST(DisplayTablesTest, ZodiacLookupIgnoresLetterCase) {
    for (const char* sign : {"leo", "Leo", "LEO"}) {
        SCOPED_TRACE(sign);
        const std::optional<ZodiacData> data = ZodiacUtils::getData(sign);
        // Ends the test on a miss, because the lines below dereference the optional.
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->name, "Leo");
        EXPECT_EQ(data->element, ZodiacElement::fire);
        EXPECT_EQ(data->color, 0xFFFFD700u);
        // Compares the whole records, so no field covered by their equality may depend on the
        // spelling.
        EXPECT_EQ(*data, *ZodiacUtils::getData("leo"));
        EXPECT_EQ(ZodiacUtils::getColor(sign), 0xFFFFD700u);
        EXPECT_EQ(ZodiacUtils::getSymbol(sign), "\u264C");
    }
    const std::optional<ZodiacData> pisces = ZodiacUtils::getData("pisces");
    ASSERT_TRUE(pisces.has_value());
    EXPECT_EQ(pisces->symbol, "\xE2\x99\x93");  // U+2653 alone, no variation selector
    EXPECT_EQ(pisces->element, ZodiacElement::water);

    // Only letter case is forgiven: the space inside "le o" already makes it a miss.
    for (const char* unknown : {"ophiuchus", "", "le o"}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(ZodiacUtils::getData(unknown).has_value());
        EXPECT_EQ(ZodiacUtils::getColor(unknown), 0xFF9E9E9Eu);
        EXPECT_EQ(ZodiacUtils::getSymbol(unknown), "?");
    }
}

// One function keeps the type name as a prefix, the other gives the bare capitalised word.
TEST(DisplayTablesTest, ZodiacElementTexts) {
    EXPECT_EQ(zodiacElementText(ZodiacElement::fire), "ZodiacElement.fire");
    EXPECT_EQ(zodiacElementText(ZodiacElement::water), "ZodiacElement.water");
    EXPECT_EQ(zodiacElementDisplay(ZodiacElement::earth), "Earth");
    EXPECT_EQ(zodiacElementDisplay(ZodiacElement::air), "Air");
}

TEST(DisplayTablesTest, SuitAndCategoryColours) {
    // "hearts" is red but "Hearts" falls back to grey, so callers must pass the suit in lower
    // case.
    const std::vector<std::pair<std::string, std::uint32_t>> suits = {
        {"diamonds", 0xFF00BCD4}, {"clubs", 0xFF4CAF50}, {"spades", 0xFF9575CD},
        {"hearts", 0xFFF44336},   {"Hearts", 0xFF9E9E9E}, {"", 0xFF9E9E9E},
    };
    for (const auto& [suit, color] : suits) {
        SCOPED_TRACE(suit);
        EXPECT_EQ(getSuitColor(suit), color);
    }
    EXPECT_EQ(getCategoryColor(BuffDebuffCategory::physical), 0xFFFF9800u);
    EXPECT_EQ(getCategoryColor(BuffDebuffCategory::poison), 0xFF388E3Cu);
    EXPECT_EQ(getCategoryColor(BuffDebuffCategory::curse), 0xFF673AB7u);
}

TEST(DisplayTablesTest, VisionTextAndCapitalize) {
    // 98 is the last range printed as a number; from 99 on the infinity sign stands for it.
    const std::vector<std::pair<std::optional<std::int64_t>, std::string>> visions = {
        {std::nullopt, "?"}, {0, "0"}, {98, "98"}, {99, "∞"}, {150, "∞"},
    };
    for (const auto& [range, text] : visions) {
        SCOPED_TRACE(text);
        EXPECT_EQ(getVisionDisplay(range), text);
    }
    // Only the first character changes, and underscores stay. "éclair" needs its two-byte first
    // letter raised as one character, which a byte-wise toupper would miss.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"", ""}, {"fire", "Fire"}, {"Fire", "Fire"}, {"on_death_trigger", "On_death_trigger"},
        {"éclair", "Éclair"}, {"9lives", "9lives"},
    };
    for (const auto& [in, out] : texts) {
        SCOPED_TRACE(in);
        EXPECT_EQ(capitalize(in), out);
    }
}

}  // namespace
}  // namespace veyra
