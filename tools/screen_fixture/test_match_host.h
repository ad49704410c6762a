#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QTemporaryDir>
#include <QWidget>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "controller/unified_game_controller.h"
#include "services/ui_settings.h"
#include "ui/screen_services.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"

namespace veyra {

class DebugSectionWidget;
class InlineActionLogWidget;
class PaintedButton;
class SpectatorVisionToggle;
class UnifiedGameScreenBody;

// A whole match as the game plays it, on virtual time, for click-through
// stories: a real UnifiedGameController over the shipped cards, personalities
// and effects (read as the headless runner reads them), a fixed seed, and a
// manual pacer bound to a fake clock that every view reads through the
// controller. UI settings live in a temporary store. The console is captured
// from the start, so a story can read it and a failure can show its end.
class TestMatch {
public:
    static constexpr const char* kPersonality = "arcana_01_the_magician";
    static constexpr std::chrono::milliseconds kFrame{16};

    // The debug match against the fixed personality, the human on player 1
    // unless told otherwise.
    static GameModeConfig debugMatch(bool humanIsPlayer1 = true);
    // Two AI players with the fixed personality, at normal speed.
    static GameModeConfig aiVsAiMatch();

    // Initialises the controller (throws std::runtime_error with its error
    // message when that fails); the turn loop is not started yet.
    explicit TestMatch(GameModeConfig config, std::uint64_t seed = 5);
    // Disposes of the controller first and lets what waited on it unwind.
    ~TestMatch();
    TestMatch(const TestMatch&) = delete;
    TestMatch& operator=(const TestMatch&) = delete;

    UnifiedGameController& c() { return *controller; }
    GameState& game();
    // The test seam: writable, for arranging a selection.
    MatchSelection& selection() { return controller->selectionForTesting(); }
    PlayerState& human();

    void start() { controller->startTurnProcessing(); }

    // What playUntil answers: whether the condition came true within the
    // budget, and otherwise a report naming the story, the time waited and
    // the match's last console lines.
    struct Outcome {
        bool reached = false;
        std::string report;
        explicit operator bool() const { return reached; }
    };
    // Advances virtual time in 16 ms frames, running the event loop after
    // each, until `condition` holds (checked first, and after every frame).
    Outcome playUntil(const std::function<bool()>& condition, std::chrono::milliseconds budget,
                      std::string_view story);
    // Moves virtual time on by `span` in frames.
    void advance(std::chrono::milliseconds span);
    // The last `count` console lines, one a line.
    std::string lastConsoleLines(std::size_t count = 15) const;

    LogCapture console;
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    IdGenerator ids{clock};
    QTemporaryDir settingsDir;
    UISettings settings;
    ScreenServices services{settings, pacer, clock, GameModeDialog::opener(settings)};
    std::unique_ptr<UnifiedGameController> controller;

private:
    std::vector<QCoro::Task<>> tasks_;
};

// The host of the click-through stories: the match screen body with a side
// panel of the vision toggle, an "End Turn" button bound to endTurn, the
// debug section (both aids always on offer) and the inline action log, all
// refreshed after every rebuild of the body. Nothing of it ships in the game:
// the game's hosts place these themselves.
class TestMatchHost : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kEndTurnText = "End Turn";

    // The controller must have finished initialising and outlive the host.
    TestMatchHost(UnifiedGameController& controller, UISettings& settings, QWidget* parent = nullptr);
    ~TestMatchHost() override;

    UnifiedGameScreenBody* body() const { return body_; }
    QWidget* sidePanel() const { return sidePanel_; }
    SpectatorVisionToggle* visionToggle() const { return visionToggle_; }
    PaintedButton* endTurnButton() const { return endTurn_; }
    DebugSectionWidget* debugSection() const { return debugSection_; }
    InlineActionLogWidget* actionLog() const { return actionLog_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildSidePanel(QWidget* parent);
    void refreshSidePanel();

    UnifiedGameController& controller_;
    UnifiedGameScreenBody* body_ = nullptr;
    QWidget* sidePanel_ = nullptr;
    SpectatorVisionToggle* visionToggle_ = nullptr;
    PaintedButton* endTurn_ = nullptr;
    DebugSectionWidget* debugSection_ = nullptr;
    InlineActionLogWidget* actionLog_ = nullptr;
};

}  // namespace veyra
