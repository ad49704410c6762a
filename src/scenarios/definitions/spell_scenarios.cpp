/*
 * Builds the starting positions for trying out spells, in three independent static lists: white
 * spells, black spells and shields. A row puts spell card ids in player1Hand, gives P1 enough Flow
 * for them at the quoted costs, and often presets HP so that an effect shows as a simple change of
 * number. Player 2 is set to pass in every row. Each definition becomes a shared immutable object
 * through row(), and each function returns its vector by const reference. Costs and effects are
 * quoted in the description text only, so Flow, hand and HP have to be kept in step with that text
 * by hand.
 */
#include "scenarios/definitions/scenario_lists.h"

namespace veyra {

using namespace scenario_rows;

// Covers healing and damage immunity. The healing rows lower HP with hpOverride so that there is
// something to restore, and preset enemy HP too, so that a heal reaching the wrong side would
// show. The two immunity rows leave HP alone and put an enemy one step from the hero.
const std::vector<ScenarioPtr>& whiteSpellScenarios() {
    // The Mass Heal row holds two copies: at 4 Flow each they take 8 of the 15, leaving 7. A heal
    // of 3 would bring the preset 8, 5, 10 and 4 to 11, 8, 13 and 7 if no maximum stops it, while
    // unit_white_002 has no preset and the P2 units, at 3 and 5, are the ones that must not
    // change. Its units keep off (11,6) and (11,8), which the socket lists note as starting-wall
    // cells. In the Holy Light row two casts cost 4 of 10, and one cast takes the hero from 4 to
    // 8.
    static const std::vector<ScenarioPtr> list = {
        row({
            .id = "spell_mass_heal_test",
            .name = "Mass Heal: AOE Healing",
            .description = "Tests Mass Heal spell (spell_white_044). Cost: 4 Flow. Effect: Heal ALL allied units for "
                           "3 HP.",
            .category = "Spells - White",
            .startPhase = kMain,
            .turnNumber = 1,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = {"spell_white_044", "spell_white_044"},
            .units = {{.position = {10, 6}, .cardId = "hero_queen_hearts", .owner = P1, .hpOverride = 8},
                      {.position = {10, 8}, .cardId = "hero_jack_diamonds", .owner = P1, .hpOverride = 5},
                      {.position = {11, 7}, .cardId = "hero_king_clubs", .owner = P1, .hpOverride = 10},
                      {.position = {12, 6}, .cardId = "unit_white_001", .owner = P1, .hpOverride = 4},
                      {.position = {12, 8}, .cardId = "unit_white_002", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_black_021", .owner = P2, .hpOverride = 3},
                      {.position = {8, 6}, .cardId = "unit_black_022", .owner = P2, .hpOverride = 5}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "spell_holy_light_test",
            .name = "Holy Light: Basic Healing",
            .description = "Tests Holy Light spell (spell_white_041). Cost: 2 Flow. Effect: Heal target allied unit "
                           "for 4 HP.",
            .category = "Spells - White",
            .startPhase = kMain,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"spell_white_041", "spell_white_041"},
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1, .hpOverride = 4},
                      {.position = {10, 6}, .cardId = "unit_white_001", .owner = P1, .hpOverride = 5},
                      {.position = {8, 7}, .cardId = "unit_black_021", .owner = P2, .hpOverride = 2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "divine_intervention_basic",
            .name = "Divine Intervention: Basic Immunity",
            .description = "Tests Divine Intervention spell (spell_white_045). Cost: 5 Flow. Effect: Target ally unit "
                           "is IMMUNE to ALL damage until end of cycle. Also draws 2 cards.",
            .category = "Spells - White",
            .startPhase = kMain,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"spell_white_045"},
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {9, 7}, .cardId = "unit_black_030", .owner = P2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "divine_intervention_expiration",
            .name = "Divine Intervention: Duration Test",
            .description = "Tests that Divine Intervention expires correctly at end of cycle.",
            .category = "Spells - White",
            .startPhase = kMain,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"spell_white_045"},
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {9, 7}, .cardId = "unit_black_021", .owner = P2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
    };
    return list;
}

// Covers spells that damage one enemy or all visible ones. The colour in a card id does not fix
// its side: spell_plague_storm_test gives white units to P2, and unit_white_001 appears there for
// both players, so owner is the field that decides who is an enemy.
const std::vector<ScenarioPtr>& blackSpellScenarios() {
    // The Dark Bolt kill row sits on the edge of its rule. With 4 damage, the target at 4 HP falls
    // to exactly 0, the one at 3 goes past it, and the one at 5 is left with 1 and survives. Three
    // copies, one for each target, cost 3 times 2 = 6 of the 10 Flow. Plague Storm does the same
    // for 2 damage: the presets of 2 and 1 both run out at the first cast, and two casts cost 8 of
    // 15. Changing a preset by 1 can turn a kill into a survival.
    static const std::vector<ScenarioPtr> list = {
        row({
            .id = "spell_dark_bolt_test",
            .name = "Dark Bolt: Basic Damage",
            .description = "Tests Dark Bolt spell (spell_black_046). Cost: 2 Flow. Effect: Deal 4 damage to target "
                           "enemy unit.",
            .category = "Spells - Black",
            .startPhase = kMain,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"spell_black_046", "spell_black_046"},
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_black_029", .owner = P2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "spell_dark_bolt_kill",
            .name = "Dark Bolt: Kill Test",
            .description = "Tests Dark Bolt killing low-HP enemies. 4 damage should kill enemies at 4 or less HP.",
            .category = "Spells - Black",
            .startPhase = kMain,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"spell_black_046", "spell_black_046", "spell_black_046"},
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {8, 6}, .cardId = "unit_black_021", .owner = P2, .hpOverride = 4},
                      {.position = {8, 7}, .cardId = "unit_black_022", .owner = P2, .hpOverride = 3},
                      {.position = {8, 8}, .cardId = "unit_black_029", .owner = P2, .hpOverride = 5}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "spell_plague_storm_test",
            .name = "Plague Storm: AOE Damage",
            .description = "Tests Plague Storm spell (spell_black_048). Cost: 4 Flow. Effect: Deal 2 damage to all "
                           "VISIBLE enemy units. FOW compliant.",
            .category = "Spells - Black",
            .startPhase = kMain,
            .turnNumber = 1,
            .player1Flow = 15,
            .player2Flow = 5,
            .player1Hand = {"spell_black_048", "spell_black_048"},
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_white_001", .owner = P2},
                      {.position = {8, 6}, .cardId = "unit_white_002", .owner = P2},
                      {.position = {8, 8}, .cardId = "unit_white_003", .owner = P2, .hpOverride = 2},
                      {.position = {7, 7}, .cardId = "unit_white_005", .owner = P2, .hpOverride = 1},
                      {.position = {11, 7}, .cardId = "unit_white_001", .owner = P1}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
    };
    return list;
}

// Shares no rows with whiteSpellScenarios(), though every hand here holds a white spell; the
// category text is the shield one instead. The Soul Shield list is separate again, as its rows
// work with socket entries and not with a card in hand.
const std::vector<ScenarioPtr>& shieldScenarios() {
    // The rows vary one blessing: cast once, worn down, cast twice. At 3 Flow a cast, two copies
    // take 6 of 10 and leave 4, so Flow does not stand in the way of stacking both. Only
    // shield_bonus_removal starts in the battle phase, with 10 Flow for P2 and hero_king_clubs one
    // step from the hero; the others start in the main phase with the enemy two steps off.
    static const std::vector<ScenarioPtr> list = {
        row({
            .id = "shield_protection_blessing",
            .name = "Shield: Protection Blessing",
            .description = "Tests Protection Blessing spell (spell_white_043). Cost: 3 Flow. Effect: Target gains "
                           "Shield 4 (permanent, universal). BONUS: +1 ATK and +1 DEF while shield persists.",
            .category = "Shield System",
            .startPhase = kMain,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"spell_white_043"},
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_black_021", .owner = P2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "shield_bonus_removal",
            .name = "Shield: Bonus Removal on Depletion",
            .description = "Tests that shield-granted bonuses are removed when shield depletes.",
            .category = "Shield System",
            .startPhase = kBattle,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 10,
            .player1Hand = {"spell_white_043"},
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {9, 7}, .cardId = "hero_king_clubs", .owner = P2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
        row({
            .id = "shield_stacking_bonuses",
            .name = "Shield: Stacking Multiple Shields",
            .description = "Tests multiple shields stacking on same unit. Cast Protection Blessing twice on same "
                           "hero.",
            .category = "Shield System",
            .startPhase = kMain,
            .turnNumber = 1,
            .player1Flow = 10,
            .player2Flow = 5,
            .player1Hand = {"spell_white_043", "spell_white_043"},
            .units = {{.position = {10, 7}, .cardId = "hero_queen_hearts", .owner = P1},
                      {.position = {8, 7}, .cardId = "unit_black_021", .owner = P2}},
            .aiEnabled = false,
            .sandbox = true,
            .aiSettings = ScenarioAISettings::passOnly(),
        }),
    };
    return list;
}

}  // namespace veyra
