#pragma once

#include <QColor>
#include <optional>

#include "model/board/board_enums.h"
#include "ui/kit/paint/icons.h"

namespace veyra {

// Terrain colour and icon of each tile type, shared by the board and the
// tile panel. Both lookups are total: every type, and "no type" (a position
// without a tile), has an answer.
class GameColors {
public:
    static QColor getTileColor(TileType type);
    static QColor getTileColor(std::optional<TileType> type);
    static IconId getTileIcon(TileType type);
    static IconId getTileIcon(std::optional<TileType> type);
};

}  // namespace veyra
