/*
 * Measures and paints a small button whose kind decides nearly everything: how it takes mouse and
 * focus, how it asks for room and which painting routine runs. setLook stores the look and applies
 * the widget settings of its kind; sizeHint and paintEvent then read the same look, so a change to
 * the spacing in one has to be matched in the other. Labels and toggles are painted in paintEvent
 * itself, while badges, tiles and dots have routines of their own.
 */
#include "ui/kit/widgets/chip.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/picture_cache.h"
#include "ui/kit/paint/styles.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

Chip::Chip(const QString& text, std::optional<IconId> icon, const ChipLook& look, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
    setText(text);
    setLook(look);
}

void Chip::setLook(const ChipLook& look, bool selected) {
    // These are the fields that bear on the room a chip asks for. A change of colour, border or
    // radius alone needs a repaint but not a new layout.
    const bool sizeChanges = look.kind != look_.kind || look.font != look_.font || look.check != look_.check ||
                             look.height != look_.height || look.padding != look_.padding ||
                             look.paddingY != look_.paddingY || look.iconSize != look_.iconSize ||
                             look.gap != look_.gap || look.iconBeside != look_.iconBeside;
    look_ = look;
    selected_ = selected;
    switch (look_.kind) {
    case ChipKind::label:
    case ChipKind::badge:
    case ChipKind::dot:
        // These kinds only show something: clicks pass through to the widget beneath, and the
        // keyboard skips them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        break;
    case ChipKind::toggle:
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        break;
    case ChipKind::tile:
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // The layout alone decides a tile's width and pays no heed to its hint, so a row of tiles
        // can share the room evenly. The height is pinned by the look.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(look_.height);
        break;
    }
    // A badge is measured with fontMetrics() and drawn with font(), so the look's font has to
    // become the widget's own.
    if (look_.kind == ChipKind::badge) setFont(look_.font);
    if (look_.kind == ChipKind::dot) {
        // Lets whatever lies behind the widget show around the circle.
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(look_.height, look_.height);
    }
    if (sizeChanges || look_.kind == ChipKind::tile) updateGeometry();
    update();
}

void Chip::setIcon(std::optional<IconId> icon) {
    if (icon == icon_) return;
    icon_ = icon;
    updateGeometry();
    update();
}

// Used only by sizeHint, for labels, tiles and toggles; painting stays with the look's font. A
// chip can so keep the width of one font while it is drawn in another.
void Chip::setMeasureFont(const QFont& font) {
    measureFont_ = font;
    updateGeometry();
}

// The sum is cut to whole pixels, so 16.5 gives 16. sizeHint and paintBadge both take the room
// from here, which keeps the measured and the drawn text in step.
int Chip::badgeIconRoom() const { return icon_ ? static_cast<int>(look_.iconSize + look_.gap) : 0; }

QSize Chip::sizeHint() const {
    const QFontMetricsF metrics(measureFont_ ? *measureFont_ : look_.font);
    switch (look_.kind) {
    case ChipKind::label:
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + static_cast<int>(2 * look_.padding),
                look_.height};
    case ChipKind::badge: {
        // As a plain label of the text measures itself.
        const QSize text = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), 0, this->text()).size();
        const int padX = static_cast<int>(look_.padding);
        const int padY = static_cast<int>(look_.paddingY);
        return {text.width() + 2 * padX + badgeIconRoom(), text.height() + 2 * padY};
    }
    case ChipKind::tile: {
        const double label = metrics.horizontalAdvance(text());
        const double width =
            look_.iconBeside ? look_.iconSize + look_.gap + label : std::max<double>(look_.iconSize, label);
        // Two pixels of air beyond the padding at either side.
        return {static_cast<int>(std::ceil(width)) + static_cast<int>(2 * look_.padding) + 4, look_.height};
    }
    case ChipKind::dot:
        return {look_.height, look_.height};
    case ChipKind::toggle:
        break;
    }
    // Room for the check mark is counted whether or not it is shown, so a toggle keeps its width
    // when it is switched. With padding 12, icon size 16, gap 6 and a text of 50 that makes 96,
    // and an icon of its own adds 22 for 118.
    double width = look_.padding * 2 + metrics.horizontalAdvance(text()) + look_.iconSize + look_.gap;
    if (icon_) width += look_.iconSize + look_.gap;
    return {static_cast<int>(std::ceil(width)), look_.height};
}

