#include <QMetaObject>

#include "controller/unified_game_controller.h"

namespace veyra {

void UnifiedGameController::handleBattlePhaseUnitTurn(const UnitPtr& unit) {
    if (disposed_) return;
    currentBattleUnit = unit;
    state_->currentBattleUnit = unit;
    const bool human = unit && unit->owner == state_->humanPlayer && isHumanSide(unit->owner);
    if (human) {
        selectedElementRect.reset();
        state_->selectUnit(unit, false);
    }
    notifyListeners();
    if (!human) return;
    // Once the board has drawn the cell, the popup can anchor to it.
    QMetaObject::invokeMethod(
        this,
        [this, unit, token = gameManager_->lifetimeToken()] {
            if (!token.isAlive() || disposed_) return;
            if (!selectedElementRect && state_->selectedUnit() == unit) notifyListeners();
        },
        Qt::QueuedConnection);
}

// The turn loop already waits for the human's action; nothing to do.
void UnifiedGameController::handleWaitingForBattleAction() {}

}  // namespace veyra
