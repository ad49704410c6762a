#pragma once

#include <string>
#include <vector>

#include "base/id_generator.h"
#include "model/board/position.h"
#include "model/card/card_catalogue.h"
#include "model/match/game_state.h"
#include "scenarios/scenario_definition.h"

namespace veyra {

// An item a scenario unit lists but could not take.
struct ScenarioSkippedItem {
    std::string unitCardId;
    Position position{};
    std::string itemId{};

    friend bool operator==(const ScenarioSkippedItem&, const ScenarioSkippedItem&) = default;
};

// What writing a scenario left out. Set-up never fails on these; the report
// lets callers and the content check see them.
struct ScenarioSetupReport {
    // Hand cards, unit cards and items missing from the catalogue, in the
    // order they were met (a repeated id is listed each time).
    std::vector<std::string> unknownCardIds{};
    std::vector<ScenarioSkippedItem> unfittingItems{};
    // Cells where the board refused a unit (off the board, blocked, taken).
    std::vector<Position> refusedCells{};

    bool empty() const { return unknownCardIds.empty() && unfittingItems.empty() && refusedCells.empty(); }
};

// Writes the scenario's mulligan flags, hands, flows, turn number and units
// into a freshly dealt match and recomputes both sides' vision. Decks, flow
// caps, champions and castles stay as they are; the phase, the auras and the
// battle start are the caller's. Prints nothing itself (placing a unit prints
// the model's placement lines).
ScenarioSetupReport applyScenarioToState(const ScenarioDefinition& scenario, const CardCatalogue& catalogue,
                                         GameState& state, IdGenerator& ids);

}  // namespace veyra
