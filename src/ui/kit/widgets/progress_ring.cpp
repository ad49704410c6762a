/*
 * Paints a fixed ring, three quarters of a circle, with rounded ends.
 */
#include "ui/kit/widgets/progress_ring.h"

#include <QPainter>
#include <QPen>

#include "ui/kit/paint/palette.h"

namespace veyra {

ProgressRing::ProgressRing(QWidget* parent) : QWidget(parent) { setFixedSize(40, 40); }

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(argbColor(palette::blue), 4, Qt::SolidLine, Qt::RoundCap));
    // Angles count sixteenths of a degree: from the top, clockwise because negative.
    painter.drawArc(QRectF(rect()).adjusted(4, 4, -4, -4), 90 * 16, -270 * 16);
}

}  // namespace veyra
