/*
 * Fills in the looks that deck views pass to the kit's widgets and makes small tag labels. The
 * combo and icon-button functions just return look values and touch no widget. A tag is an
 * ordinary label whose font and style sheet are set together, so setTagLook() serves both for a
 * new tag and for restyling one already shown.
 */
#include "ui/screens/decks/deck_widgets.h"

#include <QPainter>

#include "ui/kit/paint/css_color.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {

ComboLook deckComboLook(std::uint32_t fill, std::uint32_t border, std::uint32_t text, int radius,
                        std::uint32_t arrowColor) {
    ComboLook look;
    look.face = ComboLook::Face::styled;
    look.fill = fill;
    look.border = border;
    look.textColor = text;
    look.radius = radius;
    look.font = kitFont(KitFamily::sans, 13, fontWeight::medium);
    look.arrowColor = arrowColor;
    look.arrowSize = 12;
    look.arrowRight = 8;
    look.rowFill = 0xFF1E1E1E;
    look.rowLit = palette::blueDark;
    look.listTextColor = 0xFFE0E0E0;
    return look;
}

ButtonLook iconButtonLook(IconId icon, std::uint32_t color, double iconSize) {
    ButtonLook look;
    look.fill = palette::transparent;
    look.textColor = color;
    look.icon = icon;
    look.iconSize = iconSize;
    look.padding = QMargins(6, 6, 6, 6);
    // Half the icon plus the 6 px padding: an icon of 20 gives 16, half of the 32 px that icon and
    // padding span together, so the corners meet in a circle.
    look.radius = iconSize / 2 + 6;
    return look;
}

// The width is taken once, from the size hint at the time of the call; a button whose text or icon
// changes later needs another call.
void keepIconButtonTextWhole(QWidget* button) { button->setMinimumWidth(button->sizeHint().width() + 4); }

void setTagLook(PlainLabel* tag, const TagLook& look) {
    tag->setFont(kitFont(KitFamily::sans, look.fontPixelSize, look.bold ? fontWeight::bold : fontWeight::regular));
    // The first arg call fills %1 and %2 together; each later one takes the lowest marker left, so
    // the order radius, text colour must match %3, %4.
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
