/*
 * Puts a unit on the board and then runs the follow-up work in a fixed order: sight, both logs,
 * the chain, the sockets and last the host. The unit is fully built, with card passives and castle
 * bonus, before it is placed. A refusal from the position check or the placement returns its text
 * before any follow-up step runs.
 */
#include "match/summon_executor.h"

#include "async/detach.h"
#include "chain/chain_controller.h"
#include "chain/continuous_socket_system.h"
#include "feedback/game_action_log.h"
#include "feedback/game_animation_helper.h"
#include "match/board_helpers.h"
#include "match/card_activation_executor.h"
#include "match/game_start_executor.h"

namespace veyra {

namespace {

// A cell as the person reads it in the action log: "(12, 6)", as the tile
// panel writes it.
std::string actionLogCell(Position cell) {
    return "(" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")";
}

}  // namespace

SummonExecutor::SummonExecutor(std::shared_ptr<GameState> gameState, ChainController* chainController,
                               ContinuousSocketSystem* continuousSocketSystem, GameAnimationHelper* animationHelper,
                               LogSink onLog, std::function<void()> onBoardChanged,
                               std::function<std::string(Player)> playerNameOf, IdGenerator& ids)
    : gameState_(std::move(gameState)),
      chainController_(chainController),
      continuousSocketSystem_(continuousSocketSystem),
      animationHelper_(animationHelper),
      onLog_(std::move(onLog)),
      onBoardChanged_(std::move(onBoardChanged)),
      playerNameOf_(std::move(playerNameOf)),
      ids_(ids) {}

void SummonExecutor::applySummonBonusHp(UnitOnBoard& unit, const Position& position) {
    // One rule for every summon: the castle effects' own helper.
    GameStartExecutor castles(gameState_, nullptr);
    // Set before the call, so that what this short-lived helper reports goes to the summon's own
    // log sink.
    castles.onLog = onLog_;
    castles.applySummonBonusHp(unit, position);
}

std::optional<std::string> SummonExecutor::placeUnitAfterCast(const CardPtr& card, const Position& position) {
    GameState& state = *gameState_;
    const Player player = state.currentPlayer;
    if (auto refusal = validateUnitPosition(state, position, player)) return refusal;
    auto unit = std::make_shared<UnitOnBoard>(card, ids_.unitId(valueName(player)), player, position);
    unit->applyCardPassives();
    // The bonus goes by the target square, passed in because the unit is not on the board yet.
    applySummonBonusHp(*unit, position);
    if (!state.placeUnit(unit, position)) return kFailedToPlaceUnit;
    // Detached, so the summon does not wait for the picture; the lifetime token bounds it instead.
    if (animationHelper_) detach(animationHelper_->playSummonVfx(card, position), "SummonVfx", lifetime);
    // Sight is worked out after the placement, and for both sides, so that the new unit counts in
    // each view.
    state.calculateVision(Player::player1);
    state.calculateVision(Player::player2);
    // Without a name callback, the name kept in the player's state is used.
    const std::string name = playerNameOf_ ? playerNameOf_(player) : state.playerState(player).name;
    state.gameLog.push_back(name + " placed " + card->name + " at " + position.toString());
    if (state.actionLog) state.actionLog->logSummon(card->name, actionLogCell(position), isPlayer1(player), card);
    if (chainController_) chainController_->onUnitSummoned(unit, card);
    if (continuousSocketSystem_) continuousSocketSystem_->applyPassiveModifiers();
    if (onBoardChanged_) onBoardChanged_();
    return std::nullopt;
}

}  // namespace veyra
