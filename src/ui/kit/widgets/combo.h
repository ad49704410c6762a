#pragma once

#include <QComboBox>
#include <QFont>
#include <QModelIndex>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

namespace veyra {

// How a drop-down looks. A painted face draws its closed box, the chosen item
// (through the item painter) or the placeholder, and a down arrow; a styled
// face leaves the box and the item's text to a style sheet made of the same
// colours and only paints the arrow over it.
struct ComboLook {
    enum class Face { painted, styled };
    Face face = Face::painted;

    // The closed box.
    std::uint32_t fill = 0xFF2A2A2A;
    std::uint32_t border = 0;       // 0: no border
    std::uint32_t focusBorder = 0;  // the border while focused; 0: `border`
    double borderWidth = 0;
    double radius = 6;
    double boxInset = 0;  // 0.5 puts a 1px edge on whole pixels
    // The chosen item sits between these insets; the placeholder a further indent in.
    double contentLeft = 0;
    double contentRight = 24;
    double placeholderIndent = 0;
    std::uint32_t textColor = 0xFFFFFFFF;  // a styled face's text
    std::uint32_t placeholderColor = 0xFF9E9E9E;
    QFont font;  // the placeholder's (and a styled face's) font

    // The down arrow: a square of `arrowSize`, its right edge `arrowRight` in from the box's.
    std::uint32_t arrowColor = 0xFF9E9E9E;
    double arrowSize = 16;
    double arrowRight = 8;

    // The open list: rows on `rowFill`, lit (hovered or current) on `rowLit`,
    // an item painted `rowPadding` in from either side. An invalid `rowSize`
    // lets Qt size a row, at least as tall as the closed box.
    std::uint32_t rowFill = 0xFF212121;
    std::uint32_t rowLit = 0xFF3A3A3A;
    double rowPadding = 0;
    QSize rowSize;
    std::uint32_t listTextColor = 0xFFFFFFFF;
    std::optional<std::uint32_t> listBackground;  // the list's own fill behind its rows
    std::optional<QFont> listFont;

    // A painted face's size hints; `fixedHeight` pins the height.
    QSize hint{160, 32};
    QSize minimumHint{60, 32};
    bool fixedHeight = false;
};

// The style sheet of a styled face.
QString comboStyleSheet(const ComboLook& look);

// The one drop-down of the screens: a QComboBox with a look and an item painter.
class Combo : public QComboBox {
    Q_OBJECT
public:
    // Paints the item at `index` into `rect` (the closed box's content or a list row).
    using ItemPainter = std::function<void(QPainter&, const QRectF& rect, const QModelIndex& index)>;

    explicit Combo(QWidget* parent = nullptr);
    Combo(const ComboLook& look, QWidget* parent = nullptr);

    void setLook(const ComboLook& look);
    const ComboLook& look() const { return look_; }
    // Without a painter, an item is its text in the look's font and text colour.
    void setItemPainter(ItemPainter painter);
    void paintItem(QPainter& painter, const QRectF& rect, const QModelIndex& index) const;

    // The closed box's content and arrow rectangles.
    QRectF contentRect() const;
    QRectF arrowRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ComboLook look_;
    ItemPainter itemPainter_;
};

}  // namespace veyra
