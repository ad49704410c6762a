/*
 * Grid arithmetic on cells: distances, adjacency, neighbours and text form, none of it checking
 * board bounds.
 */
#include "model/board/position.h"

#include <algorithm>

namespace veyra {

namespace {

// Subtracts the smaller from the larger, so the result is never negative.
std::int64_t absDiff(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

std::int64_t Position::distanceTo(const Position& other) const {
    return absDiff(row, other.row) + absDiff(col, other.col);
}

std::int64_t Position::chebyshevDistanceTo(const Position& other) const {
    return std::max(absDiff(row, other.row), absDiff(col, other.col));
}

std::int64_t Position::attackDistanceTo(const Position& other) const {
    std::int64_t dr = absDiff(row, other.row);
    std::int64_t dc = absDiff(col, other.col);
    // For differences of 3 and 1 this gives 2 straight steps plus 2 for one diagonal, 4 in all.
    return absDiff(dr, dc) + 2 * std::min(dr, dc);
}

// A distance of 0 is the cell itself, hence the test for exactly 1.
bool Position::isAdjacentTo(const Position& other) const { return chebyshevDistanceTo(other) == 1; }

std::vector<Position> Position::allNeighbors() const {
    return {
        {row - 1, col},     {row + 1, col},     {row, col - 1},     {row, col + 1},
        {row - 1, col - 1}, {row - 1, col + 1}, {row + 1, col - 1}, {row + 1, col + 1},
    };
}

std::string Position::toString() const {
    return "Position(" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

}  // namespace veyra
