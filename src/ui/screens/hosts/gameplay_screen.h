#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/match_lifetime.h"
#include "controller/standalone_match.h"
#include "model/board/position.h"
#include "ui/match_screen/host/match_host.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/screen_services.h"

class QHBoxLayout;
class QStackedWidget;

namespace veyra {

class CardLoaderService;
class IconBox;
class PaintedBox;
class PaintedButton;
class PlainLabel;
class StandaloneBoardView;
class Chip;
class StandaloneHandTile;

// The name the action bar gives a phase.
const char* standalonePhaseName(GamePhase phase);

// A plain match on a game manager of its own, both sides played at this one
// screen for whichever player is current. It deals the most recently saved
// deck to both players with the deck's champion, leads the match to player
// 1's first main phase and runs the turn loop with both sides waiting for
// the person at the screen: "End Turn" goes on to whatever the loop waits
// for. Taps on the board move, attack and place the selected hand card.
//
// Closing ends the screen's lifetime, resets the turn manager, which ends the
// match generation so a waiting or pausing loop stops, and only then frees
// the game manager.
class GameplayScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "Gameplay";
    static constexpr const char* kLoadingTitle = "Loading Game...";
    static constexpr const char* kErrorTitle = "Error";
    static constexpr const char* kBackToMenu = "Back to Menu";
    static constexpr const char* kTitlePrefix = "Veyra Quellum - Turn ";
    static constexpr const char* kFlowPrefix = "Flow: ";
    static constexpr const char* kNoCardsInHand = "No cards in hand";
    static constexpr const char* kMove = "Move";
    static constexpr const char* kAttack = "Attack";
    static constexpr const char* kEndTurn = "End Turn";
    static constexpr const char* kNoDecks = "No decks available. Please create a deck first.";
    static constexpr const char* kFailedToLoadDeck = "Failed to load deck";
    static constexpr const char* kKingNotFound = "King card not found";
    static constexpr const char* kDeckUnreadable = "Deck could not be read";
    // The deck's reasons are cut there: stored ids can be of any length.
    static constexpr int kShownReasonChars = 400;
    static constexpr const char* kFailedToInitialize = "Failed to initialize game: ";
    static constexpr const char* kExceptionPrefix = "Exception: ";
    // The log's line when the saved data could not be read.
    static constexpr const char* kSavedDataFailure = "Saved data could not be read: ";
    static constexpr const char* kPlayer1Name = "Player";
    static constexpr const char* kPlayer2Name = "Opponent";
    static constexpr std::chrono::milliseconds kRefusalDuration{2000};
    // Player 1's castle square (its champion's is the game manager's fixed one).
    static constexpr Position kCastleSquare{14, 7};
    static constexpr int kHandHeight = 120;
    static constexpr int kEmptyHandHeight = 100;

    // Starts at once: the loading page shows until the match is ready.
    explicit GameplayScreen(const ScreenServices& services, QWidget* parent = nullptr);
    ~GameplayScreen() override;

    const ScreenServices& services() const { return services_; }
    StandaloneMatch& match() { return *match_; }
    MatchHost& host() { return host_; }

    bool isLoading() const { return loading_; }
    const std::optional<QString>& errorText() const { return errorText_; }
    const UnitPtr& selectedUnit() const { return selectedUnit_; }
    const CardPtr& selectedCard() const { return selectedCard_; }
    bool moveMode() const { return moveMode_; }
    bool attackMode() const { return attackMode_; }

    // The board input: move, attack, place the selected card, else select
    // the current player's unit on the cell; each refusal shows and falls
    // through to the next step.
    void onCellTap(const Position& cell, const UnitPtr& unit);
    // Selects the hand card at `index`, or clears the selection when it is
    // the selected one; the unit selection and both modes clear either way.
    void onHandCardTap(int index);
    void toggleMoveMode();
    void toggleAttackMode();
    // Ends what the loop waits for from the current player (a standby wait
    // or priority, the main phase, a unit's battle turn) and clears the
    // selections and modes.
    void endTurn();
    // A refusal, red at the foot of the page for 2 s.
    void showError(const QString& text);

    // Chooses the page and recomputes its look values from the game state.
    void refresh();
    QWidget* currentPage() const;
    StandaloneBoardView* boardView() const { return board_; }
    StandaloneHandTile* handTile(int index) const;

protected:
    // From the dealt match to player 1's first turn: the mulligan ends (which
    // places player 2's pieces), then player 1's champion and castle are
    // placed. Answers the first refusal, if any.
    virtual std::optional<std::string> leadIn(StandaloneMatch& match);

    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> runStart(LifetimeToken token);
    // Reads the newest saved deck, checks it against the deck rules and deals
    // it to both players; throws the start's refusals, a broken deck's with
    // its reasons.
    void dealSavedDeck();
    void wireTurnLoop();
    void clearSelection();
    // The page choice and its look values; refresh() runs it through the host.
    void refreshPage();
    void buildPages();
    QWidget* buildMatchPage();
    void refreshMatch();
    void refreshInfoBar(int side);
    void refreshHand();
    void refreshActionBar();
    void applyScale();
    double scale() const;

    ScreenServices services_;
    MatchHost host_;
    std::unique_ptr<StandaloneMatch> match_;
    std::unique_ptr<CardLoaderService> cards_;
    bool loading_ = true;
    std::optional<QString> errorText_;
    UnitPtr selectedUnit_;
    CardPtr selectedCard_;
    // The selected card's tile: copies of a card share one object.
    int selectedCardIndex_ = -1;
    bool moveMode_ = false;
    bool attackMode_ = false;

    QStackedWidget* pages_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    PlainLabel* errorLabel_ = nullptr;
    QWidget* matchPage_ = nullptr;
    PaintedBox* titleBar_ = nullptr;
    PlainLabel* title_ = nullptr;
    Chip* flowChip_ = nullptr;
    struct InfoBar {
        PaintedBox* bar = nullptr;
        PlainLabel* name = nullptr;
        Chip* hp = nullptr;
        Chip* deck = nullptr;
        Chip* hand = nullptr;
    };
    // Player 1's, then player 2's.
    InfoBar infoBars_[2];
    StandaloneBoardView* board_ = nullptr;
    QWidget* handArea_ = nullptr;
    QWidget* handScroller_ = nullptr;
    QWidget* handStrip_ = nullptr;
    QHBoxLayout* handRow_ = nullptr;
    PlainLabel* emptyHand_ = nullptr;
    std::vector<StandaloneHandTile*> handTiles_;
    int handCount_ = 0;
    PaintedBox* actionBar_ = nullptr;
    PlainLabel* phaseName_ = nullptr;
    PaintedButton* moveButton_ = nullptr;
    PaintedButton* attackButton_ = nullptr;
    PaintedButton* endTurnButton_ = nullptr;
};

}  // namespace veyra
