/*
 * Supplies the table of ready-made battle setups for exercising the choice between attack types,
 * plus two setups for range. Each entry is a braced ScenarioDefinition that row() takes by value,
 * moves into a shared immutable object and hands back as a ScenarioPtr. The one function gathers
 * those pointers in a static vector on its first call and gives later callers the same vector.
 * Nothing here runs a battle or checks a result: the expected outcomes live only in the
 * description text, while the other fields describe the starting position.
 */
#include "scenarios/definitions/scenario_lists.h"

namespace veyra {

using namespace scenario_rows;

// The vector is a function-local static, so it is built when first asked for, not during program
// start-up, and C++ makes concurrent first calls wait until one of them has finished. If building
// throws, the static stays uninitialised and the next call tries again. Callers get a const
// reference: they can copy a ScenarioPtr to share a definition, but cannot add, drop or reorder
// entries.
const std::vector<ScenarioPtr>& multiAttackScenarios() {
    // Designated initialisers must follow the declaration order of ScenarioDefinition, and a field
    // left out, such as aiSettings here, takes its default. Positions carry the test: in
    // multi_attack_after_move (10,7) and (8,7) are two cells apart, so the King has to step to
    // (9,7) to stand beside the target. In ranged_diagonal_attack, at 2 range per diagonal tile,
    // (9,6) costs 2 and is within range 2, while (8,5) costs 4 and is not. multi_attack_ai is the
    // one row with aiEnabled true; there the King and the larger Flow both belong to P2.
    static const std::vector<ScenarioPtr> list = {
        row({
            .id = "multi_attack_basic",
            .name = "Multi-Attack: Basic Selection",
            .description = "King of Clubs (crush=6, slash=4) attacks enemies with different defenses. Test attack "
                           "type selection popup and damage calculation.",
            .category = "Multi-Attack",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .units = {{.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_white_001", .owner = P2},
                      {.position = {9, 6}, .cardId = "unit_black_026", .owner = P2}},
            .aiEnabled = false,
            .sandbox = false,
        }),
        row({
            .id = "multi_attack_ai",
            .name = "Multi-Attack: AI Selection",
            .description = "AI controls King of Clubs. Watch AI choose the optimal attack manifest based on target "
                           "defenses. AI should pick higher damage option.",
            .category = "Multi-Attack",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 5,
            .player2Flow = 10,
            .units = {{.position = {5, 7}, .cardId = "hero_king_clubs", .owner = P2},
                      {.position = {6, 7}, .cardId = "unit_white_001", .owner = P1}},
            .aiEnabled = true,
            .sandbox = false,
        }),
        row({
            .id = "multi_attack_single_manifest",
            .name = "Multi-Attack: Single Manifest (No Popup)",
            .description = "Unit with only one attack manifest should attack directly without showing attack type "
                           "selection popup.",
            .category = "Multi-Attack",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .units = {{.position = {9, 7}, .cardId = "unit_white_001", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_black_021", .owner = P2}},
            .aiEnabled = false,
            .sandbox = false,
        }),
        row({
            .id = "multi_attack_damage_compare",
            .name = "Multi-Attack: Compare Damage",
            .description = "King of Clubs vs Temple Guard (high crushDef=5). Crush deals 6-5=1 damage. Slash deals "
                           "4-2=2 damage. Choose wisely!",
            .category = "Multi-Attack",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .units = {{.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_white_001", .owner = P2}},
            .aiEnabled = false,
            .sandbox = false,
        }),
        row({
            .id = "multi_attack_cancel",
            .name = "Multi-Attack: Cancel Selection",
            .description = "Test canceling attack type selection. Click ATTACK, see popup, then cancel. Unit should "
                           "remain selected, no attack made.",
            .category = "Multi-Attack",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .units = {{.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_black_022", .owner = P2}},
            .aiEnabled = false,
            .sandbox = false,
        }),
        row({
            .id = "multi_attack_after_move",
            .name = "Multi-Attack: After Movement",
            .description = "Multi-manifest unit moves to adjacent position, then attacks. Attack type selection "
                           "should still appear after movement.",
            .category = "Multi-Attack",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .units = {{.position = {10, 7}, .cardId = "hero_king_clubs", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_white_001", .owner = P2}},
            .aiEnabled = false,
            .sandbox = false,
        }),
        row({
            .id = "ranged_magic_attack",
            .name = "Ranged: Magic Attack (Celestial Mage)",
            .description = "Celestial Mage (range 2, magicAtk=2) attacks enemy within range. DEBUG: Verify ranged "
                           "units can target enemies correctly.",
            .category = "Multi-Attack",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .units = {{.position = {10, 7}, .cardId = "unit_white_010", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_black_021", .owner = P2}},
            .aiEnabled = false,
            .sandbox = false,
        }),
        row({
            .id = "ranged_diagonal_attack",
            .name = "Ranged: Diagonal Attack (Celestial Mage)",
            .description = "Celestial Mage attacks enemy diagonally. Diagonal costs 2 range per tile - range 2 "
                           "should hit adjacent diagonal only.",
            .category = "Multi-Attack",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .units = {{.position = {10, 7}, .cardId = "unit_white_010", .owner = P1},
                      {.position = {9, 6}, .cardId = "unit_white_001", .owner = P2},
                      {.position = {8, 5}, .cardId = "unit_white_002", .owner = P2}},
            .aiEnabled = false,
            .sandbox = false,
        }),
    };
    // The reference stays valid until static objects are destroyed at program exit. Returning the
    // vector by value would still share the definitions, but would copy every pointer on each
    // call.
    return list;
}

}  // namespace veyra
