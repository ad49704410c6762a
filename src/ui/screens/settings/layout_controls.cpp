/*
 * Builds one slider row of the layout settings and converts between real values and the slider's
 * whole steps. The two directions are kept apart: moving the slider only emits valueRequested,
 * while setValue() writes the badge and the thumb with the slider's signals blocked. Until the
 * owner answers a request with setValue(), value() and the badge keep the old value. The row
 * stores its binding by reference, so the binding must outlive it.
 */
#include "ui/screens/settings/layout_controls.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <cmath>

#include "base/numeric.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/styles.h"

namespace veyra {

namespace {

constexpr double kLabelFontSize = 14;
constexpr double kBadgeFontSize = 12;

// 12.34 becomes 1234. The clamp keeps the result within int, because casting a double outside that
// range is undefined behaviour.
int sliderSteps(double value) {
    const double steps = std::round(value * LayoutSliderRow::kResolution);
    return static_cast<int>(clampSafe(steps, -1e9, 1e9));
}

}  // namespace

QString controlNameStem(const QString& label) {
    QString stem;
    for (const QString& word : label.split(' ', Qt::SkipEmptyParts)) {
        // Only first letters change, so "HUD Size" gives "hUDSize". Repeated spaces add nothing,
        // and an empty label gives an empty stem.
        stem += stem.isEmpty() ? word.left(1).toLower() + word.mid(1) : word.left(1).toUpper() + word.mid(1);
    }
    return stem;
}

// ---- ValueBadge ----

ValueBadge::ValueBadge(std::uint32_t color, QWidget* parent) : PlainLabel({}, parent), color_(color) {
    setFont(kitFont(KitFamily::sans, kBadgeFontSize, fontWeight::bold));
    setTextColor(palette::white);
    setContentsMargins(8, 2, 8, 2);
    setAlignment(Qt::AlignCenter);
}

void ValueBadge::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before the base class paints, as a widget may have
        // only one active painter. The tag has to come first so that the text lands on top of it.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBox(painter, QRectF(rect()), styles::boxStyle(argbAtOpacity(color_, 0.3), 0, 0, CornerRadii::all(4)));
    }
    PlainLabel::paintEvent(event);
}

// ---- LayoutSliderRow ----

LayoutSliderRow::LayoutSliderRow(const LayoutSliderBinding& binding, QWidget* parent)
    : QWidget(parent), binding_(binding) {
    // The length is passed explicitly, so nothing depends on a terminating null.
    const QString label = QString::fromUtf8(binding.label.data(), static_cast<qsizetype>(binding.label.size()));
    const QString stem = controlNameStem(label);
    setObjectName(stem + "Row");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    // Leaves 12 + 8 = 20 pixels free at the left. The swatch is no widget; paintEvent draws it
    // there.
    header->addSpacing(kSwatchSize + kSwatchGap);
    label_ = new PlainLabel(label, this);
    label_->setFont(kitFont(KitFamily::sans, kLabelFontSize, binding.highlighted ? fontWeight::bold : fontWeight::regular));
    label_->setTextColor(palette::white);
    header->addWidget(label_, 1);
    badge_ = new ValueBadge(binding.color, this);
    badge_->setObjectName(stem + "Badge");
    header->addWidget(badge_);
    column->addLayout(header);

    slider_ = new Slider(this);
    slider_->setObjectName(stem + "Slider");
    slider_->setRange(sliderSteps(binding.min), sliderSteps(binding.max));
    // Keys move by steps the settings take (a change below 0.1 %, or below
    // a pixel, is ignored by them).
    const bool pixels = binding.suffix == "px";
    // In steps of 0.01 this is 500 for pixels, a move of 5 px, and 50 otherwise, a move of 0.5. A
    // page step moves 20 px or 5.
    slider_->setSingleStep(pixels ? 5 * kResolution : kResolution / 2);
    slider_->setPageStep(pixels ? 20 * kResolution : 5 * kResolution);
    slider_->setLook(binding.color, trackThickness());
    slider_->setMinimumHeight(Slider::kThumbDiameter + 8);
    slider_->setCursor(Qt::PointingHandCursor);
    column->addWidget(slider_);
    // 1234 steps ask for 12.34; the cast to double prevents an integer division that would drop
    // the fraction.
    connect(slider_, &QSlider::valueChanged, this,
            [this](int steps) { Q_EMIT valueRequested(static_cast<double>(steps) / kResolution); });
}

void LayoutSliderRow::setValue(double value) {
    value_ = value;
    badge_->setText(QString::fromStdString(formatLayoutSliderValue(value, binding_.suffix)));
    // Without the blocker, showing a value would emit a request for its rounded or pinned form.
    // With a maximum of 60, a value of 70 would come back as a request for 60.
    const QSignalBlocker blocker(slider_);
    // QSlider holds a value outside its range to the nearer end.
    slider_->setValue(sliderSteps(value));
}

void LayoutSliderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect labelRect = label_->geometry();
    // QRect's centre names a whole pixel, so half a pixel is added to reach its middle. A label at
    // 0 with height 21 has centre 10, and the swatch runs from 4.5 to 16.5.
    const QRectF swatch(0, labelRect.center().y() - kSwatchSize / 2.0 + 0.5, kSwatchSize, kSwatchSize);
    paintBox(painter, swatch, styles::boxStyle(argbColor(binding_.color), 0, 0, CornerRadii::all(2)));
}

}  // namespace veyra
