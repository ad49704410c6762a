#pragma once

#include <QCoroTask>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/match_lifetime.h"
#include "async/one_shot.h"
#include "async/pacer.h"
#include "base/log_sink.h"
#include "chain/chain_system.h"
#include "chain/response_manager.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

// Raised into the loop's pending wait when the loop is reset; the loop reports
// it and stops.
class StateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs the turn loop of one match: Veyra cycles made of the first player's
// turn, the second player's turn and one battle phase shared by both sides.
// It decides nothing about cards or units; it calls the rule code at fixed
// points and talks to its host only through the callback slots below. A human
// decision is a wait on a one-shot signal that a host command ends
// (endMainPhase, pass, activate, completeBattleAction); an AI decision is an
// awaited slot that the host answers by running that side's AI.
//
// Every run of the loop belongs to one generation of the match lifetime:
// reset ends it, so a loop in a pause or wait stops at once, and a loop that
// resumes after its generation ended touches nothing here.
class TurnManager {
public:
    using Duration = std::chrono::milliseconds;
    static constexpr const char* kComponent = "TurnManager";
    static constexpr const char* kGameResetMessage = "Game reset";
    static constexpr const char* kInterrupted = "Turn processing interrupted: ";
    static constexpr const char* kBattleInterrupted = "Battle phase processing interrupted: ";

    // Pacing of AI turns and of the battle, so that the screen can follow.
    static constexpr Duration kAiPhasePause{400};
    static constexpr Duration kAiDrawPause{300};
    static constexpr Duration kAiFallbackPause{600};
    static constexpr Duration kCombatPhasePause{300};
    static constexpr Duration kBattleUnitPause{200};
    static constexpr Duration kBattleEndPause{500};
    static constexpr std::size_t kHandLimit = 6;

    // The response manager must outlive the turn manager.
    explicit TurnManager(ResponseManager& responseManager, const Pacer& pacer = Pacer::global());
    ~TurnManager();
    TurnManager(const TurnManager&) = delete;
    TurnManager& operator=(const TurnManager&) = delete;

    ResponseManager& responseManager;

    // ---- callback slots (an empty slot is skipped unless noted) ----
    std::function<void(GamePhase)> onPhaseChanged;
    std::function<void(Player)> onTurnStart;
    // Game-log lines of the loop and the response manager; dropped when empty.
    LogSink onLog;
    std::function<QCoro::Task<>(GamePhase)> onPhaseAnnouncement;
    std::function<void(const UnitPtr&)> onBattlePhaseUnitTurn;
    std::function<void()> onWaitingForBattleAction;
    // Empty: a berserk unit of a human side waits for the human like any other.
    std::function<QCoro::Task<>(UnitPtr)> onBerserkAction;
    // True for the sun side.
    std::function<QCoro::Task<>(bool)> onVeyraShift;
    std::function<void(Player)> onPlayerTurnStart;
    std::function<QCoro::Task<>(Player)> onEndPhase;
    std::function<void()> onSyncOverlays;
    std::function<QCoro::Task<>()> onEndOfBattlePhase;
    std::function<void()> onRecalculateAuras;
    std::function<QCoro::Task<>()> waitForAnimations;
    // Empty: the current player counts as human.
    std::function<bool()> isCurrentPlayerAI;
    // Empty: human in response windows; in the battle phase player 2 counts as AI.
    std::function<bool(Player)> isPlayerAI;
    // Empty: a 600 ms pause.
    std::function<QCoro::Task<>()> onAIMainPhase;
    // A wait that only a human command ends has begun, or a response window
    // closed: the host shows or hides its way forward. Called when a human
    // main phase or standby wait starts, when the automatic pass stops at a
    // human holding priority, and when a phase window closes.
    std::function<void()> onHumanWaitChanged;
    // Empty: a 600 ms pause.
    std::function<QCoro::Task<>(UnitPtr)> onAIBattleUnit;

