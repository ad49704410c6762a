#include "ui/kit/painted_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/kit/box_painter.h"

namespace veyra {

namespace {

constexpr int kPressedOverlayPercent = 16;
constexpr int kHoverOverlayPercent = 8;

}  // namespace

std::uint32_t fadedTo(std::uint32_t argb, int percent) {
    const auto faded = static_cast<std::uint32_t>(alphaForPercent(percent * ((argb >> 24) / 255.0)));
    return (argb & 0x00FFFFFFu) | (faded << 24);
}

ButtonColors buttonColors(const ButtonLook& look, bool enabled, bool down, bool hovered) {
    if (!enabled) {
        return {fadedTo(look.fill, kDisabledOpacityPercent), palette::transparent, fadedTo(look.textColor, kDisabledOpacityPercent),
                fadedTo(look.borderColor, kDisabledOpacityPercent)};
    }
    std::uint32_t overlay = palette::transparent;
    if (down) {
        overlay = palette::atPercent(look.textColor, kPressedOverlayPercent);
    } else if (hovered) {
        overlay = palette::atPercent(look.textColor, kHoverOverlayPercent);
    }
    return {look.fill, overlay, look.textColor, look.borderColor};
}

PaintedButton::PaintedButton(const QString& text, const ButtonLook& look, QWidget* parent)
    : QAbstractButton(parent), look_(look) {
    setText(text);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void PaintedButton::setLook(const ButtonLook& look) {
    look_ = look;
    updateGeometry();
    update();
}

ButtonColors PaintedButton::currentColors() const {
    return buttonColors(look_, isEnabled(), isDown(), underMouse());
}

QFont PaintedButton::textFont() const { return kitFont(KitFamily::sans, look_.fontPixelSize, look_.fontWeight); }

QSize PaintedButton::sizeHint() const {
    const QFontMetricsF metrics(textFont());
    const double width = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const QMargins& p = look_.padding;
    return {static_cast<int>(std::ceil(width)) + p.left() + p.right(),
            static_cast<int>(std::ceil(metrics.height())) + p.top() + p.bottom()};
}

QSize PaintedButton::minimumSizeHint() const { return sizeHint(); }

void PaintedButton::paintButtonBox(QPainter& painter, const ButtonColors& colors) const {
    const QRectF box(rect());
    const CornerRadii radii = CornerRadii::all(look_.radius);
    paintBox(painter, box,
             {.fill = argbColor(colors.fill), .borderWidth = look_.borderWidth, .borderColor = colors.border, .radii = radii, .shadows = {}});
    if (colors.overlay >> 24) painter.fillPath(roundedBoxPath(box, radii), argbColor(colors.overlay));
}

void PaintedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ButtonColors colors = currentColors();
    paintButtonBox(painter, colors);
    painter.setFont(textFont());
    painter.setPen(argbColor(colors.text));
    painter.drawText(rect().marginsRemoved(look_.padding), Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace veyra
