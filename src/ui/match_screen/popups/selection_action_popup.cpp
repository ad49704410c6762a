/*
 * Turns the current match selection into one popup on screen and keeps it in step as the match
 * changes. A refresh of the layer goes to its host, which builds a fresh choice (look plus key)
 * from the selection, compares it with the one shown, swaps the widget only on a difference, and
 * then places it beside the anchor. The layer afterwards cuts its mouse area to the popup, so that
 * step must follow each host change. Button presses travel back through callbacks that hold the
 * controller weakly, and the resulting state is read again on the next refresh.
 */
#include "ui/match_screen/popups/selection_action_popup.h"

#include "async/detach.h"
#include "controller/unified_game_controller.h"
#include "services/ui_settings.h"
#include "ui/match_screen/body_layout.h"

namespace veyra {

SelectionPopupChoice SelectionActionPopup::build() const {
    // gameState is a callable that may itself be unset, so it is tested before the call; no game
    // gives an empty choice.
    const GameState* game = state_.gameState ? state_.gameState() : nullptr;
    if (!game || state_.battleAbilityUnit) return {};
    // A spectator watches two AIs play: nothing of theirs is the spectator's
    // to command.
    if (state_.isSpectatorMode) return {};
    const bool usersTurn = game->currentPlayer == state_.humanPlayer;
    const SelectionPopupBuilders builders(state_, view_, callbacks_, context_);
    // The unit comes first and ends the search: an own unit selected outside the user's turn
    // returns nothing and does not fall through to a card or socket.
    if (const auto unit = state_.selectedUnit()) {
        const PopupSelectionKey key{PopupSelectionKey::Kind::unit, unit->id, -1};
        if (state_.isEnemySelected) return {builders.buildEnemyUnitPopup(unit), key};
        if (usersTurn) return {builders.buildUnitActionPopup(unit), key};
        return {};
    }
    if (const CardPtr card = state_.selectedCard()) {
        if (!usersTurn) return {};
        // The hand index goes into the key, so two copies of a card at positions 1 and 3 count as
        // different selections even when their looks are equal. Without an index the key holds -1.
        return {builders.buildCardActionPopup(card),
                {PopupSelectionKey::Kind::handCard, {}, state_.selectedHandIndex.value_or(-1)}};
    }
    if (state_.selectedSocketSlot && usersTurn) {
        return {builders.buildSocketedCardActionPopup(),
                {PopupSelectionKey::Kind::socketSlot, {}, *state_.selectedSocketSlot}};
    }
    return {};
}

SelectionPopupCallbacks controllerPopupCallbacks(UnifiedGameController& controller) {
    using UnitPtr = SelectionPopupCallbacks::UnitPtr;
    // Each callback copies this QPointer, which turns null when the controller is destroyed, so a
    // popup that outlives the controller holds no dangling pointer.
    const QPointer<UnifiedGameController> guarded(&controller);
    // Runs `call` with the controller while it is alive and not disposed.
    const auto with = [guarded](auto call) {
        // The liveness test runs at each press, not when the callback is bound, because disposal
        // can happen in between.
        return [guarded, call](auto&&... args) {
            if (guarded && !guarded->isDisposed()) call(*guarded, std::forward<decltype(args)>(args)...);
        };
    };
    SelectionPopupCallbacks callbacks;
    callbacks.onCastCard = with([](UnifiedGameController& c) { c.onCastCard(); });
    callbacks.onSocketCard = with([](UnifiedGameController& c, std::int64_t slot) { c.onSocketCard(slot); });
    callbacks.onCastFromSocket = with([](UnifiedGameController& c, std::int64_t slot) { c.onCastFromSocket(slot); });
    callbacks.onAttackTypeSelected =
        with([](UnifiedGameController& c, const std::string& type) { c.onAttackTypeSelected(type); });
    callbacks.onUseItem =
        with([](UnifiedGameController& c, const UnitPtr& unit, std::int64_t slot) { c.onUseItem(unit, slot); });
    callbacks.onUseUnitAbility =
        with([](UnifiedGameController& c, const UnitPtr& unit, std::int64_t index, const CardPtr& card) {
            c.onUseUnitAbility(unit, index, card);
        });
    // The only command whose result is handed on: detach receives it together with the match
    // lifetime, while the other callbacks simply call the controller.
    callbacks.onUseBattleAbility = with([](UnifiedGameController& c, const UnitPtr& unit) {
        detach(c.onUseBattleAbility(unit), "SelectionPopup", c.matchLifetime());
    });
    callbacks.onDismiss = with([](UnifiedGameController& c) { c.dismissPopup(); });
    callbacks.onWait = with([](UnifiedGameController& c) { c.onWaitBattleAction(); });
    callbacks.onToggleMoves = with([](UnifiedGameController& c) { c.toggleMoveMode(); });
    callbacks.onToggleAttacks = with([](UnifiedGameController& c) { c.toggleAttackMode(); });
    callbacks.onShowAttackTypes = with([](UnifiedGameController& c) { c.showAttackTypeMenu(); });
    callbacks.onCancelAttackTypes = with([](UnifiedGameController& c) { c.cancelAttackTypeMenu(); });
    callbacks.onShowItems = with([](UnifiedGameController& c) { c.showItemsMenu(); });
    callbacks.onHideItems = with([](UnifiedGameController& c) { c.hideItemsMenu(); });
    callbacks.onShowAbilities = with([](UnifiedGameController& c) { c.showAbilitiesMenu(); });
    callbacks.onHideAbilities = with([](UnifiedGameController& c) { c.hideAbilitiesMenu(); });
    callbacks.onChooseDiscard = with([](UnifiedGameController& c, std::int64_t index) { c.chooseAbilityDiscard(index); });
    callbacks.onClearSelection = with([](UnifiedGameController& c) { c.clearSelection(); });
    callbacks.isLive = [guarded] { return guarded && !guarded->isDisposed(); };
    return callbacks;
}

SelectionPopupHost::SelectionPopupHost(UnifiedGameController& controller, const UISettings& settings, QWidget* parent)
    : controller_(&controller), settings_(settings), parent_(parent) {}

// As a member of the layer, the host is destroyed before the QWidget base deletes its children, so
// the popup is still there to be cleared.
SelectionPopupHost::~SelectionPopupHost() { clear(); }

void SelectionPopupHost::release() {
    // Nulled before clearing, so that any later refresh stops at its first check and cannot build
    // a popup again.
    controller_ = nullptr;
    clear();
}

void SelectionPopupHost::clear() {
    // Later: the click that led here may still be running in the old popup.
    if (shown_) {
        shown_->hide();
        shown_->deleteLater();
    }
    // The widget and its choice are forgotten together; refresh treats a popup as unchanged only
    // when both are present.
    shown_ = nullptr;
    shownChoice_.reset();
}

PopupPlacementInput SelectionPopupHost::placementInput(const QRectF& anchor) const {
    PopupPlacementInput input;
    input.anchor = anchor;
    input.width = parent_ ? parent_->width() : 0;
    input.height = parent_ ? parent_->height() : 0;
    input.infoPanelFlex = settings_.infoPanelFlex();
    input.boardFlex = settings_.boardFlex();
    input.playerPanelFlex = settings_.playerPanelFlex();
    input.gameAreaFlex = settings_.gameAreaFlex();
    input.handAreaFlex = settings_.handAreaFlex();
    input.actionPanelWidth = effectiveActionPanelWidth(static_cast<int>(input.width), settings_.actionPanelWidth());
    return input;
}

void SelectionPopupHost::refresh() {
    if (!parent_ || !controller_ || controller_->isDisposed()) return clear();
    UnifiedGameController& controller = *controller_;
    const MatchSelection& state = controller.selection();
    const bool hasSelection = state.selectedUnit() || state.selectedCard() || state.selectedSocketSlot;
    // Showing moves or attacks removes the popup even though the selection remains, and so does a
    // missing anchor rectangle, since there is nothing to place it beside.
    if (!controller.selectedElementRect() || !hasSelection || state.showMoves || state.showAttacks) return clear();

    SelectionPopupChoice choice =
        SelectionActionPopup(state, controller.view(), controllerPopupCallbacks(controller), parent_).build();
    if (choice.look.isEmpty()) return clear();

    // On a match the new choice is dropped, callbacks included, and the widget keeps those it was
    // built with.
    const bool same = shown_ && shownChoice_ && shownChoice_->key == choice.key && shownChoice_->look == choice.look;
    if (!same) {
        clear();
        // The widget is built from the look before the choice is moved into shownChoice_; the
        // other order would read a moved-from look.
        shown_ = buildPopupWidget(choice.look, parent_);
        shownChoice_ = std::move(choice);
    }

    // Placement runs even for an unchanged popup, because the anchor or the parent's size may have
    // changed. The rectangle was checked above, so it can be dereferenced.
    PopupPlacementInput input = placementInput(*controller.selectedElementRect());
    if (const GameState* game = state.gameState())
        input.blockingCells = popupBlockingCells(*game, state.visionPlayer());
    const QPointF corner = placeSelectionPopup(input);
    // A popup taller or wider than the box kept for it stays inside the body.
    const QRect box = popupBoxRect(*shown_);
    // Leaves a margin of 8 on each side: in an 800 by 600 body the allowed area runs from (8, 8)
    // to (792, 592).
    const QRectF drawn = keptInside(QRectF(corner, QSizeF(box.size())),
                                    QRectF(QPointF(8, 8), QSizeF(input.width - 16, input.height - 16)));
    // The box may start inside the widget, so its offset is taken off: a box at (10, 10) meant for
    // (100, 50) puts the widget at (90, 40).
    shown_->move(drawn.topLeft().toPoint() - box.topLeft());
    shown_->show();
    shown_->raise();
}

SelectionPopupLayer::SelectionPopupLayer(UnifiedGameController& controller, const UISettings& settings,
                                         QWidget* parent)
    : QWidget(parent), host_(controller, settings, this) {
    setObjectName("selectionPopupLayer");
    refresh();
}

void SelectionPopupLayer::refresh() {
    host_.refresh();
    updateInputArea();
}

void SelectionPopupLayer::release() {
    host_.release();
    updateInputArea();
}

void SelectionPopupLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The placement reads the body's size.
    refresh();
}

void SelectionPopupLayer::updateInputArea() {
    QWidget* shown = host_.popup();
    if (!shown) {
        // With no popup the whole layer lets the mouse through, and the mask left from the last
        // popup is dropped.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        clearMask();
        return;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The popup is a child of this layer, so its geometry is already in the layer's coordinates.
    // It must be read after the host has moved the popup.
    setMask(QRegion(shown->geometry()));
}

}  // namespace veyra
