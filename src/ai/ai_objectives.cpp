/*
 * Builds what one side's AI knows of the enemy champion or castle out of that side's view of the
 * game state. Both entry points fetch the visible piece and the fog copy and pass them to one
 * helper, which takes the piece in view first and the copy only when nothing is visible.
 */
#include "ai/ai_objectives.h"

#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

KnownObjective known(const GameState& state, Player viewer, std::shared_ptr<UnitOnBoard> visible,
                     std::shared_ptr<UnitOnBoard> fogCopy) {
    KnownObjective objective;
    if (visible) {
        objective.unit = std::move(visible);
        objective.confidence = 1.0;
    } else if (fogCopy) {
        objective.unit = std::move(fogCopy);
        // The fog copy has just been moved from, so the id must be read through objective.unit.
        objective.confidence = state.getFoggedUnitConfidence(objective.unit->id, viewer);
    } else {
        return objective;
    }
    // Reached only with a unit set, since the lookup needs its id. A recorded position wins even
    // for a visible piece.
    const auto last = state.getLastKnownPosition(objective.unit->id);
    objective.cell = last ? *last : objective.unit->position;
    return objective;
}

}  // namespace

KnownObjective knownEnemyChampion(const GameState& state, Player viewer) {
    return known(state, viewer, state.getVisibleEnemyChampion(viewer), state.getLastKnownEnemyChampion(viewer));
}

KnownObjective knownEnemyCastle(const GameState& state, Player viewer) {
    return known(state, viewer, state.getVisibleEnemyCastle(viewer), state.getLastKnownEnemyCastle(viewer));
}

}  // namespace veyra
