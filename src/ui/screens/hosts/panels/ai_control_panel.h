#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "ui/match_screen/side_panel/host_panel_look.h"

class QCheckBox;
class QSlider;
class QVBoxLayout;

namespace veyra {

class PaintedButton;
class PlainLabel;
class SpectatorVisionToggle;

namespace aipanel {

inline constexpr const char* kPause = "Pause";
inline constexpr const char* kResume = "Resume";
inline constexpr const char* kRunning = "RUNNING";
inline constexpr const char* kPaused = "PAUSED";
inline constexpr const char* kSpeed = "Speed";
inline constexpr const char* kDebugOverlay = "Debug Overlay";
inline constexpr const char* kSpeedSuffix = "x";

// Both speed sliders offer 0.5 to 4 in steps of 0.5: positions 0 to 7.
inline constexpr int kSpeedPositions = 7;
inline constexpr double kSpeedStep = 0.5;

}  // namespace aipanel

// The speed at a slider position (0 -> 0.5, 7 -> 4).
double speedAtPosition(int position);
// The position whose speed lies nearest `speed`, held to the slider's ends.
int positionNearestSpeed(double speed);
// "1.5x": the speed with one decimal and "x".
QString speedLabel(double speed);
// The panel's slider sets the animation duration factor 1 / speed (higher is
// faster), from 2 at 0.5x down to 0.25 at 4x.
double multiplierForSpeed(double speed);
// Where the panel's slider opens for the duration factor in force: the
// position nearest 1 / multiplier.
int positionForMultiplier(double multiplier);

// The commands the AI-versus-AI host hands its control panel.
struct AIControlCommands {
    std::function<void()> newGame;
    std::function<void()> back;
    // The speed the panel's slider was moved to, so the set-up page shows
    // the same one speed when the person comes back to it.
    std::function<void(double speed)> speedChanged;
};

// The side panel of a match between two AI players, at fixed sizes: the
// turn and cycle, the cycle badge, the pause button and the run state, the
// animation speed, whose vision the board shows, the debug overlay flag,
// "New Game" and the way back. Without a controller it is empty. It reads the
// controller at every refresh and keeps no match state of its own.
class AIControlPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 12;
    static constexpr double kTurnText = 18;
    static constexpr double kCycleText = 12;
    static constexpr double kBadgeText = 14;
    static constexpr int kBadgeHeight = 28;
    static constexpr int kPauseButton = 48;
    static constexpr double kStateText = 12;
    static constexpr double kSpeedText = 12;

    AIControlPanel(ControllerSource controller, AIControlCommands commands, QWidget* parent = nullptr);

    void refresh();
    // The animation speed slider (null while the panel is empty).
    QSlider* speedSlider() const { return speedSlider_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build(UnifiedGameController& controller);

    ControllerSource controller_;
    AIControlCommands commands_;
    PlainLabel* turnLine_ = nullptr;
    PlainLabel* cycleLine_ = nullptr;
    PanelBadge* cycleBadge_ = nullptr;
    PaintedButton* pause_ = nullptr;
    PlainLabel* runState_ = nullptr;
    QSlider* speedSlider_ = nullptr;
    PlainLabel* speedValue_ = nullptr;
    SpectatorVisionToggle* vision_ = nullptr;
    QCheckBox* debugOverlay_ = nullptr;
};

}  // namespace veyra
