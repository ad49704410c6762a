/*
 * Defines ready-made board set-ups for trying out a heal ability, a token summon and a tribute
 * summon by hand. The rows are plain data: they place units, hands and Flow, and leave the
 * expected outcome to the description text. Ability rows start in the battle phase of turn 1,
 * tribute rows in the main phase of turn 2 with the card to summon already in hand. Every row
 * turns the AI off, enables the sandbox and gives pass-only AI settings, so the opponent should
 * not disturb the position being tried.
 */
#include "scenarios/definitions/scenario_lists.h"

namespace veyra {

using namespace scenario_rows;

// In the heal rows positions and Flow carry the meaning. From the healer at (10, 7) with range 2,
// allies at (10, 6) and (10, 5) are 1 and 2 cells away and can be reached, while (10, 4) and (13,
// 7) are 3 away and cannot. The no-Flow row keeps a damaged ally at distance 1, so the missing
// Flow (0 against a cost of 1) is the only obstacle; the out-of-range row has 10 Flow, so only
// distance blocks it. In the token row, two cards in hand cover the discard of one.
const std::vector<ScenarioPtr>& battleAbilityScenarios() {
    // Built on the first call and reused afterwards; C++ makes this initialisation thread-safe.
    // Designated initialisers must follow the declaration order of the row's fields, and an
    // omitted field such as player1Hand keeps its default. Each blocked tribute row breaks one
    // requirement and meets the other: one unit with 10 Flow lacks a tribute, three units with 3
    // Flow fall short of the cost of 5, and a champion plus one unit leaves 1 valid tribute where
    // 2 are needed. Keep that separation when editing, or a refusal no longer shows which rule
    // caused it.
    static const std::vector<ScenarioPtr> list = {
        row({
            .id = "battle_ability_heal_target_basic",
            .name = "Sanctified Healer: Basic Heal",
            .description = "Tests Sanctified Healer battle ability (unit_white_014). Cost: 1 Flow. Effect: Heal target "
                           "unit within range 2 for 4 HP. Damaged allies are placed within range for testing.",
            .category = "Battle Abilities",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .units = {{.position = {10, 7}, .cardId = "unit_white_014", .owner = P1},
                      {.position = {10, 6}, .cardId = "unit_white_001", .owner = P1, .hpOverride = 3},
                      {.position = {10, 5}, .cardId = "unit_white_002", .owner = P1, .hpOverride = 5},
                      // (11, 5) is a starting-wall cell; (10, 4) keeps distance 3 from the Healer.
                      {.position = {10, 4}, .cardId = "unit_white_003", .owner = P1, .hpOverride = 4},
                      {.position = {9, 7}, .cardId = "unit_white_004", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_black_001", .owner = P2, .hpOverride = 5}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "battle_ability_heal_target_no_flow",
            .name = "Sanctified Healer: No Flow",
            .description = "Tests that heal ability fails when player has insufficient Flow. Player has 0 Flow, "
                           "ability costs 1 Flow.",
            .category = "Battle Abilities",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 0,
            .player2Flow = 5,
            .units = {{.position = {10, 7}, .cardId = "unit_white_014", .owner = P1},
                      {.position = {10, 6}, .cardId = "unit_white_001", .owner = P1, .hpOverride = 3}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "battle_ability_heal_target_out_of_range",
            .name = "Sanctified Healer: Out of Range",
            .description = "Tests that targets beyond range 2 are not selectable. All damaged allies are placed at "
                           "range 3+.",
            .category = "Battle Abilities",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .units = {{.position = {10, 7}, .cardId = "unit_white_014", .owner = P1},
                      {.position = {10, 4}, .cardId = "unit_white_001", .owner = P1, .hpOverride = 3},
                      {.position = {13, 7}, .cardId = "unit_white_002", .owner = P1, .hpOverride = 5},
                      {.position = {6, 7}, .cardId = "unit_black_001", .owner = P2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "battle_ability_summon_token_basic",
            .name = "Demon Imp: Summon Sentry Ward",
            .description = "Tests Demon Imp battle ability (unit_black_009). Cost: Discard 1 card. Effect: Summon "
                           "Sentry Ward on adjacent tile.",
            .category = "Battle Abilities",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"unit_white_001", "unit_white_002"},
            .units = {{.position = {10, 7}, .cardId = "unit_black_009", .owner = P1},
                      {.position = {10, 6}, .cardId = "unit_white_001", .owner = P1}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "tribute_summon_demon_overlord",
            .name = "Demon Overlord: Tribute Summon",
            .description = "Tests Demon Overlord tribute summon (unit_black_036). Cost: 5 Flow + Sacrifice 2 "
                           "non-champion, non-structure units. Player has 4 units available to sacrifice.",
            .category = "Tribute Summon",
            .startPhase = kMain,
            .turnNumber = 2,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"unit_black_036"},
            .units = {{.position = {11, 7}, .cardId = "unit_white_001", .owner = P1},
                      // (11, 6) is a starting-wall cell.
                      {.position = {12, 8}, .cardId = "unit_white_002", .owner = P1},
                      {.position = {12, 7}, .cardId = "unit_white_003", .owner = P1},
                      {.position = {12, 6}, .cardId = "unit_white_004", .owner = P1},
                      {.position = {5, 7}, .cardId = "unit_black_021", .owner = P2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "tribute_summon_demon_overlord_insufficient_units",
            .name = "Demon Overlord: Not Enough Tributes",
            .description = "Tests that Demon Overlord cannot be summoned with only 1 unit. Requires 2 tributes but "
                           "only 1 valid unit is available.",
            .category = "Tribute Summon",
            .startPhase = kMain,
            .turnNumber = 2,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"unit_black_036"},
            .units = {{.position = {12, 7}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {5, 7}, .cardId = "unit_black_021", .owner = P2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "tribute_summon_demon_overlord_no_flow",
            .name = "Demon Overlord: Insufficient Flow",
            .description = "Tests that Demon Overlord cannot be summoned without enough Flow. Player has only 3 Flow "
                           "but needs 5.",
            .category = "Tribute Summon",
            .startPhase = kMain,
            .turnNumber = 2,
            .player1Flow = 3,
            .player2Flow = 5,
            .player1Hand = {"unit_black_036"},
            .units = {{.position = {11, 7}, .cardId = "unit_white_001", .owner = P1},
                      // (11, 6) is a starting-wall cell.
                      {.position = {12, 8}, .cardId = "unit_white_002", .owner = P1},
                      {.position = {12, 7}, .cardId = "unit_white_003", .owner = P1}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "tribute_summon_demon_overlord_champion_excluded",
            .name = "Demon Overlord: Champions Cannot Be Tributed",
            .description = "Tests that champions (heroes) cannot be used as tributes. Player has champion + 1 unit, "
                           "but needs 2 non-champion units.",
            .category = "Tribute Summon",
            .startPhase = kMain,
            .turnNumber = 2,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"unit_black_036"},
            .units = {{.position = {12, 7}, .cardId = "hero_king_hearts", .owner = P1},
                      {.position = {12, 6}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {5, 7}, .cardId = "unit_black_021", .owner = P2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
    };
    // Hands out a reference to the one shared list, so calls copy nothing and the scenarios keep
    // the order written above. The reference stays valid until static objects are destroyed at
    // program exit. The vector is const, so a caller that wants to add, drop or sort entries has
    // to copy it first.
    return list;
}

}  // namespace veyra
