#pragma once

#include <QObject>
#include <QRectF>
#include <QCoroTask>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ai/ai_controller.h"
#include "ai/ai_personality_manager.h"
#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "base/ordered.h"
#include "base/random_source.h"
#include "controller/announcement_wait.h"
#include "controller/match_selection.h"
#include "controller/game_mode_config.h"
#include "controller/human_wait.h"
#include "controller/match_view.h"
#include "controller/unit_movement_animator.h"
#include "feedback/unit_overlay_controller.h"
#include "match/card_activation_manager.h"
#include "match/game_manager.h"
#include "model/card/card_catalogue.h"
#include "rules/game_start_system.h"

namespace veyra {

// What a controller takes from its host; the game's process-wide services by
// default. The pacer, ids, clock and personality catalogue must outlive the
// controller.
struct ControllerServices {
    // Absent: every random source of the match is unseeded.
    std::optional<std::uint64_t> seed{};
    const Pacer* pacer = &Pacer::global();
    IdGenerator* ids = &IdGenerator::global();
    const Clock* clock = &Clock::system();
    AIPersonalityManager* personalities = &AIPersonalityManager::instance();
};

// The winner of a match that is over: player 2 when player 1's champion has
// fallen (a double loss included), player 1 when player 2's champion has,
// player 2 when player 1's castle has, else player 1. The controller names
// its winner by it, and hosts use it when a match ended without a name.
Player winnerOf(const GameState& state);

// What the screens show of a match's course: the status line, the
// announcements under way, the card activation on show and the result. The
// controller writes it; the screens read it through course().
struct MatchCourse {
    std::string statusMessage;
    std::optional<GamePhase> announcedPhase;
    std::optional<bool> announcedShift;
    std::optional<DrawVfxInfo> drawNotification;
    std::optional<std::string> drawNotificationPlayerName;
    std::optional<CardActivation> activeActivation;
    bool isActivationShowing = false;
    std::int64_t turnsPlayed = 0;
    std::optional<std::string> winnerName;
};

// A resolved unit card of a human side still waiting for its cell.
struct PendingPlacement {
    CardPtr card;
    Player player = Player::player1;
};

// Joins one match to the screens: deals it, answers the turn loop's hooks
// with announcements, waits and AI turns, carries the player's commands and
// tells its listeners (changed()) after every change. Its operations are
// spread over one source file per concern (controller_*.cpp).
//
// Lifetime: dispose() (also run by the destructor) ends the match's
// generation, so every wait and detached task of the match stops at its next
// await without touching the controller; commands and hooks then do nothing.
class UnifiedGameController : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "UnifiedGameController";
    static constexpr const char* kInitializing = "Initializing...";
    static constexpr const char* kInitializingGame = "Initializing game...";
    static constexpr const char* kLoadingPersonalities = "Loading AI personalities...";
    static constexpr const char* kGameReady = "Game ready!";
    static constexpr const char* kFailedToInitialize = "Failed to initialize: ";
    static constexpr const char* kHumanPlayer1Name = "Player";
    static constexpr const char* kAIPlayer1Name = "AI Alpha";
    static constexpr const char* kHumanPlayer2Name = "Player 2";
    static constexpr const char* kAIPlayer2Name = "AI Opponent";
    static constexpr const char* kFallbackPersonalityId = "balanced_standard";
    static constexpr const char* kAnimatorMissing = "Movement animator not initialized";
    static constexpr const char* kDeckIsEmpty = "Deck is empty!";
    static constexpr const char* kDebugAddedFlow = "[Debug] Added 1 flow. Current: ";
    static constexpr const char* kDebugDrewCard = "[Debug] Drew card: ";

    static constexpr std::chrono::milliseconds kPhaseAnnouncementTime{2000};
    static constexpr std::chrono::milliseconds kVeyraShiftTime{1500};
    static constexpr std::chrono::milliseconds kPreBattleIntroTime{6800};
    static constexpr std::chrono::milliseconds kDrawNotificationTime{2100};
    static constexpr std::chrono::milliseconds kScenarioAIPassDelay{100};
    static constexpr std::chrono::milliseconds kScenarioStartDelay{100};

    explicit UnifiedGameController(GameModeConfig config, ControllerServices services = {});
    ~UnifiedGameController() override;
    UnifiedGameController(const UnifiedGameController&) = delete;
    UnifiedGameController& operator=(const UnifiedGameController&) = delete;

    const GameModeConfig config;

