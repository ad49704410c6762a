/*
 * Paints a single icon in one colour across a widget whose size is fixed when it is made, so
 * layouts neither stretch nor squeeze it.
 */
#include "ui/kit/painted_icon.h"

#include <QPainter>

#include "ui/kit/palette.h"

namespace veyra {

PaintedIcon::PaintedIcon(IconId icon, std::uint32_t color, int size, QWidget* parent)
    : QWidget(parent), icon_(icon), color_(color) {
    setFixedSize(size, size);
}

void PaintedIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintIcon(painter, icon_, QRectF(rect()), argbColor(color_));
}

}  // namespace veyra
