#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "scenarios/scenario_definition.h"

// The library's thirteen lists, each built on its first use. Within a list a
// scenario reads as one table row: designated fields, units in order.

namespace veyra {

const std::vector<ScenarioPtr>& battleAbilityScenarios();
const std::vector<ScenarioPtr>& multiAttackScenarios();
const std::vector<ScenarioPtr>& itemScenarios();
const std::vector<ScenarioPtr>& sunBladeScenarios();
const std::vector<ScenarioPtr>& moonPlateScenarios();
const std::vector<ScenarioPtr>& whiteSpellScenarios();
const std::vector<ScenarioPtr>& blackSpellScenarios();
const std::vector<ScenarioPtr>& shieldScenarios();
const std::vector<ScenarioPtr>& soulShieldScenarios();
const std::vector<ScenarioPtr>& holyBarrierScenarios();
const std::vector<ScenarioPtr>& battleBannerScenarios();
const std::vector<ScenarioPtr>& socketComboScenarios();
const std::vector<ScenarioPtr>& scriptedAIScenarios();

namespace scenario_rows {

inline constexpr Player P1 = Player::player1;
inline constexpr Player P2 = Player::player2;
inline constexpr GamePhase kMain = GamePhase::mainPhase;
inline constexpr GamePhase kBattle = GamePhase::battlePhase;

inline ScenarioPtr row(ScenarioDefinition definition) {
    return std::make_shared<const ScenarioDefinition>(std::move(definition));
}

// n socket entries (only their count means anything).
inline std::vector<ScenarioSocketCard> sockets(std::size_t n) { return std::vector<ScenarioSocketCard>(n); }

}  // namespace scenario_rows

}  // namespace veyra
