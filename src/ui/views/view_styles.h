#pragma once

#include <QBrush>
#include <QPointF>
#include <QScrollBar>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"

// Short forms of the kit's box and text styles for the pictures in this room.
namespace veyra::views {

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

inline BoxShadow boxShadow(std::uint32_t color, double blurRadius, double spread = 0, QPointF offset = {}) {
    BoxShadow shadow;
    shadow.color = color;
    shadow.blurRadius = blurRadius;
    shadow.spread = spread;
    shadow.offset = offset;
    return shadow;
}

inline TextStyle textStyle(const QFont& font, std::uint32_t color, int alignment, int maxLines = 1,
                           std::vector<TextShadow> shadows = {}) {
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

// A dialog's close cross: the icon alone on no fill, in a round hit area.
inline ButtonLook closeButtonLook(double iconSize) {
    ButtonLook look;
    look.fill = palette::transparent;
    look.icon = IconId::close;
    look.iconSize = iconSize;
    look.padding = QMargins(8, 8, 8, 8);
    look.radius = 20;
    return look;
}

// A thin pale scroll bar for lists on the dark dialogs.
inline void styleDialogScrollBar(QScrollBar* bar) {
    bar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 90); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

// An ARGB value with its alpha set by an opacity in 0..1 (the kit's rule).
inline std::uint32_t argbOpacity(std::uint32_t argb, double opacity) {
    return (argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alphaForOpacity(opacity)) << 24);
}

}  // namespace veyra::views
