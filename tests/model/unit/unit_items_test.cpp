/*
 * Checks how items sit in a unit's slots and what they add to it. A card passes the slot and
 * restriction checks, then equipItem stores it as an EquippedItem and fills the unit's item layer:
 * the stat bonuses, the manifest maps and the granted abilities. That layer is derived state, so a
 * direct change to an item, such as new kill stacks, shows in it after recalculateItemBonuses has
 * run. The sun or moon phase is an argument of these calls, with sun as the default.
 */
#include <gtest/gtest.h>

#include "model/unit/equipped_item.h"
#include "model/unit/unit_on_board.h"
#include "model/unit_fixtures.h"

namespace veyra {
namespace {

using test::cardFrom;
using test::unitFrom;
using test::unitWithStats;

// An item card with the given item config and effects.
CardPtr itemCard(const std::string& config, const std::string& effects = "[]", const char* id = "item") {
    // The config and effects go in as raw JSON, so they must be a complete object and a complete
    // array; the id is the one part that gets its quotes here.
    return cardFrom(R"({"id": ")" + std::string(id) + R"(", "type": "item", "item_config": )" + config +
                    R"(, "effects": )" + effects + "}");
}

TEST(UnitItemSlotsTest, SlotTypesFallBackToAny) {
    // Three slots but two listed types, so slot 2 exists without a type of its own. It reads as
    // "any", and so does the invalid index -1.
    auto unit = unitWithStats(R"({"hp": 5, "item_slots": 3, "item_slot_types": ["weapon", "armor"]})");
    EXPECT_EQ(unit->itemSlotCount(), 3);
    EXPECT_EQ(unit->getSlotType(0), "weapon");
    EXPECT_EQ(unit->getSlotType(2), "any");
    EXPECT_EQ(unit->getSlotType(-1), "any");
    auto noStats = unitFrom(cardFrom("{}"));
    EXPECT_EQ(noStats->itemSlotCount(), 0);
    EXPECT_TRUE(noStats->itemSlotTypes().empty());
}

TEST(UnitItemSlotsTest, ChoosesAndChecksSlots) {
    const std::string weaponAny = R"({"hp": 5, "item_slots": 2, "item_slot_types": ["weapon", "any"]})";
    auto weapon = itemCard(R"({"slot_type": "weapon"})");
    auto untyped = itemCard("{}");
    auto anyTyped = itemCard(R"({"slot_type": "any"})");

    auto unit = unitWithStats(weaponAny);
    // The weapon takes the slot of its own type, while the untyped item prefers the "any" slot
    // even though slot 0 would take it as well, as the second unit below shows.
    EXPECT_EQ(unit->findSlotForItem(*weapon), 0);
    EXPECT_EQ(unit->findSlotForItem(*untyped), 1);
    EXPECT_TRUE(unit->canSlotAcceptItem(1, *weapon));
    EXPECT_FALSE(unit->canSlotAcceptItem(0, *anyTyped));  // an "any" item fits only "any" slots
    EXPECT_FALSE(unit->canSlotAcceptItem(2, *untyped));   // no such slot
    EXPECT_FALSE(unit->canSlotAcceptItem(-1, *untyped));
    // ASSERT stops the test here on failure, because the checks that follow depend on the weapon
    // being in slot 0.
    ASSERT_TRUE(unit->equipItem(weapon, 0));
    EXPECT_FALSE(unit->canSlotAcceptItem(0, *untyped));  // occupied
    EXPECT_TRUE(unit->hasItemInSlotType("weapon"));
    EXPECT_FALSE(unit->hasItemInSlotType("any"));
    // Slot 1 is free and would accept a weapon, but the limit is per unit: a weapon slot in use
    // rules out a second weapon.
    EXPECT_FALSE(unit->canEquipItem(*itemCard(R"({"slot_type": "weapon"})")));  // one weapon per unit
    EXPECT_TRUE(unit->canEquipItem(*untyped));

    // The slot's own type counts as taken too.
    auto other = unitWithStats(weaponAny);
    // An item without a slot type fits a typed slot, unlike one typed "any". From then on it
    // blocks real weapons, although it is none itself.
    ASSERT_TRUE(other->equipItem(untyped, 0));
    EXPECT_TRUE(other->hasItemInSlotType("weapon"));
    EXPECT_FALSE(other->canEquipItem(*weapon));

    // Without a fitting slot, any free slot is offered, but equipping refuses it.
    auto armoured = unitWithStats(R"({"hp": 5, "item_slots": 2, "item_slot_types": ["weapon", "armor"]})");
    auto accessory = itemCard(R"({"slot_type": "accessory"})");
    EXPECT_EQ(armoured->findSlotForItem(*accessory), 0);
    // A true result here is no promise that equipping works: equipItem checks the slot type again
    // and leaves the item list untouched when it refuses.
    EXPECT_TRUE(armoured->canEquipItem(*accessory));
    EXPECT_FALSE(armoured->equipItem(accessory, 0));
    EXPECT_TRUE(armoured->equippedItems.empty());

    auto full = unitWithStats(R"({"hp": 5, "item_slots": 1})");
    ASSERT_TRUE(full->equipItem(untyped, 0));
    EXPECT_EQ(full->findSlotForItem(*untyped), -1);
    EXPECT_FALSE(full->canEquipItem(*untyped));
    EXPECT_EQ(full->emptySlotCount(), 0);
    EXPECT_FALSE(full->hasEmptySlot());
}

TEST(UnitItemSlotsTest, RestrictionsAdmitMatchingCarriers) {
    struct Case {
        const char* name;
        const char* restriction;
        const char* carrier;
        bool admitted;
    };
    // A rank restriction looks at heroRank and needs no hero flag, whereas plain "hero" needs the
    // flag and is not met by a rank. The card JSON sets no id, so the "test_unit" case rests on
    // the id that the card ends up with from cardFrom.
    const std::vector<Case> cases = {
        {"queen rank without hero flag", "hero_queen", R"({"heroRank": "queen"})", true},
        {"other rank", "hero_queen", R"({"heroRank": "king", "isHeroUnit": true})", false},
        {"hero needs the flag", "hero", R"({"heroRank": "jack"})", false},
        {"hero", "hero", R"({"isHeroUnit": true})", true},
        {"card id", "test_unit", R"({})", true},
        {"subtype", "knight", R"({})", true},
        {"nothing matches", "mage", R"({})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json stats = parseJson(c.carrier);
        // Every carrier gets one free slot, so that the restriction alone decides the result.
        stats["hp"] = 5;
        stats["item_slots"] = 1;
        Json card = {{"subtype", "knight"}, {"stats", stats}};
        auto unit = unitFrom(cardFrom(card.dump()));
        auto item = itemCard(R"({"unit_restrictions": [")" + std::string(c.restriction) + R"("]})");
        EXPECT_EQ(unit->canEquipItem(*item), c.admitted);
    }
    auto unit = unitWithStats(R"({"hp": 5, "item_slots": 1})");
    // An empty restriction list admits the unit. The two refusals after it come from a card that
    // is no item and from a unit without slots.
    EXPECT_TRUE(unit->canEquipItem(*itemCard(R"({"unit_restrictions": []})")));
    EXPECT_FALSE(unit->canEquipItem(*cardFrom(R"({"type": "spell"})")));
    EXPECT_FALSE(unitWithStats(R"({"hp": 5})")->canEquipItem(*itemCard("{}")));
}

TEST(EquippedItemTest, UsesCooldownsAndConsumption) {
    EquippedItem twoUses(itemCard(R"({"uses": 2, "cooldown_turns": 1, "activate_cost": 1})"));
    EXPECT_EQ(twoUses.remainingUses, 2);
    EXPECT_TRUE(twoUses.canActivate());
    // The result of use() tells whether the item is spent, not whether the use worked: 2 uses
    // become 1 and give false, then 1 becomes 0 and gives true.
    EXPECT_FALSE(twoUses.use());
    EXPECT_EQ(twoUses.remainingUses, 1);
    EXPECT_EQ(twoUses.currentCooldown, 1);
    EXPECT_FALSE(twoUses.canActivate());
    // Nothing in EquippedItem's calls here counts the cooldown down, so the test does it by hand,
    // from 1 to 0.
    twoUses.currentCooldown -= 1;
    EXPECT_TRUE(twoUses.canActivate());
    EXPECT_TRUE(twoUses.use());
    EXPECT_EQ(twoUses.remainingUses, 0);
    // With the cooldown cleared, having no uses left is the remaining reason for the refusal.
    twoUses.currentCooldown = 0;
    EXPECT_FALSE(twoUses.canActivate());

    EquippedItem consumable(itemCard(R"({"consumable": true, "uses": 5, "activate_cost": 0})"));
    // A consumable is spent by its first use, even with 5 uses configured.
    EXPECT_TRUE(consumable.use());
    EquippedItem unlimited(itemCard(R"({"activate_cost": 0, "cooldown_turns": 0})"));
    // Without "uses" the count is -1, meaning no limit, and use() must leave it at -1 instead of
    // counting further down.
    EXPECT_EQ(unlimited.remainingUses, -1);
    EXPECT_FALSE(unlimited.use());
    EXPECT_EQ(unlimited.remainingUses, -1);
    EXPECT_EQ(unlimited.currentCooldown, 0);
    EquippedItem noConfig(cardFrom(R"({"type": "item"})"));
    EXPECT_FALSE(noConfig.use());
    EXPECT_FALSE(noConfig.canActivate());
    EquippedItem passiveOnly(itemCard("{}"));
    // An empty config has no activate_cost, and without one an item cannot be activated.
    EXPECT_FALSE(passiveOnly.canActivate());
    // A count given in the options wins over the card, which names no uses and would otherwise
    // give -1.
    EXPECT_EQ(EquippedItem(itemCard("{}"), {.remainingUses = 4}).remainingUses, 4);

    auto unit = unitWithStats(R"({"hp": 5, "item_slots": 2})");
    ASSERT_TRUE(unit->equipItem(itemCard("{}"), 0));
    EXPECT_FALSE(unit->hasActivatableItems());
    ASSERT_TRUE(unit->equipItem(itemCard(R"({"activate_cost": 2})"), 1));
    EXPECT_TRUE(unit->hasActivatableItems());
}

TEST(EquippedItemTest, PossessedItemsReturnToTheHand) {
    EquippedItem possessed(itemCard(R"({"possessed": true, "possessed_hp": 6})"));
    EXPECT_EQ(possessed.possessedHp, 6);
    EXPECT_EQ(possessed.getDestinationOnUnequip(), ItemDestination::hand);
    EquippedItem plain(itemCard(R"({"possessed_hp": 6})"));
    // possessed_hp is ignored unless the card is also marked as possessed.
    EXPECT_EQ(plain.possessedHp, std::nullopt);
    EXPECT_EQ(plain.getDestinationOnUnequip(), ItemDestination::scrap);
    EXPECT_EQ(toString(ItemDestination::hand), "ItemDestination.hand");
    EXPECT_EQ(toString(ItemDestination::scrap), "ItemDestination.scrap");
}

TEST(UnitItemLayerTest, EffectValuesFillTheLayer) {
    auto unit = unitWithStats(R"({"hp": 5, "atk": 1, "item_slots": 2})");
    auto charm = itemCard("{}", R"([
        {"trigger": "on_equip", "effect": "stats",
         "value": {"atk": 1, "slashAtk": 2, "fireDef": 1, "healingEffectiveness": 10, "weaponEff": 3,
                   "move": 1, "speed": 2, "visionRange": 1, "def": 1, "luck": 9, "stabAtk": 1.5}},
        {"trigger": "passive_while_equipped", "effect": "stats", "value": {"atk": 1}, "abilities": ["flying"]},
        {"trigger": "on_item_activate", "effect": "heal", "value": {"atk": 50}, "abilities": ["lifesteal"]},
        {"trigger": "passive", "effect": "text", "value": 4}])");
    ASSERT_TRUE(unit->equipItem(charm, 0));
    // 1 from on_equip and 1 from passive_while_equipped make 2. The 50 of on_item_activate stays
    // out, and the plain number 4 as a value adds nothing.
    EXPECT_EQ(unit->itemAtkBonus, 2);
    EXPECT_EQ(unit->itemDefBonus, 1);
    EXPECT_EQ(unit->itemSpeedBonus, 2);
    EXPECT_EQ(unit->itemMoveBonus, 1);
    EXPECT_EQ(unit->itemVisionBonus, 1);
    // The whole map is compared, which also shows that the fractional stabAtk of 1.5 leaves no
    // entry.
    EXPECT_EQ(unit->itemManifestAtkBonus, (ManifestMap{{"slash", 2}}));
    EXPECT_EQ(unit->itemManifestDefBonus, (ManifestMap{{"fire", 1}}));
    EXPECT_EQ(unit->itemEffectivenessBonus, (ManifestMap{{"healing", 10}, {"weapon", 3}}));
    // Abilities come from any trigger.
    EXPECT_EQ(unit->itemGrantedAbilities, (std::vector<std::string>{"flying", "lifesteal"}));
    EXPECT_EQ(unit->effectiveAtkWithItems(), 3);

    auto removed = unit->unequipItem(0);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->card, charm);
    EXPECT_EQ(unit->itemAtkBonus, 0);
    EXPECT_TRUE(unit->itemGrantedAbilities.empty());
    unit->itemAtkBonus = 7;  // a hand-written value survives until the next rebuild
    // Slot 0 is already empty, so the call returns null and skips the rebuild that would have
    // reset the 7 to 0.
    EXPECT_EQ(unit->unequipItem(0), nullptr);
    EXPECT_EQ(unit->itemAtkBonus, 7);
}

TEST(UnitItemLayerTest, SunAndMoonConditions) {
    auto moonCharm = itemCard("{}", R"([
        {"trigger": "passive", "effect": "stats", "phase_condition": "moon", "value": {"def": 2}, "abilities": ["stealth"]},
        {"trigger": "passive", "effect": "stats", "phase_condition": "sun", "value": {"atk": 3}},
        {"trigger": "passive", "effect": "stats", "phase_condition": "dusk", "value": {"speed": 1}}])");
    auto unit = unitWithStats(R"({"hp": 5, "item_slots": 2})");
    ASSERT_TRUE(unit->equipItem(moonCharm, 0));  // sun by default
    EXPECT_EQ(unit->itemDefBonus, 0);
    EXPECT_EQ(unit->itemAtkBonus, 3);
    // "dusk" is neither sun nor moon; an unknown condition does not filter the effect, so its
    // speed counts in both phases.
    EXPECT_EQ(unit->itemSpeedBonus, 1);
    unit->recalculateItemBonuses(false);
    EXPECT_EQ(unit->itemDefBonus, 2);
    EXPECT_EQ(unit->itemAtkBonus, 0);
    EXPECT_EQ(unit->itemSpeedBonus, 1);
    EXPECT_EQ(unit->itemGrantedAbilities, std::vector<std::string>{"stealth"});

