/*
 * Paints the board and the hand cards of the plain match screen and turns a left press on the
 * board into a cell. setBoard() and setCard() only store what they are given and ask for a
 * repaint; the paint events then draw from the stored values. Drawing and hit testing share
 * cellSize() and origin(), with cellAt() as the inverse of cellRect(), so a press lands on the
 * cell seen under it. A change to the geometry belongs in those two helpers, or the two directions
 * drift apart.
 */
#include "ui/screens/hosts/standalone_match_views.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "model/board/board_layout.h"
#include "model/unit/unit_on_board.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/game_card_preview.h"

namespace veyra {

namespace {

// Both limits are inclusive. With 15 rows the bottom band starts at 15 - 3 = 12.
constexpr std::int64_t kLastTopBandRow = 2;
constexpr std::int64_t kFirstBottomBandRow = kBoardSize - 3;

// A linear search, run up to twice for each cell in a repaint; the lists hold board cells, so they
// stay short.
bool containsCell(const std::vector<Position>& cells, const Position& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

// The order of the tests is the priority: selection, move, target, then band. A valid move at row
// 1 is therefore green, not the top band's red, and a cell in both lists shows as a move.
std::uint32_t standaloneCellFill(const Position& cell, const BoardMarks& marks) {
    if (marks.selected && *marks.selected == cell) return StandaloneBoardView::kSelectedFill;
    if (containsCell(marks.moves, cell)) return StandaloneBoardView::kMoveFill;
    if (containsCell(marks.targets, cell)) return StandaloneBoardView::kTargetFill;
    if (cell.row <= kLastTopBandRow) return StandaloneBoardView::kTopBandFill;
    if (cell.row >= kFirstBottomBandRow) return StandaloneBoardView::kBottomBandFill;
    return StandaloneBoardView::kMiddleBandFill;
}

// ---- the board ----

StandaloneBoardView::StandaloneBoardView(QWidget* parent) : QWidget(parent) {
    setObjectName("boardView");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Leaves at least 12 pixels a cell: 15 * 12 = 180 each way.
    setMinimumSize(static_cast<int>(kBoardSize) * 12, static_cast<int>(kBoardSize) * 12);
    setCursor(Qt::PointingHandCursor);
}

// Replaces the old marks as a whole, so an empty BoardMarks clears them. The state is shared, not
// copied here: a change made inside it later shows only at the next repaint.
void StandaloneBoardView::setBoard(std::shared_ptr<const GameState> state, BoardMarks marks) {
    state_ = std::move(state);
    marks_ = std::move(marks);
    update();
}

// The shorter side decides, rounded down: 500 by 400 gives 400 / 15 = 26. The floor of 1 keeps
// cellAt() from dividing by zero in a tiny widget.
int StandaloneBoardView::cellSize() const {
    return std::max(1, std::min(width(), height()) / static_cast<int>(kBoardSize));
}

// Halves what the squares leave over. At 500 by 400 the board is 390 wide, so it starts at (55,
// 5).
QPoint StandaloneBoardView::origin() const {
    const int side = cellSize() * static_cast<int>(kBoardSize);
    return {(width() - side) / 2, (height() - side) / 2};
}

// Columns run along x and rows along y: cell (2, 3) at size 26 from (55, 5) starts at (133, 57).
QRect StandaloneBoardView::cellRect(const Position& cell) const {
    const int size = cellSize();
    const QPoint at = origin();
    return {at.x() + static_cast<int>(cell.col) * size, at.y() + static_cast<int>(cell.row) * size, size, size};
}

std::optional<Position> StandaloneBoardView::cellAt(const QPoint& point) const {
    const int size = cellSize();
    const QPoint local = point - origin();
    // This has to come before the division, which rounds toward zero: a point 5 pixels left of the
    // board would otherwise count as column 0.
    if (local.x() < 0 || local.y() < 0) return std::nullopt;
    // Position takes the row first, so y leads. The point (140, 60) is (85, 55) from the origin,
    // which gives row 2, column 3.
    const Position cell(local.y() / size, local.x() / size);
    // Catches the margin to the right of and below the board, where the division gives 15 or more.
    if (cell.row >= kBoardSize || cell.col >= kBoardSize) return std::nullopt;
    return cell;
}

QString StandaloneBoardView::statsLine(const UnitOnBoard& unit) {
    return QString::number(unit.atk) + QLatin1Char('/') + QString::number(unit.def);
}

QString StandaloneBoardView::hpLine(const UnitOnBoard& unit) {
    return QString::fromUtf8(kHeart) + QString::number(unit.currentHp);
}

void StandaloneBoardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Off for the grid, so the one-pixel borders stay sharp; the units' icons and text turn it on
    // again.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::int64_t row = 0; row < kBoardSize; ++row) {
        for (std::int64_t col = 0; col < kBoardSize; ++col) {
            const Position cell(row, col);
            const QRect box = cellRect(cell);
            painter.fillRect(box, QColor::fromRgba(standaloneCellFill(cell, marks_)));
            painter.setPen(QPen(QColor::fromRgba(kCellBorder), 1));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel outline covers one pixel more than the rectangle's size, so it is shrunk
            // by one to keep each border inside its own cell.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
    if (!state_) return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& [cell, unit] : state_->units) {
        if (unit) paintUnit(painter, cellRect(cell), *unit);
    }
}

// Stacks the icon and two text lines inside a 2-pixel margin. In a 26-pixel cell the inner height
// is 22, the icon takes 8.84 and each line gets (22 - 8.84) / 2 = 6.58.
void StandaloneBoardView::paintUnit(QPainter& painter, const QRect& cell, const UnitOnBoard& unit) const {
    const QColor color = QColor::fromRgba(sideColor(unit.owner));
    const double size = cell.width();
    const QRectF inner = QRectF(cell).adjusted(2, 2, -2, -2);
    const double iconSide = size * 0.34;
    const double lineHeight = (inner.height() - iconSide) / 2;
    // A unit without a card, or whose card leaves the flag unset, gets the person icon.
    const IconId icon = unit.card && unit.card->isStartingUnit.value_or(false) ? IconId::star : IconId::person;
    paintIcon(painter, icon, QRectF(inner.center().x() - iconSide / 2, inner.top(), iconSide, iconSide), color);

    TextStyle style;
    // The font shrinks with the cell but stops at 6: a 24-pixel cell would give 5.76.
    style.font = kitFont(KitFamily::sans, std::max(6.0, size * 0.24), fontWeight::bold);
    style.color = sideColor(unit.owner);
    style.alignment = Qt::AlignCenter;
    style.maxLines = 1;
    paintText(painter, QRectF(inner.left(), inner.top() + iconSide, inner.width(), lineHeight), statsLine(unit), style);
    paintText(painter, QRectF(inner.left(), inner.top() + iconSide + lineHeight, inner.width(), lineHeight),
              hpLine(unit), style);
}

// Other buttons, and presses in the margin around the board, emit nothing.
void StandaloneBoardView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto cell = cellAt(event->position().toPoint())) Q_EMIT cellTapped(static_cast<int>(cell->row),
                                                                                static_cast<int>(cell->col));
}

