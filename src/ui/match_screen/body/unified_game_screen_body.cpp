/*
 * Keeps the match screen's five framed regions, the layers over them, the glow, the intro page and
 * the fade veil in step with the controller. A change notification starts the glow or the fade if
 * needed, creates and removes layers at once through applyLayers, and queues a single rebuild that
 * places the regions and refreshes the views. applyLayers has to come before rebuild, since it
 * sets showingIntro_, which the rebuild, the painting and the glow all read. The controller may be
 * disposed or destroyed before the body, so access goes through controller(), which is then null,
 * or through callbacks that check a guarded pointer when they run.
 */
#include "ui/match_screen/body/unified_game_screen_body.h"

#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "controller/match_selection.h"
#include "controller/unified_game_controller.h"
#include "model/match/game_state.h"
#include "services/ui_settings.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/player/scrap_pile_dialog.h"

namespace veyra {

namespace {

// The layout settings button's gap to the hand strip's frame and cards.
constexpr int kSettingsButtonInset = 6;

// The enum's value is the index into regions_, so the rect list in placeRegions must keep the same
// order.
std::size_t regionIndex(BodyRegion region) { return static_cast<std::size_t>(region); }

}  // namespace

UnifiedGameScreenBody::UnifiedGameScreenBody(UnifiedGameController& controller, ActionPanelBuilder actionPanelBuilder,
                                             UISettings* settings, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      clock_(controller.clock()),
      pacer_(controller.pacer()),
      actionPanelBuilder_(std::move(actionPanelBuilder)),
      settings_(settings ? *settings : UISettings::instance()),
      glowTicker_([this] { glowLayer_->repaintGlow(); }) {
    // Qt then does not clear the background before painting, so paintEvent has to fill every pixel
    // that no region covers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    initBorderGlowAnimation();
    // Records the starting state, so that a body made after the intro has ended does not run the
    // content fade on its first notification.
    wasShowingPreBattleIntro_ = controller.showingPreBattleIntro();

    for (FramedRegion*& region : regions_) region = new FramedRegion(this);
    board_ = new GameBoardWidget(clock_);
    board_->setCoordinateRoot(this);
    regions_[regionIndex(BodyRegion::board)]->setContent(board_);
    detailPanel_ = buildDetailPanelView(regions_[regionIndex(BodyRegion::detailPanel)]);
    regions_[regionIndex(BodyRegion::detailPanel)]->setContent(detailPanel_.widget);
    playerColumn_ = new PlayerColumnStack(
        [this](PlayerColumnView view, Player side, QWidget* parent) { return buildPlayerColumnView(view, side, parent); });
    regions_[regionIndex(BodyRegion::playerColumn)]->setContent(playerColumn_);
    hand_ = buildHandView(regions_[regionIndex(BodyRegion::hand)]);
    regions_[regionIndex(BodyRegion::hand)]->setContent(hand_.widget);
    // Called once: rebuilt() tells the panel to refresh, so it keeps its
    // scroll position and hovers.
    if (actionPanelBuilder_) actionPanel_ = actionPanelBuilder_(regions_[regionIndex(BodyRegion::actionPanel)]);
    regions_[regionIndex(BodyRegion::actionPanel)]->setContent(actionPanel_);

    glowLayer_ = new FrameGlowLayer(this);
    // Read on each paint: a glow timeline that runs during the intro shows nothing.
    glowLayer_->setValueSource([this] { return showingIntro_ ? 0.0 : glowValue(); });
    // The bars between the regions are this body's black page (paintEvent).
    glowLayer_->setBlackBetweenFrames(true);
    introPage_ = new QWidget(this);
    introPage_->hide();
    fadeVeil_ = new ContentFadeVeil(this);

    // The handlers use the board, the layers and the timelines, so listening starts only after
    // these exist. The connections are kept for the destructor, which ends them before anything
    // else goes.
    controllerConnection_ =
        connect(&controller, &UnifiedGameController::changed, this, [this] { onControllerChanged(); });
    // Qt clears QPointers before it emits destroyed, so controller() is already null in this
    // handler.
    destroyedConnection_ = connect(&controller, &QObject::destroyed, this, [this] { onControllerDestroyed(); });
    settingsConnection_ = connect(&settings_, &UISettings::changed, this, [this] { scheduleRebuild(); });
    // Called directly and not queued, so the body is complete when the constructor returns.
    applyLayers();
    rebuild();
}

// Listening ends first, then the animations; the overlays that go with the
// children complete through guarded calls that leave a disposed controller alone.
UnifiedGameScreenBody::~UnifiedGameScreenBody() {
    disconnect(controllerConnection_);
    disconnect(destroyedConnection_);
    disconnect(settingsConnection_);
    glowTicker_.setLive(false);
    borderGlowController_->stop();
    if (contentFadeController_) contentFadeController_->stop();
    // The veil holds a raw pointer to the fade's timeline. Members are destroyed before QWidget
    // deletes the children, so without this the veil would for a while point at a freed timeline.
    fadeVeil_->follow(nullptr, nullptr);
}

// Null once the controller is destroyed or disposed. Callers check the result on each use instead
// of storing it; layerInputs alone skips the check and relies on applyLayers having made it.
UnifiedGameController* UnifiedGameScreenBody::controller() const {
    return controller_ && !controller_->isDisposed() ? controller_.data() : nullptr;
}

const MatchSelection* UnifiedGameScreenBody::state() const {
    UnifiedGameController* c = controller();
    return c ? &c->selection() : nullptr;
}

// Wraps a controller method as a callback that does nothing once the controller is gone. It
// captures a copy of the guarded pointer and not the body, so an overlay may still call it while
// the body is being torn down.
std::function<void()> UnifiedGameScreenBody::controllerCall(void (UnifiedGameController::*handler)()) const {
    return [guarded = controller_, handler] {
        if (guarded && !guarded->isDisposed()) (guarded.data()->*handler)();
    };
}

int UnifiedGameScreenBody::effectiveActionPanelWidth() const {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return veyra::effectiveActionPanelWidth(width(), settings_.actionPanelWidth());
}

// ---- notifications ----

void UnifiedGameScreenBody::onControllerChanged() {
    UnifiedGameController* c = controller();
    if (!c) return;
    if (c->course().announcedShift) {
        // Every notification during a shift restarts the glow from 0.
        borderGlowController_->hold(0);
        borderGlowController_->forward();
        glowLayer_->setActive(true);
        glowLayer_->repaintGlow();
        // The ticker repaints the glow until the timeline's end callback switches off both the
        // ticker and the layer.
        glowTicker_.setLive(true);
    }
    // The fade starts only on the step from intro to no intro, so the old value must be compared
    // before the next line overwrites it.
    if (wasShowingPreBattleIntro_ && !c->showingPreBattleIntro()) startGameContentFadeIn();
    wasShowingPreBattleIntro_ = c->showingPreBattleIntro();
    // Layers change at once, while the costlier refresh of the views is queued and shared by all
    // notifications that arrive before it runs.
    applyLayers();
    scheduleRebuild();
}

// Empties the board's inputs and lets each hosted view drop what it holds of the match. The
// widgets themselves stay, and a rebuild still in the queue returns early because controller() is
// null.
void UnifiedGameScreenBody::onControllerDestroyed() {
    board_->setInputs({});
    board_->refresh();
    for (HostedView* view : {&detailPanel_, &hand_, &intro_})
        if (view->release) view->release();
    playerColumn_->release();
    for (LayerSlot& slot : layers_)
        if (slot.view.release) slot.view.release();
}

void UnifiedGameScreenBody::initBorderGlowAnimation() {
    borderGlowController_ = std::make_unique<Timeline>(clock_, pacer_, kBorderGlowDuration);
    // Ends what onControllerChanged started, so that no repaints are requested between glows.
    borderGlowController_->setOnEnd([this] {
        glowTicker_.setLive(false);
        glowLayer_->setActive(false);
    });
    // Two segments of equal weight: the glow rises from 0 to 1, then falls back to 0, so it begins
    // and ends invisible.
    borderGlowAnimation_ = std::make_unique<TweenSequence>(
        std::vector<TweenSegment>{{1, 0, 1, curves::linear}, {1, 1, 0, curves::linear}});
}

void UnifiedGameScreenBody::startGameContentFadeIn() {
    if (contentFadeController_) contentFadeController_->stop();
    auto fade = std::make_unique<Timeline>(clock_, pacer_, kContentFadeDuration);
    fade->forward();
    // The veil is moved to the new timeline before the assignment below frees the old one; in the
    // other order it would hold a dangling pointer for a moment. Moving the unique_ptr leaves the
    // timeline's address unchanged.
    fadeVeil_->follow(fade.get(), &curves::easeOut);
    contentFadeController_ = std::move(fade);
    contentFadeAnimation_ = &curves::easeOut;
}

double UnifiedGameScreenBody::glowValue() const {
    return borderGlowAnimation_->valueAt(borderGlowController_->value(), curves::easeInOut);
}

double UnifiedGameScreenBody::contentOpacity() const {
    if (!contentFadeController_ || !contentFadeAnimation_) return 1;
    // Uses the same timeline and curve that the veil was given, so both report the same opacity.
    return (*contentFadeAnimation_)(contentFadeController_->value());
}

void UnifiedGameScreenBody::openLayoutSettings() {
    showLayoutSettings_ = true;
    // With the flag set, this removes the settings button and builds the overlay. The button may
    // be the very widget whose press led here, which is why removed views are deleted later.
    applyLayers();
    scheduleRebuild();
}

void UnifiedGameScreenBody::closeLayoutSettings() {
    showLayoutSettings_ = false;
    applyLayers();
    scheduleRebuild();
}

// ---- the layers ----

BodyLayerInputs UnifiedGameScreenBody::layerInputs() {
    // The caller must have checked that controller() is not null. The method is not const because
    // it also updates the remembered draw notification.
    UnifiedGameController& c = *controller();
    const GameState& game = *c.view().game();
    const MatchSelection& s = c.selection();
    // A draw notification keeps the identity it got when the body first saw
    // it, so rebuilds (one per hover) keep the running overlay.
    if (c.course().drawNotification) {
        // Compared by value, and stamped with the time only when it is new. If "x" is first seen
        // at 1000 ms, it stays "draw_x_1000" in later calls; once no notification is shown the
        // memory is cleared, so the same draw shown again gets a new stamp and a new overlay.
        if (!seenDraw_ || *seenDraw_ != *c.course().drawNotification) {
            seenDraw_ = c.course().drawNotification;
            drawIdentity_ = drawNotificationIdentity(c.course().drawNotification->vfxId, clock_.nowMillis());
        }
    } else {
        seenDraw_.reset();
        drawIdentity_.reset();
    }
    BodyLayerInputs in;
    in.showingPreBattleIntro = c.showingPreBattleIntro();
    in.phase = game.phase;
    in.hasCurrentBattleUnit = c.currentBattleUnit() != nullptr;
    in.hasPendingPlacement = c.pendingPlacementCard() != nullptr;
    in.spellTargeting = s.spellTargetingCard != nullptr;
    in.battleAbilityTargeting = s.battleAbilityUnit != nullptr;
    in.canPass = c.canPass();
    in.hasSelection = s.selectedUnit() || s.selectedCard() || s.selectedSocketSlot.has_value();
    in.hasAnchor = c.selectedElementRect().has_value();
    in.moveMode = s.showMoves;
    in.attackMode = s.showAttacks;
    in.shiftAnnounced = c.course().announcedShift.has_value();
    in.drawIdentity = drawIdentity_;
    in.announcedPhase = c.course().announcedPhase;
    in.showingActivation = c.course().isActivationShowing && c.course().activeActivation.has_value();
    in.layoutSettingsOpen = showLayoutSettings_;
    return in;
}

// Each overlay is created, kept or removed by its identity. A removed view
// is deleted later: it may be the one whose press asked for its removal.
void UnifiedGameScreenBody::applyLayers() {
    UnifiedGameController* c = controller();
    if (!c) return;
    // Hides the widget at once, since deleteLater leaves it alive until control returns to the
    // event loop. Clearing the view right away keeps later steps from placing or refreshing a
    // widget that is about to go.
    const auto drop = [this](HostedView& view) {
        if (view.widget) {
            view.widget->hide();
            view.widget->deleteLater();
            restack_ = true;
        }
        view = {};
    };

    showingIntro_ = c->showingPreBattleIntro();
    // introBuilt_ is tracked apart from intro_.widget, so a builder that returns no widget is not
    // called again on every notification.
    if (showingIntro_ && !introBuilt_) {
        intro_ = buildPreBattleIntro(introPage_);
        introBuilt_ = true;
        restack_ = true;
    } else if (!showingIntro_ && introBuilt_) {
        drop(intro_);
        introBuilt_ = false;
    }

    const std::vector<BodyLayerSpec> specs = bodyLayers(layerInputs());
    for (int i = 0; i < kBodyLayerCount; ++i) {
        const auto layer = static_cast<BodyLayer>(i);
        LayerSlot& slot = layers_[static_cast<std::size_t>(i)];
        const auto wanted = std::find_if(specs.begin(), specs.end(),
                                       [layer](const BodyLayerSpec& candidate) { return candidate.layer == layer; });
        if (wanted == specs.end()) {
            // The slot's identity, not its widget, marks a layer as standing. A builder that
            // returned no widget is therefore not retried until the identity changes.
            if (slot.identity) {
                drop(slot.view);
                slot.identity.reset();
            }
            continue;
        }
        // Keeping the view keeps its running animation. When the announced phase changes, so does
        // the identity, and the old announcement is dropped and a new one built even though the
        // layer stands throughout.
        if (slot.identity == wanted->identity) continue;
        drop(slot.view);
        slot.identity = wanted->identity;
        slot.view = buildLayer(layer, this);
        if (slot.view.widget) {
            // Qt leaves a child hidden when it is added to a parent that is already visible, so it
            // has to be shown explicitly.
            slot.view.widget->show();
            restack_ = true;
        }
    }
    placeLayers();
}

QWidget* UnifiedGameScreenBody::layerWidget(BodyLayer layer) const {
    return layers_[static_cast<std::size_t>(layer)].view.widget;
}

std::optional<std::string> UnifiedGameScreenBody::layerIdentity(BodyLayer layer) const {
    return layers_[static_cast<std::size_t>(layer)].identity;
}

HostedView UnifiedGameScreenBody::buildLayer(BodyLayer layer, QWidget* parent) {
    switch (layer) {
        case BodyLayer::setupBanner: return buildSetupBanner(parent);
        case BodyLayer::mulliganBanner: return buildMulliganBanner(parent);
        case BodyLayer::battlePhaseBanner: return buildBattlePhaseBanner(parent);
        case BodyLayer::pendingPlacementBanner: return buildPendingPlacementBanner(parent);
        case BodyLayer::spellTargetingBanner: return buildSpellTargetingBanner(parent);
        case BodyLayer::battleAbilityTargetingBanner: return buildBattleAbilityTargetingBanner(parent);
        case BodyLayer::passControl: return buildPassControl(parent);
        case BodyLayer::selectionPopup: return buildSelectionPopup(parent);
        case BodyLayer::shiftOverlay: return buildShiftOverlay(parent);
        case BodyLayer::drawNotification: return buildDrawNotification(parent);
        case BodyLayer::phaseAnnouncement: return buildPhaseAnnouncement(parent);
        case BodyLayer::activationOverlay: return buildActivationOverlay(parent);
        case BodyLayer::layoutSettingsButton: return buildLayoutSettingsButton(parent);
        case BodyLayer::layoutSettingsOverlay: return buildLayoutSettingsOverlay(parent);
    }
    return {};
}

// ---- building ----

void UnifiedGameScreenBody::scheduleRebuild() {
    // Joins a burst of changes into one rebuild, run from the event loop. Passing the body as
    // context makes Qt discard the call if the body is destroyed first.
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void UnifiedGameScreenBody::rebuild() {
    // Cleared before the work starts, so a change raised during the rebuild queues another one
    // instead of being lost.
    rebuildQueued_ = false;
    UnifiedGameController* c = controller();
    if (!c) return;
    ++rebuilds_;
    // Set before placeRegions, which hands out the border colour, and before refreshGlow, which
    // uses the glow colour.
    colors_ = cycleColors(c->view().game()->turnNumber);
    placeRegions();
    // The regions are hidden during the intro, so their views are left alone. The notification
    // that ends the intro queues the rebuild that brings them up to date.
    if (!showingIntro_) {
        board_->setInputs(boardInputsFor(*c));
        board_->refresh();
        if (detailPanel_.refresh) detailPanel_.refresh();
        if (hand_.refresh) hand_.refresh();
        playerColumn_->refresh();
    }
    for (LayerSlot& slot : layers_)
        if (slot.view.refresh) slot.view.refresh();
    if (intro_.refresh) intro_.refresh();
    // Runs after placeRegions, because it reads the regions' new geometry.
    refreshGlow();
    Q_EMIT rebuilt();
}

void UnifiedGameScreenBody::placeRegions() {
    const BodyFlex flex{settings_.infoPanelFlex(), settings_.boardFlex(), settings_.playerPanelFlex(),
                        settings_.gameAreaFlex(), settings_.handAreaFlex()};
    layout_ = computeBodyLayout(size(), flex, settings_.actionPanelWidth(), boardShapeOf(settings_));
    // Same order as BodyRegion, since the loop below pairs rects and regions by index.
    const std::array<QRect, 5> rects = {layout_.detailPanel, layout_.board, layout_.playerColumn, layout_.handArea,
                                        layout_.actionPanel};
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        regions_[i]->setGeometry(rects[i]);
        regions_[i]->setBorderColor(colors_.border);
        regions_[i]->setVisible(!showingIntro_);
    }
}

// Bottom to top: the regions, their glow, the layers in order, the intro's
// page, the fade's veil.
void UnifiedGameScreenBody::placeLayers() {
    // Takes the flag and resets it. Widgets are raised only after one was added or removed; each
    // raise puts a widget on top, so the order of the calls below becomes the stacking order.
    const bool restack = std::exchange(restack_, false);
    // The hand strip makes room for the pass control while it stands.
    const bool passStands = layers_[static_cast<std::size_t>(BodyLayer::passControl)].view.widget != nullptr;
    region(BodyRegion::hand)->setTrailingInset(passStands ? passControlRect().width() + 2 * kPassControlMargin : 0);
    // And for the layout settings button at its leading end.
    const QRect button = settingsButtonRect();
    // Room for the button and its gap on both sides: a button 32 px wide reserves 44 px. Without a
    // button the rect is empty and the inset returns to 0.
    region(BodyRegion::hand)->setLeadingInset(button.isEmpty() ? 0 : button.width() + 2 * kSettingsButtonInset);
    glowLayer_->setGeometry(rect());
    if (restack) glowLayer_->raise();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        QWidget* widget = layers_[i].view.widget;
        if (!widget) continue;
        if (static_cast<BodyLayer>(i) == BodyLayer::layoutSettingsButton) {
            widget->setGeometry(settingsButtonRect());
        } else if (layers_[i].view.place) {
            widget->setGeometry(layers_[i].view.place(rect()));
        } else {
            widget->setGeometry(rect());
        }
        if (restack) widget->raise();
    }
    introPage_->setGeometry(rect());
    introPage_->setVisible(showingIntro_);
    // Uses the page's own coordinates, so it must follow the page's setGeometry above.
    if (intro_.widget) intro_.widget->setGeometry(introPage_->rect());
    fadeVeil_->setGeometry(rect());
    if (restack) {
        introPage_->raise();
        fadeVeil_->raise();
    }
}

QRect UnifiedGameScreenBody::settingsButtonRect() const {
    const QWidget* button = layers_[static_cast<std::size_t>(BodyLayer::layoutSettingsButton)].view.widget;
    const FramedRegion* hand = region(BodyRegion::hand);
    if (!button || !hand) return {};
    const QRect inside = hand->geometry().adjusted(kRegionBorder, kRegionBorder, -kRegionBorder, -kRegionBorder);
    const QSize size = button->sizeHint();
    // QRect::center rounds down, which the + 1 makes up for. With the hand frame at y 600 and 100
    // px high, the inside covers 604 to 695 and its centre is 649; a 32 px button then starts at
    // 634 and leaves 30 px free above and below.
    return QRect(QPoint(inside.left() + kSettingsButtonInset, inside.center().y() - size.height() / 2 + 1), size);
}

void UnifiedGameScreenBody::refreshGlow() {
    std::vector<QRect> frames;
    // The regions were created in this order, so later ones lie over earlier ones, as the glow
    // layer expects of its frames. The layer covers the whole body, so the body's coordinates
    // serve as its own.
    for (FramedRegion* region : regions_) frames.push_back(region->geometry());
    glowLayer_->setGeometry(rect());
    glowLayer_->setFrames(std::move(frames), colors_.glow);
}

void UnifiedGameScreenBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Regions go first: the layers and the glow are placed from their geometry. This is not
    // queued, so a resize does not show old positions until the next rebuild.
    placeRegions();
    placeLayers();
    refreshGlow();
}

