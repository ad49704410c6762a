/*
 * Drives a match as a coroutine loop of cycles: one turn for each player, then the shared
 * pre-combat, battle and post-combat phases. Where a person must act, the loop suspends on a
 * one-shot signal, which a host command, a closing response window or a game over completes and
 * reset() fails. Host callbacks may reset the match, so a lifetime token is checked after them and
 * a dead one unwinds the loop by exception. A game over is no exception: it shows in the phase,
 * which the loop tests between steps before going on.
 */
#include "match/turn_manager.h"

#include <algorithm>
#include <utility>

#include "async/async_errors.h"
#include "async/wait_node.h"
#include "base/log.h"
#include "base/text.h"

namespace veyra {

namespace {

bool containsText(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Phases outside a player's turn get an empty heading; enterPhase() logs whatever comes back.
const char* phaseHeading(GamePhase phase) {
    switch (phase) {
    case GamePhase::drawPhase: return "=== Draw Phase ===";
    case GamePhase::standbyPhase: return "=== Standby Phase ===";
    case GamePhase::mainPhase: return "=== Main Phase ===";
    case GamePhase::endPhase: return "=== End Phase ===";
    default: return "";
    }
}

}  // namespace

// The three hooks capture this object, so the response manager must not call them once it is gone;
// the destructor clears them. It also has to outlive this object, being held by reference.
TurnManager::TurnManager(ResponseManager& manager, const Pacer& pacer) : responseManager(manager), pacer_(pacer) {
    responseManager.onWindowOpened = [this](const ResponseWindowPtr& window) { handleResponseWindowOpened(window); };
    responseManager.onWindowClosed = [this] { handleResponseWindowClosed(); };
    responseManager.onLog = [this](const std::string& line) { log(line); };
}

TurnManager::~TurnManager() {
    // Ends the generation first: a suspended loop then wakes with GameReset
    // and unwinds without touching this object.
    lifetime_.reset();
    responseManager.onWindowOpened = nullptr;
    responseManager.onWindowClosed = nullptr;
    responseManager.onLog = nullptr;
}

void TurnManager::setGameState(std::shared_ptr<GameState> state) {
    // Only a different state object rearms the announcement. Setting the same finished match again
    // does not announce its end twice.
    if (state != gameState_) gameOverAnnounced_ = false;
    gameState_ = std::move(state);
    responseManager.gameState = gameState_;
}

void TurnManager::log(const std::string& text) const {
    if (onLog) onLog(text);
}

void TurnManager::print(const std::string& text) { Log::write(kComponent, text); }

std::string TurnManager::playerName(Player player) const {
    return gameState_ ? gameState_->playerState(player).name : std::string(valueName(player));
}

// ---- host commands ----

bool TurnManager::endMainPhase() {
    // Refused unless the loop is really suspended in a person's main phase, so a repeated or late
    // click changes nothing.
    if (!waitingForMainPhaseEnd_ || !mainPhaseEndCompleter_ || mainPhaseEndCompleter_->isSettled()) return false;
    mainPhaseEndCompleter_->complete();
    return true;
}

// Stops whatever is running and returns the manager to its starting values. The game state pointer
// is kept, so a new match needs setGameState() as well.
void TurnManager::reset() {
    for (Signal* signal :
         {&responseWindowCompleter_, &mainPhaseEndCompleter_, &phaseEndCompleter_, &battleActionCompleter_}) {
        // Failing the signal, rather than completing it, makes a suspended phase throw instead of
        // carrying on as if the player had acted. The waiting coroutine holds its own pointer, so
        // dropping the member here does not free the signal under it.
        if (*signal && !(*signal)->isSettled()) (*signal)->fail(StateError(kGameResetMessage));
        signal->reset();
    }
    // Cleared here because the old loop, once its token is dead, leaves the flag alone; otherwise
    // runLoop() would refuse the next match.
    isProcessing_ = false;
    waitingForMainPhaseEnd_ = false;
    waitingForBattleAction_ = false;
    currentBattleUnit_ = nullptr;
    battleOrder_ = {};
    currentBattleIndex_ = 0;
    lastSunPhase_ = std::nullopt;
    gameOverAnnounced_ = false;
    // A loop of the old generation stops at its pause or wait, and never acts
    // on whatever match comes next.
    lifetime_.reset();
    responseManager.reset();
}

// Serves two waits with one command, the standby wait first and then the open response window.
// False means that there was nothing to pass or that the pass was refused.
bool TurnManager::pass() {
    if (phaseEndCompleter_ && !phaseEndCompleter_->isSettled()) {
        phaseEndCompleter_->complete();
        print("Pass: standby wait ended");
        return true;
    }
    ResponseWindowPtr window = responseManager.chainManager.currentWindow;
    if (!window) return false;
    const Player holder = window->priorityPlayer;
    // The command comes from a person, so it must not spend an AI player's priority.
    if (isPlayerAI && isPlayerAI(holder)) return false;
    if (responseManager.passPriorityFor(holder)) return false;
    print("Pass: " + std::string(valueName(holder)) + " passes priority");
    // Priority may now lie with an AI or with a player who has no effects, and nobody would click
    // for them.
    queueAutoPass();
    return true;
}

// Returns nothing on success and the reason on refusal. As in pass(), the acting player is whoever
// holds priority, not whoever's turn it is.
std::optional<std::string> TurnManager::activate(const EffectPtr& effect, const UnitPtr& target) {
    ResponseWindowPtr window = responseManager.chainManager.currentWindow;
    if (!window) return std::string(ResponseManager::kNoOpenWindow);
    const Player holder = window->priorityPlayer;
    if (isPlayerAI && isPlayerAI(holder)) return std::string(ResponseManager::kNotYourPriority);
    auto refusal = responseManager.activateEffectFor(holder, effect, target);
    if (!refusal) queueAutoPass();
    return refusal;
}

// May be called repeatedly, and does nothing unless the phase is already gameOver. The
// announcement is made once, while the pending waits are released on every such call.
void TurnManager::notifyGameOver() {
    if (!isGameOverPhase()) return;
    if (!gameOverAnnounced_) {
        gameOverAnnounced_ = true;
        if (onPhaseChanged) onPhaseChanged(GamePhase::gameOver);
    }
    for (Signal* signal : {&mainPhaseEndCompleter_, &phaseEndCompleter_, &battleActionCompleter_}) {
        // Completed, not failed: the loop wakes normally, sees the gameOver phase at its next test
        // and leaves.
        if (*signal && !(*signal)->isSettled()) (*signal)->complete();
    }
    // Closing the window completes the loop's window wait.
    if (responseManager.hasActiveWindow()) responseManager.reset();
}

bool TurnManager::checkGameOver() {
    // A local copy keeps the state alive for the log line below, even if a handler in
    // notifyGameOver() swaps the match.
    const auto state = gameState_;
    if (!state || !state->isGameOver()) return false;
    // Must come before notifyGameOver(), which returns at once in any other phase.
    state->phase = GamePhase::gameOver;
    notifyGameOver();
    log(state->getGameOverReason().value_or("Game Over"));
    return true;
}

// ---- response windows ----

std::optional<Player> TurnManager::priorityHolder() const {
    const ResponseWindowPtr& window = responseManager.chainManager.currentWindow;
    if (!window) return std::nullopt;
    return window->priorityPlayer;
}

void TurnManager::humanWaitChanged() const {
    if (onHumanWaitChanged) onHumanWaitChanged();
}

void TurnManager::handleResponseWindowOpened(const ResponseWindowPtr& window) {
    // Never inside the response manager's own call: the pass runs after the
    // current work, and only while this generation lasts.
    postToEventLoop([this, token = lifetime_.token(), window] {
        if (!token.isAlive()) return;
        autoPassResponseWindowIfNeeded(window);
    });
}

void TurnManager::queueAutoPass() {
    // Reuses the opening path, so the follow-up passes are posted to the event loop too. With no
    // window open there is nothing to queue.
    ResponseWindowPtr window = responseManager.chainManager.currentWindow;
    if (window) handleResponseWindowOpened(window);
}

void TurnManager::handleResponseWindowClosed() {
    // Wakes the loop suspended in runPhaseResponseWindow(). The settled check matters because
    // reset() or an earlier close may have dealt with the signal already.
    if (responseWindowCompleter_ && !responseWindowCompleter_->isSettled()) responseWindowCompleter_->complete();
    humanWaitChanged();
}

// Passes for one holder after another until the window closes or a person has a choice to make.
// For example, if the turn player has no effects and the opponent is an AI, both are passed for in
// turn without anyone clicking.
void TurnManager::autoPassResponseWindowIfNeeded(ResponseWindowPtr window) {
    const LifetimeToken token = lifetime_.token();
    while (responseManager.hasActiveWindow() && token.isAlive()) {
        // The window given may have been replaced meanwhile; priority is read
        // from the one that is open.
        if (window != responseManager.chainManager.currentWindow) window = responseManager.chainManager.currentWindow;
        const Player holder = window->priorityPlayer;
        const bool ai = isPlayerAI ? isPlayerAI(holder) : false;
        // The host's callback may have reset the match, and the window's effects must not be acted
        // on after that.
        if (!token.isAlive()) return;
        const auto& effects = holder == window->turnPlayer ? window->turnPlayerEffects : window->opponentEffects;
        // An AI holder is passed for even when it has effects; a person is passed for only when
        // the list is empty.
        if (!ai && !effects.empty()) {
            // The window now waits on the person's pass or effect.
            humanWaitChanged();
            return;
        }
        print("Auto-passing for " + std::string(valueName(holder)) +
              (ai ? " (AI player)" : " (no available effects)"));
        responseManager.passPriority();
    }
}

// Opens the window for a point in the phase and suspends until it closes.
QCoro::Task<> TurnManager::runPhaseResponseWindow(PhaseResponsePoint point, LifetimeToken token) {
    responseManager.openPhaseResponseWindow(point);
    token.check();
    // No window is open for this point, so no close would ever come to wake a wait.
    if (!responseManager.chainManager.currentWindow) co_return;
    // Making the signal after the opening is sound because automatic passes are posted to the
    // event loop, and so cannot close the window before this coroutine suspends.
    responseWindowCompleter_ = std::make_shared<OneShot<>>();
    // The local pointer keeps the signal alive while suspended, since reset() drops the member.
    const Signal signal = responseWindowCompleter_;
    co_await signal->wait(token);
}

// ---- the loop ----

QCoro::Task<> TurnManager::processTurn() { co_await runLoop(LoopEntry::cycleStart); }

// For a match whose battle was played outside this loop: closes that cycle first, then goes on
// with new ones.
QCoro::Task<> TurnManager::processTurnAfterBattlePhase() { co_await runLoop(LoopEntry::cycleClose); }

// Resumes a main phase already in progress. In any other phase it returns without starting a loop.
QCoro::Task<> TurnManager::processTurnFromMainPhase() {
    if (gameState_ && gameState_->phase != GamePhase::mainPhase) co_return;
    co_await runLoop(LoopEntry::mainPhase);
}

QCoro::Task<> TurnManager::runLoop(LoopEntry entry) {
    // One loop at a time: a second call while one is running ends at once and leaves the first
    // undisturbed.
    if (!gameState_ || isProcessing_ || gameState_->phase == GamePhase::gameOver) co_return;
    const LifetimeToken token = lifetime_.token();
    isProcessing_ = true;
    // Joining a cycle already under way: its shift, if it had one, lies
    // behind it, so only a change of side in a later cycle is announced.
    if (entry != LoopEntry::cycleStart) lastSunPhase_ = gameState_->isSunPhase();
    try {
        if (entry == LoopEntry::cycleClose) co_await closeCycle(token);
        // Closing the cycle may itself end the match, in which case no new cycle starts.
        if (!isGameOverPhase()) co_await runCycles(token, entry == LoopEntry::mainPhase);
    } catch (const GameReset&) {
        // The generation ended in a pause or a wait: the same stop as a
        // failed wait, reported with the same text.
        print(std::string(kInterrupted) + kGameResetMessage);
    } catch (const StateError& error) {
        print(std::string(kInterrupted) + error.what());
    } catch (...) {
        // An unexpected error still frees the flag before it reaches the caller, so that a later
        // call can start the loop again.
        if (token.isAlive()) isProcessing_ = false;
        throw;
    }
    // A loop of an ended generation leaves a newer loop's flag alone.
    if (token.isAlive()) isProcessing_ = false;
}

QCoro::Task<> TurnManager::runCycles(LifetimeToken token, bool fromMainPhase) {
    while (gameState_ && gameState_->phase != GamePhase::gameOver && isProcessing_) {
        // Held for the cycle, so that a state swapped in meanwhile is never
        // freed under it.
        token.check();
        const auto state = gameState_;
        co_await checkForVeyraShift(token);

        const bool sun = state->isSunPhase();
        // The side order follows the sky: player1 opens a cycle in the Sun phase, player2 in the
        // Moon phase. It is read once per cycle, so both turns use the same order.
        const Player first = sun ? Player::player1 : Player::player2;
        const Player second = opponentOf(first);

        // Picked up in the second player's main phase, the cycle's first turn
        // lies behind it.
        if (!fromMainPhase || state->currentPlayer == first) {
            state->currentPlayer = first;
            log(std::string("=== ") + (sun ? "SOLAR" : "LUNAR") + " TURN: " + playerName(first) +
                " (goes first in " + (sun ? "Sun" : "Moon") + " Phase) ===");
            co_await processPlayerTurnPhases(first, token, fromMainPhase);
            // The resume applies to one turn only. If it was the first player's, the second
            // player's turn must run its full opening.
            fromMainPhase = false;
            if (isGameOverPhase()) break;
        }

        state->currentPlayer = second;
        log(std::string("=== ") + (sun ? "LUNAR" : "SOLAR") + " TURN: " + playerName(second) + " ===");
        // The flag is still set here only when the first turn was skipped. Resumed in a Sun phase
        // with player2 current, for instance, player1's turn is passed over and player2 goes
        // straight into the main phase.
        co_await processPlayerTurnPhases(second, token, fromMainPhase);
        fromMainPhase = false;
        if (isGameOverPhase()) break;

        co_await processPreCombatPhase(token);
        if (isGameOverPhase()) break;
        co_await processSharedBattlePhase(token);
        if (isGameOverPhase()) break;
        co_await closeCycle(token);
    }
}

// Runs the post-combat phase and advances the cycle number, unless that phase ended the match.
QCoro::Task<> TurnManager::closeCycle(LifetimeToken token) {
    const auto state = gameState_;
    if (!state) co_return;
    co_await processPostCombatPhase(token);
    if (isGameOverPhase()) co_return;
    state->turnNumber += 1;
    // The number has already moved on, so one is taken off: when 3 becomes 4, the line says that
    // cycle 3 is complete.
    log("=== Veyra Cycle " + std::to_string(state->turnNumber - 1) + " Complete ===");
}

QCoro::Task<> TurnManager::checkForVeyraShift(LifetimeToken token) {
    const auto state = gameState_;
    if (!state) co_return;
    const bool sun = state->isSunPhase();
    // After reset() the stored side is empty, so a loop started at a cycle's beginning announces
    // its first phase too. Later cycles announce only a change.
    if (lastSunPhase_ && *lastSunPhase_ == sun) co_return;
    lastSunPhase_ = sun;
    log(std::string("=== VEYRA SHIFT: ") + (sun ? "Sun" : "Moon") + " Phase begins! ===");
    // Bonuses are recalculated before the host's slot is awaited, so whatever it shows already has
    // the new values.
    state->recalculateAllUnitBonuses();
    if (onVeyraShift) {
        // A copy keeps the slot's captures alive while it runs.
        auto slot = onVeyraShift;
        co_await slot(sun);
        token.check();
    }
}

// Throws if the phase callback reset the match, so callers need no check of their own before the
// next step.
void TurnManager::setPhase(GameState& state, GamePhase phase, const LifetimeToken& token) {
    state.phase = phase;
    // Each phase begins with each side's sight as the board stands (what
    // the turn start or the last phase changed), so no play of the phase is
    // judged by an older view.
    state.calculateVision(Player::player1);
    state.calculateVision(Player::player2);
    if (onPhaseChanged) {
        onPhaseChanged(phase);
        token.check();
    }
}

void TurnManager::readyUnits(const std::vector<UnitPtr>& units) const {
    for (const auto& unit : units) {
        unit->hasMoved = false;
        unit->hasAttacked = false;
        unit->isTapped = false;
        unit->extraAttacks = 0;
    }
}

// With no callback set, the current player counts as a person. The token check turns a reset made
// inside the callback into an unwind before the answer is used.
bool TurnManager::currentPlayerIsAI(const LifetimeToken& token) const {
    if (!isCurrentPlayerAI) return false;
    const bool ai = isCurrentPlayerAI();
    token.check();
    return ai;
}

QCoro::Task<> TurnManager::announce(GamePhase phase, LifetimeToken token) {
    if (!onPhaseAnnouncement) co_return;
    // Copied, as with the shift slot, so that replacing the callback during the await does not
    // destroy the one running.
    auto slot = onPhaseAnnouncement;
    co_await slot(phase);
    token.check();
}

QCoro::Task<> TurnManager::processPlayerTurnPhases(Player player, LifetimeToken token, bool fromMainPhase) {
    // A host that reset the match from a log line is heard before any change.
    token.check();
    const auto state = gameState_;
    if (!state) co_return;
    state->currentPlayer = player;
    // A resumed turn has had its opening; running it again would repeat the turn-start damage and
    // the card draw.
    if (!fromMainPhase) {
        co_await openPlayerTurn(player, token);
        if (isGameOverPhase()) co_return;
    }
    co_await processMainPhase(token, fromMainPhase);
    if (isGameOverPhase()) co_return;
    co_await processEndPhase(token);
}

// Runs the start of a turn in order: host hooks, the side's own turn start, readying, cooldowns,
// damage over time, then draw and standby. The token is checked after the host hooks, since they
// may reset the match.
QCoro::Task<> TurnManager::openPlayerTurn(Player player, LifetimeToken token) {
    const auto state = gameState_;
    if (!state) co_return;
    if (onTurnStart) {
        onTurnStart(player);
        token.check();
    }
    if (onRecalculateAuras) {
        onRecalculateAuras();
        token.check();
    }
    // This reference points into the state, which the local shared pointer keeps alive across the
    // awaits below.
    PlayerState& side = state->playerState(player);
    side.startVeyraTurn(state->turnNumber);

    // The list is taken once, after the aura hook, and serves both the readying and the cooldown
    // step.
    const auto units = state->getPlayerUnits(player);
    readyUnits(units);
    if (onPlayerTurnStart) {
        onPlayerTurnStart(player);
        token.check();
    }
    for (const auto& unit : units)
        for (const auto& [slot, item] : unit->equippedItems)
            if (item && item->currentCooldown > 0) item->currentCooldown -= 1;

    // Runs before the log line and the draw, so a match decided by this damage deals no further
    // card.
    processDotDamage(player);
    token.check();
    // A match lost to damage over time plays no phase over the game over.
    if (isGameOverPhase()) co_return;
    log(side.name + " starts turn (Flow: " + std::to_string(side.flow) + "/" + std::to_string(side.maxFlow) + ")");

    co_await processDrawPhase(token);
    if (isGameOverPhase()) co_return;
    co_await processStandbyPhase(token);
}

// Common entry to the draw, standby, main and end phases. It sets the phase, pauses for an AI,
// shows the banner, logs the heading and returns whether the current player is an AI.
QCoro::Task<bool> TurnManager::enterPhase(GameState& state, GamePhase phase, LifetimeToken token) {
    setPhase(state, phase, token);
    const bool ai = currentPlayerIsAI(token);
    if (phase == GamePhase::mainPhase)
        print("_processMainPhase: currentPlayer=" + toString(state.currentPlayer) + ", isAI=" + boolText(ai));
    // The pause lets a person follow an AI's turn; it ends early by exception if the match is
    // reset.
    if (ai) co_await pacer_.sleep(kAiPhasePause, token);
    co_await announce(phase, token);
    log(phaseHeading(phase));
    co_return ai;
}

QCoro::Task<> TurnManager::processDrawPhase(LifetimeToken token) {
    const auto state = gameState_;
    if (!state) co_return;
    const bool ai = co_await enterPhase(*state, GamePhase::drawPhase, token);
    if (ai) co_await pacer_.sleep(kAiDrawPause, token);
    PlayerState& side = state->getCurrentPlayerState();
    // A false result means that no card was drawn. That may have cost the last hit point, hence
    // the game-over check before the response window opens.
    if (side.drawCard()) {
        log(side.name + " drew a card");
    } else {
        // The penalty itself is the deck-out step of the flow rule.
        log(side.name + " takes 1 damage (deck out)");
        checkGameOver();
        token.check();
        if (isGameOverPhase()) co_return;
    }
    co_await runPhaseResponseWindow(PhaseResponsePoint::drawPhaseEnd, token);
}

// Decides whether the standby phase should stop for the current player. It looks for optional
// standby effects on that player's units, then for quick spells in hand.
bool TurnManager::checkForOptionalPhaseEffects() const {
    if (!gameState_) return false;
    const Player player = gameState_->currentPlayer;
    for (const auto& unit : gameState_->getPlayerUnits(player)) {
        for (const CardEffect& effect : unit->card->effects) {
            const std::string trigger = lowerAscii(effect.trigger);
            const bool standby = containsText(trigger, "standby") || containsText(trigger, "upkeep") ||
                                 containsText(trigger, "each_turn_start");
            // The choice may be stated in the trigger or in the card text: "each_turn_start" with
            // the description "You may draw a card" counts, while the same trigger without "may"
            // in either does not.
            if (standby && (containsText(trigger, "may") || containsText(lowerAscii(effect.description), "you may")))
                return true;
        }
    }
    for (const auto& card : gameState_->playerState(player).hand) {
        if (!card || card->type != "spell") continue;
        for (const CardEffect& effect : card->effects)
            if (containsText(effect.trigger, "quick")) return true;
    }
    return false;
}

QCoro::Task<> TurnManager::processStandbyPhase(LifetimeToken token) {
    const auto state = gameState_;
    if (!state) co_return;
    const bool ai = co_await enterPhase(*state, GamePhase::standbyPhase, token);
    readyUnits(state->getPlayerUnits(state->currentPlayer));
    // Without a possible choice the phase ends here, so the player is not asked for an empty pass.
    if (!checkForOptionalPhaseEffects()) co_return;
    if (ai) {
        // An AI gives no pass() command, so it gets a timed pause instead of the signal.
        co_await pacer_.sleep(kAiFallbackPause, token);
        co_return;
    }
    // Ended by pass(), by a game over, or failed by reset.
    phaseEndCompleter_ = std::make_shared<OneShot<>>();
    const Signal signal = phaseEndCompleter_;
    // The host is told only once the signal exists, so that a pass() from inside its handler finds
    // something to complete.
    humanWaitChanged();
    token.check();
    co_await signal->wait(token);
}

// Runs the main phase between its two response windows, with an AI's slot or a person's wait in
// the middle. When resumed, it starts at that middle part.
QCoro::Task<> TurnManager::processMainPhase(LifetimeToken token, bool resumed) {
    const auto state = gameState_;
    if (!state) co_return;
    bool ai = false;
    if (resumed) {
        // The match already stands in this main phase: its entry, banner and
        // opening window lie behind it.
        ai = currentPlayerIsAI(token);
        print("_processMainPhase (resumed): currentPlayer=" + toString(state->currentPlayer) + ", isAI=" + boolText(ai));
    } else {
        ai = co_await enterPhase(*state, GamePhase::mainPhase, token);
        co_await runPhaseResponseWindow(PhaseResponsePoint::mainPhaseStart, token);
        if (isGameOverPhase()) co_return;
    }
    if (ai) {
        print("Calling onAIMainPhase...");
        if (onAIMainPhase) {
            auto slot = onAIMainPhase;
            co_await slot();
            token.check();
            print("onAIMainPhase completed");
        } else {
            co_await pacer_.sleep(kAiFallbackPause, token);
        }
    } else {
        // Both the flag and the signal are set before the host hears of the wait, because
        // endMainPhase() refuses if either is missing.
        waitingForMainPhaseEnd_ = true;
        mainPhaseEndCompleter_ = std::make_shared<OneShot<>>();
        const Signal signal = mainPhaseEndCompleter_;
        humanWaitChanged();
        token.check();
        co_await signal->wait(token);
        // Reached when the player ends the phase or the match is over. After a reset the wait
        // throws, and reset() has already cleared the flag.
        waitingForMainPhaseEnd_ = false;
    }
    // The play just made may have ended the match, and no closing window should open over the
    // game-over screen.
    if (isGameOverPhase()) co_return;
    print("About to open mainPhaseEnd response window...");
    co_await runPhaseResponseWindow(PhaseResponsePoint::mainPhaseEnd, token);
    print("mainPhaseEnd response window completed");
}

QCoro::Task<> TurnManager::processEndPhase(LifetimeToken token) {
    const auto state = gameState_;
    if (!state) co_return;
    const bool ai = co_await enterPhase(*state, GamePhase::endPhase, token);
    if (onEndPhase) {
        auto slot = onEndPhase;
        // The slot is awaited before the hand is counted, so cards it adds or removes are included
        // in the limit.
        co_await slot(state->currentPlayer);
        token.check();
    }
    PlayerState& side = state->getCurrentPlayerState();
    if (side.hand.size() > kHandLimit) {
        if (ai) {
            co_await pacer_.sleep(kAiFallbackPause, token);
            while (side.hand.size() > kHandLimit) {
                // Cards leave from the back of the hand, one at a time: two over the limit means
                // that the last card goes first, then the one before it.
                auto card = side.hand.back();
                side.hand.pop_back();
                side.graveyard.push_back(card);
                log(side.name + " discards " + card->name);
            }
        } else {
            log(side.name + " must discard to hand limit");
        }
    }
    readyUnits(state->getPlayerUnits(state->currentPlayer));
    tickPlayerUnitBuffsDebuffsTurn(state->currentPlayer);
    token.check();
}

}  // namespace veyra
