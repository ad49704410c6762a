/*
 * Supplies the small widgets the deck views share: two factory functions that hand back configured
 * kit widgets, and a box that paints itself from its stored colours. Qt's parent owns what the
 * factories create.
 */
#include "ui/screens/decks/deck_panel_widgets.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {

PlainLabel* deckLabel(const QString& text, double pixelSize, int weight, std::uint32_t color, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setFont(kitFont(KitFamily::sans, pixelSize, weight));
    label->setTextColor(color);
    return label;
}

PaintedButton* roundIconButton(IconId icon, std::uint32_t iconColor, std::uint32_t fill, int side,
                               const QString& toolTip, QWidget* parent) {
    // A radius of half the side makes the square a circle, and the icon takes 60 percent of it: a
    // side of 40 gives a radius of 20 and an icon of 24.
    auto* button = new PaintedButton({},
                                     {.fill = fill,
                                      .textColor = iconColor,
                                      .radius = side / 2.0,
                                      .padding = {0, 0, 0, 0},
                                      .icon = icon,
                                      .iconSize = side * 0.6},
                                     parent);
    button->setFixedSize(side, side);
    setPlainToolTip(button, toolTip);
    return button;
}

DeckBox::DeckBox(std::uint32_t fill, std::uint32_t border, double radius, QWidget* parent)
    : QWidget(parent), fill_(fill), border_(border), radius_(radius) {}

void DeckBox::setColors(std::uint32_t fill, std::uint32_t border) {
    // Unchanged colours cause no repaint, so callers may set them on every refresh.
    if (fill == fill_ && border == border_) return;
    fill_ = fill;
    border_ = border;
    update();
}

void DeckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The top byte is the alpha, so a fully transparent border, such as 0, means no pen at all.
    const bool bordered = (border_ >> 24) != 0;
    // The pen is 2 wide and centred on the outline; the inset of 1 keeps its outer half inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(bordered ? QPen(argbColor(border_), 2) : Qt::NoPen);
    painter.setBrush(argbColor(fill_));
    painter.drawRoundedRect(box, radius_, radius_);
}

}  // namespace veyra