// The black page: the bars between the regions, and everything during the intro.
void UnifiedGameScreenBody::paintEvent(QPaintEvent* event) {
    // Only the part that needs repainting is filled, less the frames, which paint themselves.
    // During the intro the regions are hidden and nothing is taken out.
    QRegion uncovered = event->region();
    if (!showingIntro_)
        for (const FramedRegion* region : regions_) uncovered -= QRegion(region->geometry());
    QPainter painter(this);
    for (const QRect& rect : uncovered) painter.fillRect(rect, Qt::black);
}

// ---- the announcements' inputs ----

PreBattleIntroInputs UnifiedGameScreenBody::preBattleIntroInputs() const {
    PreBattleIntroInputs in;
    UnifiedGameController* c = controller();
    if (!c) return in;
    const GameState& game = *c->view().game();
    // These point into the match's state and do not own it, so a view that keeps them has to let
    // go of them in its release.
    in.player1State = &game.playerState(Player::player1);
    in.player2State = &game.playerState(Player::player2);
    in.player1Name = preBattleIntroName(c->config, Player::player1);
    in.player2Name = preBattleIntroName(c->config, Player::player2);
    in.player1Personality = c->config.player1Personality();
    in.player2Personality = c->config.player2Personality();
    in.player1Human = c->config.player1Human();
    in.player2Human = c->config.player2Human();
    in.onComplete = controllerCall(&UnifiedGameController::onPreBattleIntroComplete);
    return in;
}

