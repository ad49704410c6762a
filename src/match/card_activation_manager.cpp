/*
 * Keeps one card play current and moves the next waiting one up when it is resolved. A play
 * started while the manager is idle becomes current at once; otherwise it joins the back of the
 * queue. A play that becomes current gets a fresh display signal before onActivationStarted runs,
 * so the host and the waiters deal with that play's own signal. Resolving here applies no game
 * effect: it calls back, wakes the waiters and advances the queue.
 */
#include "match/card_activation_manager.h"

#include <utility>

#include "base/log.h"

namespace veyra {

CardActivationPtr CardActivationManager::startActivation(Player player, CardPtr card,
                                                         std::optional<Position> targetPosition, UnitPtr targetUnit,
                                                         std::optional<std::vector<UnitPtr>> tributeUnits,
                                                         CardActivationType type, bool fromSocket) {
    auto activation = std::make_shared<const CardActivation>(CardActivation{
        .card = std::move(card),
        .player = player,
        .type = type,
        .targetPosition = targetPosition,
        .targetUnit = std::move(targetUnit),
        .tributeUnits = std::move(tributeUnits),
        .fromSocket = fromSocket,
    });
    if (!currentActivation) {
        currentActivation = activation;
        // An idle manager's last signal is already completed (or dropped).
        displayCompleter = std::make_shared<OneShot<>>();
        // The signal is already in place, so a host that ends the display from inside this
        // callback completes the right one.
        if (onActivationStarted) onActivationStarted(*activation);
    } else {
        pendingActivations.push_back(activation);
    }
    return activation;
}

// With A current and B and C waiting, one call resolves A, makes B current and leaves C queued. A
// play started from inside onActivationResolved goes to the back of the queue, because A is still
// current then; if nothing else waits, this same call moves it up.
void CardActivationManager::resolveCurrentActivation() {
    if (!currentActivation) return;
    // Held here so the callback may read it while it is still current.
    CardActivationPtr resolved = currentActivation;
    if (onActivationResolved) onActivationResolved(*resolved);
    currentActivation.reset();
    // A resolved play is no longer on display.
    completeDisplay();
    if (!pendingActivations.empty()) {
        currentActivation = pendingActivations.front();
        pendingActivations.pop_front();
        displayCompleter = std::make_shared<OneShot<>>();
        if (onActivationStarted) onActivationStarted(*currentActivation);
    }
}

void CardActivationManager::reset() {
    currentActivation.reset();
    pendingActivations.clear();
    // Completed before the reference is dropped; otherwise a waiter holding the old signal would
    // sit until its timeout.
    completeDisplay();
    displayCompleter.reset();
}

void CardActivationManager::completeDisplay() {
    if (displayCompleter && !displayCompleter->isSettled()) displayCompleter->complete();
}

QCoro::Task<> CardActivationManager::waitForDisplayComplete(LifetimeToken lifetime) {
    // Kept alive here: reset drops the manager's reference while we wait.
    std::shared_ptr<OneShot<>> signal = displayCompleter;
    if (!signal || signal->isSettled()) co_return;
    bool timedOut = false;
    try {
        co_await signal->waitWithTimeout(kDisplayTimeout, lifetime, pacer_);
    } catch (const WaitTimeout&) {
        timedOut = true;
    }
    if (!timedOut) co_return;
    if (onLog) {
        onLog(kDisplayTimedOut);
    } else {
        Log::write("CardActivationManager", "waitForDisplayComplete timed out after 5s");
    }
}

std::optional<CardActivationDisplayInfo> CardActivationManager::getDisplayInfo(const GameState& state,
                                                                               std::optional<Player> viewer) const {
    if (!currentActivation) return std::nullopt;
    const CardActivation& activation = *currentActivation;
    bool visible = true;
    // An opponent's summon is the one play whose cell can be hidden: it counts as visible when it
    // has a cell and the viewer sees that cell. The card and the type are returned either way.
    if (viewer && activation.player != *viewer && activation.type == CardActivationType::summon) {
        visible = activation.targetPosition && state.isVisibleTo(*activation.targetPosition, *viewer);
    }
    return CardActivationDisplayInfo{
        .card = activation.card,
        .type = activation.type,
        .isTargetVisible = visible,
        .targetPosition = visible ? activation.targetPosition : std::nullopt,
    };
}

}  // namespace veyra
