// The views the body hosts, one maker each. A maker returns the view's
// widget (parented to `parent`) and what to call on every rebuild; a region
// or layer whose view does not exist yet gets an empty HostedView and stays
// an empty framed region or an absent layer. Inputs for the views come from
// the body's accessors at the time of the call: controller(), state(),
// playerSideInputs(side), controllerCall(handler).
#include "controller/unified_game_controller.h"
#include "services/animation_config.h"
#include "ui/announcements/card_draw_notification_overlay.h"
#include "ui/announcements/phase_announcement_overlay.h"
#include "ui/popups/selection_action_popup.h"
#include "ui/screen/unified_game_screen_body.h"
#include "ui/views/info_panel/info_panel_widget.h"

namespace veyra {

// ---- regions ----

HostedView UnifiedGameScreenBody::buildDetailPanelView(QWidget* parent) {
    UnifiedGameController* match = controller();
    if (!match) return {};
    auto* panel = new InfoPanelWidget(*match, parent);
    return {panel, [panel] { panel->refresh(); }, [panel] { panel->release(); }};
}

HostedView UnifiedGameScreenBody::buildHandView(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildPlayerColumnView(PlayerColumnView, Player, QWidget*) { return {}; }

// ---- the intro: the black page stands alone until its overlay exists ----

HostedView UnifiedGameScreenBody::buildPreBattleIntro(QWidget*) { return {}; }

// ---- layers 2 to 14 ----

HostedView UnifiedGameScreenBody::buildSetupBanner(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildMulliganBanner(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildBattlePhaseBanner(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildPendingPlacementBanner(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildSpellTargetingBanner(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildBattleAbilityTargetingBanner(QWidget*) { return {}; }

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

HostedView UnifiedGameScreenBody::buildShiftOverlay(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildDrawNotification(QWidget* parent) {
    UnifiedGameController* match = controller();
    if (!match || !match->drawNotification) return {};
    const QString player = match->drawNotificationPlayerName
                               ? QString::fromStdString(*match->drawNotificationPlayerName)
                               : QStringLiteral("Opponent");
    return {new CardDrawNotificationOverlay(*match->drawNotification, player,
                                            controllerCall(&UnifiedGameController::onDrawNotificationComplete),
                                            clock_, pacer_, parent),
            {}};
}

HostedView UnifiedGameScreenBody::buildPhaseAnnouncement(QWidget* parent) {
    UnifiedGameController* match = controller();
    if (!match || !match->announcedPhase) return {};
    return {new PhaseAnnouncementOverlay(*match->announcedPhase,
                                         controllerCall(&UnifiedGameController::onAnnouncementComplete), clock_,
                                         pacer_, AnimationConfig::instance(), parent),
            {}};
}

HostedView UnifiedGameScreenBody::buildActivationOverlay(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildLayoutSettingsButton(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildLayoutSettingsOverlay(QWidget*) { return {}; }

}  // namespace veyra
