/*
 * Sets up a match and keeps the screen's state in step with it. The constructor makes the manager
 * and a first selection; initialize then draws leaders and decks, loads personalities, deals, and
 * builds the AI controllers, the movement animator and the final selection. An animated move runs
 * from moveUnitAnimated through the animator to onMovementComplete, which wakes the waiting caller
 * and decides what stays selected. Listeners hear of changes through signals that fall silent
 * after disposal. With a seed, random_ feeds the manager, leaders, decks and AI seeds in turn, so
 * that order fixes the match.
 */
#include "controller/unified_game_controller.h"

#include <exception>

#include "ai/ai_controller_factory.h"
#include "async/async_errors.h"
#include "async/detach.h"
#include "async/wait_node.h"
#include "base/log.h"
#include "base/stack_trace.h"
#include "controller/random_decks.h"
#include "model/match/player_state.h"
#include "rules/battle_ability_system.h"
#include "services/animation_config.h"

namespace veyra {

namespace {

// Without a seed nothing is drawn and the option stays empty.
GameManager::Options managerOptions(std::optional<std::uint64_t> seed, RandomSource& random) {
    GameManager::Options options;
    // The controller's source seeds the match: its first draw goes here.
    if (seed) options.seed = random.nextU64();
    return options;
}

}  // namespace

UnifiedGameController::UnifiedGameController(GameModeConfig modeConfig, ControllerServices services)
    : config(std::move(modeConfig)),
      pacer_(*services.pacer),
      ids_(*services.ids),
      clock_(*services.clock),
      personalities_(*services.personalities),
      seed_(services.seed),
      random_(services.seed ? RandomSource(*services.seed) : RandomSource()) {
    course_.statusMessage = kInitializing;
    unitOverlayController_ = std::make_unique<UnitOverlayController>(clock_);
    unitOverlayController_->onLog = [](const std::string& line) { Log::print(line); };
    gameManager_ = std::make_unique<GameManager>(managerOptions(seed_, random_), pacer_, ids_, clock_);
    // The manager and its effect resolver both receive a raw pointer, so the overlay controller
    // has to live as long as they use it.
    gameManager_->setUnitOverlayController(unitOverlayController_.get());
    gameManager_->chainController().effectResolver.unitOverlayController = unitOverlayController_.get();
    // Provisional: runInitialize replaces it once the match is dealt and the local side is known.
    state_ = makeState(Player::player1);
}

UnifiedGameController::~UnifiedGameController() { dispose(); }

// The game state is looked up through the manager on each call, not stored, so the selection
// follows whatever state the manager holds at that moment.
std::unique_ptr<MatchSelection> UnifiedGameController::makeState(Player humanPlayer) {
    return std::make_unique<MatchSelection>(
        [this]() -> GameState* { return gameManager_->gameState().get(); },
        [this] {
            if (isDisposed()) return;
            notifyListeners();
        },
        humanPlayer);
}

void UnifiedGameController::notifyListeners() {
    if (!isDisposed()) Q_EMIT changed();
}

void UnifiedGameController::showError(const std::string& text) {
    if (!isDisposed()) Q_EMIT error(text);
}

// Ends the match's generation as well as the display: the loop, the AI, the
// waits and the detached tasks would otherwise run on into a controller the
// host is about to free.
void UnifiedGameController::dispose() {
    // The destructor calls this again after an explicit dispose, so a second run must do nothing.
    if (isDisposed()) return;
    // First, so that whatever the steps below call back finds the controller
    // disposed.
    controllerLifetime_.reset();
    if (movementAnimator_) movementAnimator_->cleanup();
    gameManager_->turnManager().reset();
}

// A side that plays the fallback from personalityFor still shows the generic AI name, because this
// reads the configured personality alone.
std::string UnifiedGameController::sideName(Player side) const {
    const bool player1 = side == Player::player1;
    if (player1 ? config.player1Human() : config.player2Human()) return player1 ? kHumanPlayer1Name : kHumanPlayer2Name;
    // An AI side goes by the character of the personality chosen for it, so
    // banners and the result name who played.
    const AIPersonalityPtr& chosen = player1 ? config.player1Personality() : config.player2Personality();
    if (chosen && !chosen->character.name.empty()) return chosen->character.name;
    return player1 ? kAIPlayer1Name : kAIPlayer2Name;
}

std::int64_t UnifiedGameController::generateBiasedDeckSize(RandomSource& random) const {
    // The qualifier picks the free function; without it the member would call itself endlessly.
    return veyra::generateBiasedDeckSize(random);
}

// The catalogue is held by reference across the waits, so it has to live until the task finishes.
QCoro::Task<> UnifiedGameController::initialize(const CardCatalogue& catalogue) {
    // Named first: g++ 12 destroys temporaries of a co_await operand twice.
    LifetimeToken alive = lifetime_;
    co_await runInitialize(catalogue, alive);
}

QCoro::Task<> UnifiedGameController::runInitialize(const CardCatalogue& catalogue, LifetimeToken alive) {
    if (isDisposed()) co_return;
    Log::write(kComponent, "initialize() called");
    // Clears what an earlier run may have left before listeners are told, so no old winner or
    // error shows during loading.
    isLoading_ = true;
    errorMessage_.reset();
    course_.statusMessage = kInitializingGame;
    turnProcessingStarted_ = false;
    course_.announcedPhase.reset();
    course_.announcedShift.reset();
    selectedElementRect_.reset();
    course_.winnerName.reset();
    course_.turnsPlayed = 0;
    notifyListeners();

    std::string failure;
    try {
        const auto& cards = catalogue.all();
        // Leaders are drawn for both sides even when a saved deck will replace one side's, so the
        // draws up to this point do not depend on that choice.
        MatchLeaders leaders = pickLeaders(cards, random_);
        // The human's saved deck, with its champion and castle, takes the
        // place of that side's random one; the other side keeps its deal.
        const std::optional<ChosenDeck>& chosen = config.humanDeck();
        // With two human sides the saved deck goes to player 1; player 2 gets it only when player
        // 1 is an AI. The side that plays it skips buildDeck, so a seed deals the other side
        // differently when player 1 has the saved deck.
        const bool chosenForPlayer1 = chosen && config.player1Human();
        const bool chosenForPlayer2 = chosen && !config.player1Human() && config.player2Human();
        // The saved cards are copied, so moving deck1 into the manager later leaves the
        // configuration intact.
        auto deck1 = chosenForPlayer1 ? chosen->cards : buildDeck(cards, random_);
        auto deck2 = chosenForPlayer2 ? chosen->cards : buildDeck(cards, random_);
        if (chosenForPlayer1 || chosenForPlayer2) {
            const char* side = chosenForPlayer1 ? "P1" : "P2";
            (chosenForPlayer1 ? leaders.player1Champion : leaders.player2Champion) = chosen->champion;
            (chosenForPlayer1 ? leaders.player1Castle : leaders.player2Castle) = chosen->castle;
            Log::write(kComponent, std::string(side) + " plays the saved deck \"" + chosen->name + "\": " +
                                       std::to_string(chosen->cards.size()) + " cards, champion " +
                                       (chosen->champion ? chosen->champion->name : "none") + ", castle " +
                                       (chosen->castle ? chosen->castle->name : "none"));
        }

        course_.statusMessage = kLoadingPersonalities;
        notifyListeners();
        co_await personalities_.loadAll();
        // The host may have dropped the controller during the load.
        if (!alive.isAlive()) co_return;

        gameManager_->aiControllerFactory = aiControllerFactory();
        gameManager_->setAIConfig();
        const Player aiPlayer = config.player2Human() ? Player::player1 : Player::player2;
        gameManager_->initializeGame(leaders.player1Champion, std::move(deck1), sideName(Player::player1),
                                     leaders.player2Champion, std::move(deck2), sideName(Player::player2), aiPlayer,
                                     true,
                                     leaders.player1Castle, leaders.player2Castle);

        const std::vector<CardPtr> tokens = catalogue.tokens();
        gameManager_->registerTokenCards(tokens);
        if (!tokens.empty()) {
            std::string ids;
            for (const auto& token : tokens) ids += (ids.empty() ? "" : ", ") + token->id;
            Log::write(kComponent, "Registered " + std::to_string(tokens.size()) + " token cards: " + ids);
        }

        // Runs after the deal because it looks up the manager's own AI controller, and after
        // loadAll because personalityFor asks for loaded personalities.
        setupAIControllers();
        initMovementAnimator();
        wireCallbacks();

        const Player human = localSide();
        state_ = makeState(human);
        GameState& game = *gameManager_->gameState();
        // The game holds a raw pointer into state_, so any later replacement of state_ has to set
        // this link again.
        game.actionLog = &state_->actionLog;
        // A spectator plays neither side: the log names the sides, not "You".
        if (!config.spectatorMode()) state_->actionLog.localPlayer = human;
        state_->actionLog.turnNumber = game.turnNumber;
        if (config.spectatorMode()) state_->enableSpectatorMode();

        if (config.scenarioDefinition()) {
            co_await applyScenario(config.scenarioDefinition(), catalogue);
            if (!alive.isAlive()) co_return;
        }
        isLoading_ = false;
        course_.statusMessage = kGameReady;
        notifyListeners();

        if (config.showPreBattleIntro()) {
            // Starts right after initialize hands back, before any timer; its
            // waits hold the match generation.
            postToEventLoop([this, alive, token = gameManager_->lifetimeToken()] {
                // The first token covers this controller, the second the match dealt above; if
                // either has ended before the callback runs, the intro is dropped.
                if (!alive.isAlive() || !token.isAlive()) return;
                detach(showPreBattleIntro(), kComponent, token);
            });
        }
        co_return;
    } catch (const GameReset&) {
        // A reset ends the set-up quietly, with neither an error text nor the ready message.
        co_return;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // A failure may surface after the controller has gone, so no member is touched before this
    // test.
    if (!alive.isAlive()) co_return;
    Log::write(kComponent, "ERROR: " + failure);
    Log::write(kComponent, "Stack: " + currentStackTrace());
    errorMessage_ = kFailedToInitialize + failure;
    isLoading_ = false;
    notifyListeners();
}

// Tries the configured personality, then the fixed fallback id, then the first enabled one. The
// result is null when none of them exists.
AIPersonalityPtr UnifiedGameController::personalityFor(Player side) const {
    const auto& configured = side == Player::player1 ? config.player1Personality() : config.player2Personality();
    if (configured) return configured;
    if (auto fallback = personalities_.getPersonality(kFallbackPersonalityId)) return fallback;
    const auto enabled = personalities_.enabled();
    return enabled.empty() ? nullptr : enabled.front();
}

void UnifiedGameController::setupAIControllers() {
    player1AI_.reset();
    player2AI_.reset();
    for (Player side : {Player::player1, Player::player2}) {
        if (isHumanSide(side)) continue;
        AIControllerOptions options;
        // One draw per AI from the controller's source keeps a seeded match
        // repeatable; unseeded, each AI seeds itself.
        if (seed_) options.seed = random_.nextU64();
        options.pacer = &pacer_;
        auto ai = std::make_shared<AIController>(side, AIConfig::basic(), *gameManager_, personalityFor(side), options);
        // AI moves take the animated path too, so they queue behind a running animation and the AI
        // can wait for its own to finish.
        ai->setMoveUnitAnimated(
            [this](UnitPtr unit, Position target) { return moveUnitAnimated(std::move(unit), target); });
        (side == Player::player1 ? player1AI_ : player2AI_) = std::move(ai);
    }
    // The game manager's own set-up AI plays player 2's personality.
    if (!config.player2Human() && gameManager_->aiController()) {
        gameManager_->aiController()->setPersonality(personalityFor(Player::player2));
    }
}

void UnifiedGameController::initMovementAnimator() {
    UnitMovementAnimator::MoveOperations operations{
        [this](const UnitPtr& unit, const Position& target) { return gameManager_->getPathTo(unit, target); },
        [this](const UnitPtr& unit, const Position& target) { return gameManager_->moveUnit(unit, target); }};
    movementAnimator_ = std::make_unique<UnitMovementAnimator>(
        std::move(operations),
        [this](const VisualPosition& position) {
            // Keyed by unit id and overwritten at each step; onMovementComplete removes the entry
            // when the move ends.
            if (movementAnimator_ && movementAnimator_->unit()) {
                unitVisualPositions_.insert_or_assign(movementAnimator_->unit()->id, position);
            }
            notifyListeners();
        },
        [this](bool success, const std::optional<std::string>& message, const UnitPtr& unit,
               const std::optional<Position>& target) { onMovementComplete(success, message, unit, target); },
        [this] { notifyListeners(); }, pacer_, AnimationConfig::instance());
}

bool UnifiedGameController::canStillAct(const UnitPtr& unit) {
    // A unit that has attacked can still count: a usable battle ability or an activatable item is
    // enough. The flags are tested first, so the target search is skipped for a unit that cannot
    // attack.
    const bool canAttack = !unit->hasAttacked && !unit->isTapped && unit->canDeclareAttacks() &&
                           !gameManager_->getValidAttackTargets(unit).empty();
    const bool canUseAbility =
        BattleAbilitySystem::hasBattleAbility(*unit) && gameManager_->canUseBattleAbility(unit).canUse;
    return canAttack || canUseAbility || unit->hasActivatableItems();
}

void UnifiedGameController::onMovementComplete(bool success, const std::optional<std::string>& message,
                                               const UnitPtr& unit, const std::optional<Position>& target) {
    if (isDisposed()) return;
    if (unit) unitVisualPositions_.erase(unit->id);
    // Released for refused and completed moves alike, since moveUnitAnimated waits on it in both
    // cases.
    if (movementCompleter_) {
        movementCompleter_->complete();
        movementCompleter_.reset();
    }
    if (!success && message) {
        showError(*message);
        // The human side's battle unit stays current and selected after a
        // refused move: the turn loop still waits for its action, and WAIT
        // needs the current unit.
        if (currentBattleUnit_ && (!unit || unit == currentBattleUnit_) && isHumanSide(currentBattleUnit_->owner)) {
            state_->currentBattleUnit = currentBattleUnit_;
            state_->selectUnit(currentBattleUnit_);
            return;
        }
    } else if (success && target) {
        GameState* game = gameState();
        const auto found = game ? game->units.find(*target) : decltype(game->units.end()){};
        if (game && found != game->units.end() && found->second && found->second->owner == localSide()) {
            const UnitPtr& moved = found->second;
            if (canStillAct(moved)) {
                state_->selectUnit(moved);
                notifyListeners();
                return;
            }
            // The local unit has nothing left to do, so its battle turn ends here instead of
            // leaving the loop waiting for the player.
            gameManager_->skipBattleAction();
        }
    }
    // Reached, among other cases, after a move by the other side, after the skip above, and after
    // a refusal that concerns no waiting human battle unit.
    state_->clearSelection(true);
    currentBattleUnit_.reset();
    state_->currentBattleUnit.reset();
    selectedElementRect_.reset();
    notifyListeners();
}

// An empty answer does not mean that the unit moved: onMovementComplete shows refusals, and only a
// missing animator is answered as text.
QCoro::Task<std::optional<std::string>> UnifiedGameController::moveUnitAnimated(UnitPtr unit, Position target) {
    if (isDisposed()) co_return std::nullopt;
    if (!movementAnimator_) co_return std::string(kAnimatorMissing);
    LifetimeToken token = gameManager_->lifetimeToken();
    // A loop, not a single test, because several callers may wake from the same completion: once
    // one has started its move, the others must wait again.
    while (movementAnimator_->isAnimating() && movementCompleter_) {
        // The local copy keeps the one-shot alive, because onMovementComplete drops the member's
        // reference while this wait still uses it.
        auto running = movementCompleter_;
        co_await running->wait(token);
    }
    auto mine = std::make_shared<OneShot<>>();
    // Has to be set before startMovement: a refusal there reports at once, and with nothing to
    // complete the wait below would not be released.
    movementCompleter_ = mine;
    movementAnimator_->startMovement(unit, target);
    // A refusal at the start has completed and cleared it already.
    co_await mine->wait(token);
    co_return std::nullopt;
}

}  // namespace veyra
