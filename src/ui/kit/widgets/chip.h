#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "ui/kit/paint/icons.h"

namespace veyra {

// How a chip lays out what it shows.
enum class ChipKind {
    // A toggle: the check mark, the icon and the text from the left, and room
    // for the check mark kept at any state.
    toggle,
    // Its text centred, its width the text's and the padding, `height` high,
    // deaf to the mouse.
    label,
    // A label as tall as its text and the vertical padding, with the icon
    // before the text; the text drawn as a plain label draws it.
    badge,
    // A tile to click: the icon over the text (or beside it, `iconBeside`),
    // both centred inside the padding, on a box with a border of `borderWidth`.
    tile,
    // A disc `radius` round, centred in a square `height` wide, the icon at
    // half the disc's size in its middle; no text, deaf to the mouse, painted
    // from a picture kept per look.
    dot,
};

// How a chip looks in one state.
struct ChipLook {
    std::uint32_t fill = 0;
    std::uint32_t border = 0;          // none when transparent
    std::uint32_t content = 0xFFFFFFFF;  // text, icon and check mark
    std::uint32_t iconColor = 0;       // 0: the content colour
    QFont font;
    double radius = -1;  // below 0: half the height, a pill
    double boxInset = 0;  // 0.5 puts a 1px border on whole pixels
    double borderWidth = 1;
    bool check = false;  // a check mark before the icon and the text
    int height = 32;
    double padding = 12;
    double paddingY = 0;  // a badge's and a tile's
    double iconSize = 16;
    double gap = 6;
    bool iconBeside = false;  // a tile's
    ChipKind kind = ChipKind::toggle;
};

// The one chip of the screens: a painted rounded label, toggle, badge, tile
// or dot with a look. Its text stays readable through text().
class Chip : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected)
public:
    Chip(const QString& text, std::optional<IconId> icon, const ChipLook& look, QWidget* parent = nullptr);

    void setLook(const ChipLook& look, bool selected = false);
    const ChipLook& look() const { return look_; }
    bool isSelected() const { return selected_; }
    const std::optional<IconId>& icon() const { return icon_; }
    void setIcon(std::optional<IconId> icon);
    // A toggle measures its text in this font, so it keeps its width from one
    // state to the other (the look's font when unset).
    void setMeasureFont(const QFont& font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintDot(QPainter& painter);
    void paintTile(QPainter& painter);
    void paintBadge(QPainter& painter);
    // A badge's room for its icon before the text.
    int badgeIconRoom() const;

    std::optional<IconId> icon_;
    ChipLook look_;
    std::optional<QFont> measureFont_;
    bool selected_ = false;
};

}  // namespace veyra
