#include "ui/kit/widgets/slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/css_color.h"
#include "ui/kit/paint/box_painter.h"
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

// ---- the painted slider ----

PaintedSlider::PaintedSlider(double min, double max, const PaintedSliderLook& look, QWidget* parent)
    : QWidget(parent), min_(min), max_(max), look_(look), value_(min) {
    setFixedHeight(look_.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void PaintedSlider::setLook(const PaintedSliderLook& look) {
    if (look == look_) return;
    const bool resized = look.height != look_.height || look.naturalWidth != look_.naturalWidth;
    look_ = look;
    if (resized) {
        setFixedHeight(look_.height);
        updateGeometry();
    }
    update();
}

void PaintedSlider::setValue(double value) {
    const double held = clampOr(value, min_, max_, min_);
    if (held == value_) return;
    value_ = held;
    update();
}

double PaintedSlider::trackLeft() const { return look_.thumbRadius + look_.endInset; }
double PaintedSlider::trackRight() const {
    return std::max(trackLeft(), width() - look_.thumbRadius - look_.endInset);
}

QPointF PaintedSlider::pointFor(double value) const {
    const double span = max_ - min_;
    const double t = span > 0 ? (clampOr(value, min_, max_, min_) - min_) / span : 0;
    return {trackLeft() + t * (trackRight() - trackLeft()), height() / 2.0};
}

double PaintedSlider::valueAt(double x) const {
    const double length = trackRight() - trackLeft();
    const double t = length > 0 ? clampOr((x - trackLeft()) / length, 0.0, 1.0, 0.0) : 0;
    const double raw = min_ + t * (max_ - min_);
    if (resolution_ <= 0) return raw;
    return clampOr(std::round(raw / resolution_) * resolution_, min_, max_, min_);
}

void PaintedSlider::report(double x) {
    const double value = snap_ ? snap_(valueAt(x)) : valueAt(x);
    if (dragging_ && value == lastReported_) return;
    lastReported_ = value;
    Q_EMIT moved(value);
}

void PaintedSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = false;
    report(event->position().x());
    dragging_ = true;
    event->accept();
}

void PaintedSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    report(event->position().x());
    event->accept();
}

void PaintedSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    event->accept();
}

void PaintedSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double thickness = look_.thickness;
    const double top = height() / 2.0 - thickness / 2;
    const QPointF thumb = thumbCentre();
    if (look_.track == PaintedSliderLook::Track::layered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(look_.inactive));
        painter.drawRoundedRect(QRectF(trackLeft(), top, trackRight() - trackLeft(), thickness), thickness / 2,
                                thickness / 2);
        painter.setBrush(argbColor(look_.active));
        painter.drawRoundedRect(QRectF(trackLeft(), top, thumb.x() - trackLeft(), thickness), thickness / 2,
                                thickness / 2);
    } else {
        const auto bar = [&](double from, double to, std::uint32_t argb) {
            if (to <= from) return;
            paintBox(painter, QRectF(from, top, to - from, thickness),
                     {.fill = argbColor(argb), .borderWidth = 0, .borderColor = 0,
                      .radii = CornerRadii::all(thickness / 2), .shadows = {}});
        };
        bar(thumb.x(), trackRight(), look_.inactive);
        bar(trackLeft(), thumb.x(), look_.active);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(look_.thumb));
    painter.drawEllipse(thumb, look_.thumbRadius, look_.thumbRadius);
}

}  // namespace veyra
