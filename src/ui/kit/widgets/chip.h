#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "ui/kit/paint/icons.h"

namespace veyra {

// How a chip looks in one state.
struct ChipLook {
    std::uint32_t fill = 0;
    std::uint32_t border = 0;          // none when transparent
    std::uint32_t content = 0xFFFFFFFF;  // text, icon and check mark
    QFont font;
    double radius = -1;  // below 0: half the height, a pill
    double boxInset = 0;  // 0.5 puts a 1px border on whole pixels
    bool check = false;  // a check mark before the icon and the text
    int height = 32;
    double padding = 12;
    double iconSize = 16;
    double gap = 6;
    // A label chip: its text centred, its width the text's and the padding,
    // deaf to the mouse. Otherwise a toggle: the check mark, the icon and the
    // text from the left, and room for the check mark kept at any state.
    bool label = false;
};

// The one chip of the screens: a painted rounded label or toggle with a look.
// Its text stays readable through text().
class Chip : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected)
public:
    Chip(const QString& text, std::optional<IconId> icon, const ChipLook& look, QWidget* parent = nullptr);

    void setLook(const ChipLook& look, bool selected = false);
    const ChipLook& look() const { return look_; }
    bool isSelected() const { return selected_; }
    const std::optional<IconId>& icon() const { return icon_; }
    // A toggle measures its text in this font, so it keeps its width from one
    // state to the other (the look's font when unset).
    void setMeasureFont(const QFont& font);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<IconId> icon_;
    ChipLook look_;
    std::optional<QFont> measureFont_;
    bool selected_ = false;
};

}  // namespace veyra
