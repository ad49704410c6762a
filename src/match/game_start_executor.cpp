/*
 * Applies the castle rules computed by GameStartSystem to the shared game state. The rules return
 * a result with amounts, messages and draw notices, and the executor then changes flow, hands or
 * hit points and passes the news to the logs, the effects controller and the callbacks. Game-start
 * and turn-start effects work on the owner's PlayerState, while the summon bonus works on a unit
 * handed in by the caller. Without a game state the public methods do nothing.
 */
#include "match/game_start_executor.h"

#include <utility>

#include "feedback/game_action_log.h"
#include "feedback/vfx_controller.h"

namespace veyra {

namespace {

// Only a count of exactly 1 takes the singular: 1 gives "drew 1 card", 3 gives "drew 3 cards".
std::string drewCardsText(const std::string& castleName, std::int64_t count) {
    return castleName + " drew " + std::to_string(count) + " card" + (count == 1 ? "" : "s");
}

}  // namespace

GameStartExecutor::GameStartExecutor(std::shared_ptr<GameState> state, VfxController* vfx)
    : gameState(std::move(state)), vfxController(vfx) {}

void GameStartExecutor::log(const std::string& text) const {
    // The sink is optional; with none set the text is dropped. Game log entries do not pass
    // through here.
    if (onLog) onLog(text);
}

void GameStartExecutor::processGameStartEffects() {
    if (!gameState) return;
    // A side without a castle is skipped on its own, and the other side's effects still run.
    if (auto castle = gameState->player1->castleUnit)
        processCastleGameStart(*castle, Player::player1, "Player 1", *gameState->player1);
    if (auto castle = gameState->player2->castleUnit)
        processCastleGameStart(*castle, Player::player2, "Player 2", *gameState->player2);
}

void GameStartExecutor::processCastleGameStart(const UnitOnBoard& castle, Player player, const std::string& label,
                                               PlayerState& side) {
    GameStartResult result = GameStartSystem::processGameStartEffects(castle, side.name);
    // Leaves early only when there is neither flow nor cards, so a castle that grants just one of
    // them is still processed.
    if (result.maxFlowBonus <= 0 && result.extraCards <= 0) return;

    if (result.maxFlowBonus > 0) {
        // Kept apart as well, so that the turn-start flow rule keeps the
        // bonus on the cap of every later turn.
        side.maxFlowBonus += result.maxFlowBonus;
        // The cap and the current flow rise together, so the bonus can be spent at once. With a
        // bonus of 2, a side at 3 of 3 goes to 5 of 5.
        side.maxFlow += result.maxFlowBonus;
        side.flow += result.maxFlowBonus;
        log("[GameStart] " + label + " max flow increased by " + std::to_string(result.maxFlowBonus));
    }
    for (std::int64_t i = 0; i < result.extraCards; ++i) side.drawCard();
    playDrawVfx(result.drawNotices, castle, player);
    for (auto& message : result.messages) gameState->gameLog.push_back(std::move(message));

    if (GameActionLog* actions = gameState->actionLog) {
        const bool isPlayer1 = player == Player::player1;
        // Each part gets its own entry, so a castle that grants both flow and cards appears twice
        // in the action log.
        if (result.maxFlowBonus > 0) actions->logFlowChange(result.maxFlowBonus, isPlayer1, castle.card);
        if (result.extraCards > 0)
            actions->logEffect(drewCardsText(castle.card->name, result.extraCards), isPlayer1, castle.card);
    }
}

void GameStartExecutor::processCastleTurnStartEffects(Player player) {
    if (!gameState) return;
    PlayerState& side = gameState->playerState(player);
    const auto castle = side.castleUnit;
    if (!castle) return;
    // The turn number goes into the rule, so whether the castle draws this turn is decided there.
    // An answer of 0 cards ends the method with nothing logged or played.
    TurnStartResult result = GameStartSystem::processTurnStartEffects(*castle, gameState->turnNumber, side.name);
    if (result.cardsToDraw <= 0) return;

    for (std::int64_t i = 0; i < result.cardsToDraw; ++i) {
        auto card = side.drawCard();
        // A draw can come back without a card. There is no name to log then, and the loop goes on
        // to the next draw.
        if (!card) continue;
        log("[TurnStart] " + side.name + " draws " + card->name + " from " + castle->card->name);
    }
    playDrawVfx(result.drawNotices, *castle, player);
    for (auto& message : result.messages) gameState->gameLog.push_back(std::move(message));
    if (GameActionLog* actions = gameState->actionLog)
        actions->logEffect(drewCardsText(castle->card->name, result.cardsToDraw), player == Player::player1,
                           castle->card);
}

// Handles each notice in three separate ways: a log line, an effect on the castle's cell if there
// is a controller, and the callback if one is set. The callback is told even when no controller
// exists to play anything.
void GameStartExecutor::playDrawVfx(const std::vector<DrawVfxInfo>& notices, const UnitOnBoard& castle,
                                    Player player) {
    for (const DrawVfxInfo& info : notices) {
        log("[DrawVFX] Playing " + info.vfxId + " at " + castle.position.toString() + " for " + info.sourceName);
        if (vfxController) {
            VfxPlayRequest request;
            request.effectId = info.vfxId;
            request.targetPosition = castle.position;
            vfxController->playEffect(request);
        }
        if (onDrawVfx) onDrawVfx(info, player);
    }
}

void GameStartExecutor::initializeEnemyBuildingFog() {
    if (!gameState) return;
    for (const auto& [cell, unit] : gameState->units) {
        // Takes buildings and champions of both owners. An entry already stored for the same cell
        // is replaced, so running this again refreshes the memory and adds no duplicates.
        if (unit->category == UnitCategory::building || unit->category == UnitCategory::champion)
            gameState->lastKnownBuildings.insert_or_assign(cell, unit);
    }
}

// Called while the unit is still off the board, which is why the cell comes as an argument. The
// owner is passed along with the board's units so the rule can find a castle that applies.
void GameStartExecutor::applySummonBonusHp(UnitOnBoard& unit, const Position& position) {
    if (!gameState) return;
    SummonBonusResult result = GameStartSystem::getSummonBonusHp(gameState->units, position, unit.owner);
    if (result.bonusHp <= 0) return;
    // Both values rise by the same amount, so current HP keeps pace with the permanent bonus: with
    // a bonus of 2, a unit at 5 current HP goes to 7 and its permanent bonus grows by 2.
    unit.currentHp += result.bonusHp;
    unit.permanentHpBonus += result.bonusHp;
    log("[Summon] " + unit.card->name + " gained +" + std::to_string(result.bonusHp) + " HP from " +
        result.castleName.value_or(""));
    if (result.message) gameState->gameLog.push_back(*result.message);
}

}  // namespace veyra
