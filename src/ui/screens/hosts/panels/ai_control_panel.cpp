/*
 * Shows a match's turn, cycle and run state and carries its controls. The constructor builds the
 * widgets once, if the controller source answers then; refresh() afterwards copies the
 * controller's state into them. Pause, vision and overlay act on the controller, speed on the
 * shared AnimationConfig, and the last two buttons call the owner's commands. The free functions
 * convert between slider positions, speeds and duration multipliers, a multiplier being the
 * inverse of a speed.
 */
#include "ui/screens/hosts/panels/ai_control_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "base/numeric.h"
#include "controller/unified_game_controller.h"
#include "services/animation_config.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/match_screen/side_panel/spectator_vision_toggle.h"
#include "ui/kit/widgets/slider.h"

namespace veyra {

namespace {

constexpr std::uint32_t kRunningGreen = palette::green;
constexpr std::uint32_t kPausedOrange = palette::orange;
constexpr std::uint32_t kNewGamePurple = palette::purple;
constexpr std::uint32_t kSliderColor = palette::purpleAccent;
constexpr int kSliderTrack = 4;

PlainLabel* aiPanelLabel(const char* name, double size, int weight, std::uint32_t color, QWidget* parent) {
    auto* label = new PlainLabel({}, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(kitFont(KitFamily::sans, size, weight));
    label->setTextColor(color);
    return label;
}

}  // namespace

// Position 0 is one step and position 1 is two; positions out of range are clamped first. The
// lowest speed is thus a full step, which keeps zero out of the division in multiplierForSpeed().
double speedAtPosition(int position) {
    return aipanel::kSpeedStep * static_cast<double>(1 + clampSafe(static_cast<std::int64_t>(position), 0, aipanel::kSpeedPositions));
}

// The inverse of speedAtPosition(), rounded to the closest step: a speed of 3.4 steps rounds to 3
// and gives position 2 before clamping, while a speed of 0 gives -1, clamped to 0.
int positionNearestSpeed(double speed) {
    // Positive infinity goes to the top position; NaN fails the comparison and lands at 0 together
    // with negative infinity.
    if (!std::isfinite(speed)) return speed > 0 ? aipanel::kSpeedPositions : 0;
    const double position = std::round(speed / aipanel::kSpeedStep) - 1;
    return static_cast<int>(clampSafe(position, 0.0, static_cast<double>(aipanel::kSpeedPositions)));
}

QString speedLabel(double speed) {
    return QString::fromStdString(formatOneDecimal(speed)) + QString::fromUtf8(aipanel::kSpeedSuffix);
}

double multiplierForSpeed(double speed) { return 1.0 / speed; }

// A multiplier of 0.5 is speed 2. One of 0 divides to infinity, which positionNearestSpeed() sends
// to the top position.
int positionForMultiplier(double multiplier) { return positionNearestSpeed(1.0 / multiplier); }

AIControlPanel::AIControlPanel(ControllerSource controller, AIControlCommands commands, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), commands_(std::move(commands)) {
    setObjectName("aiControlPanel");
    // It fills all of itself with the panel's ground: nothing beneath it
    // needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Built once, for the controller of the body that asked for it.
    if (UnifiedGameController* c = controller_ ? controller_() : nullptr) build(*c);
    // Without a controller nothing was built and this returns at once; the panel then stays empty,
    // as only the constructor builds.
    refresh();
}

// The pause and overlay handlers ask controller_ again at each use instead of keeping this
// reference, and skip their call when it answers null.
void AIControlPanel::build(UnifiedGameController& controller) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(8);
    // The body decides the panel's size; the panel fits itself into it.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    turnLine_ = aiPanelLabel("turnLine", kTurnText, fontWeight::bold, palette::white, this);
    column->addWidget(turnLine_);
    cycleLine_ = aiPanelLabel("cycleLine", kCycleText, fontWeight::regular, palette::grey, this);
    column->addWidget(cycleLine_);
    cycleBadge_ = new PanelBadge(this);
    cycleBadge_->setObjectName("cycleBadge");
    column->addWidget(cycleBadge_);
    column->addWidget(panelDivider(1, this));

    ButtonLook pauseLook;
    pauseLook.fill = palette::darkGrey;
    pauseLook.radius = kPauseButton / 2.0;
    pauseLook.iconSize = 28;
    pauseLook.padding = QMargins(10, 10, 10, 10);
    pause_ = new PaintedButton({}, pauseLook, this);
    pause_->setObjectName("pauseButton");
    pause_->setFixedSize(kPauseButton, kPauseButton);
    connect(pause_, &QAbstractButton::clicked, this, [this] {
        if (UnifiedGameController* c = controller_ ? controller_() : nullptr) c->togglePause();
        // The state shows at once, not at the body's next rebuild.
        refresh();
    });
    column->addWidget(pause_, 0, Qt::AlignHCenter);
    runState_ = aiPanelLabel("runStateText", kStateText, fontWeight::bold, kRunningGreen, this);
    column->addWidget(runState_);