    // Also hands the state to the response manager.
    void setGameState(std::shared_ptr<GameState> state);
    const std::shared_ptr<GameState>& gameState() const { return gameState_; }

    // The loop; completes when the match is over or the loop was stopped.
    // Returns at once without a state, after game over or beside a running loop.
    QCoro::Task<> processTurn();
    // Ends a waiting human main phase; nothing otherwise. True when it ended
    // one (a second call before the loop moves on ends nothing).
    bool endMainPhase();
    // Fails every pending wait with "Game reset", clears the loop state, ends
    // the current generation and closes any open response window.
    void reset();

    // Ends the human standby wait, or passes priority for the human holding it
    // in an open phase window. False when neither applies.
    bool pass();
    // Puts an effect on the chain for the human holding priority; null when
    // accepted, else the refusal.
    std::optional<std::string> activate(const EffectPtr& effect, const UnitPtr& target);
    // When the phase is gameOver: announces it (once per match), releases the
    // pending human waits and closes an open phase window, so the loop ends.
    void notifyGameOver();

    LifetimeToken lifetimeToken() const { return lifetime_.token(); }

    // ---- loop state ----
    bool isProcessing() const { return isProcessing_; }
    bool waitingForMainPhaseEnd() const { return waitingForMainPhaseEnd_; }
    bool waitingForBattleAction() const { return waitingForBattleAction_; }
    // True while a human standby wait is pending.
    bool waitingForStandby() const { return phaseEndCompleter_ && !phaseEndCompleter_->isSettled(); }
    // The side holding priority in the open phase window; none without one.
    std::optional<Player> priorityHolder() const;
    std::optional<bool> lastSunPhase() const { return lastSunPhase_; }

    // ---- shared battle phase ----
    // A copy: changing it changes nothing here.
    std::vector<UnitPtr> battleOrder() const { return battleOrder_; }
    // The only unit that may move, attack or use a battle ability; null
    // between battle phases.
    UnitPtr currentBattleUnit() const { return currentBattleUnit_; }
    std::int64_t currentBattleIndex() const { return currentBattleIndex_; }
    void completeBattleAction();
    void skipBattleAction();
    // Scenario mode: prepares the order of a battle phase set up by hand, then
    // runs that battle phase alone (never beside a running loop).
    void initializeBattlePhase();
    QCoro::Task<> processBattlePhaseOnly();
    // Scenario mode, after that battle phase: the match goes on as any other,
    // through the post-combat phase into the next cycle and the loop. Returns
    // at once without a state, after game over or beside a running loop.
    QCoro::Task<> processTurnAfterBattlePhase();
    // Scenario mode, for a match set up in the current player's main phase:
    // the loop picks up inside that main phase (no new entry, banner or
    // opening window), then plays on as any match does: that turn's end
    // phase, the other player's turn when the cycle still owes it, the
    // battle and the next cycles. Returns at once without a state, outside a
    // main phase or beside a running loop.
    QCoro::Task<> processTurnFromMainPhase();
    // The order of a battle phase: living non-buildings of player 1, then of
    // player 2, by own speed and attack (bonuses ignored), then card name;
    // equal units keep that collected order.
    static std::vector<UnitPtr> buildSharedBattleOrder(const GameState& state);
    // "<card name>(<P1|P2>,<speed>)" joined by ", ".
    static std::string battleOrderText(const std::vector<UnitPtr>& order);

    // ---- upkeep steps (the loop runs them; public so one can run alone) ----
    void processDotDamage(Player player);
    void tickPlayerUnitBuffsDebuffsTurn(Player player);
    void tickAllUnitBuffsDebuffsBattlePhase();
    void tickAllUnitShields();

    // Whether the current player may use something in the standby phase.
    bool checkForOptionalPhaseEffects() const;

private:
    using Signal = std::shared_ptr<OneShot<>>;