std::optional<DrawNotificationInputs> UnifiedGameScreenBody::drawNotificationInputs() const {
    UnifiedGameController* c = controller();
    // No value means there is nothing to announce, either because the controller is gone or
    // because the course holds no draw.
    if (!c || !c->course().drawNotification) return std::nullopt;
    return DrawNotificationInputs{*c->course().drawNotification, c->course().drawNotificationPlayerName.value_or(kOpponentName),
                                  controllerCall(&UnifiedGameController::onDrawNotificationComplete)};
}

std::optional<PhaseAnnouncementInputs> UnifiedGameScreenBody::phaseAnnouncementInputs() const {
    UnifiedGameController* c = controller();
    if (!c || !c->course().announcedPhase) return std::nullopt;
    return PhaseAnnouncementInputs{*c->course().announcedPhase, controllerCall(&UnifiedGameController::onAnnouncementComplete)};
}

// ---- the player column's inputs ----

AIPersonalityPtr UnifiedGameScreenBody::sidePersonality(Player side) const {
    UnifiedGameController* c = controller();
    if (!c) return nullptr;
    const std::shared_ptr<AIController>& ai = side == Player::player1 ? c->player1AI() : c->player2AI();
    // The AI that plays the side decides first; the configured personality counts only when the
    // side has no AI. An AI without a personality gets one shared default, so repeated calls
    // return the same pointer.
    if (ai) {
        if (ai->personality()) return ai->personality();
        static const AIPersonalityPtr fallback =
            std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality());
        return fallback;
    }
    return side == Player::player1 ? c->config.player1Personality() : c->config.player2Personality();
}

