#pragma once

#include <vector>

#include "scenarios/scenario_definition.h"

namespace veyra {

// What the scenario browser marks on a scenario's card and filters by. The
// order of the values is the order in which tags are listed.
enum class ScenarioTag { battlePhase, mainPhase, aiActive, scriptedAI, hasItems, hasSockets, hasUnits, sandbox };

// The tags that hold for the scenario, in enumeration order.
std::vector<ScenarioTag> getScenarioTags(const ScenarioDefinition& scenario);

}  // namespace veyra
