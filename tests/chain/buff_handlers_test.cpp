/*
 * Runs the stat-changing effect handlers on small boards and checks the message, the result data
 * and the units afterwards. Each table row has one closure that places units and returns the link
 * to resolve, and often a second one that inspects the board. Direct handlers change a unit's own
 * stats, whereas the record handlers attach a buff or debuff whose amounts are kept apart as
 * bonuses or modifiers. The checks find units again by their cell, so the cells used in the setup
 * and in the check must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resolver_fixture.h"

namespace veyra {
namespace {

using chaintest::HandlerCase;
using chaintest::j;
using chaintest::ResolverBoard;
using chaintest::runHandlerCases;

// Reads the unit back from the board, because a check closure receives the board and not the unit
// that the setup closure created.
UnitPtr at(ResolverBoard& b, Position cell) { return b.state->units.at(cell); }

// Places an Orc with 10 health, attack 3 and defence 2. The expected numbers in the tables start
// from these values, so changing them here shifts most results below.
UnitPtr fighter(ResolverBoard& b, Position cell = Position(3, 3), Player owner = Player::player2) {
    auto unit = b.add("Orc", owner, cell, 10);
    unit->atk = 3;
    unit->def = 2;
    return unit;
}

TEST(BuffHandlersTest, DirectChanges) {
    // A row holds a label, the setup, the expected message, the expected data as JSON text and an
    // optional board check. The bare number in debuff_target has no effect, unlike in buff_stats,
    // where it raises both attack and defence.
    runHandlerCases({
        {"buff_stats number", [](ResolverBoard& b) { return b.link("buff_stats", 2, fighter(b)); }, "Buffed Orc +2/+2", "",
         [](ResolverBoard& b) {
             // The bare number 2 counts for both stats: attack goes from 3 to 5 and defence from 2
             // to 4.
             EXPECT_EQ(at(b, Position(3, 3))->atk, 5);
             EXPECT_EQ(at(b, Position(3, 3))->def, 4);
         }},
        {"buff_stats map prints +- for a negative", [](ResolverBoard& b) { return b.link("buff_stats", j(R"({"atk": -2})"), fighter(b)); },
         "Buffed Orc +-2/+0", "", [](ResolverBoard& b) { EXPECT_EQ(at(b, Position(3, 3))->atk, 1); }},
        {"debuff_target floors at 0", [](ResolverBoard& b) { return b.link("debuff_target", j(R"({"atk": 5, "def": 1})"), fighter(b)); },
         "Debuffed Orc -5/-1", "",
         [](ResolverBoard& b) {
             // Debuff amounts are given as positive numbers and subtracted. 3 - 5 stops at 0, yet
             // the message still names the full 5.
             EXPECT_EQ(at(b, Position(3, 3))->atk, 0);
             EXPECT_EQ(at(b, Position(3, 3))->def, 1);
         }},
        {"debuff_target ignores a bare number", [](ResolverBoard& b) { return b.link("debuff_target", 4, fighter(b)); },
         "Debuffed Orc -0/-0", "", [](ResolverBoard& b) { EXPECT_EQ(at(b, Position(3, 3))->atk, 3); }},
        {"buff_target entries in map order",
         [](ResolverBoard& b) {
             auto orc = fighter(b);
             // The map below takes this 1 away again, and an entry that reaches 0 is removed
             // instead of being kept as a zero.
             orc->setManifestAtk("slash", 1);
             // The message follows the order of the keys in this text. "Atk" has a manifest suffix
             // but no manifest name in front, so it is skipped, as is the unknown "foo". Zero
             // amounts do not count either, which is why the next row reports "no stats".
             return b.link("buff_target", j(R"({"hp": 3, "slashAtk": -1, "fireDef": 2, "speed": 1, "move": 1, "def": 1, "Atk": 4, "foo": 2})"), orc);
         },
         "Buffed Orc: +3 HP, +-1 slashAtk, +2 fireDef, +1 Speed, +1 Move, +1 DEF", "",
         [](ResolverBoard& b) {
             auto orc = at(b, Position(3, 3));
             EXPECT_EQ(orc->currentHp, 13);  // the maximum rises with it
             EXPECT_EQ(orc->maxHp(), 13);
             EXPECT_FALSE(orc->manifestAtk.contains("slash"));
             // An entry under the empty name would mean that the key "Atk" had been split into a
             // nameless manifest.
             EXPECT_FALSE(orc->manifestAtk.contains(""));
             EXPECT_EQ(orc->getManifestDef("fire"), 2);
             // Base attack stays at 3: "slashAtk" touches a manifest value, and "Atk" is not
             // accepted as another spelling of "atk".
             EXPECT_EQ(orc->atk, 3);
         }},
        {"buff_target with nothing usable", [](ResolverBoard& b) { return b.link("buff_target", j(R"({"atk": 0, "foo": 2})"), fighter(b)); },
         "Buffed Orc: no stats", ""},
        {"buff_target needs a map", [](ResolverBoard& b) { return b.link("buff_target", 2, fighter(b)); },
         "Effect fizzled: Invalid buff value format", ""},
        {"buff_stats target gone", [](ResolverBoard& b) { return b.link("buff_stats", 2); }, "Effect fizzled: Target no longer exists", ""},
    });
}

TEST(BuffHandlersTest, BuffAdjacent) {
    // Puts the source at (5, 5) with three allies and one enemy next to it. The ally at (6, 6)
    // touches it only at a corner, so a count of 3 proves that diagonals are included and the
    // enemy is not.
    auto around = [](ResolverBoard& b, const std::optional<Json>& value) {
        auto source = b.add("Banner", Player::player1, Position(5, 5), 10);
        fighter(b, Position(4, 5), Player::player1);
        fighter(b, Position(5, 4), Player::player1);
        fighter(b, Position(6, 6), Player::player1);
        fighter(b, Position(5, 6), Player::player2);
        return b.link("buff_adjacent", value, nullptr, source);
    };
    // Finding no ally is a normal result with a count of 0, but a link without a source unit
    // fizzles, since there is no cell to search around.
    runHandlerCases({
        {"old map form reports each part once", [&](ResolverBoard& b) { return around(b, j(R"({"atk": 1})")); },
         "Buffed 3 adjacent allies: +1 ATK", "",
         [](ResolverBoard& b) {
             // The ally rises from 3 to 4, while the enemy keeps its 3 and the source does not
             // buff itself.
             EXPECT_EQ(at(b, Position(6, 6))->atk, 4);
             EXPECT_EQ(at(b, Position(5, 6))->atk, 3);
             EXPECT_EQ(at(b, Position(5, 5))->atk, 0);
         }},
        {"old number form", [&](ResolverBoard& b) { return around(b, 2); }, "Buffed 3 adjacent allies: +2/+2", "",
         [](ResolverBoard& b) { EXPECT_EQ(at(b, Position(4, 5))->def, 4); }},
        {"new form builds one record per ally",
         [&](ResolverBoard& b) {
             // This map gives its amounts under "stats" and "manifest_atk" instead of at the top
             // level, and the handler then attaches a timed record to each ally instead of
             // changing base stats.
             return around(b, j(R"({"name": "Rally", "duration": 2, "stats": {"atk": 1}, "manifest_atk": {"slash": 2}, "vfx_apply": "rally_fx"})"));
         },
         "Buffed 3 adjacent allies: +2 slashAtk, for 2 turns", "",
         [](ResolverBoard& b) {
             auto ally = at(b, Position(4, 5));
             ASSERT_EQ(ally->buffs.size(), 1u);
             const auto& buff = ally->buffs[0];
             EXPECT_EQ(buff.name, "Rally");
             EXPECT_EQ(buff.category, BuffDebuffCategory::magical);
             EXPECT_EQ(buff.remainingDuration, 2);
             EXPECT_EQ(buff.sourceCardId, "card_Banner");
             EXPECT_EQ(ally->buffAtkBonus, 1);
             EXPECT_EQ(ally->buffManifestAtkBonus.at("slash"), 2);
             // Every ally needs its own id, because each of them carries a separate record.
             EXPECT_NE(buff.id, at(b, Position(5, 4))->buffs[0].id);
             EXPECT_TRUE(at(b, Position(5, 6))->buffs.empty());
             EXPECT_TRUE(b.logged("[EffectResolver]   isNewFormat: true"));
             // No controller is attached here, so the visual effect is skipped with a log line and
             // the buff is applied all the same.
             EXPECT_TRUE(b.logged("[EffectResolver]   >>> VFX SKIPPED: controller=false, vfxApply=rally_fx"));
         }},
        {"nobody around", [](ResolverBoard& b) { return b.link("buff_adjacent", 1, nullptr, b.add("Banner", Player::player1, Position(5, 5))); },
         "Buffed 0 adjacent allies: no stats", ""},
        {"a socket's effect has no source", [](ResolverBoard& b) { return b.link("buff_adjacent", 1); },
         "Effect fizzled: Source unit no longer exists", ""},
    });
}

TEST(BuffHandlersTest, BuffAndDebuffRecords) {
    runHandlerCases({
        {"apply_buff fields and message",
         [](ResolverBoard& b) {
             b.state->turnNumber = 3;
             // The duration 2.9 is cut to 2, and the entry "bad" is dropped because its value is a
             // text. This form spells the key "manifestAtk", where the adjacent buff above uses
             // "manifest_atk"; both are read.
             return b.link("apply_buff", j(R"({"name": "Might", "category": "spiritual", "duration_mode": "turn_based", "duration": 2.9,
                 "icon_id": "fist", "stats": {"atk": 2, "def": -1, "bad": "x"}, "manifestAtk": {"fire": 1},
                 "combat_condition": {"target_karma": "black"}})"), fighter(b));
         },
         "Applied Might to Orc (+2 ATK, +-1 DEF) for 2 turns", R"({"buffId": "bd_1700000000000_0", "buffName": "Might", "duration": 2})",
         [](ResolverBoard& b) {
             const auto& buff = at(b, Position(3, 3))->buffs.at(0);
             EXPECT_EQ(buff.category, BuffDebuffCategory::spiritual);
             EXPECT_EQ(buff.durationMode, DurationMode::turnBased);
             EXPECT_EQ(buff.maxDuration, 2);
             EXPECT_EQ(buff.iconId, "fist");
             // Two of the three entries are left, atk and def.
             EXPECT_EQ(buff.statModifiers.size(), 2u);
             EXPECT_EQ(buff.manifestAtkModifiers.at("fire"), 1);
             ASSERT_TRUE(buff.combatCondition.has_value());
             EXPECT_EQ(buff.combatCondition->targetKarma, "black");
             // The turn comes from the turnNumber set in the setup closure.
             EXPECT_EQ(buff.appliedTurn, 3);
             EXPECT_EQ(buff.appliedBattlePhase, 3);
             EXPECT_TRUE(buff.canBeDispelled);
             EXPECT_TRUE(b.logged("[EffectResolver] Applied buff \"Might\" to Orc"));
         }},
        {"apply_buff defaults, no duration",
         [](ResolverBoard& b) { return b.link("apply_buff", j(R"({"category": "fire", "duration_mode": "someday"})"), fighter(b)); },
         "Applied Buff to Orc", R"({"buffId": "bd_1700000000000_0", "buffName": "Buff", "duration": null})",
         [](ResolverBoard& b) {
             const auto& buff = at(b, Position(3, 3))->buffs.at(0);
             // "fire" is not a known category, so the buff falls back to magical. The unknown mode
             // "someday", with no duration given, ends up as permanent.
             EXPECT_EQ(buff.category, BuffDebuffCategory::magical);
             EXPECT_EQ(buff.durationMode, DurationMode::permanent);
             EXPECT_FALSE(buff.remainingDuration.has_value());
         }},
        {"a second stackable buff of that name merges and reports the kept record",
         [](ResolverBoard& b) {
             auto orc = fighter(b);
             // The waiting record has room for more stacks, 1 of 3, which is what allows the new
             // buff to merge into it.
             orc->addBuff(BuffDebuffInstance{.id = "existing", .name = "Might", .stacks = 1, .maxStacks = 3,
                                             .statModifiers = {{"atk", 1}}});
             return b.link("apply_buff", j(R"({"name": "Might", "stats": {"atk": 1}})"), orc);
         },
         "Applied Might to Orc (+1 ATK)", R"({"buffId": "existing", "buffName": "Might", "duration": null})",
         [](ResolverBoard& b) {
             auto orc = at(b, Position(3, 3));
             ASSERT_EQ(orc->buffs.size(), 1u);
             // No second record appears: the stack count goes to 2 and the bonus to 2 times 1. The
             // data must carry the id "existing", since an id for the incoming buff would match
             // nothing on the unit.
             EXPECT_EQ(orc->buffs[0].stacks, 2);
             EXPECT_EQ(orc->buffAtkBonus, 2);
         }},
        {"apply_buff needs a map", [](ResolverBoard& b) { return b.link("apply_buff", 3, fighter(b)); },
         "Effect fizzled: Invalid buff effect value", ""},
        {"apply_debuff splits its stats and reads damage over time",
         [](ResolverBoard& b) {
             // One stats map feeds three modifier maps: "atk" stays a plain stat, "slashAtk"
             // becomes slash attack and "fireDef" becomes fire defence. The damage of 1.5 per turn
             // is cut to 1.
             return b.link("apply_debuff", j(R"({"name": "Rot", "category": "fire", "duration_mode": "end_of_turn", "duration": 3,
                 "max_stacks": 2, "dot_damage": 1.5, "vfx_tick": "rot_tick", "stats": {"atk": -2, "slashAtk": -1, "fireDef": -3}})"),
                           fighter(b));
         },
         "Applied Rot to Orc (-2 ATK, -1 slash, -3 fire, 1 damage/turn) for 3 turns",
         R"({"debuffId": "bd_1700000000000_0", "debuffName": "Rot", "duration": 3, "hasDot": true})",
         [](ResolverBoard& b) {
             const auto& debuff = at(b, Position(3, 3))->debuffs.at(0);
             // Debuffs have their own fallback: the unknown category "fire" becomes curse here,
             // where a buff becomes magical. Without a mode the default differs too, as the next
             // row expects turn-based even though it gives no duration.
             EXPECT_EQ(debuff.category, BuffDebuffCategory::curse);
             EXPECT_EQ(debuff.durationMode, DurationMode::endOfTurn);
             EXPECT_EQ(debuff.maxStacks, 2);
             EXPECT_EQ(debuff.dotDamage, 1);
             EXPECT_EQ(debuff.tickVfxId, "rot_tick");
             EXPECT_EQ(debuff.statModifiers, (StatModifierMap{{"atk", -2}}));
             EXPECT_EQ(debuff.manifestAtkModifiers, (StatModifierMap{{"slash", -1}}));
             EXPECT_EQ(debuff.manifestDefModifiers, (StatModifierMap{{"fire", -3}}));
         }},
        {"apply_debuff defaults and stat_modifiers",
         [](ResolverBoard& b) { return b.link("apply_debuff", j(R"({"stat_modifiers": {"speed": -1}})"), fighter(b)); },
         "Applied Debuff to Orc (-1 SPEED)", R"({"debuffId": "bd_1700000000000_0", "debuffName": "Debuff", "duration": null, "hasDot": false})",
         [](ResolverBoard& b) { EXPECT_EQ(at(b, Position(3, 3))->debuffs.at(0).durationMode, DurationMode::turnBased); }},
        {"apply_debuff needs a map", [](ResolverBoard& b) { return b.link("apply_debuff", "x", fighter(b)); },
         "Effect fizzled: Invalid debuff effect value", ""},
    });
}

}  // namespace
}  // namespace veyra
