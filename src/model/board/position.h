#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/board/board_enums.h"

namespace veyra {

// One board cell, compared by value. Row 0 is the top edge of the 15 by 15
// board (player 2's home side), column 0 the left edge. A position outside the board may exist
// (neighbour lists are not clipped); board, match state and path finder reject
// such cells where it matters.
struct Position {
    std::int64_t row = 0;
    std::int64_t col = 0;

    constexpr Position() = default;
    constexpr Position(std::int64_t r, std::int64_t c) : row(r), col(c) {}

    friend constexpr bool operator==(const Position&, const Position&) = default;

    // Manhattan distance: Δrow + Δcol.
    std::int64_t distanceTo(const Position& other) const;
    // max(Δrow, Δcol).
    std::int64_t chebyshevDistanceTo(const Position& other) const;
    // One per straight and two per diagonal step of a shortest eight-way route
    // (always equal to Δrow + Δcol).
    std::int64_t attackDistanceTo(const Position& other) const;
    // One of the eight surrounding cells; a cell is not adjacent to itself.
    bool isAdjacentTo(const Position& other) const;
    // The eight surrounding cells, off-board ones included, in the order up,
    // down, left, right, up-left, up-right, down-left, down-right.
    std::vector<Position> allNeighbors() const;

    // "Position(3, 7)"; log lines and action-log entries use this form.
    std::string toString() const;
};

}  // namespace veyra

template <>
struct std::hash<veyra::Position> {
    std::size_t operator()(const veyra::Position& p) const noexcept {
        // Mix the row in before adding the column so (2, 3) and (3, 2) differ.
        std::size_t h = std::hash<std::int64_t>{}(p.row);
        h ^= std::hash<std::int64_t>{}(p.col) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};
