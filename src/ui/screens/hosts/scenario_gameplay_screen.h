#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "async/match_lifetime.h"
#include "scenarios/scenario_definition.h"
#include "ui/screens/hosts/host_pages.h"
#include "ui/screens/hosts/host_panel_look.h"
#include "ui/screens/hosts/match_host.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/screen_services.h"

class QStackedWidget;

namespace veyra {

class HostSidePanel;
class PaintedBox;
class PlainLabel;
class UnifiedGameScreenBody;

// The page of one test scenario: the person at the machine as player 1
// against the AI, in a match whose hands, flows, turn, units and phase the
// scenario writes right after the usual set-up. It shows one of four pages:
// loading, error, the match (the gameplay body with the scenario side panel)
// or the scenario's end. Every page is titled with the scenario's name.
//
// It owns its match through its MatchHost: closing the page, "Restart" and
// "Retry" stop the running match first (see MatchHost), so a scenario's
// delayed battle start ends with its controller.
class ScenarioGameplayScreen : public QWidget, private FullscreenAwareMixin {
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
    ~ScenarioGameplayScreen() override;

    const ScreenServices& services() const { return services_; }
    const ScenarioPtr& scenario() const { return scenario_; }
    MatchHost& host() { return host_; }
    // The running controller (null while there is none), for tests to
    // arrange states.
    UnifiedGameController* controller() const { return host_.controller(); }

    // Chooses the page and recomputes its look values.
    void refresh();
    // Stops the running match and plays the scenario again from its definition.
    void restartScenario();
    void showError(const QString& text);

    HostPage page() const { return page_; }
    QWidget* currentPage() const;
    UnifiedGameScreenBody* body() const;
    HostSidePanel* sidePanel() const;
    bool isLoading() const { return start_.loading; }
    const std::optional<QString>& startError() const { return start_.error; }

private:
    void initializeScenario();
    QCoro::Task<> runStart(LifetimeToken token);
    QWidget* buildActionPanel(QWidget* parent);
    HostPanelCommands panelCommands();
    QString title() const;
    void buildPages();
    void refreshLoading();
    void refreshError();
    void refreshGameOver();
    void refreshMatch();

    ScenarioPtr scenario_;
    ScreenServices services_;
    MatchHost host_;
    HostStartState start_;
    HostPage page_ = HostPage::loading;

    HostPageSet pages_;
    PlainLabel* statusText_ = nullptr;
    PlainLabel* errorText_ = nullptr;
    PaintedBox* gameOverTitleBar_ = nullptr;
    PaintedBox* resultPanel_ = nullptr;
    PlainLabel* resultMark_ = nullptr;
    PlainLabel* resultText_ = nullptr;
    PlainLabel* turnsText_ = nullptr;
    std::unique_ptr<MatchBodySlot> matchBody_;
    QPointer<HostSidePanel> sidePanel_;
};

}  // namespace veyra