PlayerSideInputs UnifiedGameScreenBody::playerSideInputs(Player side) const {
    PlayerSideInputs in;
    UnifiedGameController* c = controller();
    if (!c) return in;
    const GameState& game = *c->view().game();
    const Player human = c->selection().humanPlayer;
    in.playerState = &game.playerState(side);
    // Relative to the human's side, unlike isTopPosition, which is fixed to player 2. When the
    // human plays player 2, the top side is not the opponent.
    in.isOpponent = side != human;
    in.isTopPosition = side == Player::player2;
    in.personality = sidePersonality(side);
    in.isCurrentTurn = game.currentPlayer == side;
    in.currentPhase = game.phase;
    in.isMyTurn = game.currentPlayer == side;
    const QPointer<UnifiedGameController> guarded = controller_;
    // Checked when a callback runs, not when it is made, because the views may keep these
    // callbacks longer than the controller lives.
    const auto alive = [guarded] { return guarded && !guarded->isDisposed(); };
    // A spectator commands neither side's sockets.
    if (side == human && !c->selection().isSpectatorMode) {
        // The four callbacks in this block stay empty for the other side, and for both sides while
        // spectating.
        in.onSlotTap = [guarded, alive](std::int64_t slot) {
            if (alive()) guarded->onSocketSlotTap(slot);
        };
        in.onToggleEnabled = [guarded, alive](std::int64_t slot) {
            if (alive()) guarded->onToggleSocketEnabled(slot);
        };
        in.onSelectForCast = [guarded, alive](std::int64_t slot) {
            if (alive()) guarded->onSelectSocketForCast(slot);
        };
        in.onSelectedElementPositionChanged = [guarded, alive](QRectF rect) {
            if (alive()) guarded->onSelectedElementPositionChanged(rect);
        };
    }
    // Set for both sides, so a card in the opponent's sockets can be tapped as well.
    in.onSocketedCardTap = [guarded, alive](const CardPtr& card, const std::string& ownerLabel) {
        if (alive()) guarded->onSocketCardTap(card, ownerLabel);
    };
    // The list opens over the body's window.
    const QPointer<QWidget> opener = playerColumn_;
    // Holding a shared pointer keeps this player state alive for the callback. The list shows the
    // state from when these inputs were made, even if the game has since moved on to another
    // object.
    const std::shared_ptr<const PlayerState> state = side == Player::player1 ? game.player1 : game.player2;
    in.onScrapTap = [opener, state] {
        if (opener && state) ScrapPileDialog::show(opener, *state);
    };
    return in;
}

}  // namespace veyra
