#include "ui/kit/widgets/slider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/styles.h"

namespace veyra {

QString sliderStyle(std::uint32_t color, int thickness) {
    const QString full = cssColor(color);
    const QString faint = cssColor(styles::argbOpacity(color, 0.3));
    const int radius = thickness / 2;
    return QStringLiteral("QSlider::groove:horizontal { height: %1px; background: %2; border-radius: %3px; }"
                          "QSlider::sub-page:horizontal { background: %4; border-radius: %3px; }"
                          "QSlider::add-page:horizontal { background: %2; border-radius: %3px; }"
                          "QSlider::handle:horizontal { background: %4; width: %5px; height: %5px;"
                          " margin: -%6px 0; border-radius: %7px; }")
        .arg(thickness)
        .arg(faint)
        .arg(radius)
        .arg(full)
        .arg(JumpSlider::kThumbDiameter)
        .arg((JumpSlider::kThumbDiameter - thickness) / 2)
        .arg(JumpSlider::kThumbDiameter / 2);
}

JumpSlider::JumpSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void JumpSlider::jumpTo(int x) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int span = std::max(1, groove.width() - handle.width());
    setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x - groove.x() - handle.width() / 2, span));
}

void JumpSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (handle.contains(event->position().toPoint())) {
        // On the thumb: the usual drag, which keeps the grip's offset.
        QSlider::mousePressEvent(event);
        return;
    }
    // Off the thumb: the value under the pointer at once, and the thumb's
    // centre follows the pointer from here, wherever the settings put it.
    dragging_ = true;
    jumpTo(event->position().toPoint().x());
    event->accept();
}

void JumpSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    jumpTo(event->position().toPoint().x());
    event->accept();
}

void JumpSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) {
        QSlider::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    event->accept();
}

void JumpSlider::setLook(std::uint32_t color, int thickness) { setStyleSheet(sliderStyle(color, thickness)); }

}  // namespace veyra