    // Equipping or unequipping during a moon cycle keeps the moon rules when told so.
    ASSERT_TRUE(unit->equipItem(itemCard("{}"), 1, false));
    // A rebuild under the default sun rules would have dropped this to 0 and brought the 3 ATK
    // back.
    EXPECT_EQ(unit->itemDefBonus, 2);
    ASSERT_NE(unit->unequipItem(1, false), nullptr);
    EXPECT_EQ(unit->itemDefBonus, 2);
    EXPECT_EQ(unit->itemAtkBonus, 0);
}

TEST(UnitItemLayerTest, KillStacksGrowUpToTheLimit) {
    auto blade = itemCard("{}", R"([{"trigger": "on_equipped_unit_kills", "effect": "grow", "max_stacks": 10,
        "phase_condition": "moon", "value": {"atk": 1, "slashAtk": 1, "poisonDef": 2, "healingEffectiveness": 5}}])");
    auto unit = unitWithStats(R"({"hp": 5, "item_slots": 1})");
    ASSERT_TRUE(unit->equipItem(blade, 0));
    auto item = unit->getEquippedItem(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->hasOnKillEffect());
    EXPECT_EQ(item->maxKillStacks(), 10);
    // The kill effect contributes its value times the stacks, so it adds nothing at 0 stacks.
    EXPECT_EQ(unit->itemAtkBonus, 0);

    item->killStacks = 3;
    // killStacks is a plain field, so the bonuses stay at their old values until this call. At 3
    // stacks they become 3 x 1 ATK, 3 x 1 slash ATK and 3 x 2 = 6 poison DEF.
    unit->recalculateItemBonuses();  // the phase condition does not apply to kill stacks
    EXPECT_EQ(unit->itemAtkBonus, 3);
    EXPECT_EQ(unit->getEffectiveManifestAtk("slash"), 3);
    EXPECT_EQ(unit->getEffectiveManifestDef("poison"), 6);
    // Effectiveness is left out of kill stacks: the 5 healing in the effect does not appear at 3
    // stacks.
    EXPECT_TRUE(unit->itemEffectivenessBonus.empty());
    EXPECT_TRUE(item->canGainKillStacks());
    item->killStacks = 10;
    EXPECT_FALSE(item->canGainKillStacks());

    EquippedItem unlimited(itemCard("{}", R"([{"trigger": "on_equipped_unit_kills", "effect": "grow"}])"));
    // Without max_stacks the limit is -1, which must be read as unlimited and not compared with
    // the count, or 500 stacks would already be too many.
    EXPECT_EQ(unlimited.maxKillStacks(), -1);
    unlimited.killStacks = 500;
    EXPECT_TRUE(unlimited.canGainKillStacks());
    EquippedItem none(itemCard("{}"));
    EXPECT_FALSE(none.hasOnKillEffect());
    // Having no limit is not enough; an item without a kill effect gains no stacks.
    EXPECT_FALSE(none.canGainKillStacks());
}

TEST(UnitItemLayerTest, SlotsKeepTheOrderTheyWereFilled) {
    auto unit = unitWithStats(R"({"hp": 5, "item_slots": 3})");
    auto a = itemCard("{}", "[]", "a");
    auto b = itemCard("{}", "[]", "b");
    auto c = itemCard("{}", "[]", "c");
    ASSERT_TRUE(unit->equipItem(b, 1));
    ASSERT_TRUE(unit->equipItem(a, 0));
    ASSERT_TRUE(unit->equipItem(c, 2));
    ASSERT_NE(unit->unequipItem(1), nullptr);
    ASSERT_TRUE(unit->equipItem(b, 1));
    std::vector<std::string> order;
    // The list follows the order of equipping, not the slot number. The first three calls give b,
    // a, c; removing b and equipping it again in slot 1 puts it last.
    for (const auto& item : unit->getAllEquippedItems()) order.push_back(item->card->id);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "b"}));
}

}  // namespace
}  // namespace veyra
