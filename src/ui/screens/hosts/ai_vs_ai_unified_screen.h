#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "async/match_lifetime.h"
#include "model/board/position.h"
#include "ui/screens/hosts/match_host_screen.h"

class QSlider;

namespace veyra {

class AIControlPanel;
class AIPersonalityManager;
class UnifiedGameController;
class PaintedButton;
class PersonalitySelector;
class PlainLabel;
class UnifiedGameScreenBody;

// The pages of the AI-versus-AI screen: the hosts' pages, the set-up page
// among them.
using AIvsAIPage = HostPage;

// The first rule that holds: personalities still loading, the set-up page,
// then the match host's choice (start error, loading, controller error, game
// over, the match).
AIvsAIPage chooseAIvsAIPage(bool personalitiesLoading, bool setup, const HostPageInputs& match);

// The default choices over the enabled personalities: player 1 the first
// with the id "arcana_11_justice", player 2 the first with
// "arcana_07_the_chariot", each else the first in the list.
struct AIvsAIChoices {
    AIPersonalityPtr player1;
    AIPersonalityPtr player2;
};
AIvsAIChoices defaultAIvsAIChoices(const std::vector<AIPersonalityPtr>& personalities);

// Lets the person at the machine watch two AI players play a whole match: a
// set-up page chooses each side's personality and the game speed; the match
// then runs in spectator mode on the gameplay body with the AI control panel
// at its side, until the game-over page names the winner.
//
// The screen ends the mulligan, places player 1's champion and castle (the
// match places player 2's by itself) and starts the turn loop. A start that
// fails at any step, a refused placement included, shows the error page.
//
// It owns its match through its MatchHost: closing the page, "New Game" and
// "Retry" stop the running match first (see MatchHost and MatchHostScreen).
class AIvsAIUnifiedScreen : public MatchHostScreen {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "AIvsAI";
    static constexpr const char* kTitle = "AI vs AI";
    static constexpr const char* kSetupTitle = "AI vs AI - Setup";
    static constexpr const char* kErrorTitle = "AI vs AI - Error";
    static constexpr const char* kGameOverTitle = "AI vs AI - Game Over";
    static constexpr const char* kRobot = "🤖";
    static constexpr const char* kBanner = "AI vs AI Battle";
    static constexpr const char* kPlayer1Label = "Player 1 (Blue)";
    static constexpr const char* kPlayer2Label = "Player 2 (Red)";
    static constexpr const char* kVersus = "VS";
    static constexpr const char* kGameSpeed = "Game Speed";
    static constexpr const char* kSlowestLabel = "0.5x";
    static constexpr const char* kFastestLabel = "4x";
    static constexpr const char* kStartBattle = "START BATTLE";
    static constexpr const char* kLoading = "Loading...";
    static constexpr const char* kUnknownError = "Unknown error";
    static constexpr const char* kRetry = "Retry";
    static constexpr const char* kBackToMenu = "Back to Menu";
    static constexpr const char* kNewGame = "New Game";
    static constexpr const char* kTrophy = "🏆";
    static constexpr const char* kWinsSuffix = " Wins!";
    static constexpr const char* kGameEndedAfter = "Game ended after ";
    static constexpr const char* kTurnsSuffix = " turns";
    static constexpr const char* kFailedToLoadPersonalities = "[AIvsAI] Failed to load personalities: ";
    static constexpr const char* kFailedToStart = "[AIvsAI] Failed to start: ";
    static constexpr const char* kPlayer1Default = "arcana_11_justice";
    static constexpr const char* kPlayer2Default = "arcana_07_the_chariot";
    static constexpr double kInitialSpeed = 1.0;
    static constexpr int kSetupMaxWidth = 600;
    // Player 1's castle square; its champion's is the set-up command's own.
    static constexpr Position kPlayer1CastleCell{14, 7};

    // Answers the enabled personalities; may throw.
    using PersonalityLoader = std::function<QCoro::Task<std::vector<AIPersonalityPtr>>()>;
    // Places player 1's champion and castle in the set-up phase; answers the
    // first refusal.
    using SetupPlacement = std::function<std::optional<std::string>(UnifiedGameController&)>;
    // The two steps that reach outside the screen; empty ones take the
    // defaults below.
    struct Steps {
        PersonalityLoader loadPersonalities;
        SetupPlacement placePlayer1;
    };
    // Loads the catalogue once and lists its enabled personalities.
    static QCoro::Task<std::vector<AIPersonalityPtr>> loadEnabledPersonalities(AIPersonalityManager& manager);
    // The game manager's set-up commands: the champion's square, then the
    // castle at kPlayer1CastleCell.
    static std::optional<std::string> placePlayer1Pieces(UnifiedGameController& controller);

    // Starts loading the personalities at once: the loading page shows until
    // the set-up page can.
    explicit AIvsAIUnifiedScreen(const ScreenServices& services, QWidget* parent = nullptr);
    AIvsAIUnifiedScreen(const ScreenServices& services, Steps steps, QWidget* parent = nullptr);

    // Starts a match with the chosen personalities and speed; does nothing
    // unless both sides have a personality. A running match is stopped first.
    void startGame();
    // Ends the mulligan, places player 1's pieces and starts the turn loop;
    // only while a controller exists.
    void runSetupAndStart();
    // Stops the match and shows the set-up page with the choices kept.
    void newGame();

    AIControlPanel* controlPanel() const;
    const std::vector<AIPersonalityPtr>& personalities() const { return personalities_; }
    const AIPersonalityPtr& player1() const { return player1_; }
    const AIPersonalityPtr& player2() const { return player2_; }
    double speed() const { return speed_; }
    bool isLoadingPersonalities() const { return personalitiesLoading_; }

protected:
    QCoro::Task<StartPlan> startPlan(LifetimeToken token) override;
    void started(UnifiedGameController& controller) override;
    bool canStart() const override { return player1_ && player2_; }
    HostPage choosePage() const override;
    void refreshOwnPage(HostPage page) override;
    QWidget* buildSidePanel(QWidget* parent) override;
    void refreshSidePanel() override;

private:
    QCoro::Task<> runLoadPersonalities(LifetimeToken token);
    void buildPages();
    QWidget* buildSetupPage(QWidget* parent);
    QWidget* buildSpeedControl(QWidget* parent);
    QWidget* buildGameOverPage(QWidget* parent);
    void refreshSetup();
    void refreshGameOver();

    Steps steps_;
    std::vector<AIPersonalityPtr> personalities_;
    AIPersonalityPtr player1_;
    AIPersonalityPtr player2_;
    double speed_ = kInitialSpeed;
    bool personalitiesLoading_ = true;
    bool setup_ = true;

    PersonalitySelector* player1Selector_ = nullptr;
    PersonalitySelector* player2Selector_ = nullptr;
    QSlider* gameSpeedSlider_ = nullptr;
    PlainLabel* gameSpeedValue_ = nullptr;
    PaintedButton* startBattle_ = nullptr;
    PlainLabel* winnerText_ = nullptr;
    PlainLabel* turnsText_ = nullptr;
};

}  // namespace veyra
