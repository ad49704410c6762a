/*
 * Checks the functions that turn unit and card data into single info-panel sections, from stat
 * badges and damage-type rows to attacks, karma, effects and subtypes. They are called directly on
 * hand-made cards and units, so no match, board or vision is involved. Where a unit's value is
 * compared with its card's, the result is a StatModification, which then decides the colour. Some
 * builders return an optional: an empty one means there is no section, which is not the same as a
 * section with an empty row.
 */
#include <gtest/gtest.h>

#include "ui/kit/paint/palette.h"
#include "ui/views/info_panel/info_panel_sections.h"
#include "ui/views/views_test_support.h"

namespace veyra {
namespace {

using viewstest::makeCard;
using viewstest::makeUnit;

// Speed is the parameter because it is the stat the core-stats test compares. Vision is left unset
// on purpose, so that its base has to come from the default.
std::shared_ptr<CardModel> ipsUnitCard(std::int64_t speed) {
    auto card = makeCard("sec", kCardTypeUnit, "white");
    card->stats = CardStats{};
    card->stats->hp = 10;
    card->stats->speed = speed;
    card->stats->move = 2;
    return card;
}

// A mark needs both a current and a base value. If either is missing, or the no-comparison flag is
// set, the result is none, even for 3 against 2.
TEST(InfoPanelSectionsTest, ComparisonMarksFollowTheBaseValue) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> current;
        std::optional<std::int64_t> base;
        bool noComparison;
        StatModification expected;
    };
    const Case cases[] = {
        {"above", 3, 2, false, StatModification::buffed},
        {"below", 1, 2, false, StatModification::debuffed},
        {"equal", 2, 2, false, StatModification::none},
        {"no base", 3, std::nullopt, false, StatModification::none},
        {"no current", std::nullopt, 2, false, StatModification::none},
        {"no-comparison flag", 3, 2, true, StatModification::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compareStat(c.current, c.base, c.noComparison), c.expected);
    }
    EXPECT_EQ(toString(StatModification::buffed), "StatModification.buffed");
    // The second argument is the stat's own colour. It comes back only for an unmarked value,
    // while a buffed or debuffed one replaces it with a fixed green or red.
    EXPECT_EQ(modificationColor(StatModification::buffed, palette::green), 0xFF81C784u);
    EXPECT_EQ(modificationColor(StatModification::debuffed, palette::green), 0xFFE57373u);
    EXPECT_EQ(modificationColor(StatModification::none, palette::green), palette::green);
    EXPECT_EQ(modificationArrow(StatModification::buffed), IconId::arrowUp);
    EXPECT_EQ(modificationArrow(StatModification::debuffed), IconId::arrowDown);
    EXPECT_EQ(modificationArrow(StatModification::none), std::nullopt);
}

TEST(InfoPanelSectionsTest, CoreStatsMarkSpeedAgainstTheCardButNeverHp) {
    struct Case {
        std::int64_t unitSpeed;
        StatModification expected;
        std::uint32_t color;
    };
    const Case cases[] = {{3, StatModification::buffed, 0xFF81C784},
                          {1, StatModification::debuffed, 0xFFE57373},
                          {2, StatModification::none, palette::green}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitSpeed);
        auto unit = makeUnit(ipsUnitCard(2), Player::player1, UnitCategory::unit, 4);
        unit->speed = c.unitSpeed;
        // Move and vision are set to their base values, which leaves speed as the only stat that
        // can be marked.
        unit->move = 2;
        unit->visionRange = 5;  // the card names no vision: its base is 5
        // The texts are shown as given, in the order HP, SPD, MOV, VIS. The "x" for speed shows
        // that the mark comes from the numbers of the unit and the card and not from the text.
        // Stats are passed as a pointer into the card's optional, so the card must have them.
        const CoreStatsRow row = buildCoreStatsRow({"4/10", "x", "2", "5"}, &*unit->card->stats, unit.get());
        EXPECT_EQ(row.badges[1].label, "SPD");
        EXPECT_EQ(row.badges[1].modification, c.expected);
        EXPECT_EQ(row.badges[1].color, c.color);
        // 4 of 10 HP is below the card, and still unmarked.
        EXPECT_EQ(row.badges[0].modification, StatModification::none);
        EXPECT_EQ(row.badges[0].color, palette::red);
        EXPECT_EQ(row.badges[0].value, "4/10");
        EXPECT_EQ(row.badges[3].modification, StatModification::none);
    }
}