    // The engine itself, for a story battle's scripts, which change the match
    // outside the rules (its bridge and its flow settings). No screen calls
    // it: the screens read the view and send the commands below.
    GameManager& scriptEngine() { return *gameManager_; }
    // Test and tool set-up only: the engine, writable, for a test, the monkey
    // or the soak that arranges or drives a match where no command reaches.
    // No screen calls it.
    GameManager& gameManagerForTesting() { return *gameManager_; }
    // What the screens read: the selection (replaced by initialize, like the
    // match: read it at the time of use) and the match through the read
    // model. The screens change the selection only through the commands.
    const MatchSelection& selection() const { return *state_; }
    // Test set-up only: the selection, writable, for a test that arranges a
    // selection no command reaches. No screen calls it.
    MatchSelection& selectionForTesting() { return *state_; }
    MatchView view() { return MatchView(this); }
    // The match's feedback streams, which the board's layers follow.
    HitsplatController& hitsplatController() { return gameManager_->hitsplatController(); }
    SocketNotificationController& socketNotificationController() {
        return gameManager_->socketNotificationController();
    }
    VfxController& vfxController() { return gameManager_->vfxController(); }
    // The match's lifetime: work a screen starts for the match stops with it.
    LifetimeToken matchLifetime() const { return gameManager_->lifetimeToken(); }
    UnitOverlayController& unitOverlayController() { return *unitOverlayController_; }
    const std::shared_ptr<AIController>& player1AI() const { return player1AI_; }
    const std::shared_ptr<AIController>& player2AI() const { return player2AI_; }
    UnitMovementAnimator* movementAnimator() const { return movementAnimator_.get(); }
    RandomSource& random() { return random_; }
    // The match's time: a match screen reads its clock and starts its timers
    // on its pacer, so virtual time moves the screen and the match together.
    const Clock& clock() const { return clock_; }
    const Pacer& pacer() const { return pacer_; }
    bool isDisposed() const { return !lifetime_.isAlive(); }

    // ---- the match's course, as the screens read it ----
    // True from the start until the match is dealt (or failed).
    bool isLoading() const { return isLoading_; }
    // Why the match failed to start; none while it starts or runs.
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    // Whether the turn loop has been started.
    bool turnProcessingStarted() const { return turnProcessingStarted_; }
    // True while the pre-battle intro plays.
    bool showingPreBattleIntro() const { return showingPreBattleIntro_; }
    // Whether a match between two AI sides is held (togglePause).
    bool isPaused() const { return isPaused_; }
    const MatchCourse& course() const { return course_; }
    // Test set-up only: the course as a test arranges it where no command
    // reaches. No screen calls it.
    MatchCourse& courseForTesting() { return course_; }

    // Where each unit on its way across the board stands now, by unit id; a
    // unit is in it only while it moves.
    const OrderedMap<std::string, VisualPosition>& unitVisualPositions() const { return unitVisualPositions_; }
    // Test set-up only: the moving units, as a test places them mid-way.
    OrderedMap<std::string, VisualPosition>& unitVisualPositionsForTesting() { return unitVisualPositions_; }
    // Completes when the movement under way ends; null while none runs.
    const std::shared_ptr<OneShot<>>& movementCompleter() const { return movementCompleter_; }
    // The unit whose battle turn the loop runs; null outside one.
    const UnitPtr& currentBattleUnit() const { return currentBattleUnit_; }
    // Test set-up only: the battle unit, as a test arranges a battle turn the
    // loop has not reached.
    UnitPtr& currentBattleUnitForTesting() { return currentBattleUnit_; }
    // First in, first out; the head is the card the next board tap places.
    const std::deque<PendingPlacement>& pendingPlacements() const { return pendingPlacements_; }
    // Test set-up only: the placements, as a test queues a resolved card.
    std::deque<PendingPlacement>& pendingPlacementsForTesting() { return pendingPlacements_; }
    CardPtr pendingPlacementCard() const {
        return pendingPlacements_.empty() ? nullptr : pendingPlacements_.front().card;
    }
    // Where the popup stands beside the chosen thing on screen (its anchor);
    // none while no popup is asked for.
    const std::optional<QRectF>& selectedElementRect() const { return selectedElementRect_; }
    // Grows each time the anchor is asked for afresh for a unit that may
    // already be selected: the board reports a selected cell once per
    // selection, so without a new request a unit that stayed selected while
    // its anchor was dropped would never anchor its popup again.
    std::uint64_t anchorRequest() const { return anchorRequest_; }

    // The completers of the four waits (null before the first showing).
    const std::shared_ptr<OneShot<>>& phaseAnnouncementCompleter() const { return phaseWait_.completer(); }
    const std::shared_ptr<OneShot<>>& shiftAnnouncementCompleter() const { return shiftWait_.completer(); }
    const std::shared_ptr<OneShot<>>& preBattleIntroCompleter() const { return introWait_.completer(); }
    const std::shared_ptr<OneShot<>>& drawNotificationCompleter() const { return drawWait_.completer(); }

