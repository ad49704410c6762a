/*
 * Handles cards that are put into a player's socket slots and cast from there later. A cast
 * without a target empties the slot and activates the card at once. A cast that needs a unit first
 * remembers slot and card in socketCastSlot_ and socketCastCard_; the board tap in onCellTap then
 * leads to completeSocketCast, while cancelTargeting forgets the pair.
 */
#include <string>

#include "base/log.h"
#include "controller/unified_game_controller.h"
#include "model/match/player_state.h"

namespace veyra {

namespace {

// Null for an empty slot and for any index outside 0 to 4, so a bad index
// from the screen is never used to index the slots.
PlayerState::SocketPtr socketAt(const PlayerState* player, std::int64_t slot) {
    if (!player || !PlayerState::isValidSlotIndex(slot)) return nullptr;
    return player->socketSlots[static_cast<std::size_t>(slot)];
}

}  // namespace

void UnifiedGameController::onSocketCard(std::int64_t slotValue) {
    if (isDisposed()) return;
    const CardPtr card = state_->selectedCard();
    if (!card) {
        showError(kNoCardSelected);
        return;
    }
    GameState* game = gameState();
    if (!game || game->phase != GamePhase::mainPhase) {
        showError(kSocketOnlyInMainPhase);
        return;
    }
    if (game->currentPlayer != state_->humanPlayer) {
        showError(kNotYourTurn);
        return;
    }
    // The value carries both slot and facing: 3 means slot 3 face down, and 103 means slot 3 face
    // up, since 103 is above 99 and 103 - 100 is 3.
    const bool faceUp = slotValue > 99;
    const std::int64_t slot = faceUp ? slotValue - 100 : slotValue;
    PlayerState* human = state_->humanPlayerState();
    // The range of the slot is not checked here. The player's state decides, and a refusal ends
    // the call before anything is logged or deselected.
    if (!human || !human->socketCard(card, slot, game->turnNumber, faceUp)) {
        showError(kFailedToSocket);
        return;
    }
    if (game->actionLog) {
        game->actionLog->logSocket(card->name, faceUp, state_->humanPlayer == Player::player1, card);
    }
    state_->clearSelection(true);
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::onSocketSlotTap(std::int64_t slot) {
    if (isDisposed()) return;
    // This check only gives a message that suits a slot tap. The slot goes on unchanged, so it
    // follows the same numbering as in onSocketCard.
    if (!state_->selectedCard()) {
        showError(kSelectHandCardFirst);
        return;
    }
    onSocketCard(slot);
}

void UnifiedGameController::onCastFromSocket(std::int64_t slot) {
    if (isDisposed()) return;
    GameState* game = gameState();
    PlayerState* human = state_->humanPlayerState();
    const PlayerState::SocketPtr socket = socketAt(human, slot);
    if (!game || !socket || !socket->card) {
        showError(kNoCardInSocket);
        return;
    }
    if (game->phase != GamePhase::mainPhase) {
        showError(kCastFromSocketOnlyInMainPhase);
        return;
    }
    if (game->currentPlayer != state_->humanPlayer) {
        showError(kNotYourTurn);
        return;
    }
    // This copy keeps the card at hand after its slot has been emptied below.
    const CardPtr card = socket->card;
    const CardPlay play = state_->socketCardPlay(slot);
    if (!play.canAfford) {
        showError(kNotEnoughFlow + std::to_string(play.cost) + ")");
        return;
    }
    // The index needs no further check, because socketAt returned a socket and so both the player
    // and the slot are valid.
    auto& slotRef = human->socketSlots[static_cast<std::size_t>(slot)];
    if (play.needsUnitTarget) {
        std::vector<UnitPtr> candidates = play.targets;
        if (candidates.empty()) {
            // With no unit to aim at, the card is spent: it goes to the graveyard without being
            // activated.
            slotRef.reset();
            human->graveyard.push_back(card);
            showError(kNoValidTargetsFor + card->name);
            state_->clearSelection(true);
        } else {
            // The card stays in its slot until the target is tapped, so a
            // cancelled choice loses nothing.
            state_->startSpellTargeting(card, std::move(candidates));
            socketCastSlot_ = slot;
            socketCastCard_ = card;
        }
    } else {
        // The slot is emptied before the activation. If that is refused, the card goes to the
        // graveyard and not back into the slot.
        slotRef.reset();
        if (auto text = gameManager_->startCardActivation(card, true)) {
            human->graveyard.push_back(card);
            showError(*text);
        }
        if (isDisposed()) return;
        state_->clearSelection(true);
    }
    selectedElementRect_.reset();
    notifyListeners();
}

// The board tap on a valid target of a socket cast: the slot must still hold
// the very card whose target was chosen.
void UnifiedGameController::completeSocketCast(const UnitPtr& target) {
    const std::optional<std::int64_t> slot = socketCastSlot_;
    const CardPtr card = socketCastCard_;
    // The pair is cleared before any check, so every way out of this method leaves no socket cast
    // pending.
    socketCastSlot_.reset();
    socketCastCard_.reset();
    PlayerState* human = state_->humanPlayerState();
    const PlayerState::SocketPtr socket = slot ? socketAt(human, *slot) : nullptr;
    // If the slot was emptied or holds another card by now, the cast stops before the slot or the
    // graveyard is touched.
    if (!socket || socket->card != card) {
        showError(kNoCardInSocket);
        notifyListeners();
        return;
    }
    human->socketSlots[static_cast<std::size_t>(*slot)].reset();
    if (auto text = gameManager_->startCardActivation(card, true, std::nullopt, target)) {
        human->graveyard.push_back(card);
        showError(*text);
        notifyListeners();
        return;
    }
    // The activation may have ended the controller, so its state is not used before this check.
    if (isDisposed()) return;
    state_->clearSelection(true);
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::onSocketCardTap(const CardPtr& card, const std::string& ownerLabel) {
    if (isDisposed()) return;
    state_->setViewingCard(card, ownerLabel);
    selectedElementRect_.reset();
    notifyListeners();
}

void UnifiedGameController::onSelectSocketForCast(std::int64_t slot) {
    if (isDisposed()) return;
    state_->selectSocketedCardForCast(slot);
    notifyListeners();
}

void UnifiedGameController::onToggleSocketEnabled(std::int64_t slot) {
    if (isDisposed()) return;
    PlayerState* human = state_->humanPlayerState();
    // Listeners are told only when the toggle was accepted.
    if (human && human->toggleSocketEnabled(slot)) notifyListeners();
}

}  // namespace veyra
