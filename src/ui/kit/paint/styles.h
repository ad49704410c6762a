/*
 * Builds the box, text and shadow styles in one expression, so a painter can write a style inline
 * in a draw call. Each builder fills a fresh value from its arguments and returns it, sharing
 * nothing between calls; a field it doesn't set keeps its type's own initial value.
 */
#pragma once

#include <QBrush>
#include <QFont>
#include <QPointF>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"

// Short forms of the kit's box and text styles, for every room that paints.
namespace veyra::styles {

// `shadows` and `fill` are taken by value and moved in, so a temporary list reaches the style
// without a copy.
inline BoxStyle boxStyle(QBrush fill, double borderWidth = 0, std::uint32_t borderColor = 0, CornerRadii radii = {},
                         std::vector<BoxShadow> shadows = {}) {
    BoxStyle style;
    style.fill = std::move(fill);
    style.borderWidth = borderWidth;
    style.borderColor = borderColor;
    style.radii = radii;
    style.shadows = std::move(shadows);
    return style;
}

// Blur comes before spread and both are doubles, so swapped arguments still compile.
inline BoxShadow boxShadow(std::uint32_t color, double blurRadius, double spread = 0, QPointF offset = {}) {
    BoxShadow shadow;
    shadow.color = color;
    shadow.blurRadius = blurRadius;
    shadow.spread = spread;
    shadow.offset = offset;
    return shadow;
}

inline TextStyle textStyle(const QFont& font, std::uint32_t color, int alignment = Qt::AlignLeft | Qt::AlignVCenter,
                           int maxLines = 1, std::vector<TextShadow> shadows = {}) {
    TextStyle style;
    style.font = font;
    style.color = color;
    style.alignment = alignment;
    style.maxLines = maxLines;
    style.shadows = std::move(shadows);
    return style;
}

inline TextShadow textShadow(std::uint32_t color, double blurRadius, QPointF offset = {}) {
    TextShadow shadow;
    shadow.color = color;
    shadow.blurRadius = blurRadius;
    shadow.offset = offset;
    return shadow;
}

// An ARGB value with its alpha set by an opacity in 0..1 (the kit's rule).
inline std::uint32_t argbOpacity(std::uint32_t argb, double opacity) {
    // The alpha is within 0..255, so the shift fills just the top byte: 0xFF2196F3 at 0.5 becomes
    // 0x802196F3.
    return (argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alphaForOpacity(opacity)) << 24);
}

}  // namespace veyra::styles
