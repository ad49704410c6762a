#pragma once

#include <QPainter>
#include <QPointF>
#include <cstdint>
#include <functional>

#include "feedback/vfx_definition.h"
#include "model/board/position.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/paint/palette.h"

// What the board's feedback layers share beyond the kit: where a board cell
// lies on the layer and how an effect's blend mode paints.
namespace veyra {

// The top-left corner of a board cell (row, column) in the layer's coordinates.
using CellToScreen = std::function<QPointF(std::int64_t row, std::int64_t col)>;
// The same for a Position.
using PositionToScreen = std::function<QPointF(const Position&)>;

// Additive adds, multiply and screen use their modes; normal and overlay draw
// over (an overlay mode would darken the board the effect sits on).
QPainter::CompositionMode compositionFor(VfxBlend blend);

}  // namespace veyra
