#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "async/match_lifetime.h"
#include "base/id_generator.h"
#include "base/log_sink.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class ChainController;
class ContinuousSocketSystem;
class GameAnimationHelper;

// Puts on the board a unit card whose activation was resolved without a
// square (the activation has already paid for it and taken it from the hand).
class SummonExecutor {
public:
    // The objects are not owned and may be null (their steps are then skipped).
    SummonExecutor(std::shared_ptr<GameState> gameState, ChainController* chainController,
                   ContinuousSocketSystem* continuousSocketSystem, GameAnimationHelper* animationHelper, LogSink onLog,
                   std::function<void()> onBoardChanged, std::function<std::string(Player)> playerNameOf,
                   IdGenerator& ids = IdGenerator::global());

    // The match's token: the summon picture ends with it.
    LifetimeToken lifetime;

    // Absent when the unit stands on the board, else the reason.
    std::optional<std::string> placeUnitAfterCast(const CardPtr& card, const Position& position);
    // The hit points a castle lends a unit summoned beside it (shared with the
    // game-start castle effects).
    void applySummonBonusHp(UnitOnBoard& unit, const Position& position);

private:
    std::shared_ptr<GameState> gameState_;
    ChainController* chainController_;
    ContinuousSocketSystem* continuousSocketSystem_;
    GameAnimationHelper* animationHelper_;
    LogSink onLog_;
    std::function<void()> onBoardChanged_;
    std::function<std::string(Player)> playerNameOf_;
    IdGenerator& ids_;
};

}  // namespace veyra
