#pragma once

#include <QAbstractButton>
#include <QMargins>
#include <cstdint>
#include <optional>

#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

// How a painted button looks at rest; every colour is ARGB.
struct ButtonLook {
    std::uint32_t fill = palette::blue;
    std::uint32_t textColor = palette::white;
    std::uint32_t borderColor = palette::transparent;
    double borderWidth = 0;
    double radius = 8;
    double fontPixelSize = 14;
    int fontWeight = fontWeight::medium;
    QMargins padding{16, 8, 16, 8};
    // Drawn in the text colour before the text, or alone.
    std::optional<IconId> icon = std::nullopt;
    double iconSize = 20;
    double iconGap = 8;
};

// A dialog's close cross: the icon alone on no fill, in a round hit area.
inline ButtonLook closeButtonLook(double iconSize) {
    ButtonLook look;
    look.fill = palette::transparent;
    look.icon = IconId::close;
    look.iconSize = iconSize;
    look.padding = QMargins(8, 8, 8, 8);
    look.radius = 20;
    return look;
}

// The colours of one moment of a button: its look in a state.
struct ButtonColors {
    std::uint32_t fill;
    // Drawn over the fill: the pressed look and the hover look.
    std::uint32_t overlay;
    std::uint32_t text;
    std::uint32_t border;

    bool operator==(const ButtonColors&) const = default;
};

// Disabled controls are drawn at this share of their opacity.
inline constexpr int kDisabledOpacityPercent = 38;

// `argb` with its alpha scaled to `percent` % of what it was: the faded look
// of disabled controls.
std::uint32_t fadedTo(std::uint32_t argb, int percent);

// Pressed: the text colour at 16 % over the fill; hovered: at 8 %; disabled:
// everything at 38 % opacity and no overlay.
ButtonColors buttonColors(const ButtonLook& look, bool enabled, bool down, bool hovered);

// A QAbstractButton drawn with the kit: a rounded box with its icon and text
// centred, the text cut with "…" when the box is too narrow.
// The pressed look stands in for a ripple. Its text stays readable through
// text(). A disabled button ignores clicks and still shows its tooltip on
// hover (Qt hands tooltip events to disabled widgets), so setEnabled(false)
// is all a Part's "disabled with a reason" needs. The cursor is the pointing
// hand unless the caller sets another.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PaintedButton(const QString& text = {}, const ButtonLook& look = {}, QWidget* parent = nullptr);

    void setLook(const ButtonLook& look);
    const ButtonLook& look() const { return look_; }
    ButtonColors currentColors() const;
    QFont textFont() const;
    // The text as it is drawn at the button's present size: whole, or cut
    // with "…" when the box is too narrow.
    QString shownText() const;

    // Room for the icon and the whole text: the text's width is what the
    // line breaker needs to keep it on one line, which is more than its
    // advance when the last glyph's ink runs past it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints the box in `colors`; subclasses draw their own content over it.
    void paintButtonBox(QPainter& painter, const ButtonColors& colors) const;

private:
    // Where the text is drawn inside the box.
    QRectF textRect() const;

    ButtonLook look_;
};

}  // namespace veyra
