#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "async/match_lifetime.h"
#include "controller/game_mode_selection.h"
#include "ui/screens/hosts/host_pages.h"
#include "ui/screens/hosts/host_panel_look.h"
#include "ui/screens/hosts/match_host.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/screen_services.h"

class QStackedWidget;

namespace veyra {

class HostSidePanel;
class IconBox;
class PaintedBox;
class PaintedButton;
class PlainLabel;
class UnifiedGameScreenBody;

// The page of a match of the person at the machine against an AI: it loads
// the cards and the personalities, picks the opponent and the side from the
// game-mode selection (at random where it leaves them open), deals the user
// the saved deck it names (a deck that breaks the deck rules fails the start
// with its reasons), starts the match
// and shows one of four pages: loading, error, the match (the gameplay body
// with the debug side panel) or game over.
//
// It owns its match through its MatchHost: closing the page, "New Game" and
// "Retry" stop the running match first (see MatchHost).
class DebugGameplayScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "DebugGameplay";
    static constexpr const char* kTitle = "Debug Gameplay";
    static constexpr const char* kErrorTitle = "Debug Gameplay - Error";
    static constexpr const char* kLoading = "Loading...";
    static constexpr const char* kUnknownError = hostpage::kUnknownError;
    static constexpr const char* kRetry = "Retry";
    static constexpr const char* kBackToMenu = "Back to Menu";
    static constexpr const char* kNewGame = "New Game";
    static constexpr const char* kVictory = "Victory!";
    static constexpr const char* kDefeat = "Defeat";
    static constexpr const char* kTrophy = "🏆";
    static constexpr const char* kSkull = "💀";
    static constexpr const char* kYouWin = "You Win!";
    static constexpr const char* kYouLose = "You Lose";
    static constexpr const char* kGameEndedAfter = "Game ended after ";
    static constexpr const char* kTurnsSuffix = " turns";
    static constexpr const char* kGameStarted = "[DebugGameplay] Game started - Human: ";
    static constexpr const char* kGameStartedAI = ", AI: ";
    static constexpr const char* kFailedToStart = "[DebugGameplay] Failed to start: ";

    // Starts at once: the loading page shows until the match is ready.
    DebugGameplayScreen(const ScreenServices& services, std::optional<GameModeSelection> selection,
                        QWidget* parent = nullptr);
    ~DebugGameplayScreen() override;

    const ScreenServices& services() const { return services_; }
    const std::optional<GameModeSelection>& selection() const { return selection_; }
    MatchHost& host() { return host_; }
    // The running controller (null while there is none), for tests to
    // arrange states.
    UnifiedGameController* controller() const { return host_.controller(); }

    // Chooses the page and recomputes its look values.
    void refresh();
    void newGame();
    void showError(const QString& text);

    HostPage page() const { return page_; }
    QWidget* currentPage() const;
    UnifiedGameScreenBody* body() const;
    HostSidePanel* sidePanel() const;
    bool isLoading() const { return start_.loading; }
    const std::optional<QString>& startError() const { return start_.error; }

private:
    void startGame();
    QCoro::Task<> runStart(LifetimeToken token);
    QWidget* buildActionPanel(QWidget* parent);
    HostPanelCommands panelCommands();
    void buildPages();
    void refreshLoading();
    void refreshError();
    void refreshGameOver();
    void refreshMatch();

    ScreenServices services_;
    std::optional<GameModeSelection> selection_;
    MatchHost host_;
    HostStartState start_;
    HostPage page_ = HostPage::loading;

    HostPageSet pages_;
    PlainLabel* statusText_ = nullptr;
    PlainLabel* errorText_ = nullptr;
    PaintedBox* gameOverTitleBar_ = nullptr;
    PlainLabel* gameOverTitle_ = nullptr;
    PaintedBox* resultPanel_ = nullptr;
    PlainLabel* resultEmoji_ = nullptr;
    PlainLabel* resultText_ = nullptr;
    PlainLabel* turnsText_ = nullptr;
    std::unique_ptr<MatchBodySlot> matchBody_;
    QPointer<HostSidePanel> sidePanel_;
};

}  // namespace veyra
