/*
 * Runs one slider class in two modes, chosen by the constructor through painted_. In the
 * style-sheet mode QSlider holds the value, and this code adds only the jump to a pressed point.
 * In the painted mode value_ holds the exact value while QSlider keeps a rounded position beside
 * it. There a press or drag goes through valueAt and report to the moved signal, and the thumb
 * moves only once setValue, or a new QSlider position, changes value_.
 */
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
    // For a thickness of 4 the groove radius is 2 and the handle margin -6, which lets the 16px
    // thumb stand out evenly above and below the groove. Each arg() fills the lowest marker left,
    // so the calls must stay in the order of the numbers.
    return QStringLiteral("QSlider::groove:horizontal { height: %1px; background: %2; border-radius: %3px; }"
                          "QSlider::sub-page:horizontal { background: %4; border-radius: %3px; }"
                          "QSlider::add-page:horizontal { background: %2; border-radius: %3px; }"
                          "QSlider::handle:horizontal { background: %4; width: %5px; height: %5px;"
                          " margin: -%6px 0; border-radius: %7px; }")
        .arg(thickness)
        .arg(faint)
        .arg(radius)
        .arg(full)
        .arg(Slider::kThumbDiameter)
        .arg((Slider::kThumbDiameter - thickness) / 2)
        .arg(Slider::kThumbDiameter / 2);
}

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

Slider::Slider(double min, double max, const PaintedSliderLook& look, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), painted_(true), min_(min), max_(max), look_(look), value_(min) {
    // Position 0 stands for min_, which is where value_ starts, so the two agree from the outset.
    QSlider::setRange(0, kPaintedSteps);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(look_.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void Slider::setLook(std::uint32_t color, int thickness) { setStyleSheet(sliderStyle(color, thickness)); }

void Slider::setLook(const PaintedSliderLook& look) {
    if (look == look_) return;
    // Only these two fields enter the size hints; the others need just a repaint.
    const bool resized = look.height != look_.height || look.naturalWidth != look_.naturalWidth;
    look_ = look;
    if (resized) {
        setFixedHeight(look_.height);
        updateGeometry();
    }
    update();
}

int Slider::positionFor(double value) const {
    const double span = max_ - min_;
    // An empty or reversed range maps to position 0. In a range of 0 to 2, the value 0.5 gives
    // position 2500.
    const double t = span > 0 ? (value - min_) / span : 0;
    return static_cast<int>(std::lround(t * kPaintedSteps));
}

// Hides QSlider's integer setValue, which is not virtual: a call through a QSlider pointer sets
// the raw position and reaches value_ by way of sliderChange.
void Slider::setValue(double value) {
    if (!painted_) {
        // NaN is caught first because clamp would let it through and lround has no defined result
        // for it.
        QSlider::setValue(std::isnan(value) ? minimum()
                                            : static_cast<int>(std::lround(std::clamp(
                                                  value, static_cast<double>(minimum()), static_cast<double>(maximum())))));
        return;
    }
    const double held = clampOr(value, min_, max_, min_);
    if (held == value_) return;
    // In a range of 0 to 1, 0.123456 goes to position 1235, from which sliderChange sets value_ to
    // 0.1235.
    QSlider::setValue(positionFor(held));
    // After the position, whose change would put back a value rounded to it.
    value_ = held;
    // Two close values can share a position, in which case QSlider sees no change and asks for no
    // repaint.
    update();
}

double Slider::value() const { return painted_ ? value_ : QSlider::value(); }

void Slider::sliderChange(SliderChange change) {
    // A position set from outside (through QSlider's own API) moves the
    // painted value with it.
    if (painted_ && change == SliderValueChange)
        value_ = min_ + (max_ - min_) * QSlider::value() / static_cast<double>(kPaintedSteps);
    // Called after value_ is set, so that what the base class does about the change finds the new
    // value.
    QSlider::sliderChange(change);
}

QSize Slider::sizeHint() const { return painted_ ? QSize(look_.naturalWidth, look_.height) : QSlider::sizeHint(); }
QSize Slider::minimumSizeHint() const { return painted_ ? QSize(40, look_.height) : QSlider::minimumSizeHint(); }

// ---- the style-sheet look ----

void Slider::jumpTo(int x) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    // The thumb's centre travels the groove less one thumb width; the lower limit keeps the span
    // positive in a very narrow slider.
    const int span = std::max(1, groove.width() - handle.width());
    // With a groove of 200 from 0 and a thumb of 16, x = 100 becomes 92 of 184, the middle of the
    // range. Points past either end give the minimum or maximum.
    QSlider::setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x - groove.x() - handle.width() / 2, span));
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // QWidget's handler ignores the event, so it passes on to the parent.
        if (painted_) return QWidget::mousePressEvent(event);
        QSlider::mousePressEvent(event);
        return;
    }
    if (painted_) {
        // Cleared while reporting, so report does not drop a new press that lands on the value
        // last reported. It is set afterwards, and the moves that follow skip repeats.
        dragging_ = false;
        report(event->position().x());
        dragging_ = true;
        event->accept();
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

void Slider::mouseMoveEvent(QMouseEvent* event) {
    // Also the case while QSlider runs its own drag from a press on the thumb, which leaves
    // dragging_ unset.
    if (!dragging_) {
        if (painted_) return QWidget::mouseMoveEvent(event);
        QSlider::mouseMoveEvent(event);
        return;
    }
    if (painted_)
        report(event->position().x());
    else
        jumpTo(event->position().toPoint().x());
    event->accept();
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) {
        if (painted_) return QWidget::mouseReleaseEvent(event);
        QSlider::mouseReleaseEvent(event);
        return;
    }
    // QSlider was not told of the press that began this drag, so it is not told of the release
    // either.
    dragging_ = false;
    event->accept();
}

