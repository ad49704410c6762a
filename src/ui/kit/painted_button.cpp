#include "ui/kit/painted_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace veyra {

namespace {

constexpr int kPressedOverlayPercent = 16;
constexpr int kHoverOverlayPercent = 8;
constexpr int kDisabledPercent = 38;

// `argb` with its alpha scaled to `percent` % of what it was.
std::uint32_t fadedTo(std::uint32_t argb, int percent) {
    const std::uint32_t alpha = argb >> 24;
    const auto faded = static_cast<std::uint32_t>(alphaForPercent(percent * (alpha / 255.0)));
    return (argb & 0x00FFFFFFu) | (faded << 24);
}

}  // namespace

ButtonColors buttonColors(const ButtonLook& look, bool enabled, bool down, bool hovered) {
    if (!enabled) {
        return {fadedTo(look.fill, kDisabledPercent), palette::transparent, fadedTo(look.textColor, kDisabledPercent),
                fadedTo(look.borderColor, kDisabledPercent)};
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

void PaintedButton::paintBox(QPainter& painter, const ButtonColors& colors) const {
    const double inset = look_.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(box, look_.radius, look_.radius);
    painter.fillPath(path, argbColor(colors.fill));
    if (colors.overlay >> 24) painter.fillPath(path, argbColor(colors.overlay));
    if (look_.borderWidth > 0 && colors.border >> 24) {
        painter.setPen(QPen(argbColor(colors.border), look_.borderWidth));
        painter.drawPath(path);
    }
}

void PaintedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ButtonColors colors = currentColors();
    paintBox(painter, colors);
    painter.setFont(textFont());
    painter.setPen(argbColor(colors.text));
    painter.drawText(rect().marginsRemoved(look_.padding), Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace veyra
