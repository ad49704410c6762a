/*
 * Runs the computer side's share of a turn and settles who has won. The turn loop awaits one
 * coroutine for an AI main phase and one for each AI battle unit; both first wait out a pause,
 * then let the side's AI act or, in a scenario with its AI off, just sleep for a fixed delay. Game
 * over is looked for after the AI has acted.
 */
#include "controller/unified_game_controller.h"
#include "model/match/player_state.h"

namespace veyra {

QCoro::Task<> UnifiedGameController::waitWhilePaused() {
    LifetimeToken token = gameManager_->lifetimeToken();
    std::function<bool()> paused = [this] { return isPaused_; };
    co_await veyra::waitWhilePaused(pacer_, token, paused);
}

QCoro::Task<> UnifiedGameController::processAIMainPhase() {
    if (isDisposed()) co_return;
    // Checked after every await instead of the controller: a reset or a
    // disposed controller ends it, and the controller may be gone by then.
    LifetimeToken token = gameManager_->lifetimeToken();
    co_await waitWhilePaused();
    if (!token.isAlive()) co_return;
    GameState* game = gameState();
    if (!game) co_return;
    // Read before the AI acts, because the current player may have changed by the time its turn
    // returns.
    const Player player = game->currentPlayer;
    std::shared_ptr<AIController> ai = player == Player::player1 ? player1AI_ : player2AI_;
    // A scenario with its AI turned off keeps the AI side still in its main
    // phase too, as its units pass their battle turns.
    const auto& scenario = config.scenarioDefinition();
    if (scenario && !scenario->aiEnabled) {
        co_await pacer_.sleep(kScenarioAIPassDelay, token);
        if (!token.isAlive()) co_return;
        // Drops only this local pointer, so the side's AI object itself stays in place.
        ai.reset();
    }
    if (ai) co_await ai->processTurn();
    if (!token.isAlive()) co_return;
    if (player == Player::player2) ++course_.turnsPlayed;
    if (gameState() && gameState()->isGameOver()) handleGameOver();
    notifyListeners();
}

QCoro::Task<> UnifiedGameController::processAIBattleUnit(UnitPtr unit) {
    if (isDisposed() || !unit) co_return;
    LifetimeToken token = gameManager_->lifetimeToken();
    co_await waitWhilePaused();
    if (!token.isAlive()) co_return;
    const auto& scenario = config.scenarioDefinition();
    if (!scenario || scenario->aiEnabled) {
        // Chosen by the unit's owner rather than by the current player.
        std::shared_ptr<AIController> ai = unit->owner == Player::player1 ? player1AI_ : player2AI_;
        if (ai) {
            co_await ai->processBattleUnit(unit);
            if (!token.isAlive()) co_return;
            if (gameState() && gameState()->isGameOver()) handleGameOver();
        }
    } else {
        co_await pacer_.sleep(kScenarioAIPassDelay, token);
        gameManager_->skipBattleAction();
    }
    notifyListeners();
}

// The order of the checks decides ties: with both champions at 0 HP player2 wins, and a dead
// champion outweighs a dead castle. Player1 is the result when none of the three checks matches.
Player winnerOf(const GameState& state) {
    const auto dead = [](const UnitPtr& unit) { return unit && unit->currentHp <= 0; };
    const PlayerState& p1 = *state.player1;
    const PlayerState& p2 = *state.player2;
    if (dead(p1.championUnit)) return Player::player2;
    if (dead(p2.championUnit)) return Player::player1;
    if (dead(p1.castleUnit)) return Player::player2;
    return Player::player1;
}

void UnifiedGameController::handleGameOver() {
    if (isDisposed()) return;
    GameState* game = gameState();
    if (!game) return;
    course_.winnerName = game->playerState(winnerOf(*game)).name;
    notifyListeners();
}

}  // namespace veyra
