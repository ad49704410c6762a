/*
 * Describes six starting positions that pair a small board with a ScenarioAISettings value for
 * player 2. The settings come from named factory functions, so a row picks a behaviour by the call
 * it makes; only scriptedP2() receives an explicit list of actions. The rows pass through row(),
 * which freezes each definition behind a shared pointer, and a static vector keeps them in written
 * order for its callers. The settings travel inside the definition as plain values; this code
 * neither interprets them nor checks that they agree with the description or the units.
 */
#include "scenarios/definitions/scenario_lists.h"

namespace veyra {

using namespace scenario_rows;

// The AI settings here are data only: a scenario match plays player 2 with
// the scenario mode's own AI, whatever script or personality is named.

const std::vector<ScenarioPtr>& scriptedAIScenarios() {
    // Read each row by comparing its settings with its coordinates. In scripted_ai_basic the King
    // starts at (7,7), two cells from the target at (9,7), so the action list puts the move to
    // (8,7) before the attack; swapped, the attack would be aimed from two cells away. In
    // scripted_ai_dynamic_low_hp the three targets have 10, 5 and 1 HP, so the lowest is the one
    // at (8,8), diagonal to the King, and not the nearer one at (8,7) with 5. When a unit moves,
    // the literal coordinates in a script and in its description have to move with it.
    static const std::vector<ScenarioPtr> list = {
        row({
            .id = "scripted_ai_basic",
            .name = "Scripted AI: Basic Actions",
            .description = "AI executes scripted move + attack sequence. Watch P2 unit move to (8,7) then attack P1 "
                           "unit at (9,7).",
            .category = "Scripted AI",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {7, 7}, .cardId = "hero_king_clubs", .owner = P2},
                      {.position = {9, 7}, .cardId = "unit_white_001", .owner = P1}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::scriptedP2(
                {ScenarioAction::move({8, 7}), ScenarioAction::attack({9, 7}), ScenarioAction::pass()}),
        }),
        row({
            .id = "scripted_ai_dynamic_adjacent",
            .name = "Scripted AI: Dynamic Adjacent Target",
            .description = "AI uses dynamic targeting to attack any adjacent enemy. No fixed position - AI finds and "
                           "attacks whatever is next to it.",
            .category = "Scripted AI",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {7, 7}, .cardId = "hero_king_clubs", .owner = P2},
                      {.position = {8, 7}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {7, 6}, .cardId = "unit_white_002", .owner = P1}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::attackAdjacent(),
        }),
        row({
            .id = "scripted_ai_dynamic_champion",
            .name = "Scripted AI: Target Enemy Champion",
            .description = "AI uses dynamic targeting to specifically attack the enemy champion. Useful for testing "
                           "champion protection mechanics.",
            .category = "Scripted AI",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {7, 7}, .cardId = "hero_king_clubs", .owner = P2},
                      {.position = {9, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_white_001", .owner = P1}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::attackPlayerChampion(),
        }),
        row({
            .id = "scripted_ai_dynamic_low_hp",
            .name = "Scripted AI: Focus Lowest HP",
            .description = "AI uses dynamic targeting to attack the lowest HP enemy. Useful for testing kill triggers "
                           "and death effects.",
            .category = "Scripted AI",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {7, 7}, .cardId = "hero_king_clubs", .owner = P2},
                      {.position = {8, 6}, .cardId = "unit_white_001", .owner = P1, .hpOverride = 10},
                      {.position = {8, 7}, .cardId = "unit_white_002", .owner = P1, .hpOverride = 5},
                      {.position = {8, 8}, .cardId = "unit_white_003", .owner = P1, .hpOverride = 1}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::focusLowHp(),
        }),
        row({
            .id = "personality_override",
            .name = "AI: Personality Override (Chariot)",
            .description = "Uses The Chariot (aggressive/rush) personality instead of default. Watch the AI play more "
                           "aggressively.",
            .category = "Scripted AI",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {5, 7}, .cardId = "hero_king_clubs", .owner = P2},
                      {.position = {5, 6}, .cardId = "unit_black_021", .owner = P2},
                      {.position = {9, 7}, .cardId = "unit_white_001", .owner = P1}},
            .aiEnabled = false,
            .sandbox = false,
            .aiSettings = ScenarioAISettings::withPersonality(),
        }),
        row({
            .id = "passive_ai_test",
            .name = "Scripted AI: Passive Mode",
            .description = "AI is scripted to only pass - useful for testing without AI interference. P2 units will "
                           "skip all actions.",
            .category = "Scripted AI",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .units = {{.position = {7, 7}, .cardId = "hero_king_clubs", .owner = P2},
                      {.position = {7, 6}, .cardId = "unit_black_021", .owner = P2},
                      {.position = {9, 7}, .cardId = "unit_white_001", .owner = P1}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
    };
    // Every row above sets aiEnabled to false, so that flag does not tell one behaviour from
    // another; the aiSettings field does. The sandbox flag is true in all but
    // personality_override. The list is not changed after it is built, and callers hold a const
    // reference to it, so an index or a copied ScenarioPtr taken from it keeps denoting the same
    // definition while the program runs.
    return list;
}

}  // namespace veyra
