/*
 * Checks the display values computed for a unit's level, experience and item slots, and for the
 * same facts on a card, without creating any widget. Units and cards are made in memory, passed to
 * the build functions, and the returned texts, colours and icons are compared. Absent stats or
 * slots lead to std::nullopt, so a caller can leave the section out.
 */
#include <gtest/gtest.h>

#include "ui/kit/paint/palette.h"
#include "ui/views/info_panel/unit_level_and_slots.h"
#include "ui/views/views_test_support.h"

namespace veyra {
namespace {

// With withStats false the card has no stats at all, and the other arguments have no effect. The
// slot types may be fewer than the slots, which the tests use to reach untyped slots.
UnitPtr ipsLevelUnit(bool hero, bool withStats = true, std::int64_t slots = 0,
                     std::vector<std::string> slotTypes = {}) {
    auto card = viewstest::makeCard("lvl", kCardTypeUnit);
    if (withStats) {
        card->stats = CardStats{};
        card->stats->hp = 10;
        card->stats->isHeroUnit = hero;
        card->stats->level = 1;
        card->stats->itemSlots = slots;
        card->stats->itemSlotTypes = std::move(slotTypes);
    }
    return viewstest::makeUnit(card, Player::player1, UnitCategory::unit, 10);
}

TEST(UnitLevelAndSlotsTest, LevelSectionForHeroNonHeroTopLevelAndNoStats) {
    // Being asked for a hero changes nothing here: without card stats there is no level section.
    EXPECT_EQ(buildLevelSection(*ipsLevelUnit(true, false)), std::nullopt);

    // The unit has 40 experience but is not a hero, so the section shows the level and no
    // experience bar.
    auto plain = ipsLevelUnit(false);
    plain->level = 2;
    plain->exp = 40;
    const auto teal = buildLevelSection(*plain);
    ASSERT_TRUE(teal);
    EXPECT_EQ(teal->color, palette::teal);
    EXPECT_EQ(teal->icon, IconId::star);
    EXPECT_EQ(teal->levelText, "Level: 2");
    EXPECT_FALSE(teal->hero);
    EXPECT_FALSE(teal->exp);

    // Level 5 is the top for a hero: the medal and amber remain, but there is no next level to
    // fill a bar towards.
    auto top = ipsLevelUnit(true);
    top->level = 5;
    const auto amber = buildLevelSection(*top);
    EXPECT_EQ(amber->color, palette::amber);
    EXPECT_EQ(amber->icon, IconId::medal);
    EXPECT_TRUE(amber->hero);
    EXPECT_FALSE(amber->exp);

    auto climbing = ipsLevelUnit(true);
    climbing->exp = 7;
    const auto withBar = buildLevelSection(*climbing);
    ASSERT_TRUE(withBar->exp);
    EXPECT_EQ(withBar->exp->leftText, "EXP");
    // The target is read from the unit, so a change to the experience table does not break this
    // test.
    EXPECT_EQ(withBar->exp->rightText,
              QStringLiteral("7 / %1").arg(climbing->expForNextLevel()));
}

TEST(UnitLevelAndSlotsTest, ExperienceFillIsHeldToTheBar) {
    struct Case {
        std::int64_t exp, next;
        double fraction;
    };
    // 45 / 60 gives 0.75. A target of 0 yields a full bar instead of a division by zero, 90 / 60
    // is held to 1.0, and a negative amount to 0.0.
    const Case cases[] = {{45, 60, 0.75}, {45, 0, 1.0}, {90, 60, 1.0}, {-5, 60, 0.0}, {0, 60, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.exp) + "/" + std::to_string(c.next));
        EXPECT_DOUBLE_EQ(expFraction(c.exp, c.next), c.fraction);
    }
}

// A card without a level is displayed as level 1. For heroes the wording becomes a starting level,
// because the unit can climb from there.
TEST(UnitLevelAndSlotsTest, CardLevelDefaultsToOne) {
    CardStats stats;
    EXPECT_EQ(buildCardLevelDisplay(stats).text, "Level: 1");
    stats.isHeroUnit = true;
    const CardLevelDisplay hero = buildCardLevelDisplay(stats);
    EXPECT_EQ(hero.text, "Starting Level: 1");
    EXPECT_TRUE(hero.hero);
    stats.level = 3;
    EXPECT_EQ(buildCardLevelDisplay(stats).text, "Starting Level: 3");
}

TEST(UnitLevelAndSlotsTest, ZodiacBadgeOfAKnownAndAnUnknownSign) {
    const ZodiacBadge aries = buildZodiacBadge("Aries");
    EXPECT_EQ(aries.text, "ARIES");
    EXPECT_EQ(aries.glyph, "\u2648");
    // An unknown sign still gets a badge: its own text in capitals, with a question mark and grey
    // in place of the glyph and colour.
    const ZodiacBadge unknown = buildZodiacBadge("ophiuchus");
    EXPECT_EQ(unknown.glyph, "?");
    EXPECT_EQ(unknown.color, palette::grey);
    EXPECT_EQ(unknown.text, "OPHIUCHUS");
}

TEST(UnitLevelAndSlotsTest, SlotLooksAndLabelsByType) {
    struct Case {
        std::string type;
        std::uint32_t color;
        IconId icon;
        QString label;
    };
    // The look is matched by exact, case-sensitive type. "Weapon" with a capital therefore gets
    // the brown box of the general slot, yet it keeps its own word as the label.
    const Case cases[] = {
        {"weapon", palette::orange, IconId::gavel, "Weapon"},
        {"armor", palette::blue, IconId::shield, "Armor"},
        {"accessory", palette::purple, IconId::gem, "Accessory"},
        {"consumable", palette::green, IconId::drinkingGlass, "Consumable"},
        {"any", kBrown300, IconId::storageBoxOutline, "Any"},
        {"Weapon", kBrown300, IconId::storageBoxOutline, "Weapon"},
        {"", kBrown300, IconId::storageBoxOutline, "Any"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A null item means an empty slot, so the tooltip says so. The card's version describes a
        // slot type rather than a slot's content, and its tooltip is the bare label.
        const SlotIcon icon = buildItemSlotIcon(nullptr, c.type);
        EXPECT_EQ(icon.color, c.color);
        EXPECT_EQ(icon.icon, c.icon);
        EXPECT_EQ(icon.label, c.label);
        EXPECT_EQ(icon.tooltip, "Empty " + c.label + " slot");
        EXPECT_EQ(buildCardSlotIcon(c.type).tooltip, c.label);
    }
}

TEST(UnitLevelAndSlotsTest, UnitSlotsCountFilledAndEmpty) {
    // Three slots with one listed type: the first is a weapon slot, and the two beyond the list
    // count as "any".
    auto unit = ipsLevelUnit(false, true, 3, {"weapon"});
    const ItemSlotsDisplay empty = buildItemSlotsDisplay(*unit);
    EXPECT_EQ(empty.title, "ITEMS");
    EXPECT_EQ(empty.count, "0/3");
    ASSERT_EQ(empty.slots.size(), 3u);
    EXPECT_EQ(empty.slots[0].icon, IconId::gavel);
    EXPECT_EQ(empty.slots[0].tooltip, "Empty Weapon slot");
    EXPECT_EQ(empty.slots[1].tooltip, "Empty Any slot");
    EXPECT_EQ(empty.slots[2].tooltip, "Empty Any slot");

    auto sword = viewstest::makeCard("sword", kCardTypeItem);
    sword->name = "Sword";
    sword->description = "Sharp.";
    sword->itemConfig = ItemConfig{};
    // The item's slot type matches that of slot 0, where it is equipped. The count then becomes
    // 1/3, and the tooltip switches from the slot's type to the item's name and description.
    sword->itemConfig->slotType = "weapon";
    ASSERT_TRUE(unit->equipItem(sword, 0));
    const ItemSlotsDisplay filled = buildItemSlotsDisplay(*unit);
    EXPECT_EQ(filled.count, "1/3");
    EXPECT_TRUE(filled.slots[0].filled);
    EXPECT_EQ(filled.slots[0].tooltip, "Sword\nSharp.");
}

TEST(UnitLevelAndSlotsTest, CardSlotPreviewDefaultsToAny) {
    CardStats stats;
    // Fresh stats have no slots, so there is no preview, rather than an empty one with a title.
    EXPECT_EQ(buildCardItemSlotsPreview(stats), std::nullopt);
    stats.itemSlots = 2;
    const auto preview = buildCardItemSlotsPreview(stats);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->title, "Item Slots: 2");
    ASSERT_EQ(preview->slots.size(), 2u);
    for (const auto& slot : preview->slots) EXPECT_EQ(slot.label, "Any");
}

}  // namespace
}  // namespace veyra
