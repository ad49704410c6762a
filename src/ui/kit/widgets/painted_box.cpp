/*
 * Two widgets that fill their whole rectangle with a box from the shared box painter: one builds
 * its style from plain colours and measures at each paint and can be changed later, the other
 * keeps a complete style given once.
 */
#include "ui/kit/widgets/painted_box.h"

#include <QPainter>
#include <utility>

#include "ui/kit/paint/box_painter.h"

namespace veyra {

PaintedBox::PaintedBox(std::uint32_t fill, std::uint32_t border, double borderWidth, double radius, QWidget* parent)
    : QWidget(parent), fill_(fill), border_(border), borderWidth_(borderWidth), radius_(radius) {}

void PaintedBox::setColors(std::uint32_t fill, std::uint32_t border) {
    // Unchanged values cause no repaint, so callers may set them freely.
    if (fill == fill_ && border == border_) return;
    fill_ = fill;
    border_ = border;
    update();
}

void PaintedBox::setShape(double borderWidth, double radius) {
    if (borderWidth == borderWidth_ && radius == radius_) return;
    borderWidth_ = borderWidth;
    radius_ = radius;
    update();
}

void PaintedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxStyle style;
    // fromRgba keeps the alpha of the colour, which QColor's constructor from the same number
    // would drop, making a see-through fill solid.
    style.fill = QBrush(QColor::fromRgba(fill_));
    style.borderWidth = borderWidth_;
    style.borderColor = border_;
    style.radii = CornerRadii::all(radius_);
    paintBox(painter, QRectF(rect()), style);
}

BoxFrame::BoxFrame(BoxStyle style, QWidget* parent) : QWidget(parent), style_(std::move(style)) {}

void BoxFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBox(painter, QRectF(rect()), style_);
}

}  // namespace veyra
