#include <algorithm>

#include "async/detach.h"
#include "controller/unified_game_controller.h"
#include "model/match/player_state.h"
#include "services/animation_config.h"

namespace veyra {

namespace {

bool sameActivation(const std::optional<CardActivation>& shown, const CardActivation& activation) {
    return shown && shown->card == activation.card && shown->player == activation.player &&
           shown->type == activation.type && shown->targetPosition == activation.targetPosition &&
           shown->targetUnit == activation.targetUnit && shown->fromSocket == activation.fromSocket;
}

}  // namespace

void UnifiedGameController::selectActivatedCard(const CardActivation& activation) {
    if (disposed_) return;
    if (activation.player != state_->humanPlayer) {
        state_->setViewingCard(activation.card, gameManager_->getPlayerName(activation.player));
        return;
    }
    const std::vector<CardPtr> hand = state_->currentHand();
    const auto found = std::find(hand.begin(), hand.end(), activation.card);
    if (found != hand.end()) {
        state_->selectCard(found - hand.begin());
    } else {
        state_->setViewingCard(activation.card, gameManager_->getPlayerName(state_->humanPlayer));
    }
}

void UnifiedGameController::handleActivationStarted(const CardActivation& activation) {
    if (disposed_) return;
    selectActivatedCard(activation);
    activeActivation = activation;
    isActivationShowing = true;
    notifyListeners();
    // An AI side resolves its own plays.
    if (!isHumanSide(activation.player)) return;
    const LifetimeToken token = gameManager_->lifetimeToken();
    const auto delay = AnimationConfig::instance().activationDisplayDuration();
    pacer_.schedule(delay, [this, token, activation] {
        if (!token.isAlive()) return;
        if (isActivationShowing && sameActivation(activeActivation, activation)) resolveActivation();
    });
}

void UnifiedGameController::handleActivationResolved(const CardActivation& activation) {
    if (disposed_) return;
    isActivationShowing = false;
    activeActivation.reset();
    // Each resolved unit card waits, in order, for its owner's board tap.
    if (isHumanSide(activation.player) && activation.card && activation.card->isUnit()) {
        pendingPlacements.push_back({activation.card, activation.player});
    }
    notifyListeners();
}

void UnifiedGameController::resolveActivation() {
    if (disposed_ || !isActivationShowing || !activeActivation) return;
    const CardActivation resolved = *activeActivation;
    gameManager_->activationManager().resolveCurrentActivation();
    // Resolving may already have started the next activation; its display
    // stays.
    if (isActivationShowing && sameActivation(activeActivation, resolved)) {
        isActivationShowing = false;
        activeActivation.reset();
    }
    notifyListeners();
}

}  // namespace veyra
