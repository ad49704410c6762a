#pragma once

#include <QComboBox>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "ui/kit/widgets/combo.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/widgets/painted_button.h"

// Small pieces the deck builder's views share.
namespace veyra {

class PlainLabel;

// A label on a rounded tag: `fill` behind, `border` around (transparent for
// none), the text in `textColor`.
struct TagLook {
    std::uint32_t fill;
    std::uint32_t border;
    std::uint32_t textColor;
    double fontPixelSize = 11;
    bool bold = true;
    int radius = 4;
};
PlainLabel* makeTag(const QString& text, const TagLook& look, QWidget* parent);
void setTagLook(PlainLabel* tag, const TagLook& look);

// A drop-down of the deck builder: a styled face in `fill`, `border` and
// `text` colours with corners of `radius`, its small arrow in `arrowColor`.
ComboLook deckComboLook(std::uint32_t fill, std::uint32_t border, std::uint32_t text, int radius,
                        std::uint32_t arrowColor);

// The look of a round icon-only button on no fill.
ButtonLook iconButtonLook(IconId icon, std::uint32_t color, double iconSize);

// A painted button with an icon measures its text a fraction narrower than
// the line breaker does; a few pixels of room keep its text whole.
void keepIconButtonTextWhole(QWidget* button);

// A std::string_view constant as a QString.
inline QString deckText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace veyra
