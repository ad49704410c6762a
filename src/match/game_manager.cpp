/*
 * Builds a match and carries it from the deal to game over. The constructor wires the objects that
 * last as long as the manager; initializeGame then replaces the game state and the executors, and
 * until it has run the guarded methods only print a line. endMulliganPhase opens set-up, whose
 * completion hook calls startGame, and startTurnProcessing runs the turn loop. The executors share
 * one GameState and call back into the manager to refresh auras and to check for the end of the
 * match.
 */
#include "match/game_manager.h"

#include <utility>

#include "base/log.h"
#include "feedback/game_action_log.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_database.h"
#include "match/board_helpers.h"

namespace veyra {

namespace {

constexpr std::int64_t kOpeningHand = 4;
constexpr std::int64_t kOpeningFlow = 3;
constexpr std::int64_t kOpeningMaxFlow = 10;

// Every console callback of the match prints its line unchanged.
void printLine(const std::string& line) { Log::print(line); }

RandomSource makeRandom(const std::optional<std::uint64_t>& seed) {
    return seed ? RandomSource(*seed) : RandomSource();
}

}  // namespace

void GameManager::print(const std::string& line) { printLine(line); }

// Members are initialized in the order the header declares them, whatever the order of this list.
// random_ has to stay declared above berserkRandom_ and endOfBattleRandom_, which draw from it,
// and swapping those two would give each the other's draw and change how a given seed plays.
GameManager::GameManager(Options options, const Pacer& pacer, IdGenerator& ids, const Clock& clock)
    : pacer_(pacer),
      ids_(ids),
      random_(makeRandom(options.seed)),
      turnManager_(responseManager_, pacer),
      activationManager_(pacer),
      chainController_(ids, clock),
      onKillSystem_(printLine),
      onDeathSystem_(printLine),
      activatedAbilitySystem_(AbilityUsageTracker{}, printLine),
      // Each gets a source of its own, drawn from the match's, so a seed
      // repeats the whole match.
      berserkRandom_(random_.nextU64()),
      endOfBattleRandom_(random_.nextU64()),
      berserkSystem_(berserkRandom_, printLine),
      endOfBattlePhaseSystem_(endOfBattleRandom_, printLine),
      hitsplatController_(pacer, clock),
      socketNotificationController_(pacer, clock),
      vfxController_(VfxDatabase::instance(), pacer, clock) {
    vfxController_.initialize(ownLifetime_.token());
    vfxController_.onLog = printLine;
    // Made once here and not in buildExecutors, so a later match reuses the same helper and the
    // executors can hold plain pointers or references to it.
    animationHelper_ = std::make_unique<GameAnimationHelper>(vfxController_, pacer_, ownLifetime_.token());
    animationHelper_->setOnLog(printLine);
    chainController_.effectResolver.hitsplatController = &hitsplatController_;
    chainController_.effectResolver.vfxController = &vfxController_;
    chainController_.vfxController = &vfxController_;
    // The arguments arrive in another order than showNotification takes them. cardName and karma
    // are both strings, so swapping them would still compile.
    chainController_.onSocketTriggered = [this](const std::string& cardName, const std::string& karma,
                                                const Position& position,
                                                const std::optional<std::string>& description, const CardPtr& card) {
        socketNotificationController_.showNotification(card, cardName, description, karma, position);
    };
}

GameManager::~GameManager() {
    // Ends the generation first, so that nothing of this match resumes into
    // the members destroyed below.
    turnManager_.reset();
}

// The decks are taken by value, so shuffling them does not reorder a vector the caller passed by
// copy.
void GameManager::initializeGame(CardPtr player1Champion, std::vector<CardPtr> player1Deck, std::string player1Name,
                                 CardPtr player2Champion, std::vector<CardPtr> player2Deck, std::string player2Name,
                                 Player aiPlayer, bool debugMode, CardPtr player1Castle, CardPtr player2Castle) {
    // A match already running stops at its next wait; nothing below is shared with it.
    turnManager_.reset();
    activationManager_.reset();
    // Dropped even if no controller is made below, so a match without debugMode does not keep the
    // one before it.
    aiController_.reset();

    // Shuffle before the decks move into the player states, since the opening hands are drawn from
    // them. The order of the two shuffles is part of what a seed repeats.
    random_.shuffle(player1Deck);
    random_.shuffle(player2Deck);
    auto player1 = std::make_shared<PlayerState>(Player::player1, std::move(player1Name), std::move(player1Champion),
                                                 std::move(player1Castle), std::move(player1Deck));
    auto player2 = std::make_shared<PlayerState>(Player::player2, std::move(player2Name), std::move(player2Champion),
                                                 std::move(player2Castle), std::move(player2Deck));
    gameState_ = std::make_shared<GameState>(player1, player2);
    GameState& state = *gameState_;
    state.placeStartingWalls();
    // The draws alternate, player1 first: with kOpeningHand at 4 that is four rounds of one draw
    // each.
    for (std::int64_t i = 0; i < kOpeningHand; ++i) {
        player1->drawCard();
        player2->drawCard();
    }
    for (const auto& side : {player1, player2}) {
        side->flow = kOpeningFlow;
        side->maxFlow = kOpeningMaxFlow;
        // The opening Flow is dealt here; turn one keeps it.
        side->openingFlowDealt = true;
    }
    state.currentPlayer = Player::player1;

    // These objects outlast a match, so each has to be pointed at the new state; one left out
    // would keep working on the former match.
    turnManager_.setGameState(gameState_);
    chainController_.gameState = gameState_;
    continuousSocketSystem_.gameState = gameState_;
    continuousSocketSystem_.onLog = printLine;

    buildExecutors(aiPlayer, debugMode);

    // These hooks capture the manager and look up its members when called, so they reach the
    // executors of the current match.
    turnManager_.onPlayerTurnStart = [this](Player player) { processTurnStart(player); };
    turnManager_.onBerserkAction = [this](UnitPtr unit) { return battleActionExecutor_->executeBerserkAction(unit); };
    turnManager_.onRecalculateAuras = [this] { recalculateAuras(); };

    // Comes after buildExecutors because the factory receives this manager and can already ask it
    // for its executors.
    if (debugMode && aiControllerFactory) aiController_ = aiControllerFactory(*this, aiPlayer, aiConfig);

    state.calculateVision(Player::player1);
    state.calculateVision(Player::player2);
    gameStartExecutor_->initializeEnemyBuildingFog();
    state.gameLog.push_back("Game started!");
    state.gameLog.push_back("Mulligan phase - review your hand, then place Champion and Castle");
}

// The order matters: the card activation executor is handed plain pointers to the spell and item
// executors, so those are made first. Assigning the new objects destroys those of the former
// match, so a host must fetch its executor pointers again after each initializeGame.
void GameManager::buildExecutors(Player aiPlayer, bool debugMode) {
    setupExecutor_ = std::make_unique<SetupExecutor>(gameState_);
    setupExecutor_->subPhase = SetupSubPhase::placeChampion;
    setupExecutor_->onLog = printLine;
    setupExecutor_->onSetupComplete = [this] { startGame(); };
    setupExecutor_->configure(aiPlayer, debugMode);

    print(std::string("[GameManager.initializeGame] Creating SpellEffectExecutor, unitOverlayController=") +
          (unitOverlayController_ ? "PRESENT" : "NULL"));
    spellEffectExecutor_ = std::make_unique<SpellEffectExecutor>(gameState_, &hitsplatController_, printLine,
                                                                 unitOverlayController_, &vfxController_, pacer_, ids_);
    // This goes straight to the turn manager, so the victory entries and the phase change made by
    // checkGameOver are not part of this path.
    spellEffectExecutor_->onGameOver = [this] { turnManager_.notifyGameOver(); };

    itemSystemExecutor_ = std::make_unique<ItemSystemExecutor>(
        gameState_, &hitsplatController_, &vfxController_, unitOverlayController_, printLine,
        [this] { checkGameOver(); }, [this](const UnitPtr& unit) { clearBuffDebuffOverlays(unit); });

    cardActivationExecutor_ = std::make_unique<CardActivationExecutor>(
        gameState_, activationManager_, &chainController_, &vfxController_, animationHelper_.get(),
        spellEffectExecutor_.get(), itemSystemExecutor_.get(), printLine, [this] { recalculateAuras(); }, ids_);
    cardActivationExecutor_->hitsplatController = &hitsplatController_;
    // The token must be taken after initializeGame has reset the turn manager; one taken before
    // would belong to the generation that just ended.
    cardActivationExecutor_->lifetime = lifetimeToken();
    cardActivationExecutor_->continuousSocketSystem = &continuousSocketSystem_;

    combatExecutor_ = std::make_unique<CombatExecutor>(gameState_, turnManager_, chainController_, hitsplatController_,
                                                       vfxController_, *animationHelper_, onKillSystem_,
                                                       onDeathSystem_, ids_, pacer_);
    combatExecutor_->onLog = printLine;
    // Takes the pointer as it stands now. A controller set later is seen by
    // clearBuffDebuffOverlays, which reads the member, but not here until the next initializeGame.
    combatExecutor_->overlayController = unitOverlayController_;
    combatExecutor_->checkGameOver = [this] { checkGameOver(); };
    combatExecutor_->recalculateAuras = [this] { recalculateAuras(); };
    // The hook captures the item executor itself, so it must not be called once
    // itemSystemExecutor_ has been replaced.
    ItemSystemExecutor* items = itemSystemExecutor_.get();
    combatExecutor_->handleEquippedItemsOnDeath = [items](const UnitPtr& unit) {
        items->handleEquippedItemsOnDeath(unit);
    };

    battleActionExecutor_ = std::make_unique<BattleActionExecutor>(
        gameState_, turnManager_, hitsplatController_, vfxController_, *animationHelper_, berserkSystem_,
        endOfBattlePhaseSystem_, ids_, pacer_);
    battleActionExecutor_->onLog = printLine;
    battleActionExecutor_->checkGameOver = [this] { checkGameOver(); };
    battleActionExecutor_->recalculateAuras = [this] { recalculateAuras(); };
    // The units go into the coroutine by value, so its frame keeps its own pointers across the
    // waits.
    battleActionExecutor_->attack = [this](UnitPtr attacker, UnitPtr target) {
        return attackWithUnitAnimated(std::move(attacker), std::move(target));
    };
    battleActionExecutor_->move = [this](const UnitPtr& unit, const Position& cell) { return moveUnit(unit, cell); };

    summonExecutor_ = std::make_unique<SummonExecutor>(
        gameState_, &chainController_, &continuousSocketSystem_, animationHelper_.get(), printLine,
        [this] { recalculateAuras(); }, [this](Player player) { return getPlayerName(player); }, ids_);
    summonExecutor_->lifetime = lifetimeToken();
    SummonExecutor* summons = summonExecutor_.get();
    // Hooked up this late because the summon executor did not exist when the card activation
    // executor was made.
    cardActivationExecutor_->applySummonBonusHp = [summons](UnitOnBoard& unit, const Position& cell) {
        summons->applySummonBonusHp(unit, cell);
    };

    gameStartExecutor_ = std::make_unique<GameStartExecutor>(gameState_, &vfxController_);
    gameStartExecutor_->onLog = printLine;
    // onCardDrawn is tested when a notice arrives, so a host may set it after initializeGame.
    gameStartExecutor_->onDrawVfx = [this](const DrawVfxInfo& info, Player player) {
        if (onCardDrawn) onCardDrawn(info, player);
    };
}

// The cards go to the battle executor of the current match, which the next initializeGame
// replaces, so call this after initializeGame.
void GameManager::registerTokenCards(const std::vector<CardPtr>& cards) {
    if (!ready("registerTokenCards")) return;
    battleActionExecutor_->registerTokenCards(cards);
}

// Acts only in the mulligan phase, so a second call changes nothing. It ends the mulligan for both
// players at once.
void GameManager::endMulliganPhase() {
    if (!ready("endMulliganPhase")) return;
    GameState& state = *gameState_;
    if (state.phase != GamePhase::mulligan) return;
    state.player1->hasUsedMulligan = true;
    state.player2->hasUsedMulligan = true;
    state.phase = GamePhase::setup;
    state.gameLog.push_back("Setup Phase: Place your Champion");
    // Must follow the phase change: if this placing completes set-up, startGame runs inside the
    // call, and a phase set afterwards would overwrite drawPhase.
    if (setupExecutor_->debugMode) setupExecutor_->aiAutoPlaceSetup();
}

// Runs from the set-up executor's completion hook and needs an existing game state. Auras are
// refreshed after the start effects so that they count what those changed. The turn loop is not
// started here; that takes a call to startTurnProcessing.
void GameManager::startGame() {
    GameState& state = *gameState_;
    state.calculateVision(Player::player1);
    state.calculateVision(Player::player2);
    gameStartExecutor_->processGameStartEffects();
    recalculateAuras();
    state.phase = GamePhase::drawPhase;
    state.gameLog.push_back(state.player1->name + " goes first");
}

QCoro::Task<> GameManager::startTurnProcessing() {
    if (!ready("startTurnProcessing")) co_return;
    co_await turnManager_.processTurn();
}

void GameManager::recalculateAuras() {
    if (!ready("recalculateAuras")) return;
    // Copies the pointers out of the map keyed by cell, because the aura system takes a plain list
    // of units.
    std::vector<UnitPtr> units;
    units.reserve(gameState_->units.size());
    for (const auto& [cell, unit] : gameState_->units) units.push_back(unit);
    auraSystem_.recalculateAuras(units, gameState_->turnNumber, gameState_->turnNumber);
}

std::string GameManager::getPlayerName(Player player) const {
    if (!ready("getPlayerName")) return {};
    return gameState_->playerState(player).name;
}

// Unlike the methods guarded by ready(), this answers false before a match without printing a
// line.
bool GameManager::isInMulliganPhase() const { return gameState_ && gameState_->phase == GamePhase::mulligan; }

bool GameManager::isInSetup() const {
    return setupExecutor_ && setupExecutor_->gameState && setupExecutor_->gameState->phase == GamePhase::setup;
}

// Called back by the combat, battle and item executors. It does nothing unless the state is over
// and also names a winner. Without a reason the game log gets the winner's name followed by "
// wins!" and the action log gets "Game over".
void GameManager::checkGameOver() {
    GameState& state = *gameState_;
    if (!state.isGameOver()) return;
    const auto winner = state.getWinner();
    if (!winner) return;
    const std::string winnerName = state.playerState(*winner).name;
    const auto reason = state.getGameOverReason();
    state.gameLog.push_back(reason ? *reason : winnerName + " wins!");
    if (state.actionLog) state.actionLog->logVictory(winnerName, reason ? *reason : "Game over");
    // Set before the notification, so that whatever it wakes already finds the match over.
    state.phase = GamePhase::gameOver;
    // A human action can end the match outside the loop's own checks.
    turnManager_.notifyGameOver();
}

// Overlays are found by unit id, modifier id and type, so this has to run while the unit still
// lists its buffs and debuffs. Debuffs are filed under the status type.
void GameManager::clearBuffDebuffOverlays(const UnitPtr& unit) {
    if (!unitOverlayController_ || !unit) return;
    for (const auto& buff : unit->buffs) unitOverlayController_->removeOverlay(unit->id, buff.id, UnitOverlayType::buff);
    for (const auto& debuff : unit->debuffs)
        unitOverlayController_->removeOverlay(unit->id, debuff.id, UnitOverlayType::status);
}

// Testing the state alone is enough, because initializeGame creates it and the executors in one
// call that does not suspend.
bool GameManager::ready(const char* command) const {
    if (gameState_) return true;
    print(std::string("[GameManager] ") + command + " called before initializeGame");
    return false;
}

// A null unit gives false before the state is touched; for any other unit a match must exist, so
// callers check ready() first.
bool GameManager::isOnBoard(const UnitPtr& unit) const { return unit && veyra::standsOnBoard(*gameState_, unit); }

}  // namespace veyra
