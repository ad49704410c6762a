// The views the body hosts, one maker each. A maker returns the view's
// widget (parented to `parent`) and what to call on every rebuild; a region
// or layer whose view does not exist yet gets an empty HostedView and stays
// an empty framed region or an absent layer. Inputs for the views come from
// the body's accessors at the time of the call: controller(), state(),
// playerSideInputs(side), preBattleIntroInputs(), drawNotificationInputs(),
// phaseAnnouncementInputs(), controllerCall(handler).
#include "controller/unified_game_controller.h"
#include "model/match/game_state.h"
#include "services/animation_config.h"
#include "ui/match_screen/announcements/card_draw_notification_overlay.h"
#include "ui/match_screen/announcements/phase_announcement_overlay.h"
#include "ui/match_screen/announcements/pre_battle_overlay.h"
#include "ui/match_screen/hand/hand_area_widget.h"
#include "ui/match_screen/layout_overlay/ui_settings_button.h"
#include "ui/match_screen/layout_overlay/ui_settings_overlay.h"
#include "ui/match_screen/popups/selection_action_popup.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/views/info_panel/info_panel_widget.h"
#include "ui/views/player/flow_display.h"
#include "ui/views/player/player_info_card.h"
#include "ui/views/player/socket_zones.h"

namespace veyra {

// ---- regions ----

HostedView UnifiedGameScreenBody::buildDetailPanelView(QWidget* parent) {
    UnifiedGameController* match = controller();
    if (!match) return {};
    auto* panel = new InfoPanelWidget(*match, parent);
    return {panel, [panel] { panel->refresh(); }, [panel] { panel->release(); }};
}

HostedView UnifiedGameScreenBody::buildHandView(QWidget* parent) {
    UnifiedGameController* match = controller();
    if (!match) return {};
    auto* hand = new HandAreaWidget(match->selection(), HandCommands::of(*match), parent);
    hand->setCoordinateRoot(this);
    return {hand, [hand] { hand->refresh(); }, [hand] { hand->release(); }};
}

HostedView UnifiedGameScreenBody::buildPlayerColumnView(PlayerColumnView view, Player side, QWidget* parent) {
    const QString suffix = side == Player::player1 ? QStringLiteral("_p1") : QStringLiteral("_p2");
    // The side's state as the match shares it, so that a view never holds a
    // state the match has let go of.
    const auto sharedState = [this, side]() -> std::shared_ptr<const PlayerState> {
        UnifiedGameController* c = controller();
        if (!c || !c->view().game()) return nullptr;
        const GameState& game = *c->view().game();
        return side == Player::player1 ? game.player1 : game.player2;
    };
    switch (view) {
    case PlayerColumnView::playerInfoCard: {
        auto* card = new PlayerInfoCard({}, parent);
        card->setObjectName(QStringLiteral("playerInfoCard") + suffix);
        return {card,
                [this, card, side, sharedState] {
                    const PlayerSideInputs in = playerSideInputs(side);
                    card->setInputs({sharedState(), in.isOpponent, in.isTopPosition, in.onScrapTap, in.personality,
                                     in.isCurrentTurn});
                },
                [card] { card->setInputs({}); }};
    }
    case PlayerColumnView::flowDisplay: {
        auto* flow = new FlowDisplay({}, parent);
        flow->setObjectName(QStringLiteral("flowDisplay") + suffix);
        return {flow, [flow, side, sharedState] { flow->setInputs({sharedState(), side == Player::player2}); },
                [flow] { flow->setInputs({}); }};
    }
    case PlayerColumnView::socketZones: {
        auto* sockets = new SocketZones({}, parent);
        return {sockets,
                [this, sockets, side, sharedState] {
                    const PlayerSideInputs in = playerSideInputs(side);
                    SocketZonesInputs zone;
                    zone.playerState = sharedState();
                    zone.isOpponent = in.isOpponent;
                    zone.isTopPosition = in.isTopPosition;
                    zone.onSlotTap = in.onSlotTap;
                    zone.onToggleEnabled = in.onToggleEnabled;
                    zone.onSocketedCardTap = in.onSocketedCardTap;
                    zone.onSelectForCast = in.onSelectForCast;
                    zone.currentPhase = in.currentPhase;
                    zone.isMyTurn = in.isMyTurn;
                    zone.onSelectedElementPositionChanged = in.onSelectedElementPositionChanged;
                    zone.rectOrigin = this;
                    sockets->setInputs(std::move(zone));
                },
                [sockets] { sockets->setInputs({}); }};
    }
    case PlayerColumnView::gap:
        break;
    }
    return {};
}

// ---- the intro: the black page stands alone until its overlay exists ----

HostedView UnifiedGameScreenBody::buildPreBattleIntro(QWidget* parent) {
    if (!controller()) return {};
    auto* overlay = new PreBattleOverlay(preBattleIntroInputs(), clock_, pacer_, parent);
    const QPointer<PreBattleOverlay> guarded(overlay);
    // Only a live match gives new inputs; the looks already shown need nothing of it.
    return {overlay, [this, guarded] {
                if (guarded && controller()) guarded->setInputs(preBattleIntroInputs());
            },
            {}};
}

// ---- layers 2 to 14 (the banners, the shift overlay and the activation
// overlay are made in body_banners.cpp) ----

HostedView UnifiedGameScreenBody::buildSelectionPopup(QWidget* parent) {
    UnifiedGameController* c = controller();
    if (!c) return {};
    auto* layer = new SelectionPopupLayer(*c, settings_, parent);
    const QPointer<SelectionPopupLayer> guarded(layer);
    return {layer, [guarded] {
                if (guarded) guarded->refresh();
            },
            [guarded] {
                if (guarded) guarded->release();
            }};
}

HostedView UnifiedGameScreenBody::buildDrawNotification(QWidget* parent) {
    std::optional<DrawNotificationInputs> inputs = drawNotificationInputs();
    if (!inputs) return {};
    return {new CardDrawNotificationOverlay(inputs->drawInfo, QString::fromStdString(inputs->playerName),
                                            std::move(inputs->onComplete), clock_, pacer_, parent),
            {}};
}

HostedView UnifiedGameScreenBody::buildPhaseAnnouncement(QWidget* parent) {
    std::optional<PhaseAnnouncementInputs> inputs = phaseAnnouncementInputs();
    if (!inputs) return {};
    return {new PhaseAnnouncementOverlay(inputs->phase, std::move(inputs->onComplete), clock_, pacer_,
                                         AnimationConfig::instance(), parent),
            {}};
}

HostedView UnifiedGameScreenBody::buildLayoutSettingsButton(QWidget* parent) {
    return {new UISettingsButton([this] { openLayoutSettings(); }, parent), {}};
}

HostedView UnifiedGameScreenBody::buildLayoutSettingsOverlay(QWidget* parent) {
    return {new UISettingsOverlay([this] { closeLayoutSettings(); }, settings_, pacer_, parent), {}};
}

}  // namespace veyra