    auto* speedRow = new QHBoxLayout;
    speedRow->setSpacing(6);
    auto* speedTitle = aiPanelLabel("speedTitle", kSpeedText, fontWeight::medium, palette::lightGreyText, this);
    speedTitle->setText(QString::fromUtf8(aipanel::kSpeed));
    speedTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    speedRow->addWidget(speedTitle);
    speedRow->addStretch(1);
    speedValue_ = aiPanelLabel("speedValue", kSpeedText, fontWeight::bold, palette::white, this);
    speedRow->addWidget(speedValue_);
    column->addLayout(speedRow);
    auto* slider = new Slider(this);
    speedSlider_ = slider;
    slider->setObjectName("speedSlider");
    // The range comes before the value, because QSlider clamps a value to the range in force.
    slider->setRange(0, aipanel::kSpeedPositions);
    slider->setPageStep(1);
    slider->setLook(kSliderColor, kSliderTrack);
    // It opens where the duration factor in force lies, whoever set it.
    slider->setValue(positionForMultiplier(AnimationConfig::instance().speedMultiplier()));
    // Connected after setValue(), so opening the panel neither writes the rounded speed back to
    // the shared config nor reports a change. That is why the label gets its first text by hand
    // below.
    connect(slider, &QSlider::valueChanged, this, [this](int position) {
        const double speed = speedAtPosition(position);
        AnimationConfig::instance().setSpeedMultiplier(multiplierForSpeed(speed));
        speedValue_->setText(speedLabel(speed));
        if (commands_.speedChanged) commands_.speedChanged(speed);
    });
    speedValue_->setText(speedLabel(speedAtPosition(slider->value())));
    column->addWidget(slider);

    column->addStretch(1);

    // The toggle reads this controller's selection, so its callback keeps to the same controller
    // rather than asking controller_; the guard turns null when that controller is destroyed.
    const QPointer<UnifiedGameController> guarded(&controller);
    vision_ = new SpectatorVisionToggle(
        controller.selection(),
        [guarded](SpectatorVisionMode mode) {
            if (guarded) guarded->setSpectatorVision(mode);
        },
        this);
    vision_->setObjectName("visionToggle");
    column->addWidget(vision_);

    debugOverlay_ = new QCheckBox(QString::fromUtf8(aipanel::kDebugOverlay), this);
    debugOverlay_->setObjectName("debugOverlayCheck");
    debugOverlay_->setFont(kitFont(KitFamily::sans, 12));
    debugOverlay_->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    connect(debugOverlay_, &QCheckBox::toggled, this, [this](bool on) {
        UnifiedGameController* c = controller_ ? controller_() : nullptr;
        if (!c) return;
        c->setShowDebugOverlay(on);
        c->notifyListeners();
    });
    column->addWidget(debugOverlay_, 0, Qt::AlignLeft);

    ButtonLook newLook;
    newLook.fill = kNewGamePurple;
    newLook.icon = IconId::refresh;
    newLook.iconSize = 18;
    newLook.padding = QMargins(4, 8, 4, 8);
    auto* newGame = new PaintedButton(QString::fromUtf8(hostpanel::kNewGame), newLook, this);
    newGame->setObjectName("newGameButton");
    connect(newGame, &QAbstractButton::clicked, this, [this] {
        // An empty command makes the button do nothing. The panel isn't touched after the call,
        // which may take down the match and this panel with it.
        if (commands_.newGame) commands_.newGame();
    });
    column->addWidget(newGame);

    ButtonLook backLook;
    backLook.fill = palette::transparent;
    backLook.textColor = palette::grey;
    backLook.fontPixelSize = 12;
    backLook.padding = QMargins(4, 2, 4, 2);
    auto* back = new PaintedButton(QString::fromUtf8(hostpanel::kBackToMenu), backLook, this);
    back->setObjectName("backButton");
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (commands_.back) commands_.back();
    });
    column->addWidget(back);
}

void AIControlPanel::refresh() {
    UnifiedGameController* c = controller_ ? controller_() : nullptr;
    // turnLine_ stands for the whole of build(), which sets all the widget pointers used below, so
    // they need no tests of their own. An early return leaves the old values showing.
    if (!c || !turnLine_) return;
    const GameState* game = c->view().game();
    if (!game) return;
    const QString turn = QString::number(game->turnNumber);
    turnLine_->setText(QString::fromUtf8(hostpanel::kTurnPrefix) + turn);
    cycleLine_->setText(QString::fromUtf8(hostpanel::kCyclePrefix) + turn);
    cycleBadge_->setLook(cycleBadgeLook(!game->isSunPhase()), kBadgeText, kBadgeHeight);

    // Starting from the look in place keeps the fill, radius and padding that build() chose; only
    // the icon changes.
    ButtonLook pauseLook = pause_->look();
    pauseLook.icon = c->isPaused() ? IconId::play : IconId::pause;
    pause_->setLook(pauseLook);
    setPlainToolTip(pause_, QString::fromUtf8(c->isPaused() ? aipanel::kResume : aipanel::kPause));
    runState_->setText(QString::fromUtf8(c->isPaused() ? aipanel::kPaused : aipanel::kRunning));
    runState_->setTextColor(c->isPaused() ? kPausedOrange : kRunningGreen);

    vision_->refresh();
    // setChecked() would emit toggled(), whose handler notifies the controller's listeners, and
    // those may refresh this panel again. The block lasts to the end of the method.
    const QSignalBlocker quiet(debugOverlay_);
    debugOverlay_->setChecked(c->selection().showDebugOverlay);
}

void AIControlPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole rectangle must be filled, and with an opaque colour: WA_OpaquePaintEvent stops Qt
    // from clearing it first, so gaps would keep stale pixels.
    painter.fillRect(rect(), QColor::fromRgba(hostpanel::kPanelGround));
}

}  // namespace veyra