QSize Chip::minimumSizeHint() const {
    // A tile may be squeezed to any width; its text is then elided when painted.
    if (look_.kind == ChipKind::tile) return {0, look_.height};
    return QAbstractButton::minimumSizeHint();
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (look_.kind == ChipKind::dot) {
        paintDot(painter);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (look_.kind == ChipKind::tile) {
        paintTile(painter);
        return;
    }
    // A negative radius asks for fully round ends: a chip 32 pixels high gets 16.
    const double radius = look_.radius < 0 ? height() / 2.0 : look_.radius;
    // The pen is centred on the box's edge, so half the border falls outside the box. The inset is
    // what keeps that half within the widget.
    const QRectF box = QRectF(rect()).adjusted(look_.boxInset, look_.boxInset, -look_.boxInset, -look_.boxInset);
    painter.setPen(qAlpha(look_.border) ? QPen(argbColor(look_.border), look_.borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(argbColor(look_.fill));
    painter.drawRoundedRect(box, radius, radius);
    if (look_.kind == ChipKind::badge) {
        paintBadge(painter);
        return;
    }
    if (look_.kind == ChipKind::label) {
        paintText(painter, QRectF(rect()), text(), styles::textStyle(look_.font, look_.content, Qt::AlignCenter));
        return;
    }
    // x moves right past each part that is drawn, so the text starts straight after the last one.
    double x = look_.padding;
    const double iconTop = (height() - look_.iconSize) / 2.0;
    const QColor content = argbColor(look_.content);
    // An icon colour of 0 means the icon takes the content's colour. The check mark uses the
    // content's colour in either case.
    const QColor icon = look_.iconColor ? argbColor(look_.iconColor) : content;
    if (look_.check) {
        paintIcon(painter, IconId::check, QRectF(x, iconTop, look_.iconSize, look_.iconSize), content);
        x += look_.iconSize + look_.gap;
    }
    if (icon_) {
        paintIcon(painter, *icon_, QRectF(x, iconTop, look_.iconSize, look_.iconSize), icon);
        x += look_.iconSize + look_.gap;
    }
    // Only half the padding is held back at the right, which gives the text some slack. In a chip
    // of 118 with padding 12, and with check and icon drawn, x is 56 and the text of 50 gets 118 -
    // 56 - 6 = 56.
    paintText(painter, QRectF(x, 0, width() - x - look_.padding / 2.0, height()), text(),
              styles::textStyle(look_.font, look_.content));
}

void Chip::paintBadge(QPainter& painter) {
    const int padX = static_cast<int>(look_.padding);
    const int padY = static_cast<int>(look_.paddingY);
    const int iconRoom = badgeIconRoom();
    if (icon_) {
        // The icon at the left of its room, the gap after it.
        const double left = padX + iconRoom - (look_.iconSize + look_.gap);
        paintIcon(painter, *icon_, QRectF(left, (height() - look_.iconSize) / 2, look_.iconSize, look_.iconSize),
                  argbColor(look_.iconColor ? look_.iconColor : look_.content));
    }
    // The text as a plain label draws it, centred between the paddings.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font());
    painter.setPen(argbColor(look_.content));
    painter.drawText(rect().adjusted(padX + iconRoom, padY, -padX, -padY), Qt::AlignCenter, text());
}

void Chip::paintTile(QPainter& painter) {
    const double inset = look_.borderWidth / 2;
    paintBox(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset),
             {.fill = argbColor(look_.fill), .borderWidth = look_.borderWidth, .borderColor = look_.border,
              .radii = CornerRadii::all(look_.radius), .shadows = {}});
    const QColor iconColor = argbColor(look_.iconColor ? look_.iconColor : look_.content);
    const QFontMetricsF metrics(look_.font);
    const double icon = look_.iconSize;
    const QRectF content =
        QRectF(rect()).adjusted(look_.padding, look_.paddingY, -look_.padding, -look_.paddingY);
    if (look_.iconBeside) {
        // With 100 pixels of content, an icon of 20, a gap of 6 and a text of 50, 76 are used: the
        // icon starts 12 in and the text 38 in, running to the content's end. The icon's place is
        // kept even when there is no icon.
        const double used = std::min(content.width(), icon + look_.gap + metrics.horizontalAdvance(text()));
        const double left = content.left() + (content.width() - used) / 2;
        const QRectF iconBox(left, content.center().y() - icon / 2, icon, icon);
        if (icon_) paintIcon(painter, *icon_, iconBox, iconColor);
        paintText(painter,
                  QRectF(iconBox.right() + look_.gap, content.top(), content.right() - iconBox.right() - look_.gap,
                         content.height()),
                  text(), styles::textStyle(look_.font, look_.content));
        return;
    }
    // Icon, gap and one line of text are centred as a stack. An icon of 24, a gap of 4 and a line
    // of 16 make 44; in 60 pixels of content the icon starts 8 down and the text 36 down.
    const double total = icon + look_.gap + metrics.height();
    const double top = content.top() + (content.height() - total) / 2;
    if (icon_) paintIcon(painter, *icon_, QRectF(content.center().x() - icon / 2, top, icon, icon), iconColor);
    paintText(painter, QRectF(content.left(), top + icon + look_.gap, content.width(), metrics.height()), text(),
              styles::textStyle(look_.font, look_.content, Qt::AlignCenter));
}

void Chip::paintDot(QPainter& painter) {
    // A dot looks the same for its look and size, and a column of them
    // repaints with every frame of an animation around it: one picture each.
    const QSize box = size();
    const double diameter = 2 * look_.radius;
    QByteArray name("chip-dot-");
    appendKey(name, look_.fill);
    appendKey(name, look_.border);
    appendKey(name, look_.borderWidth);
    appendKey(name, look_.content);
    // -1 stands for a dot without an icon.
    appendKey(name, icon_ ? static_cast<int>(*icon_) : -1);
    appendKey(name, diameter);
    appendKey(name, box);
    sprite::drawCachedPicture(
        painter, QPointF(box.width() / 2.0, box.height() / 2.0), name, box,
        [&](QPainter& p) {
            // Moves the origin by half the box, so that the circle can be placed from the box's
            // top left corner.
            p.translate(-box.width() / 2.0, -box.height() / 2.0);
            const QRectF circle(QPointF((box.width() - diameter) / 2, (box.height() - diameter) / 2),
                                QSizeF(diameter, diameter));
            // The pen is centred on the ellipse, so pulling it in by half the border keeps the
            // outer edge at the full diameter: for a diameter of 10 and a border of 2 the path is
            // 8 wide and the stroke reaches 10.
            const double half = look_.borderWidth / 2;
            p.setPen(QPen(argbColor(look_.border), look_.borderWidth));
            p.setBrush(argbColor(look_.fill));
            p.drawEllipse(circle.adjusted(half, half, -half, -half));
            if (icon_) {
                const double icon = 0.5 * diameter;
                paintIcon(p, *icon_, QRectF(circle.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                          argbColor(look_.iconColor ? look_.iconColor : look_.content));
            }
        },
        1.0);
}

}  // namespace veyra