    // ---- life of the match ----
    // Deals and sets up the match; never fails outward (a failure ends in
    // errorMessage).
    QCoro::Task<> initialize(const CardCatalogue& catalogue);
    void dispose();
    void notifyListeners();
    // Completes with none whether or not the unit moved; a refusal reaches
    // error().
    QCoro::Task<std::optional<std::string>> moveUnitAnimated(UnitPtr unit, Position target);
    // The side's personality from the mode, else "balanced_standard", else
    // the first enabled one, else none.
    AIPersonalityPtr personalityFor(Player side) const;
    // The name a side plays under: "Player" / "Player 2" for a human side,
    // else the character name of the side's chosen personality, else "AI
    // Alpha" / "AI Opponent".
    std::string sideName(Player side) const;
    // clamp(round(40 r³) + 60, 60, 100) of one draw.
    std::int64_t generateBiasedDeckSize(RandomSource& random) const;

    // ---- callbacks (controller_callbacks.cpp) ----
    void wireCallbacks();
    QCoro::Task<> applyScenario(ScenarioPtr scenario, const CardCatalogue& catalogue);

    // ---- phase announcements (controller_phase_announcements.cpp) ----
    QCoro::Task<> showPhaseAnnouncement(GamePhase phase);
    QCoro::Task<> showVeyraShift(bool isSun);
    QCoro::Task<> showPreBattleIntro();
    void onAnnouncementComplete();
    void onPreBattleIntroComplete();

    // ---- draw notifications (controller_draw_notifications.cpp) ----
    QCoro::Task<> showDrawNotification(DrawVfxInfo info, Player player);
    void onDrawNotificationComplete();

    // ---- AI processing (controller_ai_processing.cpp) ----
    QCoro::Task<> processAIMainPhase();
    QCoro::Task<> processAIBattleUnit(UnitPtr unit);
    QCoro::Task<> waitWhilePaused();
    void handleGameOver();

    // ---- turn control (controller_turn_control.cpp) ----
    void startTurnProcessing();
    void endTurn();
    void endMulliganPhase();
    void doMulligan();
    void togglePause();
    void onUseUnitAbility(const UnitPtr& unit, std::int64_t abilityIndex, const CardPtr& cardToDiscard = nullptr);
    void onUnequipItem(const UnitPtr& unit, std::int64_t slot);
    void onUseItem(const UnitPtr& unit, std::int64_t slot);
    void debugAddFlow();
    void debugDrawCard();
    // The loop's present wait on the human side; none while it runs on, waits
    // on the AI, or an announcement holds it.
    HumanWait humanWait() const;
    // True exactly while pass() ends a wait: the standby wait, or a response
    // window in which the human side holds priority.
    bool canPass() const;
    // Ends the standby wait or passes the human side's priority; nothing
    // otherwise.
    void pass();

    // ---- card activation hooks (controller_card_activation.cpp) ----
    void handleActivationStarted(const CardActivation& activation);
    void handleActivationResolved(const CardActivation& activation);
    void selectActivatedCard(const CardActivation& activation);
    void resolveActivation();

    // ---- battle phase hooks (controller_battle_phase.cpp) ----
    void handleBattlePhaseUnitTurn(const UnitPtr& unit);
    void handleWaitingForBattleAction();

