/*
 * Picks an icon for a card's type and paints icons as vector shapes. paintIcon maps the unit
 * square onto the box, so the cases draw in coordinates from 0 to 1, with y pointing down, at
 * whatever size is asked. Filling without an outline is the default; cases that need strokes set a
 * pen themselves.
 */
#include "ui/feedback/feedback_icons.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace veyra {

FeedbackIcon typeIconFor(const CardModel* card) {
    const std::string type = card ? card->type : std::string(kCardTypeSpell);
    if (type == kCardTypeUnit) return FeedbackIcon::person;
    if (type == kCardTypeSpell) return FeedbackIcon::wand;
    if (type == kCardTypeItem) return FeedbackIcon::shield;
    if (type == "building") return FeedbackIcon::house;
    return FeedbackIcon::question;
}

namespace {

// A four-pointed sparkle centred on (x, y) with arms of length r.
QPainterPath sparkle(double x, double y, double r) {
    QPainterPath path(QPointF(x, y - r));
    // The inner corners lie 0.28 r from the centre on both axes; a larger factor makes the star
    // fatter.
    const double w = r * 0.28;
    path.lineTo(x + w, y - w);
    path.lineTo(x + r, y);
    path.lineTo(x + w, y + w);
    path.lineTo(x, y + r);
    path.lineTo(x - w, y + w);
    path.lineTo(x - r, y);
    path.lineTo(x - w, y - w);
    path.closeSubpath();
    return path;
}

}  // namespace

void paintIcon(QPainter& painter, FeedbackIcon icon, const QRectF& box, const QColor& color) {
    const double side = std::min(box.width(), box.height());
    // An empty box paints nothing, and leaving before save() keeps save and restore paired.
    if (!(side > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A box that is not square gets a centred square: 40 x 20 gives side 20, shifted 10 to the
    // right. Translating must precede scaling, or the offset would be scaled too.
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Pen widths scale with the icon: 0.13 on a 20-pixel side strokes 2.6 pixels.
    auto strokePen = [&](double width) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); };
    switch (icon) {
    case FeedbackIcon::person:
        painter.drawEllipse(QPointF(0.5, 0.28), 0.18, 0.18);
        // Qt counts angles in sixteenths of a degree, so this is the upper half of the ellipse.
        // Its flat edge lies at 0.52 + 0.4 = 0.92, inside the square.
        painter.drawChord(QRectF(0.14, 0.52, 0.72, 0.8), 0, 180 * 16);
        break;
    case FeedbackIcon::wand:
        painter.setPen(strokePen(0.13));
        painter.drawLine(QPointF(0.14, 0.86), QPointF(0.62, 0.38));
        // Without this the sparkles would also be outlined, blunting their tips.
        painter.setPen(Qt::NoPen);
        painter.drawPath(sparkle(0.76, 0.22, 0.18));
        painter.drawPath(sparkle(0.4, 0.16, 0.1));
        painter.drawPath(sparkle(0.86, 0.56, 0.1));
        break;
    case FeedbackIcon::shield: {
        QPainterPath path(QPointF(0.5, 0.06));
        path.lineTo(0.86, 0.2);
        path.lineTo(0.83, 0.55);
        path.quadTo(QPointF(0.76, 0.83), QPointF(0.5, 0.95));
        path.quadTo(QPointF(0.24, 0.83), QPointF(0.17, 0.55));
        path.lineTo(0.14, 0.2);
        path.closeSubpath();
        painter.drawPath(path);
        break;
    }
    case FeedbackIcon::house: {
        QPainterPath roof;
        roof.addPolygon(QPolygonF({QPointF(0.08, 0.5), QPointF(0.5, 0.1), QPointF(0.92, 0.5)}));
        roof.closeSubpath();
        QPainterPath walls;
        walls.addRect(QRectF(0.2, 0.48, 0.6, 0.42));
        QPainterPath door;
        door.addRect(QRectF(0.42, 0.64, 0.16, 0.26));
        // Uniting roof and walls first keeps their overlap from 0.48 to 0.5 from being painted
        // twice, which would show in a translucent colour. The door is a real hole, so the
        // background shows through it.
        painter.drawPath(roof.united(walls).subtracted(door));
        break;
    }
    case FeedbackIcon::question: {
        painter.setPen(strokePen(0.09));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
        QPainterPath hook;
        const QRectF bend(0.37, 0.24, 0.26, 0.24);
        hook.arcMoveTo(bend, 165);
        // The negative sweep runs clockwise from the upper left over the top to 165 - 255 = -90
        // degrees, the bottom of the bend, where the stem begins.
        hook.arcTo(bend, 165, -255);
        hook.lineTo(0.5, 0.6);
        painter.setPen(strokePen(0.09));
        painter.drawPath(hook);
        painter.setPen(Qt::NoPen);
        // The ring and hook needed an empty brush; the dot needs the fill back.
        painter.setBrush(color);
        painter.drawEllipse(QPointF(0.5, 0.74), 0.055, 0.055);
        break;
    }
    case FeedbackIcon::bolt:
        painter.drawPolygon(QPolygonF({QPointF(0.6, 0.04), QPointF(0.18, 0.56), QPointF(0.46, 0.56), QPointF(0.36, 0.96),
                                       QPointF(0.82, 0.42), QPointF(0.54, 0.42), QPointF(0.68, 0.04)}));
        break;
    case FeedbackIcon::stackedCards: {
        QColor back = color;
        // Fading multiplies the colour's own alpha, so a translucent colour keeps its proportions.
        // Cards are painted back to front, each 0.12 further left and down, with the front one at
        // full strength.
        back.setAlphaF(color.alphaF() * 0.45f);
        QColor middle = color;
        middle.setAlphaF(color.alphaF() * 0.7f);
        painter.setBrush(back);
        painter.drawRoundedRect(QRectF(0.38, 0.06, 0.48, 0.64), 0.06, 0.06);
        painter.setBrush(middle);
        painter.drawRoundedRect(QRectF(0.26, 0.18, 0.48, 0.64), 0.06, 0.06);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(0.14, 0.3, 0.48, 0.64), 0.06, 0.06);
        break;
    }
    }
    painter.restore();
}

}  // namespace veyra
