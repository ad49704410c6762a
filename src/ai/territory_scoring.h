#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/board/board_enums.h"
#include "model/board/position.h"

namespace veyra {

// Bands of rows seen from one side: its base, its half, the middle, the
// enemy's half and the enemy's base.
enum class BoardZone { ownBase, ownTerritory, contested, enemyTerritory, enemyBase };

std::string_view valueName(BoardZone value);
std::string toString(BoardZone value);  // "BoardZone.contested"

class TerritoryScoring {
public:
    TerritoryScoring() = delete;

    // Rows counted from the side's own back edge (0 there, 14 at the
    // enemy's): rows 0-7 are the side's half.
    static std::int64_t rowsFromOwnEdge(std::int64_t row, Player player);
    static BoardZone zoneForRow(std::int64_t row, Player player);
    // What holding a zone is worth: the contested middle counts more than the
    // enemy's half, so units fight for the centre before they push deep.
    static double zoneValue(BoardZone zone);
    // The gain (or, moving back, the loss) of a move between zones, weighted
    // more heavily early in the match.
    static double movementTerritoryBonus(const Position& from, const Position& to, Player player,
                                         std::int64_t turnNumber, double territoryWeight);
};

}  // namespace veyra