    // ---- human input: board taps (controller_cell_tap.cpp), card casting
    // (controller_card_activation.cpp), socket slots
    // (controller_socket_operations.cpp) and battle buttons
    // (controller_battle_phase.cpp) ----
    static constexpr const char* kInvalidTarget = "Invalid target";
    static constexpr const char* kTargetingCancelled = "Targeting cancelled";
    static constexpr const char* kBattleAbilityCancelled = "Battle ability cancelled";
    static constexpr const char* kTributeSelectionCancelled = "Tribute selection cancelled";
    static constexpr const char* kCannotMoveThere = "Cannot move there";
    static constexpr const char* kCannotAttack = "Cannot attack";
    static constexpr const char* kNoCardSelected = "No card selected";
    static constexpr const char* kSocketOnlyInMainPhase = "Can only socket cards during Main Phase";
    static constexpr const char* kNotYourTurn = "Not your turn";
    static constexpr const char* kFailedToSocket = "Failed to socket card";
    static constexpr const char* kSelectHandCardFirst = "Select a card from your hand first";
    static constexpr const char* kNoCardInSocket = "No card in that socket";
    static constexpr const char* kCastFromSocketOnlyInMainPhase = "Can only cast from socket during Main Phase";
    static constexpr const char* kNotThisUnitsTurn = "Not this unit's turn";
    static constexpr const char* kCannotUseBattleAbility = "Cannot use battle ability";
    static constexpr const char* kNoBattleAbility = "Unit has no battle ability";
    static constexpr const char* kNoTargetsInRange = "No valid targets in range";
    static constexpr const char* kNoPlacementPositions = "No valid placement positions";
    static constexpr const char* kInvalidPosition = "Invalid position";
    static constexpr const char* kNoCardsToDiscard = "No cards to discard";
    // Built texts: prefix, value, suffix.
    static constexpr const char* kNoValidTargetsFor = "No valid targets for ";
    static constexpr const char* kNotEnoughTributes = "Not enough units to tribute (need ";
    static constexpr const char* kTributesHave = ", have ";
    static constexpr const char* kSelectTributes = "Select ";
    static constexpr const char* kUnitsToTribute = " units to tribute";
    static constexpr const char* kNotEnoughFlow = "Not enough Flow (need ";
    static constexpr const char* kUnitTargetingStarted = "Battle ability unit targeting started - ";
    static constexpr const char* kValidTargetsSuffix = " valid targets";
    static constexpr const char* kTileTargetingStarted = "Battle ability tile targeting started - ";
    static constexpr const char* kValidPositionsSuffix = " valid positions";
    static constexpr const char* kSelfAbilityDone = "Self-only battle ability executed successfully";
    static constexpr const char* kAbilityDoneAt = "Battle ability executed successfully at ";

    QCoro::Task<> onCellTap(Position cell, UnitPtr unit);
    // ---- commands: what a person does on the match screen ----
    // A tap on a board cell, run on the match's lifetime (`tag` names the
    // caller in the log of a failure).
    void tapCell(Position cell, UnitPtr unit, const char* tag = kComponent);
    // The cell under the pointer; none when it leaves the board.
    void hoverCell(std::optional<Position> cell);
    // Selects a unit shown on a tile preview or in the detail panel.
    void selectUnit(const UnitPtr& unit, bool isEnemy);
    // Whether the board draws its debug overlay (no change is reported: the
    // panel that flips it repaints itself).
    void setShowDebugOverlay(bool on);
    // A tap on the hand card at `index`: a second tap on the chosen card
    // clears the selection, else the card is chosen. `anchor`, the card's
    // place on screen (given on the human's turn), becomes the popup's anchor
    // in the same change, so the tap is one change.
    void chooseHandCard(std::int64_t index, std::optional<QRectF> anchor);
    // Chooses the hand card at `index` without touching the anchor (the card
    // dialog's Play).
    void selectHandCard(std::int64_t index);
    // The hand card under the pointer; none when it leaves the card.
    void hoverHandCard(std::optional<std::int64_t> index);
    // Discards the human's hand card at `index`, only while `card` still
    // stands there (a dialog answers after the hand may have moved on).
    void discardHandCard(std::int64_t index, const CardPtr& card);
    // The selection's menus and modes, as the popups' buttons ask for them
    // (controller_selection_commands.cpp); each is one change.
    void toggleMoveMode();
    void toggleAttackMode();
    void showAttackTypeMenu();
    void cancelAttackTypeMenu();
    void showItemsMenu();
    void hideItemsMenu();
    void showAbilitiesMenu();
    void hideAbilitiesMenu();
    // The hand card an ability asks to discard.
    void chooseAbilityDiscard(std::int64_t handIndex);
    void clearSelection();
    // Drops the popup's anchor; the selection stays.
    void dismissPopup();
    // Shows a card in the detail panel (a card named in the action log).
    void viewCard(CardPtr card, std::optional<std::string> owner);
    // Whose vision a spectator sees.
    void setSpectatorVision(SpectatorVisionMode mode);
    // Ends the spell (or socket cast, or item) targeting, else the battle
    // ability targeting, that is under way; the one way targeting is
    // cancelled, from the board's empty square and the banner's Cancel alike.
    void cancelTargeting();
    // The set-up side's champion on its fixed square, then its castle on
    // `cell`, as a match between two AI sides starts; a refusal is answered.
    std::optional<std::string> placeChampionInSetup();
    std::optional<std::string> placeCastleInSetup(Position cell);
    // Both sides' mulligans count as used: a match between two AI sides
    // keeps its first hands.
    void skipMulligans();
    void onCellSecondaryTap(const Position& cell);
    void onSelectedElementPositionChanged(const QRectF& rect);
    void handleUnitSelection(const UnitPtr& unit);
    void handleSetupTap(const Position& cell);
    void onEquipItem(const CardPtr& item, const UnitPtr& unit);

