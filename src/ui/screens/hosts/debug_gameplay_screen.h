#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "controller/game_mode_selection.h"
#include "ui/screens/hosts/host_pages.h"
#include "ui/match_screen/side_panel/host_panel_look.h"
#include "ui/screens/hosts/match_host_screen.h"

namespace veyra {

class HostSidePanel;
class PaintedBox;
class PlainLabel;

// The page of a match of the person at the machine against an AI: it loads
// the cards and the personalities, picks the opponent and the side from the
// game-mode selection (at random where it leaves them open), deals the user
// the saved deck it names (a deck that breaks the deck rules fails the start
// with its reasons), starts the match
// and shows one of four pages: loading, error, the match (the gameplay body
// with the debug side panel) or game over.
//
// It owns its match through its MatchHost: closing the page, "New Game" and
// "Retry" stop the running match first (see MatchHost and MatchHostScreen).
class DebugGameplayScreen : public MatchHostScreen {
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

    const std::optional<GameModeSelection>& selection() const { return selection_; }

    void newGame();
    HostSidePanel* sidePanel() const;

protected:
    QCoro::Task<StartPlan> startPlan(LifetimeToken token) override;
    void started(UnifiedGameController& controller) override;
    void refreshOwnPage(HostPage page) override;
    QWidget* buildSidePanel(QWidget* parent) override;
    void refreshSidePanel() override;

private:
    HostPanelCommands panelCommands();
    void buildPages();
    void refreshGameOver();

    std::optional<GameModeSelection> selection_;
    // The sides of the running start, for its log line.
    std::string humanSide_;
    std::string opponentName_;

    PaintedBox* gameOverTitleBar_ = nullptr;
    PlainLabel* gameOverTitle_ = nullptr;
    PaintedBox* resultPanel_ = nullptr;
    PlainLabel* resultEmoji_ = nullptr;
    PlainLabel* resultText_ = nullptr;
    PlainLabel* turnsText_ = nullptr;
};

}  // namespace veyra
