/*
 * Lays out starting positions for the socket cards in four lists: two for a protective card each,
 * one for a card that raises attack, and one for combinations. Each function owns its own static
 * vector, so asking for one list builds that list alone and the four can be called in any order.
 * They share no state, only the helpers: row() freezes a definition behind a shared pointer, and
 * sockets(n) makes n default entries. What a card is meant to do is told in the description; the
 * data carries units, Flow, a socket count and settings for player 2.
 */
#include "scenarios/definitions/scenario_lists.h"

namespace veyra {

using namespace scenario_rows;

// The socket entries below are data only: no socket is placed from them.

const std::vector<ScenarioPtr>& soulShieldScenarios() {
    // The two rows are a matched pair: same cells, same Flow, same attacker, one socket entry
    // each. They differ in the P1 unit and in the settings, hero_king_hearts with
    // attackPlayerChampion() against hero_queen_hearts with attackAdjacent(). Keep the rest equal
    // when editing one, or a different result can no longer be put down to the champion rule. In
    // the descriptions each line but the last ends in its own newline escape, since adjacent
    // string literals are joined with nothing between them.
    static const std::vector<ScenarioPtr> list = {
        row({
            .id = "socket_soul_shield_test",
            .name = "Soul Shield: Champion Protection",
            .description = "Tests Soul Shield veyra socket trigger (socket_white_063).\n"
                           "• Trigger: when_champion_takes_damage\n"
                           "• Effect: reduce_damage to 0\n"
                           "• One-shot: Removed after triggering\n"
                           "• P1 Champion with Soul Shield socketed faces enemy attacker\n"
                           "• Enemy WILL attack your champion. Soul Shield should trigger!",
            .category = "Veyra Sockets",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {10, 7}, .cardId = "hero_king_hearts", .owner = P1},
                      {.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P2}},
            .socketCards = sockets(1),
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::attackPlayerChampion(),
        }),
        row({
            .id = "socket_soul_shield_non_champion",
            .name = "Soul Shield: Non-Champion Test",
            .description = "Verifies Soul Shield ONLY protects Champions.\n"
                           "• P1 has Soul Shield socketed\n"
                           "• Enemy attacks a REGULAR hero (Queen) - NOT the Champion\n"
                           "• Soul Shield should NOT trigger\n"
                           "• Queen should take normal damage",
            .category = "Veyra Sockets",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P2}},
            .socketCards = sockets(1),
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        }),
    };
    return list;
}

// Holds the positions about a barrier that the texts describe as used up by one attack, ordered
// from one attacker to three. The static is separate from those of the neighbouring functions, so
// an exception while building it leaves the other lists untouched.
const std::vector<ScenarioPtr>& holyBarrierScenarios() {
    // The number of attackers is the point of each row. All P2 units stand one step from the
    // defender at (10,7): (9,7) in front, (10,6) and (10,8) at its sides. By the texts, one
    // attacker against one barrier leaves no damage, two against one let the second attack
    // through, and three against sockets(2) let 3 - 2 = 1 through. Adding or moving an attacker
    // changes that sum, so the description and the socket count have to be revised with it.
    static const std::vector<ScenarioPtr> list = {
        row({
            .id = "socket_holy_barrier_basic",
            .name = "Holy Barrier: Defender Protection",
            .description = "Tests Holy Barrier veyra socket trigger (socket_white_051).\n"
                           "• Trigger: when_ally_attacked\n"
                           "• Effect: prevent_damage_to_defender (your unit takes 0 damage)\n"
                           "• Attacker still takes counter-attack damage normally!\n"
                           "• One-shot: Removed after triggering\n"
                           "• P1 has Holy Barrier socketed, P2 WILL attack\n"
                           "• Your unit should survive with full HP!",
            .category = "Veyra Sockets",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {10, 7}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P2}},
            .socketCards = sockets(1),
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        }),
        row({
            .id = "socket_holy_barrier_oneshot",
            .name = "Holy Barrier: One-Shot Test",
            .description = "Verifies Holy Barrier is consumed after single use.\n"
                           "• First attack: Holy Barrier triggers, defender takes 0 damage\n"
                           "• Attacker still takes counter-attack damage!\n"
                           "• Second attack: No barrier, damage goes through normally\n"
                           "• Check socket zone after first trigger - card should be in scrap!",
            .category = "Veyra Sockets",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {10, 7}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P2},
                      {.position = {10, 6}, .cardId = "unit_black_021", .owner = P2}},
            .socketCards = sockets(1),
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        }),
        row({
            .id = "socket_holy_barrier_multiple",
            .name = "Holy Barrier: Multiple Sockets",
            .description = "Tests multiple Holy Barriers socketed.\n"
                           "• P1 has TWO Holy Barriers socketed\n"
                           "• First attack: First barrier triggers, defender protected\n"
                           "• Second attack: Second barrier triggers, defender protected\n"
                           "• Third attack: No barriers left, damage goes through\n"
                           "• Attackers take counter-damage on ALL attacks!",
            .category = "Veyra Sockets",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {10, 7}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P2},
                      {.position = {10, 6}, .cardId = "unit_black_021", .owner = P2},
                      {.position = {10, 8}, .cardId = "unit_black_022", .owner = P2}},
            .socketCards = sockets(2),
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        }),
    };
    return list;
}

