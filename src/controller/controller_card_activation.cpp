/*
 * Takes a card from the hand through its activation to its resolution. Casting sorts a card into
 * tribute selection, unit targeting or immediate activation, and the first two come back here once
 * the picks are made. A started activation is put on display with a timer, and when that runs out
 * a person's card is resolved here while an AI's display is only reported as complete. Each
 * activation gets a serial number, so that a late timer or a finished resolve can't disturb a
 * newer one.
 */
#include <algorithm>

#include "async/detach.h"
#include "controller/unified_game_controller.h"
#include "controller/hand_choice.h"
#include "model/match/player_state.h"
#include "services/animation_config.h"

namespace veyra {

void UnifiedGameController::selectActivatedCard(const CardActivation& activation) {
    if (isDisposed()) return;
    // The opponent's card is only shown for viewing, while the person's own card is selected in
    // the hand if it is still there.
    if (activation.player != state_->humanPlayer) {
        state_->setViewingCard(activation.card, gameManager_->getPlayerName(activation.player));
        return;
    }
    const std::vector<CardPtr> hand = state_->currentHand();
    const auto found = std::find(hand.begin(), hand.end(), activation.card);
    if (found != hand.end()) {
        // The iterator distance is the hand index: a match on the third card selects 2.
        state_->selectCard(found - hand.begin());
    } else {
        state_->setViewingCard(activation.card, gameManager_->getPlayerName(state_->humanPlayer));
    }
}

void UnifiedGameController::handleActivationStarted(const CardActivation& activation) {
    if (isDisposed()) return;
    selectActivatedCard(activation);
    course_.activeActivation = activation;
    course_.isActivationShowing = true;
    // Numbers this activation for its timer: if 4 is followed by 5 before the delay ends, the
    // timer of 4 finds 5 and does nothing.
    const std::uint64_t serial = ++activationSerial_;
    notifyListeners();
    const LifetimeToken token = gameManager_->lifetimeToken();
    detach(endDisplayAfter(serial, AnimationConfig::instance().activationDisplayDuration(), token), kComponent,
           token);
}

QCoro::Task<> UnifiedGameController::endDisplayAfter(std::uint64_t serial, std::chrono::milliseconds delay,
                                                     LifetimeToken token) {
    co_await pacer_.sleep(delay, token);
    // Only the activation that started this wait, if it is still on display.
    if (!course_.isActivationShowing || !course_.activeActivation || activationSerial_ != serial) co_return;
    if (isHumanSide(course_.activeActivation->player)) {
        resolveActivation();
    } else {
        // An AI side resolves its own plays once their display has ended; the
        // activation overlay may end it sooner.
        gameManager_->activationManager().completeDisplay();
    }
}

void UnifiedGameController::handleActivationResolved(const CardActivation& activation) {
    if (isDisposed()) return;
    course_.isActivationShowing = false;
    course_.activeActivation.reset();
    // Each resolved unit card waits, in order, for its owner's board tap; a
    // summon onto a chosen square was placed by the resolution itself.
    if (isHumanSide(activation.player) && activation.card && activation.card->isUnit() &&
        !activation.targetPosition) {
        pendingPlacements_.push_back({activation.card, activation.player});
    }
    notifyListeners();
}

void UnifiedGameController::resolveActivation() {
    if (isDisposed() || !course_.isActivationShowing || !course_.activeActivation) return;
    // The serial and the hand are both recorded before resolving, since resolving can change
    // either one.
    const std::uint64_t resolved = activationSerial_;
    const std::vector<CardPtr> handBefore = state_->currentHand();
    if (auto text = gameManager_->resolveCurrentActivation()) showError(*text);
    if (isDisposed()) return;
    followPlayedHandCard(*state_, handBefore);
    // Resolving may already have started the next activation; its display
    // stays.
    if (activationSerial_ == resolved) {
        course_.isActivationShowing = false;
        course_.activeActivation.reset();
    }
    notifyListeners();
}

// The order of the checks settles the route: tributes come first, then cards that need no unit
// target, and only then targeted cards. Cards on the first two routes are judged by
// startCardActivation, whose refusal is shown as an error.
void UnifiedGameController::onCastCard() {
    if (isDisposed()) return;
    const CardPtr card = state_->selectedCard();
    GameState* game = gameState();
    if (!card || !game) return;
    const CardPlay play = state_->handCardPlay(card);
    if (play.needsTributes) {
        const std::int64_t required = play.tributeCount;
        // With 2 tributes required and 1 candidate on the board, the cast stops here instead of
        // opening a selection that could never be completed.
        if (static_cast<std::int64_t>(play.tributeCandidates.size()) < required) {
            showError(kNotEnoughTributes + std::to_string(required) + kTributesHave +
                      std::to_string(play.tributeCandidates.size()) + ")");
            return;
        }
        state_->startTributeSelection(card, play.tributeCandidates, required);
        selectedElementRect_.reset();
        notifyListeners();
        return;
    }
    if (!play.needsUnitTarget) {
        castSpellWithTarget(card, nullptr);
        return;
    }
    // Checked ahead of `playable`, so a lack of targets gets its own message naming the card.
    if (play.targets.empty()) {
        showError(kNoValidTargetsFor + card->name);
        return;
    }
    if (!play.playable) {
        showError(play.reason);
        return;
    }
    // A new targeting replaces whatever socket cast was waiting for one.
    socketCastSlot_.reset();
    socketCastCard_.reset();
    state_->startSpellTargeting(card, play.targets);
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::castSpellWithTarget(const CardPtr& card, const UnitPtr& target) {
    if (isDisposed()) return;
    const std::vector<CardPtr> handBefore = state_->currentHand();
    // A returned text is a refusal, and the selection is then left as it was.
    if (auto text = gameManager_->startCardActivation(card, false, std::nullopt, target)) {
        showError(*text);
        return;
    }
    if (isDisposed()) return;
    followPlayedHandCard(*state_, handBefore);
    state_->clearSelection(true);
    selectedElementRect_.reset();
    notifyListeners();
}

std::vector<UnitPtr> UnifiedGameController::getValidSpellTargets(const CardPtr& card) const {
    GameState* game = gameState();
    if (!card || !game) return {};
    // Legality is judged for the player whose turn it is, not for the human player as such.
    return legalUnitTargets(*game, *card, game->currentPlayer);
}

void UnifiedGameController::confirmTributeSelection() {
    if (isDisposed()) return;
    const CardPtr card = state_->tributeCard;
    if (!card) return;
    const std::int64_t required = state_->requiredTributeCount;
    // Only too few picks are stopped here: with 2 required, 1 is refused, while 2 or more go on to
    // the game manager.
    if (static_cast<std::int64_t>(state_->selectedTributes.size()) < required) {
        showError(kSelectTributes + std::to_string(required) + kUnitsToTribute);
        return;
    }
    if (auto text = gameManager_->startCardActivation(card, false, std::nullopt, nullptr, state_->selectedTributes)) {
        // The panel stays open for another pick.
        showError(*text);
        return;
    }
    if (isDisposed()) return;
    state_->cancelTributeSelection();
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::cancelTributeSelection() {
    if (isDisposed()) return;
    state_->cancelTributeSelection();
    selectedElementRect_.reset();
    notifyListeners();
}

}  // namespace veyra
