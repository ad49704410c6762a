/*
 * Paints a button from its look, icon and text, with no native style involved. At each paint the
 * widget's enabled, pressed and hover state is turned into one set of colours; the box goes down
 * first, then the state's overlay, then icon and text on top. Measuring and painting take the same
 * font, gap and padding from the look, so a button at its size hint has room for its content.
 */
#include "ui/kit/painted_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/box_painter.h"
#include "ui/kit/text_painter.h"

namespace veyra {

namespace {

constexpr int kPressedOverlayPercent = 16;
constexpr int kHoverOverlayPercent = 8;

}  // namespace

// The percentage scales the alpha the colour already has instead of replacing it: at 50 percent, a
// colour with alpha 128 asks for 50 * 128 / 255, about 25.1 percent. The red, green and blue bits
// stay as they are.
std::uint32_t fadedTo(std::uint32_t argb, int percent) {
    const auto faded = static_cast<std::uint32_t>(alphaForPercent(percent * ((argb >> 24) / 255.0)));
    return (argb & 0x00FFFFFFu) | (faded << 24);
}

// Disabled wins over pressed, and pressed over hovered, since a button held down is normally
// hovered too. The overlay is a thin tint of the text colour, so it contrasts with the fill
// whether that is light or dark.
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
    // Makes Qt repaint the button when the pointer enters or leaves, which the hover overlay
    // relies on: the state is read only while painting.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void PaintedButton::setLook(const ButtonLook& look) {
    look_ = look;
    // A new look can change font, icon or padding and with them the size hint, so the layout has
    // to ask again.
    updateGeometry();
    update();
}

ButtonColors PaintedButton::currentColors() const {
    return buttonColors(look_, isEnabled(), isDown(), underMouse());
}

QFont PaintedButton::textFont() const { return kitFont(KitFamily::sans, look_.fontPixelSize, look_.fontWeight); }

QSize PaintedButton::sizeHint() const {
    const QFontMetricsF metrics(textFont());
    double width = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    double height = metrics.height();
    if (look_.icon) {
        // The gap counts only between an icon and a text. With a text of 41.3, an icon of 16 and a
        // gap of 8, the width is 65.3, rounded up to 66 before the padding is added.
        width += look_.iconSize + (text().isEmpty() ? 0 : look_.iconGap);
        height = std::max(height, look_.iconSize);
    }
    const QMargins& p = look_.padding;
    return {static_cast<int>(std::ceil(width)) + p.left() + p.right(),
            static_cast<int>(std::ceil(height)) + p.top() + p.bottom()};
}

QSize PaintedButton::minimumSizeHint() const { return sizeHint(); }

void PaintedButton::paintButtonBox(QPainter& painter, const ButtonColors& colors) const {
    const QRectF box(rect());
    const CornerRadii radii = CornerRadii::all(look_.radius);
    paintBox(painter, box,
             {.fill = argbColor(colors.fill), .borderWidth = look_.borderWidth, .borderColor = colors.border, .radii = radii, .shadows = {}});
    // An overlay with zero alpha is skipped, as it would change nothing.
    if (colors.overlay >> 24) painter.fillPath(roundedBoxPath(box, radii), argbColor(colors.overlay));
}

void PaintedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ButtonColors colors = currentColors();
    paintButtonBox(painter, colors);

    QRectF content = QRectF(rect()).marginsRemoved(QMarginsF(look_.padding));
    const QFont font = textFont();
    if (look_.icon) {
        // Icon and text are centred together; the text gives way first.
        const double gap = text().isEmpty() ? 0 : look_.iconGap;
        const double textWidth = text().isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(text());
        // With 100 pixels of content, an icon of 16, a gap of 8 and a text of 40, 64 are used and
        // the icon starts 18 in. When the content is too narrow, the pair starts at its left edge
        // and the icon keeps its size.
        const double used = std::min(content.width(), look_.iconSize + gap + textWidth);
        const double left = content.left() + (content.width() - used) / 2;
        const QRectF iconBox(left, content.center().y() - look_.iconSize / 2, look_.iconSize, look_.iconSize);
        paintIcon(painter, *look_.icon, iconBox, argbColor(colors.text));
        // The text starts after the icon and may run to the content's end: a
        // rectangle cut to the text's own width can fall a fraction short of
        // what the line breaker measures and would cut a text that fits.
        content = QRectF(iconBox.right() + gap, content.top(), content.right() - iconBox.right() - gap,
                         content.height());
    }
    if (!text().isEmpty() && content.width() > 0) {
        // Beside an icon the text is aligned left, because the start worked out above already
        // centres the pair.
        const int alignment = look_.icon ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        paintText(painter, content, text(),
                  {.font = font, .color = colors.text, .alignment = alignment, .maxLines = 1, .shadows = {}});
    }
}

}  // namespace veyra
