/*
 * Turns the board enumerations into text in three layers: valueName gives the bare name, toString
 * puts the type name before it, and the stream operators write the toString form. A renamed value
 * therefore needs changing only in its valueName switch.
 */
#include "model/board/board_enums.h"

#include <ostream>

namespace veyra {

// The returned view points at a string literal, so it stays valid for the whole program and
// callers need not copy it.
std::string_view valueName(Player value) {
    switch (value) {
        case Player::player1: return "player1";
        case Player::player2: return "player2";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast; it then reads
    // as the first enumerator. The other overloads end the same way.
    return "player1";
}

std::string_view valueName(GamePhase value) {
    // Without a default label, a compiler that warns about incomplete switches can point out a
    // newly added phase that has no case here.
    switch (value) {
        case GamePhase::mulligan: return "mulligan";
        case GamePhase::setup: return "setup";
        case GamePhase::standbyPhase: return "standbyPhase";
        case GamePhase::drawPhase: return "drawPhase";
        case GamePhase::mainPhase: return "mainPhase";
        case GamePhase::preCombatPhase: return "preCombatPhase";
        case GamePhase::battlePhase: return "battlePhase";
        case GamePhase::postCombatPhase: return "postCombatPhase";
        case GamePhase::endPhase: return "endPhase";
        case GamePhase::gameOver: return "gameOver";
    }
    return "mulligan";
}

std::string_view valueName(TileType value) {
    switch (value) {
        case TileType::grass: return "grass";
        case TileType::stoneFloor: return "stoneFloor";
        case TileType::river: return "river";
        case TileType::bridge: return "bridge";
        case TileType::water: return "water";
        case TileType::hazard: return "hazard";
        case TileType::blocked: return "blocked";
        case TileType::bush: return "bush";
        case TileType::coast: return "coast";
        case TileType::ocean: return "ocean";
        case TileType::riverOcean: return "riverOcean";
    }
    return "grass";
}

std::string_view valueName(UnitCategory value) {
    switch (value) {
        case UnitCategory::unit: return "unit";
        case UnitCategory::building: return "building";
        case UnitCategory::champion: return "champion";
    }
    return "unit";
}

// The view is made into a string first because the literal and a string_view cannot be joined with
// +. Player::player2 gives "Player.player2".
std::string toString(Player value) { return "Player." + std::string(valueName(value)); }
std::string toString(GamePhase value) { return "GamePhase." + std::string(valueName(value)); }
std::string toString(TileType value) { return "TileType." + std::string(valueName(value)); }
std::string toString(UnitCategory value) { return "UnitCategory." + std::string(valueName(value)); }

// Applying it twice returns the original side.
Player opponentOf(Player player) { return player == Player::player1 ? Player::player2 : Player::player1; }

// Scoped enumerations do not convert to integers, so streaming one needs an operator of its own.
// Being in the enumeration's namespace, these are found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, Player value) { return out << toString(value); }
std::ostream& operator<<(std::ostream& out, GamePhase value) { return out << toString(value); }
std::ostream& operator<<(std::ostream& out, TileType value) { return out << toString(value); }
std::ostream& operator<<(std::ostream& out, UnitCategory value) { return out << toString(value); }

}  // namespace veyra
