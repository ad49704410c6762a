/*
 * Derives a tile's movement, water and sight rules from its terrain type alone.
 */
#include "model/board/tile.h"

namespace veyra {

bool Tile::causesWaterlogged() const {
    // Terrain not listed here, such as grass or bush, stays dry.
    switch (type) {
        case TileType::river:
        case TileType::water:
        case TileType::ocean:
        case TileType::riverOcean:
        case TileType::coast: return true;
        default: return false;
    }
}

bool Tile::canBeEntered() const { return type != TileType::blocked; }

bool Tile::blocksVision() const { return type == TileType::bush; }

}  // namespace veyra
