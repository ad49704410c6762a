/*
 * Turns a board row into a depth seen from one side, the depth into a zone, and the zone into a
 * worth that prices moves. Both sides share one set of thresholds because the depth is mirrored
 * first. The functions hold no state.
 */
#include "ai/territory_scoring.h"

namespace veyra {

std::string_view valueName(BoardZone value) {
    switch (value) {
        case BoardZone::ownBase: return "ownBase";
        case BoardZone::ownTerritory: return "ownTerritory";
        case BoardZone::contested: return "contested";
        case BoardZone::enemyTerritory: return "enemyTerritory";
        case BoardZone::enemyBase: return "enemyBase";
    }
    return "contested";
}

std::string toString(BoardZone value) { return "BoardZone." + std::string(valueName(value)); }

std::int64_t TerritoryScoring::rowsFromOwnEdge(std::int64_t row, Player player) {
    // player1 sits at row 14.
    return player == Player::player1 ? 14 - row : row;
}

BoardZone TerritoryScoring::zoneForRow(std::int64_t row, Player player) {
    // The bands are three rows deep: for player1, row 9 gives depth 14 - 9 = 5, still
    // ownTerritory, and row 8 gives 6, contested. Rows are not range-checked; a negative depth
    // counts as ownBase.
    const std::int64_t depth = rowsFromOwnEdge(row, player);
    if (depth <= 2) return BoardZone::ownBase;
    if (depth <= 5) return BoardZone::ownTerritory;
    if (depth <= 8) return BoardZone::contested;
    if (depth <= 11) return BoardZone::enemyTerritory;
    return BoardZone::enemyBase;
}

double TerritoryScoring::zoneValue(BoardZone zone) {
    switch (zone) {
        case BoardZone::ownBase: return 0.5;
        case BoardZone::ownTerritory: return 1.0;
        case BoardZone::contested: return 2.0;
        case BoardZone::enemyTerritory: return 1.5;
        case BoardZone::enemyBase: return 2.5;
    }
    return 0.0;
}

double TerritoryScoring::movementTerritoryBonus(const Position& from, const Position& to, Player player,
                                                std::int64_t turnNumber, double territoryWeight) {
    const BoardZone fromZone = zoneForRow(from.row, player);
    const BoardZone toZone = zoneForRow(to.row, player);
    if (fromZone == toZone) return 0.0;
    // At weight 1.0, stepping from ownTerritory to contested on turn 3 gives (2.0 - 1.0) * 10 *
    // 2.0 = 20, while going on into enemyTerritory on turn 9 gives -5.
    const double turnFactor = turnNumber <= 4 ? 2.0 : turnNumber <= 8 ? 1.5 : 1.0;
    return (zoneValue(toZone) - zoneValue(fromZone)) * 10.0 * territoryWeight * turnFactor;
}

}  // namespace veyra
