/*
 * Queues card plays that pass the rules and answers questions about cells, costs and tributes for
 * a given card. startActivation tests a request against the shared match state and hands it to the
 * activation manager. It pays nothing and leaves the card where it is, since payment belongs to
 * resolve, which runs once the play is current. The validate methods pass the shared state on to
 * the free rule functions.
 */
#include "match/card_activation_executor.h"

#include <algorithm>

#include "model/board/board_layout.h"
#include "model/board/board_queries.h"

namespace veyra {

// Refuses a cell off the board, a cell without a tile, a blocked tile and an occupied cell. It
// reads the state as it stands, so a unit about to be tributed still blocks its own cell.
bool canPlaceUnitAt(const GameState& state, const Position& position) {
    if (!isOnBoard(position)) return false;
    const Tile* tile = state.getTile(position);
    return tile && tile->type != TileType::blocked && !state.units.contains(position);
}

CardActivationExecutor::CardActivationExecutor(
    std::shared_ptr<GameState> gameState, CardActivationManager& activationManager, ChainController* chainController,
    VfxController* vfxController, GameAnimationHelper* animationHelper, SpellEffectExecutor* spellEffectExecutor,
    ItemSystemExecutor* itemSystemExecutor, LogSink onLog, std::function<void()> onBoardChanged, IdGenerator& ids)
    : gameState_(std::move(gameState)),
      activationManager_(activationManager),
      chainController_(chainController),
      vfxController_(vfxController),
      animationHelper_(animationHelper),
      spellEffectExecutor_(spellEffectExecutor),
      itemSystemExecutor_(itemSystemExecutor),
      onLog_(std::move(onLog)),
      onBoardChanged_(std::move(onBoardChanged)),
      ids_(ids) {}

std::optional<std::string> CardActivationExecutor::startActivation(const CardPtr& card, bool fromSocket,
                                                                   std::optional<Position> targetPosition,
                                                                   UnitPtr targetUnit,
                                                                   std::optional<std::vector<UnitPtr>> tributeUnits) {
    const GameState& state = *gameState_;
    // The target and the tributes are copied into the request, because the originals are moved
    // into the manager after the check.
    const CardPlayRequest request{.source = fromSocket ? CardSource::socket : CardSource::hand,
                                  .targetPosition = targetPosition,
                                  .targetUnit = targetUnit,
                                  .tributeUnits = tributeUnits};
    if (auto refusal = checkCardPlay(state, card, request)) return refusal;
    // Whatever is neither a unit nor a spell is queued as equipment; trap and effect plays are not
    // created here.
    const CardActivationType type = card->isUnit()                ? CardActivationType::summon
                                    : card->type == kCardTypeSpell ? CardActivationType::spell
                                                                   : CardActivationType::equipment;
    activationManager_.startActivation(state.currentPlayer, card, targetPosition, std::move(targetUnit),
                                       std::move(tributeUnits), type, fromSocket);
    return std::nullopt;
}

std::optional<std::string> CardActivationExecutor::validateUnitPosition(const Position& position) const {
    return veyra::validateUnitPosition(*gameState_, position, gameState_->currentPlayer);
}

// Takes the player as an argument, where validateUnitPosition and validateSpellTargets ask for the
// current player, so the re-check can pass the owner of the queued play.
std::optional<std::string> CardActivationExecutor::validateCastCost(const CardModel& card, Player player) const {
    return veyra::validateCastCost(*gameState_, card, player);
}

std::optional<std::string> CardActivationExecutor::validateSpellTargets(const CardModel& card) const {
    return veyra::validateSpellTargets(*gameState_, card, gameState_->currentPlayer);
}

std::vector<UnitPtr> CardActivationExecutor::getValidTributeTargets(const CardModel& card, Player player) const {
    return validTributeTargets(*gameState_, card, player);
}

}  // namespace veyra
