/*
 * Forwards board queries and removals to GameState and closes a won match once, as the gameOver
 * phase turns later calls away.
 */
#include "match/board_helpers.h"

namespace veyra {

bool standsOnBoard(const GameState& state, const UnitPtr& unit) { return state.standsOnBoard(unit); }

bool removeFromBoard(GameState& state, const UnitPtr& unit) { return state.removeUnit(unit); }

bool checkGameOverAfterEffect(GameState& state, const std::function<void()>& onGameOver) {
    if (state.phase == GamePhase::gameOver) return false;
    if (!state.isGameOver() || !state.getWinner()) return false;
    state.gameLog.push_back(state.getGameOverReason().value_or("Game Over!"));
    // Set before the callback, so a nested check made from it returns false.
    state.phase = GamePhase::gameOver;
    if (onGameOver) onGameOver();
    return true;
}

}  // namespace veyra
