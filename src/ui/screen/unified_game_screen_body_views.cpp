// The views the body hosts, one maker each. A maker returns the view's
// widget (parented to `parent`) and what to call on every rebuild; a region
// or layer whose view does not exist yet gets an empty HostedView and stays
// an empty framed region or an absent layer. Inputs for the views come from
// the body's accessors at the time of the call: controller(), state(),
// playerSideInputs(side), controllerCall(handler).
#include "controller/unified_game_controller.h"
#include "ui/kit/announcement_overlay.h"
#include "ui/popups/selection_action_popup.h"
#include "ui/screen/unified_game_screen_body.h"
#include "ui/views/info_panel/info_panel_widget.h"

namespace veyra {

namespace {

// Until an announcement's own view exists, an invisible overlay of its
// length stands in its layer, so the controller's wait ends with the
// overlay's run (or its removal), as it will with the real one.
HostedView standInAnnouncement(std::string component, const Clock& clock, const Pacer& pacer,
                               Timeline::Duration duration, std::function<void()> onComplete, QWidget* parent) {
    auto* overlay = new AnnouncementOverlay(std::move(component), clock, pacer, duration, std::move(onComplete),
                                            AnnouncementOverlay::InputMode::passThrough, parent);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    return {overlay, {}};
}

}  // namespace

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
    return standInAnnouncement("CardDrawNotification", clock_, pacer_, UnifiedGameController::kDrawNotificationTime,
                               controllerCall(&UnifiedGameController::onDrawNotificationComplete), parent);
}

HostedView UnifiedGameScreenBody::buildPhaseAnnouncement(QWidget* parent) {
    return standInAnnouncement("PhaseAnnouncement", clock_, pacer_, UnifiedGameController::kPhaseAnnouncementTime,
                               controllerCall(&UnifiedGameController::onAnnouncementComplete), parent);
}

HostedView UnifiedGameScreenBody::buildActivationOverlay(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildLayoutSettingsButton(QWidget*) { return {}; }

HostedView UnifiedGameScreenBody::buildLayoutSettingsOverlay(QWidget*) { return {}; }

}  // namespace veyra