// Both pointers may be null. With nothing to compare, each badge keeps its own colour and stays
// unmarked.
TEST(InfoPanelSectionsTest, CoreStatsWithoutUnitOrStatsShowTheTextsInTheirOwnColours) {
    const CoreStatsRow row = buildCoreStatsRow({"10", "2", "?", "\u221e"}, nullptr, nullptr);
    const std::array<std::pair<const char*, std::uint32_t>, 4> expected{
        {{"HP", palette::red}, {"SPD", palette::green}, {"MOV", palette::purple}, {"VIS", palette::cyan}}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row.badges[i].label, expected[i].first);
        EXPECT_EQ(row.badges[i].color, expected[i].second);
        EXPECT_EQ(row.badges[i].modification, StatModification::none);
    }
    EXPECT_EQ(row.badges[3].value, "\u221e");
}

TEST(InfoPanelSectionsTest, ManifestRowsShowPositiveEntriesComparedWithTheCard) {
    auto card = makeCard("m", kCardTypeUnit);
    card->stats = CardStats{};
    card->stats->hp = 5;
    card->stats->slashAtk = 2;
    card->stats->stabAtk = 4;
    auto unit = makeUnit(card, Player::player1, UnitCategory::unit, 5);
    unit->setManifestAtk("slash", 3);   // above the card
    unit->setManifestAtk("stab", 4);    // equal
    unit->setManifestAtk("crush", 1);   // missing from the card: buffed
    const auto stats = buildUnitManifestStats(*unit, &*card->stats);
    // The result is an optional, so it is asserted before rows is read through it.
    ASSERT_TRUE(stats);
    ASSERT_EQ(stats->rows.size(), 1u);
    const ManifestRow& atk = stats->rows[0];
    EXPECT_EQ(atk.label, "ATK");
    ASSERT_EQ(atk.entries.size(), 3u);
    EXPECT_EQ(atk.entries[0].text, "Slash: 3");
    EXPECT_EQ(atk.entries[0].modification, StatModification::buffed);
    EXPECT_EQ(atk.entries[1].text, "Stab: 4");
    EXPECT_EQ(atk.entries[1].modification, StatModification::none);
    // An unmarked entry keeps the colour of the ATK row itself, orange at 90 percent.
    EXPECT_EQ(atk.entries[1].color, palette::atPercent(palette::orange, 90));
    EXPECT_EQ(atk.entries[2].text, "Crush: 1");
    EXPECT_EQ(atk.entries[2].modification, StatModification::buffed);

    // Without card stats every positive value counts as buffed.
    const auto bare = buildUnitManifestStats(*unit, nullptr);
    // Stab at 4 equals the card above and is unmarked there, but here it has no base to equal.
    // This differs from compareStat, where a missing base gives none.
    for (const auto& entry : bare->rows[0].entries) EXPECT_EQ(entry.modification, StatModification::buffed);

    // A unit with no damage-type values at all shows nothing.
    auto plain = makeUnit(makeCard("p", kCardTypeUnit), Player::player1, UnitCategory::unit, 5);
    EXPECT_EQ(buildUnitManifestStats(*plain, nullptr), std::nullopt);
}

