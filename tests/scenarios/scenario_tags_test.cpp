/*
 * Pins down which tags getScenarioTags derives from a scenario and the order it returns them in.
 * One table pairs each scenario with its whole expected tag list, and a single loop compares the
 * two as vectors, so a missing tag, an extra one or a swapped pair fails. Fields that a row leaves
 * out keep the defaults of ScenarioDefinition, so the expected main phase tag in many rows rests
 * on those defaults too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/scenario_tags.h"

namespace veyra {
namespace {

TEST(ScenarioTagsTest, DerivesTagsInOrder) {
    using G = ScenarioTag;
    const ScenarioUnit plain{.position = {10, 7}, .cardId = "unit_white_001"};
    // The equipped-item row sets neither hand, so its hasItems tag can come only from this unit.
    const ScenarioUnit armed{.position = {10, 7}, .cardId = "hero_king_clubs", .equippedItems = {"item_shadow_blade"}};
    // Settings that are present but hold neither script nor personality. Rows using them expect no
    // AI tag whatever aiEnabled says, while a scenario with the AI on and no settings at all
    // expects aiActive, so absent and empty settings must stay distinct.
    const auto scriptOff = std::make_shared<const ScenarioAISettings>(ScenarioAISettings{});
    struct Case {
        std::string what;
        ScenarioDefinition scenario;
        std::vector<ScenarioTag> tags;
    };
    // Designated initializers must follow the declaration order of the struct's fields.
    const std::vector<Case> cases = {
        {"empty main phase", {.startPhase = GamePhase::mainPhase}, {G::mainPhase}},
        {"pre-combat counts as main", {.startPhase = GamePhase::preCombatPhase}, {G::mainPhase}},
        {"post-combat counts as main", {.startPhase = GamePhase::postCombatPhase}, {G::mainPhase}},
        {"mulligan counts as main", {.startPhase = GamePhase::mulligan}, {G::mainPhase}},
        {"battle, AI on, no settings", {.startPhase = GamePhase::battlePhase, .aiEnabled = true},
         {G::battlePhase, G::aiActive}},
        {"script wins over aiEnabled false",
         {.startPhase = GamePhase::battlePhase, .aiEnabled = false, .aiSettings = ScenarioAISettings::passOnly()},
         {G::battlePhase, G::scriptedAI}},
        {"personality with AI off", {.aiEnabled = false, .aiSettings = ScenarioAISettings::withPersonality()},
         {G::mainPhase, G::aiActive}},
        {"settings without script or personality, AI on", {.aiEnabled = true, .aiSettings = scriptOff},
         {G::mainPhase}},
        {"settings without script or personality, AI off", {.aiEnabled = false, .aiSettings = scriptOff},
         {G::mainPhase}},
        {"item in player 1's hand", {.player1Hand = {"unit_white_001", "item_health_potion"}},
         {G::mainPhase, G::hasItems}},
        {"item only in player 2's hand", {.player2Hand = {"item_health_potion"}}, {G::mainPhase}},
        {"id merely containing item_", {.player1Hand = {"spell_item_x"}}, {G::mainPhase}},
        {"equipped item", {.units = {plain, armed}}, {G::mainPhase, G::hasItems, G::hasUnits}},
        {"units without items", {.units = {plain}}, {G::mainPhase, G::hasUnits}},
        {"everything",
         {.startPhase = GamePhase::battlePhase,
          .player1Hand = {"item_sword_of_dawn"},
          .units = {plain},
          .socketCards = {{}, {}},
          .sandbox = true,
          .aiSettings = ScenarioAISettings::attackAdjacent()},
         {G::battlePhase, G::scriptedAI, G::hasItems, G::hasSockets, G::hasUnits, G::sandbox}},
        {"sandbox alone", {.sandbox = true}, {G::mainPhase, G::sandbox}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(getScenarioTags(c.scenario), c.tags);
    }
}

}  // namespace
}  // namespace veyra
