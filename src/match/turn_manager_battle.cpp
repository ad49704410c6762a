/*
 * Runs the battle phase that both sides share: units act one at a time in an order fixed before
 * the first turn, and the post-combat step then ticks shields and buffs. The match loop and
 * scenario mode enter separately but share runBattleUnits, which walks battleOrder_ and publishes
 * the acting unit, and finishBattlePhase, which clears that state. A human's turn suspends on
 * battleActionCompleter_ until completeBattleAction settles it. Token checks follow the awaited
 * host slots, since a reset may have ended the run meanwhile. In scenario mode
 * initializeBattlePhase must come before processBattlePhaseOnly, which does nothing with an empty
 * order.
 */
#include <algorithm>
#include <utility>

#include "async/async_errors.h"
#include "base/log.h"
#include "base/text.h"
#include "match/turn_manager.h"
#include "model/match/win_conditions.h"

namespace veyra {

std::vector<UnitPtr> TurnManager::buildSharedBattleOrder(const GameState& state) {
    std::vector<UnitPtr> order;
    // Collecting player 1 first decides full ties: the stable sort keeps this order, so of two
    // units equal in speed, attack and name, player 1's acts first.
    for (Player side : {Player::player1, Player::player2})
        for (const auto& unit : state.getPlayerUnits(side))
            if (unit->category != UnitCategory::building && unit->currentHp > 0) order.push_back(unit);
    // The unit's own values only: auras and items never change the order.
    std::stable_sort(order.begin(), order.end(), [](const UnitPtr& a, const UnitPtr& b) {
        // Higher values act first: speed 3 with attack 1 goes before speed 2 with attack 9,
        // because attack counts only between equal speeds.
        if (a->speed != b->speed) return a->speed > b->speed;
        if (a->atk != b->atk) return a->atk > b->atk;
        // Names ascend, unlike the two keys above, so "Archer" comes before "Wolf".
        return a->card->name < b->card->name;
    });
    return order;
}

std::string TurnManager::battleOrderText(const std::vector<UnitPtr>& order) {
    std::string text;
    for (const auto& unit : order) {
        // The separator goes before every entry but the first, so an empty order yields an empty
        // string and no comma trails.
        if (!text.empty()) text += ", ";
        text += unit->card->name + "(" + (unit->owner == Player::player1 ? "P1" : "P2") + "," +
                std::to_string(unit->speed) + ")";
    }
    return text;
}

void TurnManager::completeBattleAction() {
    // The flag stays true until the waiting loop resumes, so isSettled is what makes a second call
    // in that gap harmless. A call with no wait pending does nothing.
    if (waitingForBattleAction_ && battleActionCompleter_ && !battleActionCompleter_->isSettled())
        battleActionCompleter_->complete();
}

void TurnManager::skipBattleAction() {
    // The log line depends only on there being a current unit; whether a wait ends is left to
    // completeBattleAction.
    if (currentBattleUnit_) log(currentBattleUnit_->card->name + " waits");
    completeBattleAction();
}

QCoro::Task<> TurnManager::processPreCombatPhase(LifetimeToken token) {
    // The local pointer keeps this state alive across the suspensions below, even if the member is
    // replaced meanwhile.
    const auto state = gameState_;
    if (!state) co_return;
    setPhase(*state, GamePhase::preCombatPhase, token);
    co_await announce(GamePhase::preCombatPhase, token);
    log("=== PRE-COMBAT PHASE ===");
    co_await pacer_.sleep(kCombatPhasePause, token);
}

QCoro::Task<> TurnManager::processSharedBattlePhase(LifetimeToken token) {
    const auto state = gameState_;
    if (!state) co_return;
    setPhase(*state, GamePhase::battlePhase, token);
    if (onRecalculateAuras) {
        onRecalculateAuras();
        token.check();
    }
    // Both sides' sockets leave cooldown before the announcement and before any unit acts, so
    // their triggers are active from the first battle turn.
    state->player1->exitAllSocketCooldowns();
    state->player2->exitAllSocketCooldowns();
    log("Socket triggers now active");
    co_await announce(GamePhase::battlePhase, token);
    log("=== BATTLE PHASE (All Units) ===");

    // Built after the announcement has been awaited, so the order reflects the board as it stands
    // now and not as it stood when the phase was set.
    battleOrder_ = buildSharedBattleOrder(*state);
    currentBattleIndex_ = 0;
    // With nobody to act the phase ends here, without the closing pause and without
    // onEndOfBattlePhase.
    if (battleOrder_.empty()) {
        log("No units to act");
        co_return;
    }
    log("Battle order: " + battleOrderText(battleOrder_));
    const bool cutShort = co_await runBattleUnits(token, false);
    if (cutShort) co_return;
    co_await finishBattlePhase(token);
}

QCoro::Task<bool> TurnManager::runBattleUnits(LifetimeToken token, bool scenarioMode) {
    // The size is read again on each pass, so an order cleared while a unit acted ends the loop
    // instead of being indexed past its end.
    for (std::size_t index = 0; index < battleOrder_.size(); ++index) {
        const auto state = gameState_;
        // State and flag are tested anew before each unit because either may have changed during
        // the previous unit's waits.
        if (!state || !isProcessing_) {
            if (scenarioMode) isProcessing_ = false;
            co_return true;
        }
        currentBattleIndex_ = static_cast<std::int64_t>(index);
        // Held here: the order may be cleared while the unit acts.
        const UnitPtr unit = battleOrder_[index];
        currentBattleUnit_ = unit;
        const std::string& name = unit->card->name;
        // The order is fixed in advance, so a unit killed earlier in the phase still has its
        // entry. Skipping it also skips the pause and the win check.
        if (unit->currentHp < 1) {
            log(name + " is dead, skipping");
            continue;
        }
        log("--- " + name + " [" + playerName(unit->owner) + "] (Speed: " + std::to_string(unit->speed) + ") ---");
        // The current player follows the acting unit, so an order of P1, P2, P1 switches sides
        // twice within one phase.
        state->currentPlayer = unit->owner;
        if (onBattlePhaseUnitTurn) {
            onBattlePhaseUnitTurn(unit);
            token.check();
        }

        bool ai = false;
        if (isPlayerAI) {
            ai = isPlayerAI(unit->owner);
            token.check();
            if (!scenarioMode)
                print("Battle: " + name + " owner=" + toString(unit->owner) + ", isPlayerAI=" + boolText(ai));
        } else {
            ai = unit->owner == Player::player2;
            if (!scenarioMode)
                print("WARNING: isPlayerAI callback not set! Falling back to P2=AI assumption");
        }

        if (ai) {
            if (onAIBattleUnit) {
                // The copy keeps the callable, and whatever a coroutine lambda captured in it,
                // alive while the task is suspended, even if the host reassigns the slot. The
                // other awaited slots are copied for the same reason.
                auto slot = onAIBattleUnit;
                co_await slot(unit);
                token.check();
            } else {
                co_await pacer_.sleep(kAiFallbackPause, token);
            }
        } else if (!scenarioMode && unit->isBerserked() && onBerserkAction) {
            log(name + " is BERSERKED!");
            auto slot = onBerserkAction;
            co_await slot(unit);
            token.check();
        } else {
            if (!scenarioMode) print("Battle: Waiting for human to act with " + name);
            waitingForBattleAction_ = true;
            // Made before the host hears of the wait, so that a host which
            // completes the action at once is heard.
            battleActionCompleter_ = std::make_shared<OneShot<>>();
            // Awaiting a local copy ties this turn to its own signal, whatever happens to the
            // member during the callback or the wait.
            const Signal signal = battleActionCompleter_;
            if (onWaitingForBattleAction) {
                onWaitingForBattleAction();
                token.check();
            }
            co_await signal->wait(token);
            waitingForBattleAction_ = false;
        }

        if (waitForAnimations) {
            auto slot = waitForAnimations;
            co_await slot();
            token.check();
        }
        co_await pacer_.sleep(kBattleUnitPause, token);

        // A game over declared from outside during the unit's turn counts too.
        if (isGameOverPhase()) break;
        // Tested after each unit's turn, so a decided battle stops before the next unit acts.
        if (isGameOver(*state->player1, *state->player2)) {
            checkGameOver();
            token.check();
            break;
        }
    }
    // A break on game over also ends here: it does not count as cut short, so the caller still
    // runs finishBattlePhase.
    co_return false;
}

QCoro::Task<> TurnManager::finishBattlePhase(LifetimeToken token) {
    if (waitForAnimations) {
        auto slot = waitForAnimations;
        co_await slot();
        token.check();
    }
    co_await pacer_.sleep(kBattleEndPause, token);
    if (onEndOfBattlePhase) {
        auto slot = onEndOfBattlePhase;
        co_await slot();
        token.check();
    }
    // Cleared only after the last host slot, so onEndOfBattlePhase can still read the final unit
    // and order.
    currentBattleUnit_ = nullptr;
    battleOrder_ = {};
    currentBattleIndex_ = 0;
    log("Battle Phase complete");
}

QCoro::Task<> TurnManager::processPostCombatPhase(LifetimeToken token) {
    const auto state = gameState_;
    if (!state) co_return;
    setPhase(*state, GamePhase::postCombatPhase, token);
    co_await announce(GamePhase::postCombatPhase, token);
    log("=== POST-COMBAT PHASE ===");
    tickAllUnitShields();
    tickAllUnitBuffsDebuffsBattlePhase();
    // The buff tick may call the host through onSyncOverlays, and that call could have reset the
    // match.
    token.check();
    co_await pacer_.sleep(kCombatPhasePause, token);
}

// ---- scenario mode ----

void TurnManager::initializeBattlePhase() {
    if (!gameState_) return;
    // Only the order and index are prepared; the phase and isProcessing_ stay as they are.
    battleOrder_ = buildSharedBattleOrder(*gameState_);
    currentBattleIndex_ = 0;
    log("Battle Phase initialized with " + std::to_string(battleOrder_.size()) + " units");
    log("Battle order: " + battleOrderText(battleOrder_));
}

// Uses the order prepared earlier as it stands; runBattleUnits skips units that have died since.
// Unlike processSharedBattlePhase, it neither sets the phase nor asks for an aura recalculation.
QCoro::Task<> TurnManager::processBattlePhaseOnly() {
    const auto state = gameState_;
    if (!state) co_return;
    if (battleOrder_.empty()) {
        log("No units to act in battle phase");
        co_return;
    }
    if (isProcessing_) co_return;
    // Taken before the run starts, so that the end of the run can tell whether its generation
    // still owns isProcessing_.
    const LifetimeToken token = lifetime_.token();
    isProcessing_ = true;
    try {
        state->player1->exitAllSocketCooldowns();
        state->player2->exitAllSocketCooldowns();
        log("Socket triggers now active");
        co_await announce(GamePhase::battlePhase, token);
        log("=== BATTLE PHASE (Scenario Mode) ===");
        const bool cutShort = co_await runBattleUnits(token, true);
        if (!cutShort) co_await finishBattlePhase(token);
    } catch (const GameReset&) {
        print(std::string(kBattleInterrupted) + kGameResetMessage);
    } catch (const StateError& error) {
        print(std::string(kBattleInterrupted) + error.what());
    } catch (...) {
        if (token.isAlive()) isProcessing_ = false;
        throw;
    }
    // After a reset the flag may already belong to a newer loop, so only a run whose generation is
    // still alive clears it.
    if (token.isAlive()) isProcessing_ = false;
}

}  // namespace veyra
