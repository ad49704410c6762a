/*
 * Paints one icon across the whole of a fixed square widget, so the widget's size is the icon's
 * size and a new colour or icon needs only a repaint.
 */
#include "ui/kit/widgets/icon_box.h"

#include <QPainter>
#include <cmath>

#include "ui/kit/paint/palette.h"

namespace veyra {

IconBox::IconBox(IconId icon, std::uint32_t color, double size, QWidget* parent)
    : QWidget(parent), icon_(icon), color_(color) {
    const int side = static_cast<int>(std::lround(size));
    setFixedSize(side, side);
}

void IconBox::setIcon(IconId icon, std::uint32_t color) {
    if (icon == icon_ && color == color_) return;
    icon_ = icon;
    color_ = color;
    update();
}

void IconBox::setIconSize(int size) {
    // Setting the size already in force is skipped, which spares the parent a needless new layout.
    if (size != width() || size != height()) setFixedSize(size, size);
}

void IconBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintIcon(painter, icon_, QRectF(rect()), argbColor(color_));
}

}  // namespace veyra
