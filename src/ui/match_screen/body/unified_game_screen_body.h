#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ai/ai_personality.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "model/match/card_activation.h"
#include "model/card/card_model.h"
#include "model/match/draw_vfx_info.h"
#include "ui/match_screen/announcements/pre_battle_overlay.h"
#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/motion/timeline.h"
#include "ui/kit/motion/tween.h"
#include "ui/match_screen/body/body_frames.h"
#include "ui/match_screen/body_layout.h"
#include "ui/match_screen/body/body_look.h"

namespace veyra {

class MatchSelection;
class GameBoardWidget;
class PlayerState;
class UISettings;
class UnifiedGameController;

// The framed regions, in painting order.
enum class BodyRegion { detailPanel, board, playerColumn, hand, actionPanel };

// What one side of the player column is given: its state, where it sits,
// what it may do. The human side alone may tap, toggle and cast from its
// sockets; a socketed card may be viewed on either side.
struct PlayerSideInputs {
    PlayerState* playerState = nullptr;
    bool isOpponent = false;
    bool isTopPosition = false;
    // Opens the side's scrap pile.
    std::function<void()> onScrapTap;
    AIPersonalityPtr personality;
    bool isCurrentTurn = false;
    GamePhase currentPhase = GamePhase::mulligan;
    bool isMyTurn = false;
    // Empty for the side that is not the human's.
    std::function<void(std::int64_t slot)> onSlotTap;
    std::function<void(std::int64_t slot)> onToggleEnabled;
    std::function<void(std::int64_t slot)> onSelectForCast;
    // Empty for the side that is not the human's: a slot chosen for casting
    // reports its own rectangle (in body coordinates), as hand cards do.
    std::function<void(QRectF)> onSelectedElementPositionChanged;
    std::function<void(const CardPtr& card, const std::string& ownerLabel)> onSocketedCardTap;
};

// What the pre-battle intro's overlay is given.
using PreBattleIntroInputs = PreBattleOverlayInputs;

// What the card draw notification is given.
struct DrawNotificationInputs {
    DrawVfxInfo drawInfo;
    // The drawing side's name, "Opponent" when the controller has none.
    std::string playerName;
    std::function<void()> onComplete;
};

// What the phase announcement is given.
struct PhaseAnnouncementInputs {
    GamePhase phase = GamePhase::mulligan;
    std::function<void()> onComplete;
};

// What the card activation overlay is given.
struct ActivationOverlayInputs {
    // Judged for the viewer of the board (none sees every target).
    CardActivationDisplayInfo displayInfo;
    // The acting side's name.
    std::string playerName;
    Timeline::Duration duration{0};
};

// The one view of a running match. It lays the match out in five framed
// regions (detail panel, board, player column, hand, the host's action
// panel) in the colour of the current cycle, glowing at each cycle shift;
// stacks the banners, the selection popup and the announcements over them;
// shows the pre-battle intro alone and fades the match in after it.
//
// It is the controller's one listener among the match views. On every
// notification it applies the layers' identities at once (so an overlay
// cleared and set again between two frames starts afresh) and queues one
// rebuild per event-loop turn, in which every hosted view refreshes and the
// host's panel is told through rebuilt(). Views persist across rebuilds.
//
// Every call into the controller is guarded: nothing touches it once it is
// disposed or gone.
class UnifiedGameScreenBody : public QWidget {
    Q_OBJECT
public:
    using ActionPanelBuilder = std::function<QWidget*(QWidget* parent)>;

    static constexpr Timeline::Duration kBorderGlowDuration{1500};
    static constexpr Timeline::Duration kContentFadeDuration{1040};
    // The pass control's gap to the hand strip's frame and cards.
    static constexpr int kPassControlMargin = 6;

    // `settings` null: the process-wide UISettings. The controller must have
    // finished initialising; it may be disposed or destroyed before the body.
    UnifiedGameScreenBody(UnifiedGameController& controller, ActionPanelBuilder actionPanelBuilder,
                          UISettings* settings = nullptr, QWidget* parent = nullptr);
    ~UnifiedGameScreenBody() override;

    // ---- what it shows, for the host and for tests ----
    GameBoardWidget* board() const { return board_; }
    QWidget* actionPanel() const { return actionPanel_; }
    FramedRegion* region(BodyRegion which) const { return regions_[static_cast<std::size_t>(which)]; }
    const BodyLayout& layout() const { return layout_; }
    CycleColors colors() const { return colors_; }
    // The shift glow's value now, 0 to 1.
    double glowValue() const;
    // The content's opacity now: 1 unless the fade after the intro runs.
    double contentOpacity() const;
    bool isShowingIntro() const { return showingIntro_; }
    QWidget* introOverlay() const { return intro_.widget; }
    // The layer's widget (null while it is absent or its view does not exist
    // yet) and whether it stands, with its identity.
    QWidget* layerWidget(BodyLayer layer) const;
    std::optional<std::string> layerIdentity(BodyLayer layer) const;
    PlayerColumnStack* playerColumn() const { return playerColumn_; }
    // The value one side of the player column is given.
    PlayerSideInputs playerSideInputs(Player side) const;
    // The announcements' inputs; none while there is nothing to announce.
    PreBattleIntroInputs preBattleIntroInputs() const;
    std::optional<DrawNotificationInputs> drawNotificationInputs() const;
    std::optional<PhaseAnnouncementInputs> phaseAnnouncementInputs() const;
    // None without an active activation or its display info.
    std::optional<ActivationOverlayInputs> activationOverlayInputs() const;
    // The side's personality: its AI's (or the default one when that AI has
    // none), else the one configured for the side, possibly none.
    AIPersonalityPtr sidePersonality(Player side) const;
    // The action panel's width for the body's width and the settings.
    int effectiveActionPanelWidth() const;
    // Rebuilds done so far.
    int rebuildCount() const { return rebuilds_; }

