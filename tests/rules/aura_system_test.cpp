/*
 * Checks how AuraSystem turns passive aura effects into buff and debuff instances on the units in
 * reach, and how it heals from them. recalculateAuras takes the whole unit list with a turn and
 * battle phase number, drops the aura instances of the previous rebuild and lays new ones, from
 * which the units' bonuses follow. processAuraHeals then reads the heal amount a rebuild left on
 * each unit. Most tests place a few units around (7, 7), rebuild once or twice and compare
 * instances, totals and the units reached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/board/board_layout.h"
#include "rules/aura_system.h"
#include "rules_fixtures.h"

namespace veyra {
namespace {

using test::makeUnit;
using Mods = std::vector<std::pair<std::string, std::int64_t>>;

// Keeps the map's own order, so comparing the result checks the order of the entries as well as
// their values.
Mods modsOf(const StatModifierMap& map) { return Mods(map.begin(), map.end()); }

// `value` is raw JSON, so a text value needs its own quotes: R"("3")" is a string and "3" a
// number. `extra` must begin with a comma, as in `, "radius": 2`.
std::string aura(const std::string& kind, const std::string& value, const std::string& extra = "") {
    std::string out = R"({"trigger": "passive", "effect": ")" + kind + '"';
    if (!value.empty()) out += R"(, "value": )" + value;
    return out + extra + "}";
}

// The card of a unit named `name` whose effect list holds `effects`.
CardPtr auraCardOf(const std::string& name, const std::string& effects, const std::string& card = "{}") {
    // Builds a throwaway unit just for its card, which a test can then put on a unit already on
    // the board.
    return makeUnit({.name = name, .effects = "[" + effects + "]", .card = card})->card;
}

std::vector<std::string> idsOf(const AuraSystem::Units& units) {
    // makeUnit gives a unit its name as its id, so expected lists can be written with names.
    std::vector<std::string> out;
    for (const auto& u : units) out.push_back(u->id);
    return out;
}

// Units that carry at least one aura instance, in list order.
std::vector<std::string> reached(const AuraSystem::Units& units) {
    AuraSystem::Units out;
    // Looks at instances and not at bonuses, so an aura worth 0 still counts as reaching the unit.
    std::copy_if(units.begin(), units.end(), std::back_inserter(out),
                 [](const auto& u) { return !u->buffs.empty() || !u->debuffs.empty(); });
    return idsOf(out);
}

TEST(AuraSystemTest, EachKindLeavesItsInstanceOnAnAdjacentAlly) {
    struct Case {
        std::string effect;
        std::string name;  // empty: no instance at all
        bool debuff = false;
        Mods stats{}, manifestAtk{}, manifestDef{};
        std::int64_t healPerTurn = 0, damageReduction = 0;
    };
    // Amounts may be nested in `amount` objects, fractions are cut off, and text counts as 0 but
    // still leaves an instance. A single number for aura_buff_all sets both stats, while an object
    // sets a missing one to 0. Manifest maps lose their Atk or Def ending, so slashAtk becomes
    // slash; the attack kind skips Def keys and both skip values that are not numbers. A manifest
    // value that is no object gives no instance, but an object with nothing usable gives an empty
    // one. Enemy reductions are written as positive amounts and stored negated.
    const std::vector<Case> cases = {
        {aura("aura_atk", "2"), "Offensive Aura", false, {{"atk", 2}}},
        {aura("aura_atk_boost", R"({"amount": {"amount": 3}})"), "Offensive Aura", false, {{"atk", 3}}},
        {aura("aura_atk", R"("3")"), "Offensive Aura", false, {{"atk", 0}}},
        {aura("aura_def", "1.9"), "Defensive Aura", false, {{"def", 1}}},
        {aura("aura_def_boost", "1"), "Defensive Aura", false, {{"def", 1}}},
        {aura("aura_speed", "1"), "Haste Aura", false, {{"speed", 1}}},
        {aura("aura_speed_boost", "2"), "Haste Aura", false, {{"speed", 2}}},
        {aura("aura_buff_all", R"({"atk": 2, "def": 1.7})"), "Commander Aura", false, {{"atk", 2}, {"def", 1}}},
        {aura("aura_buff_all_white", R"({"def": 2})"), "Commander Aura", false, {{"atk", 0}, {"def", 2}}},
        {aura("aura_buff_all_black", "2"), "Commander Aura", false, {{"atk", 2}, {"def", 2}}},
        {aura("aura_manifest_atk", R"({"slashAtk": 2, "fireDef": 1, "stabAtk": "x"})"), "War Banner", false, {},
         {{"slash", 2}}},
        {aura("aura_manifest_atk", R"({"note": 1})"), "War Banner"},
        {aura("aura_manifest_atk", "3"), ""},
        {aura("aura_manifest_def", R"({"slashDef": 2, "fireDef": 1, "note": "x"})"), "Protective Aura", false, {},
         {}, {{"slash", 2}, {"fire", 1}}},
        {aura("aura_manifest_def", R"("slashDef")"), ""},
        {aura("aura_manifest_all", R"({"manifest_atk": {"fire": 2.5}, "manifest_def": {"stab": 1, "x": "y"}})"),
         "Commander Aura", false, {}, {{"fire", 2}}, {{"stab", 1}}},
        {aura("aura_manifest_all", R"({"manifest_atk": 4})"), "Commander Aura"},
        {aura("aura_manifest_all", "[1]"), ""},
        {aura("enemy_def_reduction", "1"), "Weakening Aura", true, {{"def", -1}}},
        {aura("enemy_atk_reduction", R"({"amount": 2})"), "Suppression Aura", true, {{"atk", -2}}},
        {aura("aura_heal", "2"), "Healing Aura", false, {}, {}, {}, 2, 0},
        {aura("aura_damage_reduction", "1"), "Protection Aura", false, {}, {}, {}, 0, 1},
        {aura("aura_of_mystery", "1"), ""},
        {R"({"trigger": "on_attack", "effect": "aura_atk", "value": 2})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        auto source = makeUnit({.name = "Totem", .effects = "[" + c.effect + "]"});
        // (6, 8) is diagonal to the source at (7, 7), so this also shows that diagonal neighbours
        // are adjacent.
        auto ally = makeUnit({.name = "Ally", .at = {6, 8}});
        AuraSystem system;
        // Turn and battle phase get different numbers so that swapping them would show in the
        // checks below.
        system.recalculateAuras({source, ally}, 4, 9);

        // Without a target keyword an aura leaves its own unit out.
        EXPECT_TRUE(source->buffs.empty() && source->debuffs.empty());
        EXPECT_EQ(ally->auraHealPerTurn, c.healPerTurn);
        EXPECT_EQ(ally->auraDamageReduction, c.damageReduction);
        const auto& list = c.debuff ? ally->debuffs : ally->buffs;
        const auto& other = c.debuff ? ally->buffs : ally->debuffs;
        // An instance filed in the wrong list would fail here even if its contents were right.
        EXPECT_TRUE(other.empty());
        if (c.name.empty()) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_EQ(list.size(), 1u);
        const BuffDebuffInstance& b = list.front();
        EXPECT_EQ(b.name, c.name);
        EXPECT_EQ(b.type, c.debuff ? BuffDebuffType::debuff : BuffDebuffType::buff);
        EXPECT_EQ(modsOf(b.statModifiers), c.stats);
        EXPECT_EQ(modsOf(b.manifestAtkModifiers), c.manifestAtk);
        EXPECT_EQ(modsOf(b.manifestDefModifiers), c.manifestDef);
        EXPECT_EQ(b.sourceCardId, "aura:Totem");
        EXPECT_EQ(b.sourceName, "Totem");
        EXPECT_EQ(b.durationMode, DurationMode::permanent);
        EXPECT_EQ(b.remainingDuration, std::nullopt);
        EXPECT_EQ(b.stacks, 1);
        // Aura instances can be dispelled like others, although they have no duration and come
        // back with a rebuild while the source is in reach.
        EXPECT_TRUE(b.canBeDispelled);
        EXPECT_TRUE(b.visibleToEnemy);
        EXPECT_EQ(b.appliedTurn, 4);
        EXPECT_EQ(b.appliedBattlePhase, 9);
    }
}

TEST(AuraSystemTest, InstanceIdentityPerKind) {
    struct Case {
        std::string kind;
        std::string id, description, icon;
        BuffDebuffCategory category;
    };
    // Stat auras put the whole effect name after the "aura_" prefix, hence the doubled
    // aura_aura_atk, while heal and damage reduction use the short tags heal and dr. The id also
    // holds source and target, which keeps instances from different sources apart. Only heal and
    // damage reduction state their amount in the description.
    const std::vector<Case> cases = {
        {"aura_atk", "aura_aura_atk_Totem_Ally", "From Totem", "buff_power", BuffDebuffCategory::physical},
        {"enemy_def_reduction", "aura_enemy_def_reduction_Totem_Ally", "From Totem", "debuff_weak",
         BuffDebuffCategory::curse},
        {"aura_heal", "aura_heal_Totem_Ally", "+3 HP per turn from Totem", "buff_regen",
         BuffDebuffCategory::spiritual},
        {"aura_damage_reduction", "aura_dr_Totem_Ally", "-3 damage taken from Totem", "buff_shield",
         BuffDebuffCategory::physical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto source = makeUnit({.name = "Totem", .effects = "[" + aura(c.kind, "3") + "]"});
        auto ally = makeUnit({.name = "Ally", .at = {7, 8}});
        AuraSystem().recalculateAuras({source, ally}, 1, 1);
        // Each case leaves exactly one instance, in one of the two lists. Calling front() with
        // both empty would be undefined behaviour.
        const auto& b = ally->buffs.empty() ? ally->debuffs.front() : ally->buffs.front();
        EXPECT_EQ(b.id, c.id);
        EXPECT_EQ(b.description, c.description);
        EXPECT_EQ(b.iconId, c.icon);
        EXPECT_EQ(b.category, c.category);
    }
}

TEST(AuraSystemTest, TargetKeywordsChooseTheUnitsReached) {
    // Source at (7, 7) for player 1; distances are Chebyshev.
    auto layout = [](const std::string& effect) {
        // Distances from Src: Near, Wall and Foe 1, Two 2 (from 7,7 to 5,9), Far and FarFoe 7.
        // Karma, side and the structure flag vary so that each keyword picks a different set.
        return AuraSystem::Units{
            makeUnit({.name = "Src", .effects = "[" + effect + "]", .card = R"({"karma": "white"})"}),
            makeUnit({.name = "Near", .at = {6, 6}, .card = R"({"karma": "white"})"}),
            makeUnit({.name = "Two", .at = {5, 9}, .card = R"({"karma": "black"})"}),
            makeUnit({.name = "Far", .at = {0, 0}, .card = R"({"karma": "white"})"}),
            makeUnit({.name = "Wall", .at = {7, 8}, .card = R"({"stats": {"hp": 5, "is_structure": true}})"}),
            makeUnit({.name = "Foe", .owner = Player::player2, .at = {8, 8}, .card = R"({"karma": "white"})"}),
            makeUnit({.name = "FarFoe", .owner = Player::player2, .at = {14, 14}}),
        };
    };
    struct Case {
        std::string target;
        std::string radius;
        std::vector<std::string> reached;
    };
    // A radius counts as a whole number or as text holding one; 2.5 and "two" fall back to 1. Some
    // keywords ignore it: nearby_allies_range_2 stays at 2 although 7 would take in Far, and
    // adjacent_units stays at 1 although 3 would take in Two. The colour keywords include the
    // source but leave out the enemy's white Foe. An unknown keyword reaches nobody.
    const std::vector<Case> cases = {
        {"", "", {"Near", "Wall"}},
        {"adjacent_allies", "", {"Near", "Wall"}},
        {"adjacent_allies", "2", {"Near", "Two", "Wall"}},
        {"allies_in_range", "2", {"Near", "Two", "Wall"}},
        {"allies_in_range", R"("2")", {"Near", "Two", "Wall"}},
        {"allies_in_range", "2.5", {"Near", "Wall"}},
        {"allies_in_range", R"("two")", {"Near", "Wall"}},
        {"nearby_allies_range_2", "7", {"Near", "Two", "Wall"}},
        {"adjacent_units", "3", {"Near", "Wall", "Foe"}},
        {"adjacent_enemies", "", {"Foe"}},
        {"all_allies", "", {"Near", "Two", "Far", "Wall"}},
        {"all_allies_including_self", "", {"Src", "Near", "Two", "Far", "Wall"}},
        {"all_non_structure_allies", "", {"Near", "Two", "Far"}},
        {"all_white_units", "", {"Src", "Near", "Far"}},
        {"all_black_units", "", {"Two"}},
        {"all_enemies", "", {"Foe", "FarFoe"}},
        {"everyone_nice", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " / " + c.radius);
        std::string extra;
        if (!c.target.empty()) extra += R"(, "target": ")" + c.target + '"';
        if (!c.radius.empty()) extra += R"(, "radius": )" + c.radius;
        // New units for each case, so no instance from an earlier keyword can be mistaken for a
        // hit.
        auto units = layout(aura("aura_atk", "1", extra));
        AuraSystem().recalculateAuras(units, 1, 1);
        EXPECT_EQ(reached(units), c.reached);
    }
}

TEST(AuraSystemTest, EnemyReductionWithoutTargetReachesAllies) {
    // The enemy in the effect's name does not choose its targets. With no keyword it goes to
    // adjacent allies like the other auras, so a card meant to weaken foes has to name them as its
    // target.
    auto source = makeUnit({.name = "Hex", .effects = "[" + aura("enemy_def_reduction", "1") + "]"});
    auto ally = makeUnit({.name = "Ally", .at = {7, 8}});
    auto foe = makeUnit({.name = "Foe", .owner = Player::player2, .at = {8, 8}});
    AuraSystem().recalculateAuras({source, ally, foe}, 1, 1);
    ASSERT_EQ(ally->debuffs.size(), 1u);
    // Effective defence is not held at 0 here: the reduction of 1 takes it to -1.
    EXPECT_EQ(ally->effectiveDefWithItems(), -1);
    EXPECT_TRUE(foe->debuffs.empty());
}

TEST(AuraSystemTest, AurasFromTwoSourcesStackAndRebuildsAreStable) {
    const std::string effects =
        "[" + aura("aura_atk", "2") + "," + aura("aura_heal", "1") + "]";
    // Left and Right are 2 apart, so they do not reach each other, while Middle between them is
    // adjacent to both.
    auto left = makeUnit({.name = "Left", .effects = effects, .at = {7, 6}});
    auto right = makeUnit({.name = "Right", .effects = effects, .at = {7, 8}});
    auto middle = makeUnit({.name = "Middle", .at = {7, 7}});
    AuraSystem::Units units{left, right, middle};
    AuraSystem system;
    system.recalculateAuras(units, 2, 2);

    std::vector<std::string> ids;
    for (const auto& b : middle->buffs) ids.push_back(b.id);
    // Instances follow the order of the sources in the unit list, and within one source the order
    // of its effects.
    EXPECT_EQ(ids, (std::vector<std::string>{"aura_aura_atk_Left_Middle", "aura_heal_Left_Middle",
                                             "aura_aura_atk_Right_Middle", "aura_heal_Right_Middle"}));
    // Attack comes to 2 + 2 from the two sources, and healing below to 1 + 1.
    EXPECT_EQ(middle->effectiveAtkWithItems(), 4);
    EXPECT_EQ(middle->auraHealPerTurn, 2);

    // A copy, because the next rebuild changes the unit's own list.
    const auto buffsOnce = middle->buffs;
    // Nothing moved, so the rebuild must replace the instances and totals. Adding to them would
    // give 8 attack and 4 healing.
    system.recalculateAuras(units, 2, 2);
    EXPECT_EQ(middle->buffs, buffsOnce);
    EXPECT_EQ(middle->effectiveAtkWithItems(), 4);
    EXPECT_EQ(middle->auraHealPerTurn, 2);

    // The right source walks off; its share is gone after the next rebuild.
    right->position = {2, 2};
    // From (2, 2) Right is 5 away from Middle, so only Left's 2 attack and 1 healing remain.
    system.recalculateAuras(units, 3, 3);
    EXPECT_EQ(middle->buffs.size(), 2u);
    EXPECT_EQ(middle->effectiveAtkWithItems(), 2);
    EXPECT_EQ(middle->auraHealPerTurn, 1);
    EXPECT_TRUE(std::none_of(middle->buffs.begin(), middle->buffs.end(),
                             [](const auto& b) { return b.sourceName == "Right"; }));
}

TEST(AuraSystemTest, RebuildGivesTheSameInstancesWhateverTheUnitsCarriedBefore) {
    // A rebuild over units that carry last rebuild's instances, however those
    // were changed since, must equal one over the same units stripped of them.
    const auto build = [] {
        const std::string effects = "[" + aura("aura_atk", "2") + "," + aura("aura_heal", "1") + "]";
        // The order matters, as the changes below pick units by index: Left 0, Right 1, Middle 2,
        // Hex 3. Hex is adjacent to all three others, so each of them starts with an aura debuff
        // as well.
        return AuraSystem::Units{
            makeUnit({.name = "Left", .effects = effects, .at = {7, 6}}),
            makeUnit({.name = "Right", .effects = effects, .at = {7, 8}}),
            makeUnit({.name = "Middle", .at = {7, 7}}),
            makeUnit({.name = "Hex", .effects = "[" + aura("enemy_def_reduction", "1", R"(, "target": "adjacent_enemies")") + "]",
                      .owner = Player::player2, .at = {8, 7}}),
        };
    };
    // `turn` is used as turn and battle phase of the second rebuild; the first one uses 2 for
    // both. `change` runs between the two and may alter units, their cards or the list itself.
    struct Case {
        const char* name;
        std::int64_t turn;
        std::function<void(AuraSystem::Units&)> change;
    };
    // Finds Middle by its index in the list as built, so a change that erases or swaps units must
    // not use it afterwards.
    const auto middle = [](AuraSystem::Units& units) -> UnitOnBoard& { return *units[2]; };
    const std::vector<Case> cases = {
        {"nothing changed", 2, [](AuraSystem::Units&) {}},
        {"a later cycle", 3, [](AuraSystem::Units&) {}},
        {"an instance edited", 2, [&](AuraSystem::Units& u) { middle(u).buffs[1].stacks = 3; }},
        {"a debuff edited", 2, [&](AuraSystem::Units& u) { middle(u).debuffs[0].statModifiers["def"] = -5; }},
        {"an instance dropped", 2, [&](AuraSystem::Units& u) { middle(u).buffs.erase(middle(u).buffs.begin()); }},
        {"the instances reordered", 2,
         [&](AuraSystem::Units& u) { std::reverse(middle(u).buffs.begin(), middle(u).buffs.end()); }},
        {"a buff from elsewhere after them", 2,
         [&](AuraSystem::Units& u) { middle(u).addBuff(BuffDebuffInstance{.id = "bd_rage", .name = "Rage"}); }},
        {"a source walked off", 2, [](AuraSystem::Units& u) { u[1]->position = {2, 2}; }},
        {"the target walked off", 2, [&](AuraSystem::Units& u) { middle(u).position = {12, 12}; }},
        // What a rebuild keeps of an aura from one rebuild to the next must
        // follow each thing it was read from.
        {"the source's amount", 2,
         [](AuraSystem::Units& u) { u[0]->card = auraCardOf("Left", aura("aura_atk", "5") + "," + aura("aura_heal", "1")); }},
        {"the source's aura kind", 2,
         [](AuraSystem::Units& u) { u[0]->card = auraCardOf("Left", aura("aura_def", "2") + "," + aura("aura_heal", "1")); }},
        {"the source's target keyword", 2,
         [](AuraSystem::Units& u) {
             // Reaching all allies makes Left's attack aura take in Right too, which is 2 away and
             // was out of reach before.
             u[0]->card = auraCardOf("Left", aura("aura_atk", "2", R"(, "target": "all_allies")") + "," + aura("aura_heal", "1"));
         }},
        {"the source's radius", 2,
         [](AuraSystem::Units& u) {
             u[0]->card = auraCardOf("Left", aura("aura_atk", "2", R"(, "radius": 0)") + "," + aura("aura_heal", "1"));
         }},
        {"the source's card name", 2,
         [](AuraSystem::Units& u) {
             u[0]->card = auraCardOf("Left", aura("aura_atk", "2") + "," + aura("aura_heal", "1"), R"({"name": "Lefty"})");
         }},
        {"the source's card id", 2,
         [](AuraSystem::Units& u) {
             u[0]->card = auraCardOf("Left", aura("aura_atk", "2") + "," + aura("aura_heal", "1"), R"({"id": "left_2"})");
         }},
        {"the source's effects reordered", 2,
         [](AuraSystem::Units& u) { u[0]->card = auraCardOf("Left", aura("aura_heal", "1") + "," + aura("aura_atk", "2")); }},
        {"the source's unit id", 2, [](AuraSystem::Units& u) { u[0]->id = "Left2"; }},
        {"the source changed sides", 2, [](AuraSystem::Units& u) { u[1]->owner = Player::player2; }},
        {"a source left the board", 2, [](AuraSystem::Units& u) { u.erase(u.begin()); }},
        {"the units reordered", 2, [](AuraSystem::Units& u) { std::swap(u[0], u[1]); }},
        // Nor may a unit's buff layer stay as it was when what it is made of,
        // or the layer itself, changed without the unit's aura instances
        // changing.
        {"the target's unit id", 2, [&](AuraSystem::Units& u) { middle(u).id = "Middle2"; }},
        {"a buff from elsewhere put straight before them", 2,
         [&](AuraSystem::Units& u) {
             // Written into the list directly and not through addBuff, with a stat of its own, so
             // the rebuild has to bring the attack total up to date itself.
             middle(u).buffs.insert(middle(u).buffs.begin(),
                                    BuffDebuffInstance{.id = "bd_rage", .name = "Rage", .statModifiers = {{"atk", 1}}});
         }},
        {"a debuff from elsewhere put straight before an aura debuff", 2,
         [](AuraSystem::Units& u) {
             // Left already carries the debuff from Hex, so this one lands ahead of it. It changes
             // both a stat and a manifest value, and so tests both kinds of total.
             u[0]->debuffs.insert(u[0]->debuffs.begin(), BuffDebuffInstance{.id = "bd_weak", .type = BuffDebuffType::debuff,
                                                        .name = "Weak", .statModifiers = {{"atk", -1}},
                                                        .manifestDefModifiers = {{"fire", -2}}});
         }},
        {"the buff layer changed by hand", 2, [&](AuraSystem::Units& u) { middle(u).buffAtkBonus = 9; }},
        {"the layer's manifest map changed by hand", 2,
         [&](AuraSystem::Units& u) { middle(u).buffManifestDefBonus["fire"] = 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuraSystem::Units units = build();
        // The same system must do both rebuilds. A new one for the second would have nothing left
        // over from the first, and the test would prove nothing about what is kept.
        AuraSystem system;
        system.recalculateAuras(units, 2, 2);
        c.change(units);

        AuraSystem::Units fresh;
        for (const auto& unit : units) {
            // Clones are taken after the change but before the second rebuild, so both sides start
            // from the same altered units. Stripping the clones leaves them without aura
            // instances, while buffs from elsewhere stay.
            fresh.push_back(unit->clone());
            fresh.back()->clearAuraBonuses();
        }
        // The expected result comes from a system that has never seen these units and so can only
        // work from their present state.
        AuraSystem().recalculateAuras(fresh, c.turn, c.turn);
        system.recalculateAuras(units, c.turn, c.turn);
        // `fresh` was filled in the order of `units`, so equal indexes mean the same unit even
        // after an erase or a swap.
        for (std::size_t i = 0; i < units.size(); ++i) {
            SCOPED_TRACE(units[i]->id);
            EXPECT_EQ(units[i]->buffs, fresh[i]->buffs);
            EXPECT_EQ(units[i]->debuffs, fresh[i]->debuffs);
            EXPECT_EQ(units[i]->auraHealPerTurn, fresh[i]->auraHealPerTurn);
            // The totals are compared as well because they could be out of date while the instance
            // lists already match.
            EXPECT_EQ(units[i]->effectiveAtkWithItems(), fresh[i]->effectiveAtkWithItems());
            EXPECT_EQ(units[i]->effectiveDefWithItems(), fresh[i]->effectiveDefWithItems());
            EXPECT_EQ(units[i]->buffManifestDefBonus, fresh[i]->buffManifestDefBonus);
        }
    }
}

TEST(AuraSystemTest, RebuildKeepsBuffsFromElsewhere) {
    auto source = makeUnit({.name = "Totem", .effects = "[" + aura("aura_atk", "2") + "]"});
    auto ally = makeUnit({.name = "Ally", .at = {7, 8}});
    // Added before the rebuild, so it must keep its place ahead of the aura's instance. Its 1
    // attack and the aura's 2 make the 3 checked at the end.
    ally->addBuff(BuffDebuffInstance{.id = "bd_rage", .name = "Rage", .statModifiers = {{"atk", 1}}});
    AuraSystem().recalculateAuras({source, ally}, 1, 1);
    ASSERT_EQ(ally->buffs.size(), 2u);
    EXPECT_EQ(ally->buffs.front().name, "Rage");
    EXPECT_EQ(ally->effectiveAtkWithItems(), 3);
}

TEST(AuraSystemTest, WarBastionBannerReachesAlliesWithinTwo) {
    // From (1, 7) Close at (3, 8) is 2 away and Far at (4, 7) is 3, one step too many. Foe at (2,
    // 7) is nearest but on the other side.
    auto castle = std::make_shared<UnitOnBoard>(createDefaultCastleCard(Player::player2), "castle2", Player::player2,
                                                Position{1, 7});
    auto close = makeUnit({.name = "Close", .owner = Player::player2, .at = {3, 8}});
    auto far = makeUnit({.name = "Far", .owner = Player::player2, .at = {4, 7}});
    auto foe = makeUnit({.name = "Foe", .at = {2, 7}});
    AuraSystem().recalculateAuras({castle, close, far, foe}, 1, 1);

    ASSERT_EQ(close->buffs.size(), 1u);
    EXPECT_EQ(close->buffs.front().name, "War Banner");
    EXPECT_EQ(close->buffs.front().sourceCardId, "aura:castle_queen_clubs");
    // Reads the unit's summed bonus and not the instance, so it shows that the banner's values
    // arrive in the total used for the unit.
    EXPECT_EQ(modsOf(close->buffManifestAtkBonus), (Mods{{"slash", 1}, {"stab", 1}, {"crush", 1}}));
    EXPECT_TRUE(far->buffs.empty());
    EXPECT_TRUE(foe->buffs.empty());
    EXPECT_TRUE(castle->buffs.empty());
}

TEST(AuraSystemTest, BadCardValueSkipsThatAuraWithOneLine) {
    // Text for `atk` in an aura_buff_all object is an error, whereas text given straight to
    // aura_atk counts as 0. Broken comes first in the list and is adjacent to Ally, so an error
    // that ended the whole rebuild would also cost Ally the aura of Totem.
    auto broken = makeUnit({.name = "Broken", .effects = "[" + aura("aura_buff_all", R"({"atk": "lots"})") + "]"});
    auto source = makeUnit({.name = "Totem", .effects = "[" + aura("aura_atk", "2") + "]", .at = {7, 9}});
    auto ally = makeUnit({.name = "Ally", .at = {7, 8}});
    std::vector<std::string> lines;
    // The callback holds `lines` by reference, so `lines` has to be declared first and outlive the
    // system.
    AuraSystem system([&lines](const std::string& line) { lines.push_back(line); });
    system.recalculateAuras({broken, source, ally}, 1, 1);
    ASSERT_EQ(lines.size(), 1u);
    // The message leads to the spot in the card: card name, effect index, then the path to the
    // field.
    EXPECT_EQ(lines[0], "[AuraSystem] Skipping aura_buff_all of Broken: Broken.effects[0].value.atk: expected "
                        "integer, got string");
    // The other aura still reached the ally.
    ASSERT_EQ(ally->buffs.size(), 1u);
    EXPECT_EQ(ally->buffs.front().sourceName, "Totem");
}

TEST(AuraSystemTest, TurnStartHealsUpToMaximum) {
    struct Case {
        std::int64_t hp, permanentBonus, healPerTurn;
        std::int64_t after;
        std::optional<std::int64_t> recorded;
    };
    // Healing stops at 8 plus the permanent bonus, and the amount recorded is what was really
    // gained: 7 + 2 stops at 8 and records 1, while 8 + 3 with a bonus of 2 stops at 10 and
    // records 2. A unit at full HP or with a heal of 0 or less is left as it is, so a negative
    // amount does no damage.
    const std::vector<Case> cases = {
        {5, 0, 2, 7, 2}, {7, 0, 2, 8, 1}, {8, 0, 2, 8, std::nullopt},
        {8, 2, 3, 10, 2}, {5, 0, 0, 5, std::nullopt}, {5, 0, -2, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << "+" << c.healPerTurn);
        auto unit = makeUnit({.name = "Squire", .hp = 8, .currentHp = c.hp});
        unit->permanentHpBonus = c.permanentBonus;
        // Set by hand in place of a rebuild, which would normally fill it from the auras in reach.
        unit->auraHealPerTurn = c.healPerTurn;
        auto result = AuraSystem().processAuraHeals({unit});
        EXPECT_EQ(unit->currentHp, c.after);
        if (c.recorded) {
            ASSERT_EQ(result.healAmounts.size(), 1u);
            EXPECT_EQ(result.healAmounts.at("Squire"), *c.recorded);
            EXPECT_EQ(result.messages, std::vector<std::string>{"Squire healed " + std::to_string(*c.recorded) +
                                                                " HP from aura"});
        } else {
            // A unit that gained nothing has no entry at all, not one of 0, so callers must not
            // expect to find each unit in the map.
            EXPECT_TRUE(result.healAmounts.empty());
            EXPECT_TRUE(result.messages.empty());
        }
    }
}

}  // namespace
}  // namespace veyra
