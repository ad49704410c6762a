#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace veyra {

// The two sides; their value names appear inside runtime ids (e.g. wall ids).
enum class Player { player1, player2 };

// Match phases. Display code selects texts by this order, so it is fixed.
enum class GamePhase {
    mulligan,
    setup,
    standbyPhase,
    drawPhase,
    mainPhase,
    preCombatPhase,
    battlePhase,
    postCombatPhase,
    endPhase,
    gameOver,
};

// Kinds of terrain. Only ever compared for identity.
enum class TileType { grass, stoneFloor, river, bridge, water, hazard, blocked, bush, coast, ocean, riverOcean };

// What a board piece is. Only ever compared for identity.
enum class UnitCategory { unit, building, champion };

// Value names ("player1", "mainPhase", "stoneFloor", "champion").
std::string_view valueName(Player value);
std::string_view valueName(GamePhase value);
std::string_view valueName(TileType value);
std::string_view valueName(UnitCategory value);

// Text forms: the enumeration name, a point and the value name ("Player.player1").
std::string toString(Player value);
std::string toString(GamePhase value);
std::string toString(TileType value);
std::string toString(UnitCategory value);
// The text form, so that test failures and streams show names, not numbers.
std::ostream& operator<<(std::ostream& out, Player value);
std::ostream& operator<<(std::ostream& out, GamePhase value);
std::ostream& operator<<(std::ostream& out, TileType value);
std::ostream& operator<<(std::ostream& out, UnitCategory value);

// The opposing side: player1 maps to player2, anything else to player1.
Player opponentOf(Player player);

}  // namespace veyra
