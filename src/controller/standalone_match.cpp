/*
 * Runs a two-person match by forwarding the screen's commands and questions to one owned game
 * manager. The calls build on each other: deal sets up the match, leadIn carries it to the first
 * turn, and wireTurnLoop installs the hooks that the loop behind startTurnProcessing calls. After
 * that, the commands act on the running match, and a refusal travels back as text.
 */
#include "controller/standalone_match.h"

#include "chain/chain_controller.h"
#include "match/game_manager.h"

namespace veyra {

namespace {

// Wraps the plain chain call in a task because the onEndPhase hook returns one. Nothing is
// awaited, so the effects have run when the task is done.
QCoro::Task<> endOfTurnEffects(ChainController& chain, Player player) {
    chain.onEndOfTurn(player);
    co_return;
}

}  // namespace

StandaloneMatch::StandaloneMatch(std::optional<std::uint64_t> seed, const Pacer& pacer, IdGenerator& ids,
                                 const Clock& clock) {
    GameManager::Options options;
    options.seed = seed;
    manager_ = std::make_unique<GameManager>(options, pacer, ids, clock);
}

StandaloneMatch::~StandaloneMatch() {
    manager_->turnManager().reset();
    manager_.reset();
}

std::shared_ptr<GameState> StandaloneMatch::gameState() const { return manager_->gameState(); }

LifetimeToken StandaloneMatch::lifetimeToken() const { return manager_->lifetimeToken(); }

void StandaloneMatch::deal(const CardPtr& champion, const std::vector<CardPtr>& deck, const std::string& player1Name,
                           const std::string& player2Name) {
    // Set before initializeGame so that it is in place during the deal. It answers null for either
    // side, although the call below names player 2 as the AI side.
    manager_->aiControllerFactory = [](GameManager&, Player, AIConfigPreset) {
        return std::shared_ptr<AIController>();
    };
    manager_->initializeGame(champion, deck, player1Name, champion, deck, player2Name, Player::player2, true);
}

std::optional<std::string> StandaloneMatch::leadIn(Position castle) {
    // Earlier steps are not undone on a refusal: if the champion is refused, the mulligan is
    // already over and the castle is not tried.
    manager_->endMulliganPhase();
    if (auto refusal = manager_->placeKingDuringSetup()) return refusal;
    return manager_->placeCastleDuringSetup(castle);
}

void StandaloneMatch::wireTurnLoop(std::function<void()> onChange) {
    GameManager& manager = *manager_;
    TurnManager& turns = manager.turnManager();
    turns.isCurrentPlayerAI = [] { return false; };
    turns.isPlayerAI = [](Player) { return false; };
    // The rules of a turn's and a battle phase's end, as in every match.
    turns.onEndPhase = [&manager](Player player) { return endOfTurnEffects(manager.chainController(), player); };
    turns.onEndOfBattlePhase = [&manager] { return manager.processEndOfBattlePhaseEffects(); };
    // The earlier handler is captured before the assignment replaces it, and runs first, so
    // onChange sees its effects. A second call to wireTurnLoop would chain both onChange
    // callbacks.
    turns.onPhaseChanged = [kept = turns.onPhaseChanged, onChange](GamePhase phase) {
        if (kept) kept(phase);
        if (onChange) onChange();
    };
    turns.onTurnStart = [kept = turns.onTurnStart, onChange](Player player) {
        if (kept) kept(player);
        if (onChange) onChange();
    };
    turns.onBattlePhaseUnitTurn = [kept = turns.onBattlePhaseUnitTurn, onChange](const UnitPtr& unit) {
        if (kept) kept(unit);
        if (onChange) onChange();
    };
}

QCoro::Task<> StandaloneMatch::startTurnProcessing() { return manager_->startTurnProcessing(); }

std::optional<std::string> StandaloneMatch::moveUnit(const UnitPtr& unit, Position cell) {
    return manager_->moveUnitWithinReach(unit, cell);
}

std::optional<std::string> StandaloneMatch::attackWithUnit(const UnitPtr& attacker, const UnitPtr& target) {
    return manager_->attackWithUnit(attacker, target);
}

std::optional<std::string> StandaloneMatch::playCard(const CardPtr& card, Position cell) {
    return manager_->playCard(card, cell);
}

void StandaloneMatch::completeBattleAction() { manager_->completeBattleAction(); }

void StandaloneMatch::endTurn() {
    const std::shared_ptr<GameState> game = manager_->gameState();
    if (!game) return;
    // A pass that was taken ends the call, so one tap cannot both give up priority and end the
    // turn. In a battle phase that waits for no action, nothing happens.
    if (manager_->pass()) return;
    if (game->phase == GamePhase::mainPhase) {
        manager_->endTurn();
    } else if (game->phase == GamePhase::battlePhase && manager_->turnManager().waitingForBattleAction()) {
        manager_->skipBattleAction();
    }
}

std::vector<Position> StandaloneMatch::validMovePositions(const UnitPtr& unit) const {
    return manager_->getValidMovePositions(unit);
}

std::vector<StandaloneMatch::UnitPtr> StandaloneMatch::validAttackTargets(const UnitPtr& unit) const {
    return manager_->getValidAttackTargets(unit);
}

}  // namespace veyra
