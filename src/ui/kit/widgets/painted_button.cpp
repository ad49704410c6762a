/*
 * Draws a push button by hand and works out the room it needs. buttonColors turns the look and the
 * enabled, pressed and hovered flags into one set of colours, which paintEvent uses for the box,
 * the icon and the text. textRect settles the layout: the text goes into it, shownText cuts to it,
 * and the icon's place is worked back from its left edge. sizeHint and textRect both measure with
 * textNeed and textFont, so a button given its hinted size has room for its whole text.
 */
#include "ui/kit/widgets/painted_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

constexpr int kPressedOverlayPercent = 16;
constexpr int kHoverOverlayPercent = 8;

// The width a one-line text needs to be laid out whole: its advance, and the
// ink of its last glyph where it runs past the advance (the line breaker
// counts that ink too and would break the word otherwise).
double textNeed(const QString& text, const QFont& font) {
    // text.back() below needs at least one character.
    if (text.isEmpty()) return 0;
    const QFontMetricsF metrics(font);
    // A negative right bearing means ink past the advance: an advance of 50 with a bearing of -1.5
    // needs 51.5. A positive bearing adds nothing.
    return metrics.horizontalAdvance(text) + std::max(0.0, -metrics.rightBearing(text.back()));
}

}  // namespace

std::uint32_t fadedTo(std::uint32_t argb, int percent) {
    // Scales the alpha the colour already has: at 38 percent, an opaque colour asks for 38 and one
    // with alpha 0x80 for about 19.
    const auto faded = static_cast<std::uint32_t>(alphaForPercent(percent * ((argb >> 24) / 255.0)));
    return (argb & 0x00FFFFFFu) | (faded << 24);
}

ButtonColors buttonColors(const ButtonLook& look, bool enabled, bool down, bool hovered) {
    // Tested first, so a disabled button shows no overlay even while it is down or under the
    // pointer. Down in turn wins over hovered.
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
    // Makes Qt repaint when the pointer enters or leaves; currentColors reads underMouse() only
    // when asked, so the hover look depends on that repaint.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void PaintedButton::setLook(const ButtonLook& look) {
    look_ = look;
    // Font, padding, icon and gap feed sizeHint, so the layout has to ask again; update() covers a
    // change of colours alone.
    updateGeometry();
    update();
}

ButtonColors PaintedButton::currentColors() const {
    return buttonColors(look_, isEnabled(), isDown(), underMouse());
}

QFont PaintedButton::textFont() const { return kitFont(KitFamily::sans, look_.fontPixelSize, look_.fontWeight); }

QSize PaintedButton::sizeHint() const {
    const QFont font = textFont();
    double width = textNeed(text(), font);
    double height = QFontMetricsF(font).height();
    if (look_.icon) {
        width += look_.iconSize + (text().isEmpty() ? 0 : look_.iconGap);
        height = std::max(height, look_.iconSize);
    }
    const QMargins& p = look_.padding;
    // Rounded up before the padding is added, since losing a fraction could cut the text. With the
    // default padding, a text needing 51.5 gives 52 + 32 = 84; an icon of 20 with its gap of 8
    // makes that 112.
    return {static_cast<int>(std::ceil(width)) + p.left() + p.right(),
            static_cast<int>(std::ceil(height)) + p.top() + p.bottom()};
}

// The same as the hint, so a layout that respects minimum sizes does not squeeze the button until
// its text is cut.
QSize PaintedButton::minimumSizeHint() const { return sizeHint(); }

void PaintedButton::paintButtonBox(QPainter& painter, const ButtonColors& colors) const {
    const QRectF box(rect());
    const CornerRadii radii = CornerRadii::all(look_.radius);
    paintBox(painter, box,
             {.fill = argbColor(colors.fill), .borderWidth = look_.borderWidth, .borderColor = colors.border, .radii = radii, .shadows = {}});
    // Follows the same rounded outline as the box and comes after it, so it tints the border as
    // well as the fill. An overlay with zero alpha is skipped.
    if (colors.overlay >> 24) painter.fillPath(roundedBoxPath(box, radii), argbColor(colors.overlay));
}

QRectF PaintedButton::textRect() const {
    const QRectF content = QRectF(rect()).marginsRemoved(QMarginsF(look_.padding));
    if (!look_.icon) return content;
    // Icon and text are centred together; the text gives way first. The
    // text starts after the icon and runs to the content's end, so the
    // slack of the centring never eats into the room the text needs.
    const double gap = text().isEmpty() ? 0 : look_.iconGap;
    // Capped at the content's width, so the icon does not start left of the content when the text
    // is too long.
    const double used = std::min(content.width(), look_.iconSize + gap + textNeed(text(), textFont()));
    const double iconRight = content.left() + (content.width() - used) / 2 + look_.iconSize;
    // With content from 16 to 116, an icon of 20, a gap of 8 and a text needing 40, 68 are used,
    // the icon ends at 52 and the text gets 60 to 116. The width turns negative when icon and gap
    // do not fit, so callers test it before drawing.
    return {iconRight + gap, content.top(), content.right() - iconRight - gap, content.height()};
}

QString PaintedButton::shownText() const {
    const QRectF box = textRect();
    return box.width() > 0 ? elidedLine(text(), textFont(), box.width()) : QString();
}

void PaintedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ButtonColors colors = currentColors();
    paintButtonBox(painter, colors);

    const QRectF box = textRect();
    if (look_.icon) {
        const QRectF content = QRectF(rect()).marginsRemoved(QMarginsF(look_.padding));
        const double gap = text().isEmpty() ? 0 : look_.iconGap;
        // Undoes the last step of textRect: its left edge less the gap is the icon's right edge.
        // The gap must be chosen here as it is there, or the icon drifts from its centred place.
        const QRectF iconBox(box.left() - gap - look_.iconSize, content.center().y() - look_.iconSize / 2,
                             look_.iconSize, look_.iconSize);
        paintIcon(painter, *look_.icon, iconBox, argbColor(colors.text));
    }
    if (!text().isEmpty() && box.width() > 0) {
        // Beside an icon the rectangle also holds the slack of the centring, so the text keeps to
        // the left, one gap from the icon. Without an icon the rectangle is the whole content and
        // the text is centred in it.
        const int alignment = look_.icon ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        paintText(painter, box, text(),
                  {.font = textFont(), .color = colors.text, .alignment = alignment, .maxLines = 1, .shadows = {}});
    }
}

}  // namespace veyra