    void onCastCard();
    void castSpellWithTarget(const CardPtr& card, const UnitPtr& target);
    std::vector<UnitPtr> getValidSpellTargets(const CardPtr& card) const;
    void confirmTributeSelection();
    void cancelTributeSelection();

    void onSocketCard(std::int64_t slotValue);
    void onSocketSlotTap(std::int64_t slot);
    void onCastFromSocket(std::int64_t slot);
    void onSocketCardTap(const CardPtr& card, const std::string& ownerLabel);
    void onSelectSocketForCast(std::int64_t slot);
    void onToggleSocketEnabled(std::int64_t slot);

    void onWaitBattleAction();
    void onAttackTypeSelected(const std::string& manifestId);
    QCoro::Task<> onUseBattleAbility(UnitPtr unit);
    QCoro::Task<> executeBattleAbility(Position cell);

    // True while an attack or battle ability asked for by the player is being
    // played; further such requests are ignored until it ends.
    bool isBattleActionInFlight() const { return battleActionInFlight_; }

private:
    void completeSocketCast(const UnitPtr& target);
    bool battleActionInFlight_ = false;
    MatchCourse course_;
    std::optional<QRectF> selectedElementRect_;
    std::uint64_t anchorRequest_ = 0;
    bool isLoading_ = true;
    std::optional<std::string> errorMessage_;
    bool turnProcessingStarted_ = false;
    bool showingPreBattleIntro_ = false;
    bool isPaused_ = false;
    // A socket card waiting for its target: it stays in its slot until the
    // target is tapped. Recognised only while it is the very card being
    // targeted.
    std::optional<std::int64_t> socketCastSlot_;
    CardPtr socketCastCard_;
    OrderedMap<std::string, VisualPosition> unitVisualPositions_;
    std::shared_ptr<OneShot<>> movementCompleter_;
    UnitPtr currentBattleUnit_;
    std::deque<PendingPlacement> pendingPlacements_;

Q_SIGNALS:
    void changed();
    // A command refused or failed, in the words the page shows (its notice).
    void error(const std::string& text);

private:
    // Reads the engine for the view's answers.
    friend class MatchView;
    GameManager& engine() const { return *gameManager_; }
    bool isHumanSide(Player player) const {
        return player == Player::player1 ? config.player1Human() : config.player2Human();
    }
    // The side the match screen plays: player 1 when human, else player 2.
    Player localSide() const { return config.player1Human() ? Player::player1 : Player::player2; }
    void showError(const std::string& text);
    GameState* gameState() const { return gameManager_->gameState().get(); }
    std::unique_ptr<MatchSelection> makeState(Player humanPlayer);
    void setupAIControllers();
    void initMovementAnimator();
    void onMovementComplete(bool success, const std::optional<std::string>& message, const UnitPtr& unit,
                            const std::optional<Position>& target);
    bool canStillAct(const UnitPtr& unit);
    void cleanup();
    void handleTurnStart(Player player);
    QCoro::Task<> runInitialize(const CardCatalogue& catalogue, LifetimeToken alive);
    // After the activation display time: a human side's play resolves, an AI
    // side's display ends (its AI then resolves it).
    QCoro::Task<> endDisplayAfter(std::uint64_t serial, std::chrono::milliseconds delay, LifetimeToken token);

    const Pacer& pacer_;
    IdGenerator& ids_;
    const Clock& clock_;
    AIPersonalityManager& personalities_;
    std::optional<std::uint64_t> seed_;
    RandomSource random_;
    // The controller's own life, which dispose ends for good: every command,
    // hook and resumed task asks it (a task through a copy it holds, as the
    // controller may be gone by then).
    MatchLifetime controllerLifetime_;
    const LifetimeToken lifetime_ = controllerLifetime_.token();

    std::unique_ptr<UnitOverlayController> unitOverlayController_;
    std::unique_ptr<GameManager> gameManager_;
    std::unique_ptr<MatchSelection> state_;
    std::shared_ptr<AIController> player1AI_;
    std::shared_ptr<AIController> player2AI_;
    std::unique_ptr<UnitMovementAnimator> movementAnimator_;

    // Counts shown activations: "still this activation" is the same count,
    // even when one card object is played twice.
    std::uint64_t activationSerial_ = 0;

    AnnouncementWait phaseWait_;
    AnnouncementWait shiftWait_;
    AnnouncementWait introWait_;
    AnnouncementWait drawWait_;
};

}  // namespace veyra
