#pragma once

#include <QString>
#include <QWidget>

#include "scenarios/scenario_definition.h"
#include "ui/match_screen/side_panel/host_panel_look.h"
#include "ui/screens/hosts/match_host_screen.h"

namespace veyra {

class HostSidePanel;
class PaintedBox;
class PlainLabel;

// The page of one test scenario: the person at the machine as player 1
// against the AI, in a match whose hands, flows, turn, units and phase the
// scenario writes right after the usual set-up. It shows one of four pages:
// loading, error, the match (the gameplay body with the scenario side panel)
// or the scenario's end. Every page is titled with the scenario's name.
//
// It owns its match through its MatchHost: closing the page, "Restart" and
// "Retry" stop the running match first (see MatchHost and MatchHostScreen),
// so a scenario's delayed battle start ends with its controller.
class ScenarioGameplayScreen : public MatchHostScreen {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "Scenario";
    static constexpr const char* kTitlePrefix = "Scenario: ";
    static constexpr const char* kLoading = "Loading scenario...";
    static constexpr const char* kRetry = "Retry";
    static constexpr const char* kBack = "Back";
    static constexpr const char* kBackToScenarios = "Back to Scenarios";
    static constexpr const char* kCompletedMark = "✅";
    static constexpr const char* kFailedMark = "❌";
    static constexpr const char* kCompleted = "Scenario Complete!";
    static constexpr const char* kFailed = "Scenario Failed";
    static constexpr const char* kTurnsPrefix = "Turns: ";
    static constexpr const char* kStarted = "[Scenario] Started: ";
    static constexpr const char* kFailedToStart = "[Scenario] Failed to start: ";

    // Starts at once: the loading page shows until the match is ready.
    ScenarioGameplayScreen(ScenarioPtr scenario, const ScreenServices& services, QWidget* parent = nullptr);

    const ScenarioPtr& scenario() const { return scenario_; }

    // Stops the running match and plays the scenario again from its definition.
    void restartScenario();
    HostSidePanel* sidePanel() const;

protected:
    QCoro::Task<StartPlan> startPlan(LifetimeToken token) override;
    void started(UnifiedGameController& controller) override;
    void refreshOwnPage(HostPage page) override;
    QWidget* buildSidePanel(QWidget* parent) override;
    void refreshSidePanel() override;

private:
    HostPanelCommands panelCommands();
    QString title() const;
    void buildPages();
    void refreshGameOver();

    ScenarioPtr scenario_;

    PaintedBox* gameOverTitleBar_ = nullptr;
    PaintedBox* resultPanel_ = nullptr;
    PlainLabel* resultMark_ = nullptr;
    PlainLabel* resultText_ = nullptr;
    PlainLabel* turnsText_ = nullptr;
};

}  // namespace veyra