// Both rows give player 2 passOnly(), in contrast to the attacking settings in the other socket
// lists, as they concern the attack value of P1's own units and not an incoming hit.
const std::vector<ScenarioPtr>& battleBannerScenarios() {
    // The passive row places three P1 units, so the bonus its text promises to all friendly units
    // can be compared on more than one card. The ignition row gives P1 15 Flow; at the stated cost
    // of 1, 14 remain after one use, so a refused second use would point to the once-per-turn
    // limit and not to lack of Flow. Its target has a preset of 15 HP, and no P1 unit starts
    // directly beside it: (11,7) is two steps from (9,7), and (10,6) is diagonal to it.
    static const std::vector<ScenarioPtr> list = {
        row({
            .id = "socket_battle_banner_passive",
            .name = "Battle Banner: Passive ATK Bonus",
            .description = "Tests Battle Banner continuous socket (socket_white_067).\n"
                           "• Type: Continuous (face-up when socketed)\n"
                           "• Passive: +1 ATK to ALL friendly units\n"
                           "• Multiple units on board - all should have +1 ATK",
            .category = "Veyra Sockets",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {10, 6}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {10, 8}, .cardId = "unit_white_002", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_black_021", .owner = P2}},
            .socketCards = sockets(1),
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "socket_battle_banner_ignition",
            .name = "Battle Banner: Ignition Ability",
            .description = "Tests Battle Banner ignition (activate) ability.\n"
                           "• Ignition: +2 ATK to target friendly unit until end of turn\n"
                           "• Costs 1 Flow to use\n"
                           "• Can only use ONCE per turn",
            .category = "Veyra Sockets",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 15,
            .player2Flow = 10,
            .units = {{.position = {11, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      // (11, 6) is a starting-wall cell.
                      {.position = {10, 6}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {9, 7}, .cardId = "unit_black_021", .owner = P2, .hpOverride = 15}},
            .socketCards = sockets(1),
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
    };
    return list;
}

// Holds the positions that name more than one socket card. The entries from sockets(n) do not say
// which card they stand for, so the pairing of cards exists only in the id, name and description;
// change the count and the texts together.
const std::vector<ScenarioPtr>& socketComboScenarios() {
    // The counts follow the texts: the two rows about a pair use sockets(2), the one about three
    // cards uses sockets(3). The first row fields hero_king_hearts and names the champion as
    // target; the other two use attackAdjacent(). In socket_combo_all_three the attacker at (9,7)
    // is one step away in both coordinates from (10,6) and (10,8), so it begins diagonal to both
    // P1 units and directly beside neither. Take care with owner when adding units: P1 typed in
    // place of P2 still compiles, as both are Player values.
    static const std::vector<ScenarioPtr> list = {
        row({
            .id = "socket_combo_banner_shield",
            .name = "Socket Combo: Banner + Soul Shield",
            .description = "Tests multiple socket types working together.\n"
                           "• Battle Banner (Continuous): +1 ATK to all units\n"
                           "• Soul Shield (Trigger): Protect champion from damage\n"
                           "• Both effects should work simultaneously",
            .category = "Veyra Sockets",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 15,
            .player2Flow = 10,
            .units = {{.position = {10, 7}, .cardId = "hero_king_hearts", .owner = P1},
                      {.position = {10, 6}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P2}},
            .socketCards = sockets(2),
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::attackPlayerChampion(),
        }),
        row({
            .id = "socket_combo_barrier_banner",
            .name = "Socket Combo: Holy Barrier + Banner",
            .description = "Tests attack negation with ATK buff.\n"
                           "• Battle Banner: +1 ATK passive\n"
                           "• Holy Barrier: Negate first enemy attack\n"
                           "• Attack with buffed units while protected",
            .category = "Veyra Sockets",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 15,
            .player2Flow = 10,
            .units = {{.position = {10, 7}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {10, 6}, .cardId = "unit_white_002", .owner = P1},
                      {.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P2}},
            .socketCards = sockets(2),
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        }),
        row({
            .id = "socket_combo_all_three",
            .name = "Socket Combo: All 3 Sockets",
            .description = "Tests all 3 white sockets working together.\n"
                           "• Battle Banner: +1 ATK to all (continuous)\n"
                           "• Soul Shield: Protect champion (trigger)\n"
                           "• Holy Barrier: Negate one attack (trigger)\n"
                           "• Maximum protection + offense combo!",
            .category = "Veyra Sockets",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 20,
            .player2Flow = 15,
            // (11, 6) and (11, 8) are starting-wall cells; the row in front keeps both beside the gate.
            .units = {{.position = {10, 6}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {10, 8}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P2},
                      {.position = {8, 7}, .cardId = "unit_black_021", .owner = P2},
                      {.position = {8, 6}, .cardId = "unit_black_022", .owner = P2}},
            .socketCards = sockets(3),
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        }),
    };
    // The order of the vector is the order of the rows above, so a caller that stores an index
    // depends on new rows going at the end.
    return list;
}

}  // namespace veyra
