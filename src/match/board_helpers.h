#pragma once

#include <functional>
#include <string>

#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

// The detail lines of the game messages start with this.
inline constexpr const char* kDetail = "  \u2192 ";

// True when the unit's cell holds that very unit.
bool standsOnBoard(const GameState& state, const UnitPtr& unit);
// Takes the unit off the board only when its cell holds that very unit, so a
// card never reaches the scrap pile twice and no other unit is removed.
bool removeFromBoard(GameState& state, const UnitPtr& unit);
// When the match has just been won: appends the reason ("Game Over!" without
// one), sets the phase to gameOver and calls `onGameOver`. A match already
// over, or over without a winner, is left alone. True when it ended here.
bool checkGameOverAfterEffect(GameState& state, const std::function<void()>& onGameOver);
// "player1" names the side in unit ids.
inline bool isPlayer1(Player player) { return player == Player::player1; }

}  // namespace veyra
