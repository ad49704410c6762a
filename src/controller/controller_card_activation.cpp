#include <algorithm>

#include "async/detach.h"
#include "controller/unified_game_controller.h"
#include "controller/hand_choice.h"
#include "model/match/player_state.h"
#include "services/animation_config.h"

namespace veyra {

void UnifiedGameController::selectActivatedCard(const CardActivation& activation) {
    if (isDisposed()) return;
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
    if (isDisposed()) return;
    selectActivatedCard(activation);
    activeActivation = activation;
    isActivationShowing = true;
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
    if (!isActivationShowing || !activeActivation || activationSerial_ != serial) co_return;
    if (isHumanSide(activeActivation->player)) {
        resolveActivation();
    } else {
        // An AI side resolves its own plays once their display has ended; the
        // activation overlay may end it sooner.
        gameManager_->activationManager().completeDisplay();
    }
}

void UnifiedGameController::handleActivationResolved(const CardActivation& activation) {
    if (isDisposed()) return;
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
    if (isDisposed() || !isActivationShowing || !activeActivation) return;
    const std::uint64_t resolved = activationSerial_;
    const std::vector<CardPtr> handBefore = state_->currentHand();
    if (auto text = gameManager_->resolveCurrentActivation()) showError(*text);
    if (isDisposed()) return;
    followPlayedHandCard(*state_, handBefore);
    // Resolving may already have started the next activation; its display
    // stays.
    if (activationSerial_ == resolved) {
        isActivationShowing = false;
        activeActivation.reset();
    }
    notifyListeners();
}

namespace {

bool isHealEffect(const CardEffect& effect) { return effect.effect.rfind("heal", 0) == 0; }

}  // namespace

void UnifiedGameController::onCastCard() {
    if (isDisposed()) return;
    const CardPtr card = state_->selectedCard();
    GameState* game = gameState();
    if (!card || !game) return;
    if (card->requiresTribute()) {
        const CardActivationExecutor* executor = gameManager_->cardActivationExecutor();
        std::vector<UnitPtr> candidates =
            executor ? executor->getValidTributeTargets(*card, game->currentPlayer) : std::vector<UnitPtr>{};
        const std::int64_t required = card->castCost ? card->castCost->count : 0;
        if (static_cast<std::int64_t>(candidates.size()) < required) {
            showError(kNotEnoughTributes + std::to_string(required) + kTributesHave +
                      std::to_string(candidates.size()) + ")");
            return;
        }
        state_->startTributeSelection(card, std::move(candidates), required);
        selectedElementRect.reset();
        notifyListeners();
        return;
    }
    std::vector<UnitPtr> candidates;
    if (card->isItem()) {
        candidates = game->getPlayerUnits(state_->humanPlayer);
    } else if (card->requiresUnitTarget()) {
        candidates = getValidSpellTargets(card);
    } else {
        castSpellWithTarget(card, nullptr);
        return;
    }
    if (candidates.empty()) {
        showError(kNoValidTargetsFor + card->name);
        return;
    }
    // A new targeting replaces whatever socket cast was waiting for one.
    socketCastSlot_.reset();
    socketCastCard_.reset();
    state_->startSpellTargeting(card, std::move(candidates));
    selectedElementRect.reset();
    notifyListeners();
}

void UnifiedGameController::castSpellWithTarget(const CardPtr& card, const UnitPtr& target) {
    if (isDisposed()) return;
    const std::vector<CardPtr> handBefore = state_->currentHand();
    if (auto text = gameManager_->startCardActivation(card, false, std::nullopt, target)) {
        showError(*text);
        return;
    }
    if (isDisposed()) return;
    followPlayedHandCard(*state_, handBefore);
    state_->clearSelection(true);
    selectedElementRect.reset();
    notifyListeners();
}

std::vector<UnitPtr> UnifiedGameController::getValidSpellTargets(const CardPtr& card) const {
    GameState* game = gameState();
    if (!card || !game) return {};
    const auto requirement = card->targetingRequirement();
    if (!requirement) return {};
    const Player self = game->currentPlayer;
    const Player other = self == Player::player1 ? Player::player2 : Player::player1;
    const auto visibleEnemies = [&] {
        std::vector<UnitPtr> units;
        for (const UnitPtr& unit : game->getPlayerUnits(other)) {
            if (game->isVisibleTo(unit->position, self)) units.push_back(unit);
        }
        return units;
    };
    const std::string& need = *requirement;
    if (need == "enemy_unit" || need == "target_enemy" || need == "target_enemy_unit") return visibleEnemies();
    if (need == "ally_unit" || need == "target_ally" || need == "target_ally_unit") {
        std::vector<UnitPtr> allies = game->getPlayerUnits(self);
        if (std::any_of(card->effects.begin(), card->effects.end(), isHealEffect)) {
            std::erase_if(allies, [](const UnitPtr& unit) { return unit->currentHp >= unit->maxHp(); });
        }
        return allies;
    }
    if (need == "any_unit" || need == "target_unit") {
        std::vector<UnitPtr> units = game->getPlayerUnits(self);
        std::vector<UnitPtr> enemies = visibleEnemies();
        units.insert(units.end(), enemies.begin(), enemies.end());
        return units;
    }
    return {};
}

void UnifiedGameController::confirmTributeSelection() {
    if (isDisposed()) return;
    const CardPtr card = state_->tributeCard;
    if (!card) return;
    const std::int64_t required = state_->requiredTributeCount;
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
    selectedElementRect.reset();
    notifyListeners();
}

void UnifiedGameController::cancelTributeSelection() {
    if (isDisposed()) return;
    state_->cancelTributeSelection();
    selectedElementRect.reset();
    notifyListeners();
}

}  // namespace veyra