void Slider::wheelEvent(QWheelEvent* event) {
    // The painted look's value is its owner's: the wheel scrolls what lies under it.
    if (painted_) return QWidget::wheelEvent(event);
    QSlider::wheelEvent(event);
}

void Slider::keyPressEvent(QKeyEvent* event) {
    if (painted_) return QWidget::keyPressEvent(event);
    QSlider::keyPressEvent(event);
}

// ---- the painted look ----

double Slider::trackLeft() const { return look_.thumbRadius + look_.endInset; }
// Held to at least trackLeft, so a widget too narrow for its thumb has a track of no length, not a
// negative one. At the default look and a width of 160 the track runs from 7 to 153.
double Slider::trackRight() const { return std::max(trackLeft(), width() - look_.thumbRadius - look_.endInset); }

QPointF Slider::pointFor(double value) const {
    const double span = max_ - min_;
    // The value 0.5 in a range of 0 to 2 stands a quarter along the track: 7 + 0.25 * 146 = 43.5
    // at a width of 160. An empty range puts the thumb at the left end.
    const double t = span > 0 ? (clampOr(value, min_, max_, min_) - min_) / span : 0;
    return {trackLeft() + t * (trackRight() - trackLeft()), height() / 2.0};
}

double Slider::valueAt(double x) const {
    const double length = trackRight() - trackLeft();
    // The inverse of pointFor; a pointer dragged past either end is held to that end.
    const double t = length > 0 ? clampOr((x - trackLeft()) / length, 0.0, 1.0, 0.0) : 0;
    const double raw = min_ + t * (max_ - min_);
    if (resolution_ <= 0) return raw;
    // Multiples are counted from zero, not from min_, and rounding can leave the range: with 0 to
    // 10 and a resolution of 4, 10 rounds to 12 and is held back to 10.
    return clampOr(std::round(raw / resolution_) * resolution_, min_, max_, min_);
}

void Slider::report(double x) {
    // The snap has the last word: its result is neither rounded nor held to the range again.
    const double value = snap_ ? snap_(valueAt(x)) : valueAt(x);
    if (dragging_ && value == lastReported_) return;
    // Stored before the signal goes out. value_ is left alone, so the thumb stays put until the
    // owner sets a value.
    lastReported_ = value;
    Q_EMIT moved(value);
}

void Slider::paintEvent(QPaintEvent* event) {
    if (!painted_) return QSlider::paintEvent(event);
    paintLook();
}

void Slider::paintLook() {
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
        // Drawn second so that it covers the inactive track up to the thumb.
        painter.setBrush(argbColor(look_.active));
        painter.drawRoundedRect(QRectF(trackLeft(), top, thumb.x() - trackLeft(), thickness), thickness / 2,
                                thickness / 2);
    } else {
        const auto bar = [&](double from, double to, std::uint32_t argb) {
            // At either end of the range one of the two parts has no length.
            if (to <= from) return;
            paintBox(painter, QRectF(from, top, to - from, thickness),
                     {.fill = argbColor(argb), .borderWidth = 0, .borderColor = 0,
                      .radii = CornerRadii::all(thickness / 2), .shadows = {}});
        };
        // The parts meet under the thumb's centre without overlapping, so a translucent inactive
        // colour does not show through the active part.
        bar(thumb.x(), trackRight(), look_.inactive);
        bar(trackLeft(), thumb.x(), look_.active);
    }
    // The split branch has not cleared the pen, and the painter's default one would outline the
    // thumb. The thumb comes last to cover the point where the two colours meet.
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(look_.thumb));
    painter.drawEllipse(thumb, look_.thumbRadius, look_.thumbRadius);
}

}  // namespace veyra