// ---- a chip ----

ChipLook standaloneChipLook(std::uint32_t fill, double scale) {
    // Every length is multiplied by `scale`, so the chip keeps its proportions: at 0.5 the font is
    // 7 and the padding 5 by 2.
    ChipLook look;
    look.kind = ChipKind::badge;
    look.fill = fill;
    look.content = palette::white;
    look.font = kitFont(KitFamily::sans, 14 * scale, fontWeight::bold);
    look.padding = 10 * scale;
    look.paddingY = 4 * scale;
    look.iconSize = 16 * scale;
    look.gap = 4 * scale;
    return look;
}

// ---- a hand card ----

StandaloneHandTile::StandaloneHandTile(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void StandaloneHandTile::setCard(CardPtr card, bool selected) {
    card_ = std::move(card);
    selected_ = selected;
    // paintEvent() draws the name from card_, so this text is for whatever reads the button's
    // text, not for the picture.
    setText(card_ ? QString::fromStdString(card_->name) : QString());
    update();
}

std::uint32_t StandaloneHandTile::fill() const { return selected_ ? kSelectedFill : kFill; }

std::uint32_t StandaloneHandTile::karmaColor() const { return cardFaceKarmaColor(card_ ? card_->karma : ""); }

// Missing attack or defence counts as 0: no attack, defence 3 and 5 hit points read "0/3/5".
// paintEvent() takes the empty result as "draw no line".
QString StandaloneHandTile::statsLine(const CardModel& card) {
    if (!card.stats) return {};
    return QString::number(card.stats->atk.value_or(0)) + QLatin1Char('/') + QString::number(card.stats->def.value_or(0)) +
           QLatin1Char('/') + QString::number(card.stats->hp);
}

QSize StandaloneHandTile::sizeHint() const { return {kWidth, 104}; }

void StandaloneHandTile::paintEvent(QPaintEvent*) {
    if (!card_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor karma = QColor::fromRgba(karmaColor());
    const std::uint32_t text = selected_ ? palette::black : palette::white;
    // Half of the 2-pixel pen falls outside the outline, so a one-pixel inset keeps the border
    // from being clipped.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(karma, 2));
    painter.setBrush(QColor::fromRgba(fill()));
    painter.drawRoundedRect(box, 6, 6);

    const QRectF circle(box.left() + 6, box.top() + 6, 24, 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(karma);
    painter.drawEllipse(circle);
    TextStyle cost;
    cost.font = kitFont(KitFamily::sans, 13, fontWeight::bold);
    cost.color = palette::white;
    cost.alignment = Qt::AlignCenter;
    cost.maxLines = 1;
    paintText(painter, circle, QString::number(card_->cost), cost);

    TextStyle name;
    name.font = kitFont(KitFamily::sans, 11, fontWeight::medium);
    name.color = text;
    name.alignment = Qt::AlignHCenter | Qt::AlignTop;
    name.maxLines = 2;
    // The name hangs from the circle and the stats line from the bottom edge. At a height of 104
    // the name has 37 to 69 and the stats 81 to 99; a much shorter tile would make them overlap.
    const QRectF nameBox(box.left() + 4, circle.bottom() + 6, box.width() - 8, 32);
    paintText(painter, nameBox, QString::fromStdString(card_->name), name);

    const QString stats = statsLine(*card_);
    if (stats.isEmpty()) return;
    TextStyle line = name;
    line.font = kitFont(KitFamily::sans, 11, fontWeight::bold);
    line.alignment = Qt::AlignCenter;
    line.maxLines = 1;
    paintText(painter, QRectF(box.left() + 4, box.bottom() - 22, box.width() - 8, 18), stats, line);
}

}  // namespace veyra