    // Where a run of the loop joins the match.
    enum class LoopEntry { cycleStart, mainPhase, cycleClose };
    // Cycles until the match is over or the loop stops; with
    // fromMainPhase the first cycle picks up in the current player's main
    // phase.
    QCoro::Task<> runCycles(LifetimeToken token, bool fromMainPhase);
    // The one loop of this generation, from the next cycle, from the current
    // player's main phase, or, after a battle phase run alone, from that
    // cycle's close; a reset or a state error ends it with its console line.
    QCoro::Task<> runLoop(LoopEntry entry);
    // Closes the cycle after its battle phase: post-combat phase, next cycle.
    QCoro::Task<> closeCycle(LifetimeToken token);
    void humanWaitChanged() const;
    QCoro::Task<> checkForVeyraShift(LifetimeToken token);
    // A player's turn; with fromMainPhase, only its main and end phases.
    QCoro::Task<> processPlayerTurnPhases(Player player, LifetimeToken token, bool fromMainPhase = false);
    // The turn's upkeep, draw phase and standby phase.
    QCoro::Task<> openPlayerTurn(Player player, LifetimeToken token);
    // Sets the phase and announces it; answers whether the player is AI.
    QCoro::Task<bool> enterPhase(GameState& state, GamePhase phase, LifetimeToken token);
    QCoro::Task<> processDrawPhase(LifetimeToken token);
    QCoro::Task<> processStandbyPhase(LifetimeToken token);
    // With resumed, the match already stands in this main phase.
    QCoro::Task<> processMainPhase(LifetimeToken token, bool resumed = false);
    QCoro::Task<> processEndPhase(LifetimeToken token);
    QCoro::Task<> runPhaseResponseWindow(PhaseResponsePoint point, LifetimeToken token);

    QCoro::Task<> processPreCombatPhase(LifetimeToken token);
    QCoro::Task<> processSharedBattlePhase(LifetimeToken token);
    QCoro::Task<> processPostCombatPhase(LifetimeToken token);
    // Each unit's battle turn. True when the phase was cut short (no state or
    // the loop stopped), so the closing steps are skipped.
    QCoro::Task<bool> runBattleUnits(LifetimeToken token, bool scenarioMode);
    QCoro::Task<> finishBattlePhase(LifetimeToken token);
    QCoro::Task<> announce(GamePhase phase, LifetimeToken token);

    void handleResponseWindowOpened(const ResponseWindowPtr& window);
    void handleResponseWindowClosed();
    void autoPassResponseWindowIfNeeded(ResponseWindowPtr window);
    // Queues the automatic pass for the open window after the current work.
    void queueAutoPass();

    // Sets gameOver when the win condition holds; true then.
    bool checkGameOver();
    bool isGameOverPhase() const { return gameState_ && gameState_->phase == GamePhase::gameOver; }
    void setPhase(GameState& state, GamePhase phase, const LifetimeToken& token);
    void readyUnits(const std::vector<UnitPtr>& units) const;
    bool currentPlayerIsAI(const LifetimeToken& token) const;
    std::string playerName(Player player) const;
    void log(const std::string& text) const;
    static void print(const std::string& text);

    const Pacer& pacer_;
    MatchLifetime lifetime_;
    std::shared_ptr<GameState> gameState_;
    bool isProcessing_ = false;
    bool waitingForMainPhaseEnd_ = false;
    Signal responseWindowCompleter_;
    Signal mainPhaseEndCompleter_;
    Signal phaseEndCompleter_;
    bool waitingForBattleAction_ = false;
    Signal battleActionCompleter_;
    UnitPtr currentBattleUnit_;
    std::vector<UnitPtr> battleOrder_;
    std::int64_t currentBattleIndex_ = 0;
    std::optional<bool> lastSunPhase_;
    // onPhaseChanged(gameOver) already ran in this match.
    bool gameOverAnnounced_ = false;
};

}  // namespace veyra
