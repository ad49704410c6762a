/*
 * Draws a slider and converts between values and positions on its track. A left press or drag goes
 * through valueAt to report, which emits moved but leaves value_ alone, so the thumb follows only
 * when the receiver calls setValue. setValue in turn repaints without emitting, so answering moved
 * with it causes no loop.
 */
#include "ui/match_screen/layout_overlay/compact_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "base/numeric.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

CompactSlider::CompactSlider(double min, double max, std::uint32_t color, bool highlighted, QWidget* parent)
    : QWidget(parent), min_(min), max_(max), color_(color), highlighted_(highlighted), value_(min) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void CompactSlider::setValue(double value) {
    // Clamped before the comparison, so repeating an out-of-range value at the end it already
    // holds causes no repaint.
    const double held = clampSafe(value, min_, max_);
    if (held == value_) return;
    value_ = held;
    update();
}

// The thumb stays whole inside the widget at either end.
double CompactSlider::trackLeft() const { return kThumbRadius + 1; }
// In a widget too narrow for the thumb the track shrinks to length zero instead of turning
// negative.
double CompactSlider::trackRight() const { return std::max(trackLeft(), width() - kThumbRadius - 1); }

QPointF CompactSlider::pointFor(double value) const {
    const double span = max_ - min_;
    // With a range of 0.5 to 1.5, the value 1.0 gives t = 0.5, the middle of the track. An empty
    // range puts the thumb at the left end.
    const double t = span > 0 ? (clampSafe(value, min_, max_) - min_) / span : 0;
    return {trackLeft() + t * (trackRight() - trackLeft()), height() / 2.0};
}

double CompactSlider::valueAt(double x) const {
    const double length = trackRight() - trackLeft();
    const double t = length > 0 ? clampSafe((x - trackLeft()) / length, 0.0, 1.0) : 0;
    const double raw = min_ + t * (max_ - min_);
    // Steps are counted from zero, not from min_, so rounding can pass an end: with a step of 0.1
    // and a maximum of 0.97, the right end rounds to 1.0 and the second clamp brings it back to
    // 0.97.
    return clampSafe(std::round(raw / kResolution) * kResolution, min_, max_);
}

void CompactSlider::report(double x) {
    const double value = valueAt(x);
    // Moves within one step stay silent during a drag.
    if (dragging_ && value == lastReported_) return;
    lastReported_ = value;
    Q_EMIT moved(value);
}

void CompactSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Kept false until the press is reported, so a press emits even when its value equals the last
    // one reported.
    dragging_ = false;
    report(event->position().x());
    dragging_ = true;
    event->accept();
}

void CompactSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    report(event->position().x());
    event->accept();
}

void CompactSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    event->accept();
}

void CompactSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double thickness = trackThickness();
    const double y = height() / 2.0;
    const QPointF thumb = pointFor(value_);
    const auto bar = [&](double from, double to, std::uint32_t argb) {
        if (to <= from) return;
        paintBox(painter, QRectF(from, y - thickness / 2, to - from, thickness),
                 {.fill = argbColor(argb), .borderWidth = 0, .borderColor = 0,
                  .radii = CornerRadii::all(thickness / 2), .shadows = {}});
    };
    // The faint part starts at the thumb's centre instead of running under the filled part; the
    // thumb, drawn last, covers the join.
    bar(thumb.x(), trackRight(), palette::atPercent(color_, 30));
    bar(trackLeft(), thumb.x(), color_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(color_));
    painter.drawEllipse(thumb, kThumbRadius, kThumbRadius);
}

}  // namespace veyra