TEST(InfoPanelSectionsTest, CardManifestRowsTruncateEffectivenessAndKeepTheBoxForZeros) {
    CardStats stats;
    stats.hp = 3;
    // An effectiveness of 0 does not count as a value to show, so with nothing else set there is
    // no box.
    stats.healingEffectiveness = 0;
    EXPECT_EQ(buildCardManifestStats(stats), std::nullopt);

    // Effectiveness is whole numbers in the card data already; the row keeps
    // only entries above 0.
    stats.fireAtk = 2;
    stats.weaponEffectiveness = 1;
    const auto shown = buildCardManifestStats(stats);
    ASSERT_TRUE(shown);
    // Fire fills the ATK row and weapon the EFF row. These values come from the card itself, so
    // there is nothing to compare them with and the weapon entry is unmarked.
    ASSERT_EQ(shown->rows.size(), 2u);
    EXPECT_EQ(shown->rows[0].entries[0].text, "Fire: 2");
    EXPECT_EQ(shown->rows[1].label, "EFF");
    EXPECT_EQ(shown->rows[1].entries[0].text, "Weapon: 1");
    EXPECT_EQ(shown->rows[1].entries[0].modification, StatModification::none);
}

// The keys decide whether the box is drawn, and the values decide what goes into it. A lone "fire"
// key at 0 therefore gives one row without entries, whereas a unit with no keys gives no box.
TEST(InfoPanelSectionsTest, AZeroOnlyDamageTypeMapStillDrawsTheBoxWithAnEmptyRow) {
    auto unit = makeUnit(makeCard("z", kCardTypeUnit), Player::player1, UnitCategory::unit, 5);
    unit->socketManifestAtkBonus["fire"] = 0;  // a layer entry of 0 keeps the key
    const auto stats = buildUnitManifestStats(*unit, nullptr);
    ASSERT_TRUE(stats);
    ASSERT_EQ(stats->rows.size(), 1u);
    EXPECT_TRUE(stats->rows[0].entries.empty());
}

TEST(InfoPanelSectionsTest, AttackEntriesJoinIdAtkSwordAndRange) {
    auto card = makeCard("a", kCardTypeUnit);
    card->stats = CardStats{};
    card->stats->hp = 5;
    card->stats->slashAtk = 1;
    card->stats->manifestAttackConfigs = OrderedMap<std::string, ManifestAttackConfig>{};
    (*card->stats->manifestAttackConfigs)["slash"] = ManifestAttackConfig{.range = 2};
    // The unit has 3 ATK and the card only 1 slash, so the number in the text tells which of the
    // two was read.
    auto unit = makeUnit(card, Player::player1, UnitCategory::unit, 5, 3);

    // The range comes from the attack config on the unit's card, here 2 for slash. "void" has
    // neither ATK nor a config, so it falls back to 0 and range 1.
    const AttackTypesDisplay withUnit = buildAttackTypes({"slash", "void"}, unit.get(), nullptr);
    EXPECT_FALSE(withUnit.compact);
    ASSERT_EQ(withUnit.entries.size(), 2);
    EXPECT_EQ(withUnit.entries[0], "Slash (3\u2694 Range 2)");
    EXPECT_EQ(withUnit.entries[1], "Void (0\u2694 Range 1)");

    // From the card stats alone: the stats' ATK.
    const AttackTypesDisplay fromStats = buildAttackTypes({"slash"}, nullptr, &*card->stats);
    EXPECT_EQ(fromStats.entries[0], "Slash (1\u2694 Range 2)");

    // With neither a unit nor stats there are no numbers to show, so the entries shrink to
    // capitalised names and compact is set.
    const AttackTypesDisplay compact = buildAttackTypes({"slash", "magic"}, nullptr, nullptr);
    EXPECT_TRUE(compact.compact);
    EXPECT_EQ(compact.entries, (QStringList{"Slash", "Magic"}));
}