    // ---- the layout settings (the button's press and the overlay's close) ----
    void openLayoutSettings();
    void closeLayoutSettings();
    bool isLayoutSettingsOpen() const { return showLayoutSettings_; }

Q_SIGNALS:
    // After every rebuild: the host's action panel refreshes itself.
    void rebuilt();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One slot of the layer stack: the identity it stands with and its view.
    struct LayerSlot {
        std::optional<std::string> identity;
        HostedView view;
    };

    // The controller while it is alive and not disposed; else null.
    UnifiedGameController* controller() const;
    // A call of one of the controller's handlers, made only while it is alive.
    std::function<void()> controllerCall(void (UnifiedGameController::*handler)()) const;
    const MatchSelection* state() const;

    void onControllerChanged();
    // The controller is being destroyed: every view lets go of the match.
    void onControllerDestroyed();
    void startGameContentFadeIn();
    void initBorderGlowAnimation();
    void scheduleRebuild();
    void rebuild();
    void applyLayers();
    BodyLayerInputs layerInputs();
    void placeRegions();
    void placeLayers();
    // Where the layout settings button stands: the leading end of the hand
    // strip, which keeps that room free while it stands; empty while it is
    // not shown.
    QRect settingsButtonRect() const;
    // Where a targeting bar `height` high stands, and the bar that stands
    // now (empty when none does).
    QRect targetingBarRect(int height) const;
    QRect standingTargetingBarRect() const;
    // The squares the board lights for the spell or battle ability that aims.
    std::int64_t aimableCellCount() const;
    void refreshGlow();

    // ---- the hosted views, one maker each (unified_game_screen_body_views.cpp) ----
    HostedView buildDetailPanelView(QWidget* parent);
    HostedView buildHandView(QWidget* parent);
    HostedView buildPlayerColumnView(PlayerColumnView view, Player side, QWidget* parent);
    HostedView buildPreBattleIntro(QWidget* parent);
    HostedView buildLayer(BodyLayer layer, QWidget* parent);
    HostedView buildSetupBanner(QWidget* parent);
    HostedView buildMulliganBanner(QWidget* parent);
    HostedView buildBattlePhaseBanner(QWidget* parent);
    HostedView buildPendingPlacementBanner(QWidget* parent);
    HostedView buildSpellTargetingBanner(QWidget* parent);
    HostedView buildBattleAbilityTargetingBanner(QWidget* parent);
    HostedView buildPassControl(QWidget* parent);
    // Where the pass control stands: the trailing end of the hand strip,
    // which keeps that room free while it stands.
    QRect passControlRect() const;
    HostedView buildSelectionPopup(QWidget* parent);
    HostedView buildShiftOverlay(QWidget* parent);
    HostedView buildDrawNotification(QWidget* parent);
    HostedView buildPhaseAnnouncement(QWidget* parent);
    HostedView buildActivationOverlay(QWidget* parent);
    HostedView buildLayoutSettingsButton(QWidget* parent);
    HostedView buildLayoutSettingsOverlay(QWidget* parent);

    QPointer<UnifiedGameController> controller_;
    // The match's time, read while painting; outlives the controller.
    const Clock& clock_;
    const Pacer& pacer_;
    ActionPanelBuilder actionPanelBuilder_;
    UISettings& settings_;
    QMetaObject::Connection controllerConnection_;
    QMetaObject::Connection destroyedConnection_;
    QMetaObject::Connection settingsConnection_;

    std::unique_ptr<Timeline> borderGlowController_;
    std::unique_ptr<TweenSequence> borderGlowAnimation_;
    std::unique_ptr<Timeline> contentFadeController_;
    const CubicBezier* contentFadeAnimation_ = nullptr;
    bool wasShowingPreBattleIntro_ = false;
    bool showLayoutSettings_ = false;
    FrameTicker glowTicker_;

    BodyLayout layout_;
    CycleColors colors_;
    bool showingIntro_ = false;
    bool rebuildQueued_ = false;
    // A layer came or went: the stack is put in order again. Restacking
    // repaints a layer's whole area, so it never happens on other rebuilds.
    bool restack_ = true;
    int rebuilds_ = 0;

    // The draw notification as the body first saw it, and its identity.
    std::optional<DrawVfxInfo> seenDraw_;
    std::optional<std::string> drawIdentity_;

    // Regions in painting order: detail panel, board, player column, hand,
    // action panel.
    std::array<FramedRegion*, 5> regions_{};
    GameBoardWidget* board_ = nullptr;
    PlayerColumnStack* playerColumn_ = nullptr;
    QWidget* actionPanel_ = nullptr;
    HostedView detailPanel_;
    HostedView hand_;
    FrameGlowLayer* glowLayer_ = nullptr;
    QWidget* introPage_ = nullptr;
    HostedView intro_;
    bool introBuilt_ = false;
    std::array<LayerSlot, kBodyLayerCount> layers_;
    ContentFadeVeil* fadeVeil_ = nullptr;
};

}  // namespace veyra
