#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/log_sink.h"
#include "model/board/position.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"
#include "rules/game_start_system.h"

namespace veyra {

class VfxController;

// Carries out a castle's effects on the match: the flow and cards it grants at
// game start, the cards it draws at the start of its owner's turns and the
// hit points it lends to units summoned beside it. It also seeds the fog
// memory of buildings when the board is first set up.
class GameStartExecutor {
public:
    GameStartExecutor(std::shared_ptr<GameState> gameState, VfxController* vfxController);

    std::shared_ptr<GameState> gameState;
    // Not owned; may be null (nothing is played then).
    VfxController* vfxController;
    LogSink onLog;
    // Told of every draw effect played, with the drawing side.
    std::function<void(const DrawVfxInfo&, Player)> onDrawVfx;

    // Both castles' game-start effects, player 1's first.
    void processGameStartEffects();
    void processCastleTurnStartEffects(Player player);
    // Remembers every building and champion on the board under its cell.
    void initializeEnemyBuildingFog();
    void applySummonBonusHp(UnitOnBoard& unit, const Position& position);

private:
    void processCastleGameStart(const UnitOnBoard& castle, Player player, const std::string& label,
                                PlayerState& side);
    void playDrawVfx(const std::vector<DrawVfxInfo>& notices, const UnitOnBoard& castle, Player player);
    void log(const std::string& text) const;
};

}  // namespace veyra
