/*
 * Supplies a fixed-size icon widget that repaints when its icon or colour changes, and small
 * labels styled through a Qt style sheet. makeTag builds a label and passes it to setTagLook,
 * which can equally restyle an existing one.
 */
#include "ui/decks/deck_widgets.h"

#include <QPainter>

#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"
#include "ui/kit/plain_label.h"

namespace veyra {

IconBox::IconBox(IconId icon, std::uint32_t color, int size, QWidget* parent)
    : QWidget(parent), icon_(icon), color_(color) {
    setFixedSize(size, size);
}

void IconBox::setIcon(IconId icon, std::uint32_t color) {
    icon_ = icon;
    color_ = color;
    update();
}

void IconBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintIcon(painter, icon_, QRectF(rect()), argbColor(color_));
}

QString cssColor(std::uint32_t argb) {
    const QColor c = argbColor(argb);
    // Qt style sheets accept alpha on the 0..255 scale, so QColor's channels go in unscaled.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

void setTagLook(PlainLabel* tag, const TagLook& look) {
    tag->setFont(kitFont(KitFamily::sans, look.fontPixelSize, look.bold ? fontWeight::bold : fontWeight::regular));
    // Order matters: each arg call fills the lowest-numbered placeholders left, so fill and border
    // take %1 and %2, then radius %3 and text colour %4.
    tag->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: %3px;"
                                      " padding: 2px 6px; color: %4; }")
                           .arg(cssColor(look.fill), cssColor(look.border))
                           .arg(look.radius)
                           .arg(cssColor(look.textColor)));
}

PlainLabel* makeTag(const QString& text, const TagLook& look, QWidget* parent) {
    auto* tag = new PlainLabel(text, parent);
    setTagLook(tag, look);
    return tag;
}

}  // namespace veyra
