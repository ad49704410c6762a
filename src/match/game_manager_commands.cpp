// The game actions performed on a match: forwarding to the executors and
// the turn manager, and the few commands with logic of their own.

#include <algorithm>

#include "async/detach.h"
#include "feedback/game_action_log.h"
#include "match/board_helpers.h"
#include "match/game_manager.h"
#include "model/board/board_layout.h"
#include "model/board/board_queries.h"

namespace veyra {

namespace {

// A cell as the person reads it in the action log: "(12, 6)", as the tile
// panel writes it.
std::string actionLogCell(Position cell) {
    // Row comes first and col second. The plain game log uses Position::toString() instead, so the
    // two logs format cells independently.
    return "(" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")";
}

// Refusal texts for the commands below. A command that returns an optional string gives the reason
// when it refuses and std::nullopt when it went through, so a caller must read an empty optional
// as success.
constexpr const char* kNotYourUnit = "Not your unit";
constexpr const char* kMoveBattleOnly = "Can only move units during Battle Phase";
constexpr const char* kNotUnitsTurn = "Not this unit's turn in battle phase";
constexpr const char* kAlreadyMoved = "Unit has already moved this turn";
constexpr const char* kCannotMoveThere = "Cannot move unit there";
// Played for each activated ability that succeeds, whichever ability it was.
constexpr const char* kAbilityVfx = "blood_sacrifice";

// The functions that return a Task below are plain functions, not coroutines: they hand on the
// executor's task with return. An early refusal therefore needs a task of its own that is already
// able to deliver its text. The text is taken by value so that it lives in the coroutine frame and
// does not depend on the caller's string.
QCoro::Task<std::optional<std::string>> refusedTask(std::string text) { co_return text; }
// The counterpart of refusedTask for commands without a result: awaiting it finishes with nothing
// done.
QCoro::Task<> noWork() { co_return; }

}  // namespace

// ---- forwarding ----

QCoro::Task<std::optional<std::string>> GameManager::attackWithUnitAnimated(UnitPtr attacker, UnitPtr defender,
                                                                            std::optional<std::string> manifest) {
    // The ready check has to come before the executor pointer is used. The same guard opens the
    // forwarding methods that go through an executor, each with the empty answer that suits its
    // return type: a refusal text, an empty list, std::nullopt or a finished task.
    if (!ready("attackWithUnitAnimated")) return refusedTask(kNoMatch);
    return combatExecutor_->attackAnimated(std::move(attacker), std::move(defender), std::move(manifest));
}

std::optional<std::string> GameManager::attackWithUnit(const UnitPtr& attacker, const UnitPtr& defender) {
    if (!ready("attackWithUnit")) return kNoMatch;
    return combatExecutor_->attack(attacker, defender);
}

std::optional<std::string> GameManager::startCardActivation(const CardPtr& card, bool fromSocket,
                                                            std::optional<Position> targetPosition,
                                                            UnitPtr targetUnit,
                                                            std::optional<std::vector<UnitPtr>> tributeUnits) {
    if (!ready("startCardActivation")) return kNoMatch;
    return cardActivationExecutor_->startActivation(card, fromSocket, targetPosition, std::move(targetUnit),
                                                    std::move(tributeUnits));
}

std::optional<std::string> GameManager::resolveCurrentActivation() {
    if (!ready("resolveCurrentActivation")) return kNoMatch;
    return cardActivationExecutor_->resolve();
}

std::optional<std::string> GameManager::placeUnitAfterCast(const CardPtr& card, const Position& position) {
    if (!ready("placeUnitAfterCast")) return kNoMatch;
    return summonExecutor_->placeUnitAfterCast(card, position);
}

std::optional<CardActivationDisplayInfo> GameManager::getActivationDisplayInfo(std::optional<Player> viewer) const {
    if (!ready("getActivationDisplayInfo")) return std::nullopt;
    // The viewer is passed on as given, including no viewer, so the activation manager decides
    // what that side gets to read.
    return activationManager_.getDisplayInfo(*gameState_, viewer);
}

QCoro::Task<std::optional<std::string>> GameManager::useBattleAbility(UnitPtr unit, CardPtr cardToDiscard,
                                                                      std::optional<Position> target) {
    if (!ready("useBattleAbility")) return refusedTask(kNoMatch);
    return battleActionExecutor_->useBattleAbility(std::move(unit), std::move(cardToDiscard), target);
}

std::vector<Position> GameManager::getBattleAbilityPlacements(const UnitPtr& unit) const {
    if (!ready("getBattleAbilityPlacements")) return {};
    return battleActionExecutor_->getBattleAbilityPlacements(unit);
}

std::vector<UnitPtr> GameManager::getBattleAbilityTargets(const UnitPtr& unit) const {
    if (!ready("getBattleAbilityTargets")) return {};
    return battleActionExecutor_->getBattleAbilityTargets(unit);
}

BattleAbilityCheckResult GameManager::canUseBattleAbility(const UnitPtr& unit) const {
    // The refusal is wrapped in a check result with canUse-style false first and the reason
    // second, so callers handle a missing match like any other reason for not using the ability.
    if (!ready("canUseBattleAbility")) return BattleAbilityCheckResult{false, std::string(kNoMatch), {}};
    return battleActionExecutor_->canUseBattleAbility(unit);
}

std::optional<BattleAbility> GameManager::getUnitBattleAbility(const UnitPtr& unit) const {
    // Works from the unit alone and touches no match state, hence no ready check. The unit is
    // dereferenced here, so it must not be null.
    return BattleAbilitySystem::getBattleAbility(*unit);
}

QCoro::Task<> GameManager::processEndOfBattlePhaseEffects() {
    if (!ready("processEndOfBattlePhaseEffects")) return noWork();
    return battleActionExecutor_->processEndOfBattlePhaseEffects();
}

std::optional<std::string> GameManager::equipItemToUnit(const CardPtr& card, const UnitPtr& unit) {
    if (!ready("equipItemToUnit")) return kNoMatch;
    return itemSystemExecutor_->equipItemToUnit(card, unit);
}

std::optional<std::string> GameManager::unequipItemFromUnit(const UnitPtr& unit, std::int64_t slot) {
    if (!ready("unequipItemFromUnit")) return kNoMatch;
    return itemSystemExecutor_->unequipItemFromUnit(unit, slot);
}

std::optional<std::string> GameManager::useItemAbility(const UnitPtr& unit, std::int64_t slot) {
    if (!ready("useItemAbility")) return kNoMatch;
    return itemSystemExecutor_->useItemAbility(unit, slot);
}

std::optional<std::string> GameManager::placeChampionDuringSetup(const Position& position) {
    if (!ready("placeChampionDuringSetup")) return kNoMatch;
    return setupExecutor_->placeChampionDuringSetup(position);
}

std::optional<std::string> GameManager::placeKingDuringSetup() {
    if (!ready("placeKingDuringSetup")) return kNoMatch;
    return setupExecutor_->placeKingDuringSetup();
}

std::optional<std::string> GameManager::placeCastleDuringSetup(const Position& position) {
    if (!ready("placeCastleDuringSetup")) return kNoMatch;
    return setupExecutor_->placeCastleDuringSetup(position);
}

std::vector<Position> GameManager::getValidChampionPositions() const {
    if (!ready("getValidChampionPositions")) return {};
    return setupExecutor_->getValidChampionPositions();
}

std::vector<Position> GameManager::getValidCastlePositions() const {
    if (!ready("getValidCastlePositions")) return {};
    return setupExecutor_->getValidCastlePositions();
}

SetupSubPhase GameManager::setupSubPhase() const {
    // May be asked before a setup executor exists; the answer is then placeChampion.
    return setupExecutor_ ? setupExecutor_->subPhase : SetupSubPhase::placeChampion;
}

// This and the next three methods reach the turn manager as a direct member and not through a
// pointer, so they forward without a ready check. Whatever conditions apply are left to the turn
// manager.
void GameManager::skipBattleAction() { turnManager_.skipBattleAction(); }

void GameManager::completeBattleAction() { turnManager_.completeBattleAction(); }

bool GameManager::pass() { return turnManager_.pass(); }

std::optional<std::string> GameManager::activate(const EffectPtr& effect, const UnitPtr& target) {
    return turnManager_.activate(effect, target);
}

// ---- commands with logic of their own ----

std::optional<std::string> GameManager::moveUnit(const UnitPtr& unit, const Position& target) {
    if (!ready("moveUnit")) return kNoMatch;
    // Runs before anything is changed, so a refused move leaves the board, vision and logs as they
    // were.
    if (auto refusal = moveRefusal(unit)) return refusal;
    GameState& state = *gameState_;
    // Read before the move, because the action log and the visibility test below still need the
    // starting cell afterwards.
    const Position from = unit->position;
    // The reach of the unit is not computed here. The state has the last word on the target cell,
    // and callers that want the path rules applied first go through moveUnitWithinReach.
    if (!state.moveUnit(unit, target)) return kCannotMoveThere;

    // Vision of both sides and the auras depend on where units stand, so they are brought up to
    // date after the move. This must stay ahead of the isVisibleTo tests below, which are meant to
    // judge the board as it is now.
    state.calculateVision(Player::player1);
    state.calculateVision(Player::player2);
    recalculateAuras();
    state.gameLog.push_back(unit->card->name + " moved to " + target.toString());
    if (GameActionLog* log = state.actionLog) {
        // A viewer sees an enemy's move only when it sees one end of it.
        const auto viewer = log->localPlayer;
        // With no local player nothing is hidden, and a viewer's own units are always logged. For
        // example, with player2 as viewer, a player1 unit going from one unseen cell to another is
        // left out, but it is logged as soon as either cell is visible.
        const bool hidden = viewer && unit->owner != *viewer && !state.isVisibleTo(from, *viewer) &&
                            !state.isVisibleTo(target, *viewer);
        if (!hidden)
            log->logMovement(unit->card->name, actionLogCell(from), actionLogCell(target), unit->owner == Player::player1,
                             unit->card);
    }
    return std::nullopt;
}

// The stricter form of moveUnit: the target must also be among the cells the pathfinder reports as
// reachable for this unit.
std::optional<std::string> GameManager::moveUnitWithinReach(const UnitPtr& unit, const Position& target) {
    if (!ready("moveUnitWithinReach")) return kNoMatch;
    // Checked before the search so that the caller gets the specific reason, such as the wrong
    // phase, and not just that the cell is out of reach. moveUnit asks again, which is harmless
    // because moveRefusal changes nothing.
    if (auto refusal = moveRefusal(unit)) return refusal;
    const std::vector<Position> reach = Pathfinder(*gameState_).getReachableCells(*unit);
    if (std::ranges::find(reach, target) == reach.end()) return kCannotMoveThere;
    return moveUnit(unit, target);
}

// Shared by both move commands. It dereferences the game state without a ready check, so callers
// must have made that check already. The order decides which reason is reported when several
// apply: an enemy unit picked during the main phase gives "Not your unit", not the battle phase
// text.
std::optional<std::string> GameManager::moveRefusal(const UnitPtr& unit) const {
    const GameState& state = *gameState_;
    if (unit->owner != state.currentPlayer) return kNotYourUnit;
    if (state.phase != GamePhase::battlePhase) return kMoveBattleOnly;
    // Compares pointers, so it must be the very unit object the turn manager holds, not another
    // with equal values.
    if (turnManager_.currentBattleUnit() != unit) return kNotUnitsTurn;
    if (!unit->canMove()) return kAlreadyMoved;
    if (!isOnBoard(unit)) return kCannotMoveThere;
    return std::nullopt;
}

std::vector<Position> GameManager::getValidMovePositions(const UnitPtr& unit) const {
    if (!ready("getValidMovePositions")) return {};
    // A unit that may not move now gets an empty list with no reason attached; moveUnit is where
    // the reason comes from.
    if (!unit->canMove() || gameState_->phase != GamePhase::battlePhase || turnManager_.currentBattleUnit() != unit ||
        !isOnBoard(unit))
        return {};
    return Pathfinder(*gameState_).getReachableCells(*unit);
}

std::vector<UnitPtr> GameManager::getValidAttackTargets(const UnitPtr& unit) const {
    if (!ready("getValidAttackTargets")) return {};
    const GameState& state = *gameState_;
    // The unit must have its attack left, be untapped, be able to declare attacks, be the current
    // battle unit and stand on the board. An item used in the battle phase taps its bearer, which
    // empties this list too.
    if (unit->hasAttacked || unit->isTapped || !unit->canDeclareAttacks() || state.phase != GamePhase::battlePhase ||
        turnManager_.currentBattleUnit() != unit || !isOnBoard(unit))
        return {};
    std::vector<UnitPtr> targets;
    const Player enemy = unit->owner == Player::player1 ? Player::player2 : Player::player1;
    // An enemy is listed only if the unit finds a manifest to use against its cell, so range is
    // judged for each target separately. The chosen manifest itself is not kept.
    for (const auto& target : state.getPlayerUnits(enemy))
        if (unit->selectBestManifestForTarget(target->position)) targets.push_back(target);
    return targets;
}

std::optional<PathResult> GameManager::getPathTo(const UnitPtr& unit, const Position& target) const {
    if (!ready("getPathTo")) return std::nullopt;
    // Neither the phase nor the battle turn is looked at, so a path can be asked for at times when
    // the move itself would be refused.
    if (!unit->canMove() || !isOnBoard(unit)) return std::nullopt;
    PathResult result = Pathfinder(*gameState_).findPath(*unit, target);
    // A failed search becomes std::nullopt, so a result that is present always has found set.
    if (!result.found) return std::nullopt;
    return result;
}

std::optional<std::string> GameManager::useActivatedAbility(const UnitPtr& unit, std::int64_t abilityIndex,
                                                            const CardPtr& cardToDiscard) {
    if (!ready("useActivatedAbility")) return kNoMatch;
    GameState& state = *gameState_;
    // A first check without side effects. Its reason is optional, hence the general text as a
    // fallback.
    const auto check = activatedAbilitySystem_.canUseAbility(*unit, abilityIndex, state, state.phase);
    if (!check.canUse) return check.reason.value_or("Cannot use ability");
    // A unit that has left the board no longer acts.
    if (!isOnBoard(unit)) return kNotYourUnit;
    // The use can still fail after the check has passed. Its message is then the refusal and goes
    // to the caller only; on success the same field holds the text for the game log.
    const auto use = activatedAbilitySystem_.useAbility(*unit, abilityIndex, state, cardToDiscard);
    if (!use.success) return use.message;
    state.gameLog.push_back(use.message);
    vfxController_.play(kAbilityVfx, unit->position);
    // Both follow-ups are reports of what useAbility returned: gained flow as a log line,
    // sacrificed hit points as a damage number on the unit. Neither changes flow or HP here.
    if (use.flowGained > 0)
        state.gameLog.push_back(unit->card->name + " gained " + std::to_string(use.flowGained) + " flow");
    if (use.hpSacrificed > 0) hitsplatController_.showRawDamage(use.hpSacrificed, unit->position, unit->id);
    return std::nullopt;
}

// The start-of-turn steps for one side, in a fixed order: the activated ability usage is reset
// first, then come the socket effects and the castle's card draws, then the passive modifiers, and
// last the aura heals, which thus run on units whose modifiers have just been applied.
void GameManager::processTurnStart(Player player) {
    if (!ready("processTurnStart")) return;
    activatedAbilitySystem_.resetTurnUsage();
    continuousSocketSystem_.processStartOfTurnEffects(player);
    gameStartExecutor_->processCastleTurnStartEffects(player);
    continuousSocketSystem_.applyPassiveModifiers();
    processAuraHeals(player);
}

// The aura system answers with amounts keyed by unit id. This method turns them into healing
// numbers on the board and copies the messages to the game log, then returns the whole result for
// the caller's use.
AuraHealResult GameManager::processAuraHeals(Player player) {
    if (!ready("processAuraHeals")) return {};
    GameState& state = *gameState_;
    // Kept in a local because the list is used twice: as the input of the aura system and to find
    // the unit, and so the cell, behind each id in the result.
    const auto units = state.getPlayerUnits(player);
    AuraHealResult result = auraSystem_.processAuraHeals(units);
    for (const auto& [id, amount] : result.healAmounts) {
        auto unit = std::find_if(units.begin(), units.end(), [&](const UnitPtr& u) { return u->id == id; });
        // An id with no matching unit has no cell to show a number on, and an amount of 0 or less
        // is no healing. Both are skipped, while the messages are still logged.
        if (unit == units.end() || amount < 1) continue;
        hitsplatController_.addHitsplat(
            HitsplatEvent((*unit)->position, (*unit)->id, HitsplatType::healing, amount));
    }
    for (const auto& message : result.messages) state.gameLog.push_back(message);
    return result;
}

bool GameManager::endTurn() {
    if (!ready("endTurn")) return false;
    // Setup and a finished match have no turn to end. In other phases the turn manager's answer is
    // passed on unchanged.
    if (gameState_->phase == GamePhase::gameOver || gameState_->phase == GamePhase::setup) return false;
    return turnManager_.endMainPhase();
}

// Checks in the order hand, flow, phase, card type, and the first that fails gives the reason.
// Nothing is spent at this level: playUnit and playSpell do the paying. The position matters for
// units only; a spell played this way ignores it.
std::optional<std::string> GameManager::playCard(const CardPtr& card, const Position& position) {
    if (!ready("playCard")) return kNoMatch;
    GameState& state = *gameState_;
    PlayerState& side = state.getCurrentPlayerState();
    if (std::find(side.hand.begin(), side.hand.end(), card) == side.hand.end()) return kCardNotInHand;
    // A cost equal to the flow is affordable. With cost 4 and flow 3 the text reads "Not enough
    // Flow (need 4, have 3)".
    if (card->cost > side.flow)
        return "Not enough Flow (need " + std::to_string(card->cost) + ", have " + std::to_string(side.flow) + ")";
    if (state.phase != GamePhase::mainPhase) return kMainPhaseOnly;
    if (card->isUnit()) return playUnit(card, position);
    if (card->type == "spell") {
        playSpell(card);
        return std::nullopt;
    }
    return kUnknownCardType;
}

// Expects playCard to have checked the hand, the flow and the phase. It builds the unit, places
// it, and only then takes the flow and the card, so a refusal at any step leaves both with the
// player.
std::optional<std::string> GameManager::playUnit(const CardPtr& card, const Position& position) {
    GameState& state = *gameState_;
    const Player player = state.currentPlayer;
    // The cell tests run from general to specific: on the board, unoccupied, then within the
    // player's own deployment zone. They come before the unit is made, so a bad cell uses up no
    // unit id.
    if (!veyra::isOnBoard(position)) return kInvalidPosition;
    if (state.units.contains(position)) return kPositionOccupied;
    if (!isInDeploymentZone(position, player)) return kDeploymentZoneOnly;
    auto unit = std::make_shared<UnitOnBoard>(card, ids_.unitId(valueName(player)), player, position);
    unit->applyCardPassives();
    // The unit is not on the board yet, so its future cell is handed over explicitly. Passives and
    // the castle's bonus are thus in place before anyone can find the unit in the state.
    gameStartExecutor_->applySummonBonusHp(*unit, position);
    if (!state.placeUnit(unit, position)) return kFailedToPlaceUnit;

    PlayerState& side = state.playerState(player);
    side.spendFlow(card->cost);
    // The result of find is erased without a test against end(), which relies on playCard having
    // found the card in this hand.
    side.hand.erase(std::find(side.hand.begin(), side.hand.end(), card));
    // The new unit can change what is visible, so both sides are recalculated after it is placed.
    state.calculateVision(Player::player1);
    state.calculateVision(Player::player2);
    state.gameLog.push_back(side.name + " played " + card->name + " at " + position.toString());
    if (state.actionLog) state.actionLog->logSummon(card->name, actionLogCell(position), player == Player::player1, card);
    return std::nullopt;
}

// Pays, discards and logs first, then starts the effects. By the time they run, the card has
// already left the hand and the flow is spent, whatever the effects do.
void GameManager::playSpell(const CardPtr& card) {
    GameState& state = *gameState_;
    const Player player = state.currentPlayer;
    PlayerState& side = state.playerState(player);
    side.spendFlow(card->cost);
    side.discardCard(card);
    state.gameLog.push_back(side.name + " cast " + card->name);
    if (state.actionLog) state.actionLog->logSpell(card->name, std::nullopt, player == Player::player1, card);
    // A shared activation record carries the card and the caster into the coroutine, which may
    // outlive this call.
    auto activation = std::make_shared<CardActivation>();
    activation->card = card;
    activation->player = player;
    activation->type = CardActivationType::spell;
    const LifetimeToken token = lifetimeToken();
    // The effects run detached: playCard reports success without waiting for them, so a caller
    // must not assume they are complete when it returns. The same lifetime token goes to the
    // executor and to detach, tying both to this manager.
    detach(spellEffectExecutor_->executeSpellEffects(activation, token), "GameManager", token);
}

}  // namespace veyra
