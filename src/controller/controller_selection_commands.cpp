// The commands that only change what the match screen has chosen: the
// popups' menus and modes, the viewed card, the spectator's vision and the
// popup's anchor.
#include "controller/unified_game_controller.h"

namespace veyra {

// The mode and menu commands from here to clearSelection only pass the call on to state_. After
// disposal they do nothing, and they leave selectedElementRect_ as it is, so switching menus does
// not move the popup.
void UnifiedGameController::toggleMoveMode() {
    if (!isDisposed()) state_->toggleMoves();
}

void UnifiedGameController::toggleAttackMode() {
    if (!isDisposed()) state_->toggleAttacks();
}

void UnifiedGameController::showAttackTypeMenu() {
    if (!isDisposed()) state_->showAttackTypeSelection();
}

void UnifiedGameController::cancelAttackTypeMenu() {
    if (!isDisposed()) state_->cancelAttackTypeSelection();
}

void UnifiedGameController::showItemsMenu() {
    if (!isDisposed()) state_->showItemsMenu();
}

void UnifiedGameController::hideItemsMenu() {
    if (!isDisposed()) state_->hideItemsMenu();
}

void UnifiedGameController::showAbilitiesMenu() {
    if (!isDisposed()) state_->showUnitAbilitiesMenu();
}

void UnifiedGameController::hideAbilitiesMenu() {
    if (!isDisposed()) state_->hideUnitAbilitiesMenu();
}

void UnifiedGameController::chooseAbilityDiscard(std::int64_t handIndex) {
    if (!isDisposed()) state_->selectAbilityDiscardCard(handIndex);
}

// No argument is passed, as in chooseHandCard, whereas finished actions such as equipping an item
// pass true.
void UnifiedGameController::clearSelection() {
    if (!isDisposed()) state_->clearSelection();
}

// Only the anchor goes and the unit stays selected. That is why handleUnitSelection raises
// anchorRequest_ when the player taps such a unit again.
void UnifiedGameController::dismissPopup() {
    if (isDisposed()) return;
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::viewCard(CardPtr card, std::optional<std::string> owner) {
    if (!isDisposed()) state_->setViewingCard(std::move(card), std::move(owner));
}

void UnifiedGameController::setSpectatorVision(SpectatorVisionMode mode) {
    if (!isDisposed()) state_->setVisionMode(mode);
}

}  // namespace veyra
