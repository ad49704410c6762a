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
#include "ui/views/view_styles.h"

namespace veyra {

namespace {

constexpr double kLabelFontSize = 14;
constexpr double kBadgeFontSize = 12;
constexpr int kThumbDiameter = 16;

QString rgba(std::uint32_t argb) {
    const QColor c = argbColor(argb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

int sliderSteps(double value) {
    const double steps = std::round(value * LayoutSliderRow::kResolution);
    return static_cast<int>(clampSafe(steps, -1e9, 1e9));
}

}  // namespace

QString sliderStyle(std::uint32_t color, int thickness) {
    const QString full = rgba(color);
    const QString faint = rgba(views::argbOpacity(color, 0.3));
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
        .arg(kThumbDiameter)
        .arg((kThumbDiameter - thickness) / 2)
        .arg(kThumbDiameter / 2);
}

QString controlNameStem(const QString& label) {
    QString stem;
    for (const QString& word : label.split(' ', Qt::SkipEmptyParts)) {
        stem += stem.isEmpty() ? word.left(1).toLower() + word.mid(1) : word.left(1).toUpper() + word.mid(1);
    }
    return stem;
}

// ---- JumpSlider ----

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

// ---- ValueBadge ----

ValueBadge::ValueBadge(std::uint32_t color, QWidget* parent) : PlainLabel({}, parent), color_(color) {
    setFont(kitFont(KitFamily::sans, kBadgeFontSize, fontWeight::bold));
    setTextColor(palette::white);
    setContentsMargins(8, 2, 8, 2);
    setAlignment(Qt::AlignCenter);
}

void ValueBadge::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBox(painter, QRectF(rect()), views::boxStyle(argbAtOpacity(color_, 0.3), 0, 0, CornerRadii::all(4)));
    }
    PlainLabel::paintEvent(event);
}

// ---- LayoutSliderRow ----

LayoutSliderRow::LayoutSliderRow(const LayoutSliderBinding& binding, QWidget* parent)
    : QWidget(parent), binding_(binding) {
    const QString label = QString::fromUtf8(binding.label.data(), static_cast<qsizetype>(binding.label.size()));
    const QString stem = controlNameStem(label);
    setObjectName(stem + "Row");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    header->addSpacing(kSwatchSize + kSwatchGap);
    label_ = new PlainLabel(label, this);
    label_->setFont(kitFont(KitFamily::sans, kLabelFontSize, binding.highlighted ? fontWeight::bold : fontWeight::regular));
    label_->setTextColor(palette::white);
    header->addWidget(label_, 1);
    badge_ = new ValueBadge(binding.color, this);
    badge_->setObjectName(stem + "Badge");
    header->addWidget(badge_);
    column->addLayout(header);

    slider_ = new JumpSlider(this);
    slider_->setObjectName(stem + "Slider");
    slider_->setRange(sliderSteps(binding.min), sliderSteps(binding.max));
    // Keys move by steps the settings take (a change below 0.1 %, or below
    // a pixel, is ignored by them).
    const bool pixels = binding.suffix == "px";
    slider_->setSingleStep(pixels ? 5 * kResolution : kResolution / 2);
    slider_->setPageStep(pixels ? 20 * kResolution : 5 * kResolution);
    slider_->setStyleSheet(sliderStyle(binding.color, trackThickness()));
    slider_->setMinimumHeight(kThumbDiameter + 8);
    slider_->setCursor(Qt::PointingHandCursor);
    column->addWidget(slider_);
    connect(slider_, &QSlider::valueChanged, this,
            [this](int steps) { Q_EMIT valueRequested(static_cast<double>(steps) / kResolution); });
}

void LayoutSliderRow::setValue(double value) {
    value_ = value;
    badge_->setText(QString::fromStdString(formatLayoutSliderValue(value, binding_.suffix)));
    const QSignalBlocker blocker(slider_);
    // QSlider holds a value outside its range to the nearer end.
    slider_->setValue(sliderSteps(value));
}

void LayoutSliderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect labelRect = label_->geometry();
    const QRectF swatch(0, labelRect.center().y() - kSwatchSize / 2.0 + 0.5, kSwatchSize, kSwatchSize);
    paintBox(painter, swatch, views::boxStyle(argbColor(binding_.color), 0, 0, CornerRadii::all(2)));
}

}  // namespace veyra
