#include <algorithm>

#include "async/detach.h"
#include "controller/unified_game_controller.h"
#include "model/match/player_state.h"
#include "services/animation_config.h"

namespace veyra {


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
    const std::uint64_t serial = ++activationSerial_;
    notifyListeners();
    // An AI side resolves its own plays.
    if (!isHumanSide(activation.player)) return;
    const LifetimeToken token = gameManager_->lifetimeToken();
    const auto delay = AnimationConfig::instance().activationDisplayDuration();
    pacer_.schedule(delay, [this, token, serial] {
        if (!token.isAlive()) return;
        if (isActivationShowing && activationSerial_ == serial) resolveActivation();
    });
}

void UnifiedGameController::handleActivationResolved(const CardActivation& activation) {
    if (disposed_) return;
    isActivationShowing = false;
    activeActivation.reset();
    // Each resolved unit card waits, in order, for its owner's board tap; a
    // summon onto a chosen square was placed by the resolution itself.
    if (isHumanSide(activation.player) && activation.card && activation.card->isUnit() &&
        !activation.targetPosition) {
        pendingPlacements.push_back({activation.card, activation.player});
    }
    notifyListeners();
}

void UnifiedGameController::resolveActivation() {
    if (disposed_ || !isActivationShowing || !activeActivation) return;
    const std::uint64_t resolved = activationSerial_;
    if (auto text = gameManager_->resolveCurrentActivation()) showError(*text);
    if (disposed_) return;
    // Resolving may already have started the next activation; its display
    // stays.
    if (activationSerial_ == resolved) {
        isActivationShowing = false;
        activeActivation.reset();
    }
    notifyListeners();
}

}  // namespace veyra
