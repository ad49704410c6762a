#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/widgets/chip.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {

// The plain match screen's views: the whole board painted in one widget and
// the tile of one hand card. They show what they are handed and say what was
// tapped; the screen decides what a tap means.

// What marks the board's cells besides their bands.
struct BoardMarks {
    std::optional<Position> selected;
    // Shown only while the move mode is on.
    std::vector<Position> moves;
    // The cells of the units the attack mode may strike.
    std::vector<Position> targets;
};

// A cell's fill: yellow for the selected unit's cell, green for a valid move,
// red for a valid target, else its band: rows 0 to 2 red (player 2's base),
// rows 12 to 14 blue (player 1's base), the rows between grey.
std::uint32_t standaloneCellFill(const Position& cell, const BoardMarks& marks);

class StandaloneBoardView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::uint32_t kSelectedFill = 0xFFFFEB3B;
    static constexpr std::uint32_t kMoveFill = 0xFF4CAF50;
    static constexpr std::uint32_t kTargetFill = 0xFFF44336;
    // The players' colours at a quarter over the page ground, and a grey
    // between them: the base rows read as each side's end of the board.
    static constexpr std::uint32_t kTopBandFill = 0xFF4A1E1B;
    static constexpr std::uint32_t kMiddleBandFill = 0xFF2A2A2A;
    static constexpr std::uint32_t kBottomBandFill = 0xFF16334A;
    static constexpr std::uint32_t kCellBorder = 0xFF757575;
    static constexpr const char* kHeart = "❤";

    explicit StandaloneBoardView(QWidget* parent = nullptr);

    // The units come from `state` (may be null: an empty board).
    void setBoard(std::shared_ptr<const GameState> state, BoardMarks marks);
    const BoardMarks& marks() const { return marks_; }

    // Cells are squares, the board centred in the widget.
    QRect cellRect(const Position& cell) const;
    std::optional<Position> cellAt(const QPoint& point) const;

    // The two lines a unit shows: "ATK/DEF" and "❤HP".
    static QString statsLine(const UnitOnBoard& unit);
    static QString hpLine(const UnitOnBoard& unit);

Q_SIGNALS:
    void cellTapped(int row, int col);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int cellSize() const;
    QPoint origin() const;
    void paintUnit(QPainter& painter, const QRect& cell, const UnitOnBoard& unit) const;

    std::shared_ptr<const GameState> state_;
    BoardMarks marks_;
};

// One hand card: the cost in a circle, the name on at most two lines and,
// for a card with stats, "ATK/DEF/HP". The border and the circle take the
// card's karma colour; a selected tile is yellow.
class StandaloneHandTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 80;
    static constexpr std::uint32_t kFill = 0xFF2C2C2C;
    static constexpr std::uint32_t kSelectedFill = 0xFFFFEB3B;

    explicit StandaloneHandTile(QWidget* parent = nullptr);

    void setCard(CardPtr card, bool selected);
    const CardPtr& card() const { return card_; }
    bool isSelected() const { return selected_; }
    std::uint32_t fill() const;
    std::uint32_t karmaColor() const;

    // "ATK/DEF/HP", or empty for a card without stats.
    static QString statsLine(const CardModel& card);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardPtr card_;
    bool selected_ = false;
};

// The match page's rounded chips of one colour, white text after an optional
// icon, at `scale` of their full size.
ChipLook standaloneChipLook(std::uint32_t fill, double scale);

}  // namespace veyra
