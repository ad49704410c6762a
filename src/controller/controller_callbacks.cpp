#include <sstream>

#include "async/async_errors.h"
#include "async/detach.h"
#include "base/log.h"
#include "controller/unified_game_controller.h"
#include "model/match/player_state.h"
#include "scenarios/scenario_setup.h"

namespace veyra {

namespace {

QCoro::Task<> endOfTurn(ChainController& chain, Player player) {
    chain.onEndOfTurn(player);
    co_return;
}

// Starts a battle phase over a scenario's prepared order after a short delay;
// the match generation ends it early.
QCoro::Task<> startScenarioBattle(TurnManager& turns, const Pacer& pacer, LifetimeToken token) {
    co_await pacer.sleep(UnifiedGameController::kScenarioStartDelay, token);
    co_await turns.processBattlePhaseOnly();
    // The battle phase alone would leave the match standing in it for good,
    // its last unit named as acting and nothing left to wait on: the match
    // goes on to the next cycle as any other does.
    if (!token.isAlive()) co_return;
    co_await turns.processTurnAfterBattlePhase();
}

// A scenario set up in a main phase: after the same short delay the loop
// picks up in that main phase, so the match moves on once it ends (END TURN
// for the person, the AI's main phase otherwise) as any match does.
QCoro::Task<> startScenarioMainPhase(TurnManager& turns, const Pacer& pacer, LifetimeToken token) {
    co_await pacer.sleep(UnifiedGameController::kScenarioStartDelay, token);
    co_await turns.processTurnFromMainPhase();
}

}  // namespace

// The rules are the game manager's, as on every host; the castle's draws
// reach the screen through the game manager's draw callback.
void UnifiedGameController::handleTurnStart(Player player) {
    if (isDisposed()) return;
    gameManager_->processTurnStart(player);
    if (GameState* game = gameState()) state_->actionLog.turnNumber = game->turnNumber;
}

void UnifiedGameController::wireCallbacks() {
    GameManager& gm = *gameManager_;
    TurnManager& turns = gm.turnManager();
    Log::write(kComponent, "wireCallbacks called, tm=TurnManager");
    Log::write(kComponent, "Setting onBattlePhaseUnitTurn callback");

    turns.onPhaseAnnouncement = [this](GamePhase phase) { return showPhaseAnnouncement(phase); };
    turns.onPhaseChanged = [this](GamePhase phase) {
        if (isDisposed()) return;
        // Every road to game over passes here, so a match won by the human
        // names its winner too.
        if (phase == GamePhase::gameOver && !course_.winnerName) {
            handleGameOver();
            return;
        }
        notifyListeners();
    };
    turns.onVeyraShift = [this](bool isSun) { return showVeyraShift(isSun); };
    turns.onPlayerTurnStart = [this](Player player) { handleTurnStart(player); };
    turns.onEndPhase = [&gm](Player player) { return endOfTurn(gm.chainController(), player); };
    turns.onSyncOverlays = [this] {
        GameState* game = gameState();
        if (!game) return;
        std::vector<UnitPtr> units;
        units.reserve(game->units.size());
        for (const auto& [cell, unit] : game->units) units.push_back(unit);
        unitOverlayController_->syncWithGameState(units);
    };
    turns.onEndOfBattlePhase = [&gm] { return gm.processEndOfBattlePhaseEffects(); };
    turns.isCurrentPlayerAI = [this] {
        GameState* game = gameState();
        return game && !isHumanSide(game->currentPlayer);
    };
    turns.isPlayerAI = [this](Player player) { return !isHumanSide(player); };
    turns.onAIMainPhase = [this] { return processAIMainPhase(); };
    turns.onAIBattleUnit = [this](UnitPtr unit) { return processAIBattleUnit(std::move(unit)); };
    turns.onBattlePhaseUnitTurn = [this](const UnitPtr& unit) { handleBattlePhaseUnitTurn(unit); };
    Log::write(kComponent, std::string("onBattlePhaseUnitTurn is now: ") + (turns.onBattlePhaseUnitTurn ? "set" : "none"));
    turns.onWaitingForBattleAction = [this] { handleWaitingForBattleAction(); };
    turns.onHumanWaitChanged = [this] { notifyListeners(); };
    turns.waitForAnimations = [&gm] { return gm.animationHelper().waitForAllAnimations(); };
    // The loop's lines are dropped here; they only keep the action log's
    // turn current.
    turns.onLog = [this](const std::string&) {
        GameState* game = gameState();
        if (game && !isDisposed()) state_->actionLog.turnNumber = game->turnNumber;
    };

    gm.activationManager().onActivationStarted = [this](const CardActivation& a) { handleActivationStarted(a); };
    gm.activationManager().onActivationResolved = [this](const CardActivation& a) { handleActivationResolved(a); };

    for (const auto& ai : {player1AI_, player2AI_}) {
        if (ai) ai->setAnimationQueue(&gm.animationHelper().animationQueue);
    }

    gm.onCardDrawn = [this](const DrawVfxInfo& info, Player player) {
        if (isDisposed()) return;
        const LifetimeToken token = gameManager_->lifetimeToken();
        detach(showDrawNotification(info, player), kComponent, token);
    };
    Log::write(kComponent, "wireCallbacks complete");
}

QCoro::Task<> UnifiedGameController::applyScenario(ScenarioPtr scenario, const CardCatalogue& catalogue) {
    if (!scenario || isDisposed()) co_return;
    GameManager& gm = *gameManager_;
    GameState& game = *gm.gameState();
    applyScenarioToState(*scenario, catalogue, game, ids_);
    gm.recalculateAuras();
    game.phase = scenario->startPhase;
    if (scenario->startPhase == GamePhase::battlePhase) {
        gm.turnManager().initializeBattlePhase();
        const LifetimeToken token = gm.lifetimeToken();
        detach(startScenarioBattle(gm.turnManager(), pacer_, token), kComponent, token);
    } else if (scenario->startPhase == GamePhase::mainPhase) {
        // Without a running loop nothing would ever end this main phase.
        turnProcessingStarted_ = true;
        const LifetimeToken token = gm.lifetimeToken();
        detach(startScenarioMainPhase(gm.turnManager(), pacer_, token), kComponent, token);
    }
    co_return;
}

}  // namespace veyra
