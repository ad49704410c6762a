/*
 * Table-driven checks of effects that damage or destroy units. Each row pairs a builder, which
 * sets up a board and returns the link to resolve, with the expected message, the expected result
 * data as JSON text and, in many rows, a check on the board afterwards. The message and the board
 * are tested separately because they can disagree: immune units and resisted damage still count in
 * the text while their HP stays put. Inputs reach an effect through the link's target, its source
 * unit, its value or the event context, and the rows cover what happens when one of these is
 * absent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resolver_fixture.h"

namespace veyra {
namespace {

using chaintest::HandlerCase;
using chaintest::j;
using chaintest::makeCard;
using chaintest::ResolverBoard;
using chaintest::runHandlerCases;

// Covers the two keywords deal_damage and damage, with the amount given as a bare number, as an
// "amount" map or not at all. The message reports the amount asked for, not the HP really lost.
TEST(DamageHandlersTest, SingleTargetDamage) {
    runHandlerCases({
        {"no value deals 0",
         [](ResolverBoard& b) { return b.link("deal_damage", std::nullopt, b.add("Orc", Player::player2, Position(2, 2), 5)); },
         "Dealt 0 damage to Orc", R"({"killed": false})"},
        {"immune target keeps HP",
         [](ResolverBoard& b) {
             auto orc = b.add("Orc", Player::player2, Position(2, 2), 5);
             // Immunity is a plain status string on the unit. The message still says 4 damage was
             // dealt, so the HP of 5 is what proves that the status worked.
             orc->statuses.push_back("damage_immune");
             return b.link("damage", 4, orc);
         },
         "Dealt 4 damage to Orc", R"({"killed": false})",
         [](ResolverBoard& b) { EXPECT_EQ(b.state->units.at(Position(2, 2))->currentHp, 5); }},
        {"lethal hit floors HP and scraps the card",
         [](ResolverBoard& b) { return b.link("deal_damage", j(R"({"amount": 5})"), b.add("Orc", Player::player2, Position(2, 2), 3)); },
         "Dealt 5 damage to Orc (destroyed)", R"({"killed": true})",
         [](ResolverBoard& b) {
             // Here 5 damage meets 3 HP. The dead unit must leave the unit map and its card must
             // reach its owner's graveyard; checking one without the other would miss a half-done
             // removal.
             EXPECT_TRUE(b.state->units.empty());
             // ASSERT rather than EXPECT, because the next line indexes the graveyard and must not
             // run when it is empty.
             ASSERT_EQ(b.side(Player::player2).graveyard.size(), 1u);
             EXPECT_EQ(b.side(Player::player2).graveyard[0]->id, "card_Orc");
         }},
        {"a destroyed building leaves no card",
         [](ResolverBoard& b) {
             // Same kind of lethal hit as the row before, 9 against 3 HP, but the building
             // category means that no card goes to the graveyard.
             return b.link("deal_damage", 9, b.add("Wall", Player::player2, Position(2, 2), 3, UnitCategory::building));
         },
         "Dealt 9 damage to Wall (destroyed)", R"({"killed": true})",
         [](ResolverBoard& b) { EXPECT_TRUE(b.side(Player::player2).graveyard.empty()); }},
        {"target gone",
         [](ResolverBoard& b) {
             auto orc = b.add("Orc", Player::player2, Position(2, 2), 3);
             // The unit is taken off the board while the pointer to it is kept, so the link has a
             // non-null target that no longer stands anywhere. The effect has to notice this from
             // the board, as the pointer alone looks valid.
             b.state->units.erase(orc->position);
             return b.link("deal_damage", 1, orc);
         },
         "Effect fizzled: Target no longer exists", ""},
    });
}

// Area effects that pick their own targets by side, by sight or by adjacency, so the links here
// carry no target.
TEST(DamageHandlersTest, DamageToEveryEnemy) {
    // Shared line-up for the first two rows. The HP values are chosen around the damage used: Orc
    // 2, Tower 2, Boss 3 and an immune Shade with 1. Changing one of them changes the expected
    // counts and the survivors below.
    auto army = [](ResolverBoard& b) {
        b.add("Ally", Player::player1, Position(10, 10), 5);
        b.add("Orc", Player::player2, Position(1, 1), 2);
        b.add("Tower", Player::player2, Position(1, 2), 2, UnitCategory::building);
        b.add("Boss", Player::player2, Position(1, 3), 3, UnitCategory::champion);
        auto shade = b.add("Shade", Player::player2, Position(1, 4), 1);
        shade->statuses.push_back("damage_immune");
    };
    runHandlerCases({
        {"all enemies: buildings skipped, champion hit, dead removed after all hits",
         [&](ResolverBoard& b) {
             army(b);
             // Orc (2 HP), Boss (3 HP) and Shade take the hit of 3, which gives 3 units hit; Shade
             // is immune, so 2 are destroyed. Tower is a building and Ally is on the acting side,
             // so neither is counted.
             return b.link("deal_damage_all_enemies", 3);
         },
         "Dealt 3 damage to 3 enemy units (2 destroyed)", R"({"killed": 2})",
         [](ResolverBoard& b) {
             EXPECT_EQ(b.state->units.size(), 3u);  // ally, tower, immune shade
             EXPECT_EQ(b.state->units.at(Position(1, 4))->currentHp, 1);
             EXPECT_EQ(b.state->units.at(Position(10, 10))->currentHp, 5);
             // The graveyard order is part of the expectation: Orc at (1, 1) comes before Boss at
             // (1, 3). The size is asserted first so that both indexes exist.
             ASSERT_EQ(b.side(Player::player2).graveyard.size(), 2u);
             EXPECT_EQ(b.side(Player::player2).graveyard[0]->id, "card_Orc");
             EXPECT_EQ(b.side(Player::player2).graveyard[1]->id, "card_Boss");
         }},
        {"visible enemies only",
         [&](ResolverBoard& b) {
             army(b);
             // Replaces player 1's visible cells with those of Orc and Tower. Tower is skipped as
             // a building, so 2 damage reaches Orc alone and kills it, while Boss stands out of
             // sight and keeps its 3 HP.
             b.state->visiblePositions[Player::player1] = {Position(1, 1), Position(1, 2)};
             return b.link("damage_all_visible_enemies", 2);
         },
         "Dealt 2 damage to 1 visible enemy units (1 destroyed)", R"({"killed": 1})",
         [](ResolverBoard& b) {
             // The log line is worded differently from the message: it says "enemies" instead of
             // "enemy units" and leaves out the number destroyed. Both texts are pinned.
             EXPECT_TRUE(b.logged("[EffectResolver] Plague Storm: Dealt 2 damage to 1 visible enemies"));
             EXPECT_EQ(b.state->units.at(Position(1, 3))->currentHp, 3);
         }},
        {"nearby enemies around the context cell, at the board's edge",
         [&](ResolverBoard& b) {
             // The effect cell is the corner (0, 0), so part of its surroundings lies off the
             // board. Cells (0, 1), (1, 0) and (1, 1) are the neighbours that exist; the diagonal
             // one counts as adjacent.
             b.add("Orc", Player::player2, Position(0, 1), 5);
             b.add("Imp", Player::player2, Position(1, 1), 2);
             b.add("Far", Player::player2, Position(2, 2), 2);
             b.add("Friend", Player::player2, Position(1, 0), 2);
             EventContext context;
             // With player 2 as itemOwner, player 1's units are the enemies, the reverse of the
             // other rows. Friend at (1, 0) is adjacent too but belongs to player 2, so it keeps
             // its 2 HP.
             context.set("effectPosition", Position(0, 0)).set("itemOwner", Player::player2);
             // No value is given, so the default of 2 applies: Orc goes from 5 to 3 and Imp from 2
             // to 0, which makes 2 hit and 1 destroyed.
             auto link = b.link("deal_damage_to_enemies_nearby", std::nullopt, nullptr, nullptr, context);
             // The context's owner decides the sides: these belong to player 1.
             b.state->units.at(Position(0, 1))->owner = Player::player1;
             b.state->units.at(Position(1, 1))->owner = Player::player1;
             return link;
         },
         "Spirit released, dealt 2 damage to 2 adjacent enemies (1 destroyed)", R"({"killed": 1, "damage": 2})",
         [](ResolverBoard& b) {
             EXPECT_EQ(b.state->units.at(Position(0, 1))->currentHp, 3);
             EXPECT_EQ(b.state->units.at(Position(1, 0))->currentHp, 2);
             EXPECT_EQ(b.state->units.at(Position(2, 2))->currentHp, 2);
         }},
        {"nearby with nobody around",
         [](ResolverBoard& b) {
             EventContext context;
             context.set("effectPosition", Position(7, 7));
             return b.link("deal_damage_to_enemies_nearby", 4, nullptr, nullptr, context);
         },
         "Spirit released but no adjacent enemies to damage", ""},
        {"nearby without a position (a unit entry is not a position)",
         [](ResolverBoard& b) {
             EventContext context;
             // The key is present but holds a unit instead of a Position. The effect fizzles and
             // does not fall back to the cell on which that unit stands.
             context.set("effectPosition", b.add("Orc", Player::player2, Position(2, 2)));
             return b.link("deal_damage_to_enemies_nearby", 4, nullptr, nullptr, context);
         },
         "Effect fizzled: No position for spirit release effect", ""},
    });
}

// Options of deal_damage_area, passed as a JSON map: range, damage type, blocking by buildings,
// hitting buildings and sight. Unlike the effects on enemies above, this one also hits the
// source's own side.
TEST(DamageHandlersTest, AreaDamageOptions) {
    // Source at (7,7) owned by player 1.
    auto area = [](ResolverBoard& b, const std::string& value) {
        // The source supplies three things to the rows: the cell from which range and blocking
        // lines are measured, the owner whose sight counts, and the one unit to leave out. The
        // link's target stays null.
        auto source = b.add("Caster", Player::player1, Position(7, 7), 9);
        return b.link("deal_damage_area", j(value), nullptr, source);
    };
    runHandlerCases({
        {"range boundary, champions and the source skipped, allies hit",
         [&](ResolverBoard& b) {
             // Distance is the sum of row and column steps. From (7, 7), the cell (8, 8) is 1 + 1
             // = 2 away and is hit, while (9, 8) is 2 + 1 = 3 away and is not. Counting a diagonal
             // as one step would bring (9, 8) into range.
             b.add("AtTwo", Player::player2, Position(8, 8), 9);
             b.add("AtThree", Player::player2, Position(9, 8), 9);
             b.add("Friend", Player::player1, Position(7, 9), 9);
             b.add("Boss", Player::player2, Position(7, 8), 9, UnitCategory::champion);
             // The fraction is cut off, not rounded: 3.7 becomes 3, so units with 9 HP end at 6.
             return area(b, R"({"damage": 3.7, "range": 2})");
         },
         "Dealt 3 damage to 2 units within range 2 (0 destroyed)", R"({"killed": 0, "damage_type": null})",
         [](ResolverBoard& b) {
             EXPECT_EQ(b.state->units.at(Position(8, 8))->currentHp, 6);
             EXPECT_EQ(b.state->units.at(Position(9, 8))->currentHp, 9);
             EXPECT_EQ(b.state->units.at(Position(7, 9))->currentHp, 6);
             EXPECT_EQ(b.state->units.at(Position(7, 8))->currentHp, 9);
             EXPECT_EQ(b.state->units.at(Position(7, 7))->currentHp, 9);
         }},
        {"typed damage less the manifest DEF, still counted",
         [&](ResolverBoard& b) {
             auto warded = b.add("Warded", Player::player2, Position(1, 1), 9);
             // Defence is subtracted per damage type and the result stops at 0: 4 - 6 leaves
             // Warded at 9 instead of healing it, and 4 - 1 = 3 takes Half from 9 to 6. The
             // message still says 4 damage to 2 units.
             warded->setManifestDef("fire", 6);
             auto half = b.add("Half", Player::player2, Position(1, 2), 9);
             half->setManifestDef("fire", 1);
             return area(b, R"({"damage": 4, "damage_type": "fire"})");
         },
         "Dealt 4 fire damage to 2 units (0 destroyed)", R"({"killed": 0, "damage_type": "fire"})",
         [](ResolverBoard& b) {
             EXPECT_EQ(b.state->units.at(Position(1, 1))->currentHp, 9);
             EXPECT_EQ(b.state->units.at(Position(1, 2))->currentHp, 6);
         }},
        {"a building on the line protects; buildings skipped unless hit",
         [&](ResolverBoard& b) {
             // Wall stands on row 7 between the source at (7, 7) and Behind at (7, 11), so Behind
             // is shielded. Open at (5, 7) has a clear line along its column and is the one unit
             // counted. Wall itself takes nothing, as hits_structures is not set.
             b.add("Wall", Player::player2, Position(7, 9), 9, UnitCategory::building);
             b.add("Behind", Player::player2, Position(7, 11), 9);
             b.add("Open", Player::player2, Position(5, 7), 9);
             return area(b, R"({"damage": 2, "blocked_by_walls": true})");
         },
         "Dealt 2 damage to 1 units (0 destroyed)", R"({"killed": 0, "damage_type": null})",
         [](ResolverBoard& b) {
             EXPECT_EQ(b.state->units.at(Position(7, 11))->currentHp, 9);
             EXPECT_EQ(b.state->units.at(Position(7, 9))->currentHp, 9);
         }},
        {"a building as target is never protected",
         [&](ResolverBoard& b) {
             b.add("Wall", Player::player2, Position(7, 9), 9, UnitCategory::building);
             // Tower is behind Wall just as Behind was in the row above, but shielding does not
             // apply to buildings. Both are hit, and Tower drops from 9 to 7.
             b.add("Tower", Player::player2, Position(7, 11), 9, UnitCategory::building);
             return area(b, R"({"damage": 2, "blocked_by_structures": true, "hits_structures": true})");
         },
         "Dealt 2 damage to 2 units (0 destroyed)", R"({"killed": 0, "damage_type": null})",
         [](ResolverBoard& b) { EXPECT_EQ(b.state->units.at(Position(7, 11))->currentHp, 7); }},
        {"visibility of the source's owner",
         [&](ResolverBoard& b) {
             b.add("Seen", Player::player2, Position(1, 1), 2);
             b.add("Hidden", Player::player2, Position(1, 2), 2);
             // Seen stands on the one cell visible to player 1, the source's owner, and dies from
             // 2 damage. Hidden is one cell further along and is not counted.
             b.state->visiblePositions[Player::player1] = {Position(1, 1)};
             return area(b, R"({"damage": 2, "requires_visibility": true})");
         },
         "Dealt 2 damage to 1 units (1 destroyed)", R"({"killed": 1, "damage_type": null})",
         [](ResolverBoard& b) { EXPECT_EQ(b.state->units.count(Position(1, 1)), 0u); }},
        {"immune unit counted, HP kept; negative damage deals 0",
         [&](ResolverBoard& b) {
             auto shade = b.add("Shade", Player::player2, Position(1, 1), 2);
             shade->statuses.push_back("damage_immune");
             b.add("Orc", Player::player2, Position(1, 2), 2);
             // A negative amount is raised to 0 before it is applied; otherwise subtracting -3
             // would lift Orc from 2 HP to 5. Both units still count as hit.
             return area(b, R"({"damage": -3})");
         },
         "Dealt 0 damage to 2 units (0 destroyed)", R"({"killed": 0, "damage_type": null})",
         [](ResolverBoard& b) { EXPECT_EQ(b.state->units.at(Position(1, 2))->currentHp, 2); }},
        {"a bare amount without a source hits everyone",
         [](ResolverBoard& b) {
             b.add("Orc", Player::player2, Position(1, 2), 2);
             b.add("Friend", Player::player1, Position(9, 2), 5);
             // Without a source there is no unit to leave out, and without a range there is no
             // distance limit, so both sides are hit: Orc falls from 2 to 0 and Friend survives
             // with 3 of 5 HP.
             return b.link("deal_damage_area", 2);
         },
         "Dealt 2 damage to 2 units (1 destroyed)", R"({"killed": 1, "damage_type": null})"},
    });
}

// Covers two effects that depend on the event context: a burst that harms enemies and heals allies
// around a cell, and damage dealt back to a killer.
TEST(DamageHandlersTest, SpiritLightBurstAndVengeance) {
    runHandlerCases({
        {"bonus raises both; full-HP ally not counted; buildings skipped",
         [](ResolverBoard& b) {
             b.add("Orc", Player::player2, Position(4, 5), 9);
             // The unit is added with 10 HP and then lowered to 2, which leaves room for the full
             // heal of 5, up to 7. Fresh stays at its full 10, so it is adjacent but not counted
             // as healed.
             b.add("Hurt", Player::player1, Position(5, 4), 10)->currentHp = 2;
             b.add("Fresh", Player::player1, Position(6, 6), 10);
             b.add("Tower", Player::player2, Position(6, 5), 9, UnitCategory::building);
             EventContext context;
             // Damage and healing each default to 3, and the bonus of 2 is added to both, giving
             // the 5 and 5 in the message.
             context.set("effectPosition", Position(5, 5)).set("effectivenessBonus", std::int64_t{2});
             return b.link("spirit_light_burst", std::nullopt, nullptr, nullptr, context);
         },
         "Spirit light burst: 5 shock damage to 1 enemies (0 killed), healed 1 allies for 5",
         R"({"damage": 5, "healing": 5, "enemies_hit": 1, "allies_healed": 1, "killed": 0})",
         [](ResolverBoard& b) {
             EXPECT_EQ(b.state->units.at(Position(4, 5))->currentHp, 4);
             EXPECT_EQ(b.state->units.at(Position(5, 4))->currentHp, 7);
             EXPECT_EQ(b.state->units.at(Position(6, 5))->currentHp, 9);
         }},
        {"value map and nobody around",
         [](ResolverBoard& b) {
             EventContext context;
             context.set("effectPosition", Position(5, 5));
             // A damage_type that is a number does not make the effect fail; with nobody adjacent
             // it ends with the ordinary "no units affected" message.
             return b.link("spirit_light_burst", j(R"({"base_damage": 1, "damage_type": 7})"), nullptr, nullptr, context);
         },
         "Spirit light burst released but no adjacent units affected", ""},
        {"burst without a position", [](ResolverBoard& b) { return b.link("spirit_light_burst"); },
         "Effect fizzled: No position for spirit light burst", ""},
        {"killer from the context, dead unit's ATK recorded",
         [](ResolverBoard& b) {
             auto killer = b.add("Killer", Player::player2, Position(3, 3), 7);
             EventContext context;
             // The recorded ATK comes first in the lookup and needs no dead unit in the context.
             // Here 7 damage meets the killer's 7 HP and just destroys it.
             context.set("killerUnit", killer).set("deadUnitAtk", std::int64_t{7});
             return b.link("damage_killer", "equal_to_unit_atk", nullptr, nullptr, context);
         },
         "Dealt 7 vengeful damage to Killer (destroyed)", R"({"killed": true, "damage": 7})",
         [](ResolverBoard& b) { EXPECT_TRUE(b.logged("[EffectResolver] Using dead unit ATK from context: 7")); }},
        {"dead unit's ATK from the unit",
         [](ResolverBoard& b) {
             auto killer = b.add("Killer", Player::player2, Position(3, 3), 7);
             auto dead = b.add("Dead", Player::player1, Position(3, 4), 1);
             // With no deadUnitAtk recorded, the amount is read from the dead unit itself, so
             // Killer goes from 7 to 5 HP and lives.
             dead->atk = 2;
             EventContext context;
             context.set("killerUnit", killer).set("deadUnit", dead);
             return b.link("damage_killer", "equal_to_unit_atk", nullptr, nullptr, context);
         },
         "Dealt 2 vengeful damage to Killer", R"({"killed": false, "damage": 2})"},
        {"neither recorded: 3, on the link's target",
         [](ResolverBoard& b) {
             // Last step of both lookups: no killer in the context, so the link's target is used,
             // and no ATK from either place, so the amount falls back to 3.
             return b.link("damage_killer", "equal_to_unit_atk", b.add("Killer", Player::player2, Position(3, 3), 7));
         },
         "Dealt 3 vengeful damage to Killer", R"({"killed": false, "damage": 3})"},
        {"no killer anywhere", [](ResolverBoard& b) { return b.link("damage_killer", 2); },
         "Effect fizzled: Killer unit no longer exists or not found", ""},
    });
}

// Effects that remove a unit outright instead of lowering its HP, so neither its HP nor its
// immunity protects it.
TEST(DamageHandlersTest, DestroyEffects) {
    // Returns a builder for one condition. The JSON text is copied into the inner lambda, so the
    // builder does not depend on the lifetime of the argument.
    auto condition = [](const std::string& value) {
        return [value](ResolverBoard& b) {
            // Orc has 2 HP, so "lte" with 2 holds right at the boundary. The other two conditions
            // come out as not met instead of raising an error: "=<" is not a known operator, and
            // 2.0 is a real number where a whole one is needed.
            return b.link("destroy_if_condition", j(value), b.add("Orc", Player::player2, Position(2, 2), 2));
        };
    };
    runHandlerCases({
        {"destroy target ignores immunity",
         [](ResolverBoard& b) {
             auto orc = b.add("Orc", Player::player2, Position(2, 2), 9);
             orc->statuses.push_back("damage_immune");
             return b.link("destroy_target", std::nullopt, orc);
         },
         "Destroyed Orc", "", [](ResolverBoard& b) { EXPECT_TRUE(b.state->units.empty()); }},
        {"condition met", condition(R"({"stat": "HP", "comparison": "lte", "value": 2})"),
         "Destroyed Orc (condition met)", "", [](ResolverBoard& b) { EXPECT_TRUE(b.state->units.empty()); }},
        {"unknown operator", condition(R"({"stat": "HP", "comparison": "=<", "value": 2})"),
         "Condition not met for Orc - not destroyed", "",
         [](ResolverBoard& b) { EXPECT_EQ(b.state->units.size(), 1u); }},
        {"a real threshold is no whole number", condition(R"({"stat": "hp", "comparison": "lte", "value": 2.0})"),
         "Condition not met for Orc - not destroyed", ""},
        {"summoned unit from the context",
         [](ResolverBoard& b) {
             EventContext context;
             // The unit to destroy comes from the context, not from the link's target. The row
             // after this one leaves the context out and expects a fizzle.
             context.set("summonedUnit", b.add("Newcomer", Player::player2, Position(2, 2)));
             return b.link("destroy_summoned_unit", std::nullopt, nullptr, nullptr, context);
         },
         "Destroyed Newcomer (Shadow Ambush)", ""},
        {"summoned unit gone", [](ResolverBoard& b) { return b.link("destroy_summoned_unit"); },
         "Effect fizzled: Summoned unit no longer exists or not found", ""},
        {"attackers: only a marker",
         [](ResolverBoard& b) {
             b.add("Orc", Player::player2, Position(2, 2));
             // Nothing is destroyed here: Orc stays on the board, and the result data carries the
             // destroyAllAttackers flag for the caller to act on.
             return b.link("destroy_all_attacking_units");
         },
         "Reflection Ward activated - all attackers destroyed", R"({"destroyAllAttackers": true})",
         [](ResolverBoard& b) { EXPECT_EQ(b.state->units.size(), 1u); }},
    });
}

}  // namespace
}  // namespace veyra