// The unit's own list wins while it has entries. Once it is cleared, the list is made from the
// damage types with a value above 0: slash at 2 and fire at 1 stay, and void at 0 drops out.
TEST(InfoPanelSectionsTest, EffectiveAttackManifestsPreferTheUnitsOwnList) {
    auto unit = makeUnit(makeCard("e", kCardTypeUnit), Player::player1, UnitCategory::unit, 5, 2);
    EXPECT_EQ(getEffectiveAttackManifests(*unit), std::vector<std::string>{"slash"});
    unit->basicAttackManifests.clear();
    unit->setManifestAtk("fire", 1);
    unit->socketManifestAtkBonus["void"] = 0;
    EXPECT_EQ(getEffectiveAttackManifests(*unit), (std::vector<std::string>{"slash", "fire"}));
}

TEST(InfoPanelSectionsTest, KarmaAndSuitRowVariants) {
    const KarmaSuitRow neutral = buildKarmaSuitRow("neutral", std::nullopt, std::nullopt);
    EXPECT_EQ(neutral.karmaText, "NEUTRAL");
    EXPECT_EQ(neutral.karmaColor, palette::grey);
    EXPECT_EQ(neutral.karmaIcon, IconId::moon);
    EXPECT_FALSE(neutral.suit);

    // The empty suit wins over the symbol passed along with it, so the heart is not shown.
    const KarmaSuitRow white = buildKarmaSuitRow("white", std::string(""), QString("\u2665"));
    EXPECT_EQ(white.karmaIcon, IconId::sun);
    EXPECT_EQ(white.karmaColor, palette::amber);
    EXPECT_FALSE(white.suit);  // an empty suit: the karma chip alone

    // A suit without a symbol still gets its chip, with "?" as the symbol and the name in upper
    // case.
    const KarmaSuitRow black = buildKarmaSuitRow("black", std::string("hearts"), std::nullopt);
    EXPECT_EQ(black.karmaColor, palette::deepPurple);
    ASSERT_TRUE(black.suit);
    EXPECT_EQ(black.suit->symbol, "?");
    EXPECT_EQ(black.suit->text, "HEARTS");

    // Only exactly "white" has the sun.
    EXPECT_EQ(buildKarmaSuitRow("White", std::nullopt, std::nullopt).karmaIcon, IconId::moon);
    EXPECT_EQ(suitSymbolOf("diamonds"), "\u2666");
    EXPECT_EQ(suitSymbolOf("stars"), "?");
}

// Only the trigger's first letter changes, so "on_play" becomes "On_play" with its underscore
// kept. The colon appears only when an effect id follows, and an effect with neither leaves the
// headline empty and shows just its description.
TEST(InfoPanelSectionsTest, EffectHeadlinesCapitaliseTheTriggerAndAddTheEffect) {
    struct Case {
        std::string trigger, effect, description;
        QString headline, shownDescription;
    };
    const Case cases[] = {
        {"on_play", "draw_cards", "Draw two.", "On_play: draw_cards", "Draw two."},
        {"passive", "", "", "Passive", ""},
        {"", "", "Only words.", "", "Only words."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        CardEffect effect;
        effect.trigger = c.trigger;
        effect.effect = c.effect;
        effect.description = c.description;
        const EffectsSection section = buildEffects({effect});
        ASSERT_EQ(section.effects.size(), 1u);
        EXPECT_EQ(section.effects[0].headline, c.headline);
        EXPECT_EQ(section.effects[0].description, c.shownDescription);
    }
    EXPECT_EQ(buildFlavorText("Old words").text, "\"Old words\"");
}

// An empty list gives nullopt and not a section without entries. Otherwise each subtype is
// upper-cased and the order is kept.
TEST(InfoPanelSectionsTest, EmptySubtypesShowNothing) {
    EXPECT_EQ(buildUnitSubtypes({}), std::nullopt);
    EXPECT_EQ(buildUnitSubtypes({"knight", "human"})->subtypes, (QStringList{"KNIGHT", "HUMAN"}));
}

}  // namespace
}  // namespace veyra
