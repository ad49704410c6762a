#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/match_lifetime.h"
#include "controller/game_mode_config.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/screen_services.h"
#include "ui/screens/hosts/host_pages.h"
#include "ui/match_screen/host/match_host.h"

class QAbstractButton;
class QStackedWidget;

namespace veyra {

class PlainLabel;
class UnifiedGameScreenBody;

// The page of a match against a controller, as every such host has it: one
// start sequence (the loading page, the controller made and initialised, the
// error page with "Retry" when it fails, the match once it is ready), one page
// choice, and one refresh, which each change of the controller runs once.
//
// A host is its pages and its side panel: it builds its pages in pageStack()
// and hands them over with setPages(), says how a match starts (startPlan),
// builds the side panel the match body shows (buildSidePanel) and fills in
// the look values of its own pages (refreshOwnPage). The base wires the rest:
// the loading line, the error text, "Retry" and the ways back, the body on the
// match page, the side panel's refresh after each of the body's rebuilds.
//
// It owns its match through its MatchHost: closing the page and every
// restart stop the running match first (see MatchHost).
class MatchHostScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    ~MatchHostScreen() override;

    const ScreenServices& services() const { return services_; }
    MatchHost& host() { return host_; }
    // The running controller (null while there is none), for tests to
    // arrange states.
    UnifiedGameController* controller() const { return host_.controller(); }

    // Chooses the page and recomputes its look values.
    void refresh();
    void showError(const QString& text);

    HostPage page() const { return page_; }
    QWidget* currentPage() const;
    UnifiedGameScreenBody* body() const;
    bool isLoading() const { return start_.loading; }
    const std::optional<QString>& startError() const { return start_.error; }

protected:
    // What tells one host's start apart.
    struct Naming {
        // The component its detached start sequence reports under.
        const char* component;
        // The line printed and forwarded before a failed start's reason.
        const char* failedToStart;
    };
    MatchHostScreen(const ScreenServices& services, const char* objectName, Naming naming, QWidget* parent);

    // ---- what a host supplies ----

    // The pages, built in pageStack() (the stack keeps them in this order).
    struct Pages {
        QWidget* loading = nullptr;
        // Shows the controller's status while there is one, else `loadingText`.
        PlainLabel* loadingStatus = nullptr;
        QString loadingText;
        // Only for a host that sets its match up on a page of its own.
        QWidget* setup = nullptr;
        QWidget* error = nullptr;
        // The start's error, else the controller's, else "Unknown error".
        PlainLabel* errorText = nullptr;
        // Starts again (see restart()).
        QAbstractButton* retry = nullptr;
        QWidget* gameOver = nullptr;
        // A vertical box: the match body goes at its end.
        QWidget* match = nullptr;
        // Each leads the way back.
        std::vector<QAbstractButton*> back;
    };
    QStackedWidget* pageStack() const { return stack_; }
    void setPages(const Pages& pages);

    // How a match starts: its configuration and its cards.
    struct StartPlan {
        GameModeConfig config;
        // Read once the controller exists.
        MatchHost::CardSource cards;
    };
    // Reads what the match needs (may wait, may throw: the error page then
    // shows the reason).
    virtual QCoro::Task<StartPlan> startPlan(LifetimeToken token) = 0;
    // After a start whose controller initialised, before the page refreshes.
    virtual void started(UnifiedGameController& controller) { (void)controller; }
    // Whether a start may begin now.
    virtual bool canStart() const { return true; }
    // The page to show; by default the page choice over the start and the
    // controller.
    virtual HostPage choosePage() const;
    // The host's own look values for `page` (game over, set-up).
    virtual void refreshOwnPage(HostPage page) { (void)page; }
    // The side panel of a match body, and its refresh after each rebuild.
    virtual QWidget* buildSidePanel(QWidget* parent) = 0;
    virtual void refreshSidePanel() {}
    // The side panel of the shown body (null when none).
    QWidget* sidePanelWidget() const { return sidePanel_; }

    // ---- what the base does ----

    // Stops the running match (if any) and starts a new one, when canStart().
    void restart();
    // Stops the running match and forgets its body and side panel.
    void stopMatch();
    // Records a start that failed without throwing: printed, forwarded,
    // shown on the error page.
    void failStart(const std::string& reason);
    const HostStartState& startState() const { return start_; }

private:
    QCoro::Task<> runStart(LifetimeToken token);
    void refreshPage();

    ScreenServices services_;
    Naming naming_;
    MatchHost host_;
    HostStartState start_;
    HostPage page_ = HostPage::loading;
    bool tearingDown_ = false;

    QStackedWidget* stack_ = nullptr;
    Pages pages_;
    std::unique_ptr<MatchBodySlot> matchBody_;
    QPointer<QWidget> sidePanel_;
};

}  // namespace veyra
