#pragma once

#include <string>
#include <vector>

#include "model/board/board_enums.h"
#include "model/board/position.h"

namespace veyra {

// One board cell's terrain record, owned by the match state's tile map.
struct Tile {
    Position position{};
    TileType type = TileType::grass;
    // Names of effects lying on the tile, in the order they were put there.
    std::vector<std::string> effects{};

    // River, water, ocean, riverOcean and coast waterlog a unit ending a step there.
    bool causesWaterlogged() const;
    // Only blocked terrain cannot be entered.
    bool canBeEntered() const;
    // Bush blocks line of sight through the cell.
    bool blocksVision() const;
};

}  // namespace veyra
