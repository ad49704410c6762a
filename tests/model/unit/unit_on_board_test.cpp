/*
 * Checks the unit itself: how it reads its base values from a card, how it sums the layers on top,
 * and how it answers questions about movement, abilities and attacks. The layers (socket, item,
 * shield, buff and permanent) are separate fields that the tests often write directly, so a sum
 * can be traced to its parts without equipping or buffing anything. The later tests cover
 * whole-unit state: a fog copy must share nothing changeable with its source, and a state record
 * must notice a change in the unit or in the items, buffs and shields it holds.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/unit/unit_on_board.h"
#include "model/unit_fixtures.h"

namespace veyra {
namespace {

using test::cardFrom;
using test::unitFrom;
using test::unitWithStats;

// Returns the keys in the map's own iteration order. Comparing keys shows whether an entry exists
// at all, which a lookup cannot, since a missing key and a stored 0 both read as 0.
std::vector<std::string> keysOf(const ManifestMap& map) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : map) keys.push_back(k);
    return keys;
}

TEST(UnitOnBoardTest, TakesItsBaseValuesFromTheCardWithFallbacks) {
    struct Case {
        const char* name;
        const char* card;
        UnitOptions options;
        std::int64_t hp, atk, def, speed, move, attackRange, vision, level;
        std::vector<std::string> basic;
    };
    // Vision has two fallbacks: 3 for a card without stats and 5 for stats that omit visionRange.
    // The option beats both and also the card's own value, so 1 replaces 6. A basic attack list
    // inside the stats wins over the one beside them, which is used when there are no stats.
    const std::vector<Case> cases = {
        {"no stats", R"({"basicAttackManifests": ["fire"]})", {}, 1, 0, 0, 0, 2, 1, 3, 1, {"fire"}},
        {"stats without vision", R"({"stats": {"hp": 9}})", {}, 9, 0, 0, 0, 2, 1, 5, 1, {}},
        {"vision argument overrides", R"({"stats": {"hp": 9, "visionRange": 6}})", {.visionRange = 1},
         9, 0, 0, 0, 2, 1, 1, 1, {}},
        {"vision argument without stats", R"({})", {.visionRange = 4}, 1, 0, 0, 0, 2, 1, 4, 1, {}},
        {"full stats", R"({"stats": {"hp": 12, "atk": 3, "def": 2, "speed": 4, "move": 3, "attackRange": 2,
            "visionRange": 6, "level": 2, "basicAttackManifests": ["slash"]}, "basicAttackManifests": ["fire"]})",
         {}, 12, 3, 2, 4, 3, 2, 6, 2, {"slash"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = unitFrom(cardFrom(c.card), {3, 4}, c.options);
        EXPECT_EQ(unit->currentHp, c.hp);
        EXPECT_EQ(unit->atk, c.atk);
        EXPECT_EQ(unit->def, c.def);
        EXPECT_EQ(unit->speed, c.speed);
        EXPECT_EQ(unit->move, c.move);
        EXPECT_EQ(unit->attackRange, c.attackRange);
        EXPECT_EQ(unit->visionRange, c.vision);
        EXPECT_EQ(unit->level, c.level);
        EXPECT_EQ(unit->basicAttackManifests, c.basic);
        EXPECT_EQ(unit->position, Position(3, 4));
    }
}

TEST(UnitOnBoardTest, BaseManifestMapsNeverHoldZero) {
    auto card = cardFrom(R"({"suit": "spades", "stats": {"hp": 5, "slashAtk": 0, "fireAtk": 3, "crushDef": 2,
        "healingEffectiveness": 10, "suit": "hearts", "zodiac_sign": "leo"}})");
    auto unit = unitFrom(card);
    // slashAtk is 0 on the card and gets no entry; asking for it still gives 0.
    EXPECT_EQ(keysOf(unit->manifestAtk), std::vector<std::string>{"fire"});
    EXPECT_EQ(unit->getManifestAtk("fire"), 3);
    EXPECT_EQ(unit->getManifestAtk("slash"), 0);
    EXPECT_EQ(unit->getManifestDef("crush"), 2);
    EXPECT_EQ(unit->getEffectiveness("healing"), 10);
    // The card's own suit wins over the one in its stats, while the zodiac sign is taken from the
    // stats, the one place that gives it.
    EXPECT_EQ(unit->suit, "spades");
    EXPECT_EQ(unit->zodiacSign, "leo");
    EXPECT_TRUE(unit->hasManifestStats());

    // Setting a value to 0 removes the entry, which keeps the rule that base maps hold no zeros.
    unit->setManifestAtk("fire", 0);
    EXPECT_TRUE(unit->manifestAtk.empty());
    // The crush DEF and the healing effectiveness are still there, so it is the attack map that
    // decides this answer.
    EXPECT_FALSE(unit->hasManifestStats());
    unit->setManifestDef("void", 4);
    EXPECT_EQ(keysOf(unit->manifestDef), (std::vector<std::string>{"crush", "void"}));
    // The unit's own list is a copy: changing it leaves the card alone.
    unit->basicAttackManifests.push_back("stab");
    EXPECT_TRUE(card->effectiveBasicAttackManifests().empty());
}

TEST(UnitOnBoardTest, EffectiveValuesAddEveryLayerThatCounts) {
    auto unit = unitWithStats(R"({"hp": 10, "atk": 1, "def": 1, "speed": 1, "move": 1, "visionRange": 1})");
    UnitOnBoard& u = *unit;
    // Powers of two show exactly which layers took part.
    u.socketAtkBonus = u.socketDefBonus = u.socketSpeedBonus = u.socketMoveBonus = u.socketVisionBonus = 2;
    u.itemAtkBonus = u.itemDefBonus = u.itemSpeedBonus = u.itemMoveBonus = u.itemVisionBonus = 4;
    u.shieldAtkBonus = u.shieldDefBonus = u.shieldSpeedBonus = u.shieldMoveBonus = u.shieldVisionBonus = 8;
    u.buffAtkBonus = u.buffDefBonus = u.buffSpeedBonus = u.buffMoveBonus = u.buffVisionBonus = 16;
    u.permanentAtkBonus = u.permanentDefBonus = u.permanentSpeedBonus = u.permanentMoveBonus = 32;
    // This value belongs to no sum; if it leaked into one, the result would be 64 too high.
    u.auraDamageReduction = 64;
    // 1 base + 2 socket + 4 item + 8 shield + 16 buff + 32 permanent = 63.
    EXPECT_EQ(u.effectiveAtkWithItems(), 63);
    EXPECT_EQ(u.effectiveDefWithItems(), 63);
    EXPECT_EQ(u.effectiveSpeedWithItems(), 63);
    // The plain move value takes the base and the socket layer, 1 + 2, and leaves the other four
    // out.
    EXPECT_EQ(u.effectiveMove(), 3);
    EXPECT_EQ(u.effectiveMoveWithItems(), 63);
    EXPECT_EQ(u.effectiveVisionWithItems(), 31);  // no permanent vision
    u.buffAtkBonus = -100;                          // nothing is clamped
    // The buff layer's 16 is replaced by -100: 63 - 16 - 100 = -53.
    EXPECT_EQ(u.effectiveAtkWithItems(), -53);
}

TEST(UnitOnBoardTest, EffectiveManifestMapsKeepFirstSeenOrder) {
    auto unit = unitWithStats(R"({"hp": 10, "fireAtk": 1, "fireDef": 1, "healingEffectiveness": 5})");
    UnitOnBoard& u = *unit;
    u.socketManifestAtkBonus["slash"] = 2;
    u.itemManifestAtkBonus["fire"] = 4;
    u.shieldManifestAtkBonus["void"] = 8;
    u.buffManifestAtkBonus["slash"] = -2;  // sums to 0 and stays listed
    u.permanentManifestAtkBonus["fire"] = 32;
    u.permanentManifestDefBonus["stab"] = 3;
    u.buffManifestDefBonus["fire"] = 16;
    u.itemEffectivenessBonus["weapon"] = 7;
    u.itemEffectivenessBonus["healing"] = 1;

    // 1 from the card, 4 from the item and 32 permanent make 37.
    EXPECT_EQ(u.getEffectiveManifestAtk("fire"), 37);
    EXPECT_EQ(u.getEffectiveManifestAtk("slash"), 0);
    EXPECT_EQ(u.getEffectiveManifestAtk("void"), 8);
    EXPECT_EQ(u.getEffectiveManifestAtk("poison"), 0);
    ManifestMap atk = u.effectiveManifestAtk();
    // Base keys come first and each layer then adds the keys not seen yet: fire from the card,
    // slash from the socket, void from the shield. Unlike a base map, the sum keeps slash although
    // 2 - 2 leaves 0.
    EXPECT_EQ(keysOf(atk), (std::vector<std::string>{"fire", "slash", "void"}));
    EXPECT_EQ(atk["slash"], 0);
    ManifestMap defs = u.effectiveManifestDef();
    EXPECT_EQ(keysOf(defs), (std::vector<std::string>{"fire", "stab"}));
    // 1 from the card and 16 from the buff; stab is listed although it exists in the permanent
    // layer alone.
    EXPECT_EQ(defs["fire"], 17);
    EXPECT_EQ(u.getEffectiveEffectiveness("healing"), 6);
    EXPECT_EQ(u.getEffectiveEffectiveness("weapon"), 7);
    EXPECT_EQ(u.effectiveEffectiveness()["weapon"], 7);
}

TEST(UnitOnBoardTest, WaterCapsMovementByStatusesOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> statuses;
        std::int64_t move, itemMove;
        std::vector<std::string> buffGranted, buffRemoved;
        std::int64_t effectiveMove, withItems;
    };
    // Water limits a sum to at most 1 and does not raise it: 3 + 1 = 4 becomes 1, but 0 - 2 stays
    // -2. Flying lifts the limit when it stands in the statuses, whatever buffs grant or remove,
    // so this rule differs from hasAnyAbility.
    const std::vector<Case> cases = {
        {"waterlogged", {"waterlogged"}, 3, 1, {}, {}, 1, 1},
        {"waterlogged and flying", {"waterlogged", "flying"}, 3, 1, {}, {}, 3, 4},
        {"low sums stay", {"waterlogged"}, 0, -2, {}, {}, 0, -2},
        {"granted flying does not lift the cap", {"waterlogged"}, 3, 1, {"flying"}, {}, 1, 1},
        {"removed flying still lifts it", {"waterlogged", "flying"}, 3, 1, {}, {"flying"}, 3, 4},
        {"dry ground", {}, 3, 1, {}, {}, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = unitWithStats(R"({"hp": 5})");
        unit->statuses = c.statuses;
        // The fields are written after construction, so the numbers in a case are the whole sum
        // and the card's own move value plays no part.
        unit->move = c.move;
        unit->itemMoveBonus = c.itemMove;
        unit->buffGrantedAbilities = c.buffGranted;
        unit->buffRemovedAbilities = c.buffRemoved;
        EXPECT_EQ(unit->effectiveMove(), c.effectiveMove);
        EXPECT_EQ(unit->effectiveMoveWithItems(), c.withItems);
    }
}

TEST(UnitOnBoardTest, AbilityTestLooksAtEveryGrantUnlessRemoved) {
    auto unit = unitWithStats(R"({"hp": 5})");
    EXPECT_FALSE(unit->hasAnyAbility("flying"));
    // The lists are filled one at a time and cleared at the end of each round, so a hit can come
    // from the current list alone. A removal by a buff beats every one of these sources, the
    // statuses included.
    for (auto* list : {&unit->statuses, &unit->socketGrantedAbilities, &unit->itemGrantedAbilities,
                       &unit->shieldGrantedAbilities, &unit->buffGrantedAbilities}) {
        list->push_back("flying");
        EXPECT_TRUE(unit->hasAnyAbility("flying"));
        unit->buffRemovedAbilities = {"flying"};
        EXPECT_FALSE(unit->hasAnyAbility("flying"));
        unit->buffRemovedAbilities.clear();
        list->clear();
    }
    unit->buffGrantedAbilities = {"damage_immune"};
    // Immunity to damage may come from a buff's grant, in contrast to berserk, which is read from
    // the statuses.
    EXPECT_TRUE(unit->isDamageImmune());
    unit->buffGrantedAbilities = {"berserk"};
    EXPECT_FALSE(unit->isBerserked());  // only the statuses count
    unit->statuses = {"berserk"};
    EXPECT_TRUE(unit->isBerserked());
    EXPECT_TRUE(unit->isNonStructure());
    EXPECT_FALSE(unitWithStats(R"({"hp": 5, "is_structure": true})")->isNonStructure());
    // A card without stats has no structure flag and counts as a non-structure.
    EXPECT_TRUE(unitFrom(cardFrom("{}"))->isNonStructure());
}

TEST(UnitOnBoardTest, MovementTest) {
    auto unit = unitWithStats(R"({"hp": 5, "move": 2})");
    EXPECT_TRUE(unit->canMove());
    unit->hasAttacked = true;
    // Attacking does not use up the move. Moving and being tapped both block it, and each flag is
    // reset before the next check so that one cause is tested at a time.
    EXPECT_TRUE(unit->canMove());
    unit->hasMoved = true;
    EXPECT_FALSE(unit->canMove());
    unit->hasMoved = false;
    unit->isTapped = true;
    EXPECT_FALSE(unit->canMove());
    unit->isTapped = false;
    // 2 - 2 = 0 leaves nothing to move with, so the test uses the sum with the buff layer and not
    // the base value.
    unit->buffMoveBonus = -2;
    EXPECT_FALSE(unit->canMove());
    auto building = unitWithStats(R"({"hp": 5, "move": 2})", {0, 0}, {.category = UnitCategory::building});
    // A building stays put because of its category, even with a move value of 2.
    EXPECT_FALSE(building->canMove());
}

TEST(UnitOnBoardTest, AttackTest) {
    struct Case {
        const char* name;
        const char* stats;
        bool canDeclare;
    };
    // Once a unit has damage types, its plain ATK no longer counts: ATK 9 with slash 2 is refused
    // because no basic attack names slash. A named type needs ATK of its own as well, so "fire"
    // does not help a unit that has slash. Range 0 refuses the attack in spite of a positive ATK.
    const std::vector<Case> cases = {
        {"plain ATK", R"({"hp": 5, "atk": 2})", true},
        {"no ATK", R"({"hp": 5})", false},
        {"range 0", R"({"hp": 5, "atk": 2, "attackRange": 0})", false},
        {"damage types without a basic list", R"({"hp": 5, "atk": 9, "slashAtk": 2})", false},
        {"damage type in the basic list", R"({"hp": 5, "slashAtk": 2, "basicAttackManifests": ["slash"]})", true},
        {"basic type without ATK", R"({"hp": 5, "slashAtk": 2, "basicAttackManifests": ["fire"]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unitWithStats(c.stats)->canDeclareAttacks(), c.canDeclare);
    }
}

TEST(UnitOnBoardTest, BasicAttackDamageTypeFollowsRangesThenHighestAtk) {
    // slash has the general range 1; fire has its own range 2.
    auto unit = unitWithStats(R"({"hp": 5, "slashAtk": 3, "fireAtk": 3, "basicAttackManifests": ["slash", "fire"],
        "manifestAttackConfigs": {"fire": {"range": 2, "gfx_type": "fireball"}}})", {5, 5});
    const Position twoAway{7, 5};
    const Position adjacent{6, 5};
    EXPECT_EQ(unit->getAttackRangeForManifest("slash"), 1);
    EXPECT_EQ(unit->getAttackRangeForManifest("fire"), 2);
    // A type without a range of its own, even one the unit does not have, falls back to the
    // general range.
    EXPECT_EQ(unit->getAttackRangeForManifest("void"), 1);
    // At distance 2 slash drops out with its range of 1, while fire just reaches.
    EXPECT_EQ(unit->getManifestsInRange(twoAway), std::vector<std::string>{"fire"});
    EXPECT_EQ(unit->getManifestsInRange(adjacent), (std::vector<std::string>{"slash", "fire"}));
    EXPECT_TRUE(unit->getManifestsInRange(Position{9, 9}).empty());

    EXPECT_EQ(unit->selectBestManifestForTarget(adjacent), "slash");  // a tie keeps the first
    // The bonus counts in the choice: fire has 3 + 1 = 4 against 3 for slash, so the tie is broken
    // against the list order.
    unit->buffManifestAtkBonus["fire"] = 1;
    EXPECT_EQ(unit->selectBestManifestForTarget(adjacent), "fire");
    // These assignments replace the earlier bonus, so both types end at 3 - 3 = 0.
    unit->buffManifestAtkBonus["fire"] = -3;
    unit->buffManifestAtkBonus["slash"] = -3;
    EXPECT_EQ(unit->selectBestManifestForTarget(adjacent), std::nullopt);  // none above 0
    // With a single type in range there is nothing to compare, so it is returned without the check
    // for ATK above 0. Callers cannot take a result as proof of positive damage.
    EXPECT_EQ(unit->selectBestManifestForTarget(twoAway), "fire");         // the only one, whatever its ATK
    EXPECT_EQ(unit->selectBestManifestForTarget(Position{9, 9}), std::nullopt);
}

TEST(UnitOnBoardTest, ConditionalBuffCountsAgainAgainstAMatchingTarget) {
    auto attacker = unitWithStats(R"({"hp": 5, "slashAtk": 3, "basicAttackManifests": ["slash"]})");
    auto champion = unitWithStats(R"({"hp": 5})", {6, 7}, {.category = UnitCategory::champion});
    auto plainUnit = unitWithStats(R"({"hp": 5})", {6, 7});
    attacker->addBuff(BuffDebuffInstance{.name = "Hunter",
                                         .manifestAtkModifiers = {{"slash", 2}},
                                         .combatCondition = CombatCondition{.targetType = "champion"}});
    // The buff's 2 slash is part of the general value whatever the target is: 3 + 2 = 5.
    EXPECT_EQ(attacker->getEffectiveManifestAtk("slash"), 5);
    EXPECT_EQ(attacker->getCombatConditionalManifestAtk("slash", *champion), 2);
    // Against a champion the conditional part is added on top of the general value, so the same 2
    // count twice: 3 + 2 + 2 = 7. The plain unit does not meet the condition and stays at 5.
    EXPECT_EQ(attacker->getEffectiveManifestAtkAgainst("slash", *champion), 7);
    EXPECT_EQ(attacker->getEffectiveManifestAtkAgainst("slash", *plainUnit), 5);
    // Debuffs are never conditional.
    attacker->addDebuff(BuffDebuffInstance{.name = "Odd",
                                           .manifestAtkModifiers = {{"slash", 1}},
                                           .combatCondition = CombatCondition{}});
    EXPECT_EQ(attacker->getCombatConditionalManifestAtk("slash", *champion), 2);
}

TEST(UnitOnBoardTest, CardPassivesAreAddedOnce) {
    auto card = cardFrom(R"({"stats": {"hp": 5}, "effects": [
        {"trigger": "passive", "effect": "flying"}, {"trigger": "on_attack", "effect": "berserk"},
        {"trigger": "passive", "effect": ""}, {"trigger": "passive", "effect": "lifesteal"}]})");
    auto unit = unitFrom(card);
    EXPECT_TRUE(unit->statuses.empty());  // not at construction
    unit->statuses.push_back("waterlogged");
    // Of the four effects, on_attack has the wrong trigger and the empty name is skipped, which
    // leaves flying and lifesteal. They go behind statuses already present, and the second call
    // finds both there and adds nothing.
    unit->applyCardPassives();
    unit->applyCardPassives();
    EXPECT_EQ(unit->statuses, (std::vector<std::string>{"waterlogged", "flying", "lifesteal"}));
}

TEST(UnitOnBoardTest, FogCopyIsDeepAndIndependent) {
    auto itemCard = cardFrom(R"({"id": "sword", "type": "item", "item_config": {"uses": 3},
        "effects": [{"trigger": "passive", "effect": "stat", "value": {"atk": 2}}]})");
    auto unit = unitFrom(cardFrom(R"({"stats": {"hp": 8, "atk": 1, "slashAtk": 2, "item_slots": 1,
        "basicAttackManifests": ["slash"]}})"),
                         {4, 4}, {.category = UnitCategory::champion, .zIndex = 15, .visionRange = 2});
    UnitOnBoard& u = *unit;
    ASSERT_TRUE(u.equipItem(itemCard, 0));
    // The state from here on differs from what a fresh unit of this card would have, so a copy
    // rebuilt from the card without carrying the state over would fail the checks below.
    u.getEquippedItem(0)->killStacks = 2;
    u.addShield(ShieldInstance::createPermanentShield(4, 1, {.grantedStats = {{"def", 1}}}));
    u.addBuff(BuffDebuffInstance{.name = "Might", .statModifiers = {{"atk", 3}}});
    u.addDebuff(BuffDebuffInstance{.name = "Rot", .dotDamage = 1});
    u.currentHp = 6;
    u.exp = 7;
    u.level = 2;
    u.statuses = {"flying"};
    u.socketAtkBonus = 1;
    u.socketGrantedAbilities = {"lifesteal"};
    u.permanentManifestAtkBonus["fire"] = 2;
    u.auraDamageReduction = 1;
    u.extraAttacks = 1;
    u.hasMoved = true;
    u.basicAttackManifests.push_back("fire");  // the copy takes the card's list

    auto copy = u.copyForFog();
    // The card is shared by pointer; the items, buffs and shields are not.
    EXPECT_EQ(copy->card, u.card);
    EXPECT_EQ(copy->id, u.id);
    EXPECT_EQ(copy->category, UnitCategory::champion);
    EXPECT_EQ(copy->zIndex, 15);
    EXPECT_EQ(copy->visionRange, 2);
    EXPECT_EQ(copy->currentHp, 6);
    EXPECT_EQ(copy->exp, 7);
    EXPECT_EQ(copy->level, 2);
    EXPECT_TRUE(copy->hasMoved);
    // The copy lacks the "fire" pushed onto the source's list, because this list is taken afresh
    // from the card.
    EXPECT_EQ(copy->basicAttackManifests, std::vector<std::string>{"slash"});
    // Both sides give 1 base + 1 socket + 2 item + 3 buff = 7.
    EXPECT_EQ(copy->effectiveAtkWithItems(), u.effectiveAtkWithItems());
    EXPECT_EQ(copy->effectiveDefWithItems(), u.effectiveDefWithItems());
    EXPECT_EQ(copy->getEffectiveManifestAtk("fire"), 2);
    EXPECT_EQ(copy->auraDamageReduction, 1);
    EXPECT_EQ(copy->extraAttacks, 1);
    EXPECT_TRUE(copy->hasAnyAbility("lifesteal"));
    ASSERT_NE(copy->getEquippedItem(0), nullptr);
    // Different pointers prove that the copy has item objects of its own; with shared ones, a kill
    // stack gained by the source would show up in the copy.
    EXPECT_NE(copy->getEquippedItem(0), u.getEquippedItem(0));
    EXPECT_EQ(copy->getEquippedItem(0)->killStacks, 2);
    EXPECT_EQ(copy->getEquippedItem(0)->remainingUses, 3);
    // These sizes use ASSERT because element 0 of the buffs and of the shields is read further
    // down, which would be undefined on an empty list.
    ASSERT_EQ(copy->shields.size(), 1u);
    ASSERT_EQ(copy->buffs.size(), 1u);
    ASSERT_EQ(copy->debuffs.size(), 1u);

    // Changing the source afterwards leaves the copy as it was.
    u.addBuff(BuffDebuffInstance{.name = "Might", .statModifiers = {{"atk", 3}}});
    // 4 damage is as much as the source's shield holds, while the copy's shield must still show 4
    // and its 1 DEF.
    u.processShieldedDamage(4, "slash");
    u.getEquippedItem(0)->killStacks = 5;
    u.statuses.push_back("berserk");
    u.permanentManifestAtkBonus["fire"] = 9;
    // The source has received a second "Might" by now, but the copy's buff stays at one stack and
    // its bonus at 3.
    EXPECT_EQ(copy->buffs[0].stacks, 1);
    EXPECT_EQ(copy->buffAtkBonus, 3);
    EXPECT_EQ(copy->shields[0].currentValue, 4);
    EXPECT_EQ(copy->shieldDefBonus, 1);
    EXPECT_EQ(copy->getEquippedItem(0)->killStacks, 2);
    EXPECT_EQ(copy->statuses, std::vector<std::string>{"flying"});
    EXPECT_EQ(copy->getEffectiveManifestAtk("fire"), 2);
}

TEST(UnitOnBoardTest, FogCopyKeepsWhatTheMemberwiseCloneKeeps) {
    // The fog copy is the member-wise clone plus a few resets, so a field
    // nobody listed (here every layer's less common fields) is still kept.
    auto unit = unitFrom(cardFrom(R"({"stats": {"hp": 8, "basicAttackManifests": ["slash"]}})"), {4, 4}, {});
    UnitOnBoard& u = *unit;
    u.socketMoveBonus = 2;
    u.socketManifestDefBonus["fire"] = 1;
    u.itemEffectivenessBonus["slash"] = 10;
    u.shieldGrantedAbilities = {"immunity"};
    u.auraHealPerTurn = 2;
    u.permanentHpBonus = 3;
    u.isTapped = true;
    // The card gives no speed, so a 7 in the copy can only have come from the unit's field.
    u.speed = 7;
    const auto clone = u.clone();
    const auto fog = u.copyForFog();
    // Both copies run through the same checks. The raw pointers are valid because clone and fog
    // own the units until the end of the test.
    for (const auto* c : {clone.get(), fog.get()}) {
        EXPECT_EQ(c->socketMoveBonus, 2);
        EXPECT_EQ(c->socketManifestDefBonus.at("fire"), 1);
        EXPECT_EQ(c->itemEffectivenessBonus.at("slash"), 10);
        EXPECT_EQ(c->shieldGrantedAbilities, std::vector<std::string>{"immunity"});
        EXPECT_EQ(c->auraHealPerTurn, 2);
        EXPECT_EQ(c->permanentHpBonus, 3);
        EXPECT_TRUE(c->isTapped);
        EXPECT_EQ(c->speed, 7);
        // The source's maximum is 8 from the card plus the permanent bonus of 3, so 11; a copy
        // that lost the bonus would give 8.
        EXPECT_EQ(c->maxHp(), u.maxHp());
    }
}

TEST(UnitOnBoardTest, StateRecordNoticesAChangeAnywhereInTheUnit) {
    auto itemCard = cardFrom(R"({"id": "axe", "type": "item", "effects": []})");
    // Builds a fresh unit for each case, so changes do not add up. It uses EXPECT because ASSERT
    // works only in functions that return void, and this lambda returns the unit.
    const auto build = [&] {
        auto unit = unitFrom(cardFrom(R"({"stats": {"hp": 8, "item_slots": 2}})"), {4, 4}, {});
        EXPECT_TRUE(unit->equipItem(itemCard, 0));
        unit->addBuff(BuffDebuffInstance{.name = "Might", .statModifiers = {{"atk", 3}}});
        unit->addShield(ShieldInstance::createPermanentShield(4, 1, {}));
        return unit;
    };
    struct Case {
        const char* name;
        std::function<void(UnitOnBoard&)> change;
        bool unchanged;
    };
    // The record compares values and does not track writes, so assigning the same value counts as
    // unchanged. For items it notices both the object and its contents: a new kill stack on the
    // same object is a change, and so is an equal copy in its place.
    const std::vector<Case> cases = {
        {"nothing", [](UnitOnBoard&) {}, true},
        {"a value set to what it was", [](UnitOnBoard& u) { u.currentHp = u.currentHp; }, true},
        {"hit points", [](UnitOnBoard& u) { --u.currentHp; }, false},
        {"a flag", [](UnitOnBoard& u) { u.hasMoved = true; }, false},
        {"the position", [](UnitOnBoard& u) { u.position = {4, 5}; }, false},
        {"a layer's map", [](UnitOnBoard& u) { u.permanentManifestAtkBonus["fire"] = 1; }, false},
        {"a buff's stacks", [](UnitOnBoard& u) { u.buffs[0].stacks = 2; }, false},
        {"a shield's value", [](UnitOnBoard& u) { u.shields[0].currentValue = 1; }, false},
        {"an item's own value", [](UnitOnBoard& u) { u.getEquippedItem(0)->killStacks = 1; }, false},
        {"an item swapped for an equal one",
         [](UnitOnBoard& u) { u.equippedItems[0] = std::make_shared<EquippedItem>(*u.getEquippedItem(0)); }, false},
        {"a second item", [&](UnitOnBoard& u) { u.equipItem(itemCard, 1); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = build();
        // The record has to be taken before the change. It must hold the old values itself, since
        // a mere reference to the unit would see the change too and report nothing.
        const UnitOnBoard::StateRecord record = unit->recordState();
        c.change(*unit);
        EXPECT_EQ(unit->unchangedSince(record), c.unchanged);
        // Whatever the change was, a record taken after it has to match again, so the comparison
        // gives no false alarms.
        EXPECT_TRUE(unit->unchangedSince(unit->recordState()));
    }
    // A default record matches no built unit, so it can stand for "nothing recorded yet".
    EXPECT_FALSE(build()->unchangedSince({}));
}

TEST(UnitOnBoardTest, RefusesToBeBuiltWithoutACard) {
    // A null card is refused by an exception at construction, so no unit comes into being without
    // one.
    EXPECT_THROW(UnitOnBoard(nullptr, "u", Player::player1, {0, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace veyra
