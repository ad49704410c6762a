/*
 * Shows the filtered cards as a wrapped grid of painted tiles and turns mouse input into adding or
 * previewing a card. refresh() copies the cards and their counts from the controller into
 * CardGridModel; the delegate then paints each tile straight from the model, adding the hover
 * strip for the card whose id the grid remembers. Tile size is worked out by
 * updateGeometryOfTiles() on resizes and shared with the delegate through tileSize(). The grid
 * does not watch the controller, so its owner calls refresh() after a change.
 */
#include "ui/screens/decks/browser/card_grid.h"

#include <QAbstractListModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "decks/deck_builder_controller.h"
#include "ui/screens/decks/deck_look.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/widgets/scroll_area.h"
#include "ui/kit/kit.h"
#include "ui/views/game_card_preview.h"

namespace veyra {

// The margins and the gaps between columns come off first, and the rest is divided in whole
// pixels: a room of 1000 for 3 columns gives tiles 333 wide, with 1 pixel left over. At least one
// column is assumed, which avoids a division by zero, and a view too narrow for its margins still
// gets a width of 1. The height follows from the aspect, rounded to the nearest pixel.
QSize cardTileSize(int viewportWidth, int columns) {
    const int cols = std::max(columns, 1);
    const int room = viewportWidth - 2 * CardGrid::kMargin - (cols - 1) * CardGrid::kGap;
    const int width = std::max(room / cols, 1);
    return {width, static_cast<int>(std::lround(width / CardGrid::kTileAspect))};
}

namespace {
constexpr double kTileBadgeInset = 4;
QFont tileBadgeFont() { return kitFont(KitFamily::sans, 12, fontWeight::bold); }
}  // namespace

// Sized from the text, so a longer count grows to the left while the right edge stays 4 pixels
// inside the tile. On a tile from x = 0 to 200, a text 20 wide gives a badge 32 wide starting at
// 164. Drawing has to use tileBadgeFont() too, or the text would not fit the measure.
QRectF cardTileBadgeRect(const QRectF& tile, int copies, int limit) {
    const QFontMetricsF metrics(tileBadgeFont());
    const double width = metrics.horizontalAdvance(QString::fromStdString(tileCopyBadgeText(copies, limit))) + 12;
    const double height = metrics.height() + 4;
    return {tile.right() - kTileBadgeInset - width, tile.top() + kTileBadgeInset, width, height};
}

// The cards of filteredCards with their copies in the deck: the grid's rows.
class CardGridModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A list has no children, so a valid parent has no rows.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(cards_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (role == Qt::DisplayRole) return QString::fromStdString(cards_[index.row()]->name);
        return {};
    }

    // The row is not checked here or in copies(); callers pass one from a valid index of this
    // model or a loop below rowCount().
    const CardPtr& card(int row) const { return cards_[static_cast<std::size_t>(row)]; }
    const TileCopies& copies(int row) const { return copies_[static_cast<std::size_t>(row)]; }

    // The same cards in the same order only update the copies, so the view
    // keeps its scroll position and repaints just what is in sight.
    void update(const std::vector<CardPtr>& cards, const DeckDraft* draft) {
        // Built in step with cards, one entry for each, since card() and copies() are read with
        // the same row. Without a draft the entries are default ones.
        std::vector<TileCopies> copies;
        copies.reserve(cards.size());
        for (const auto& card : cards) {
            if (!draft) {
                copies.push_back({});
                continue;
            }
            copies.push_back({static_cast<int>(draft->getCardCount(card->id)),
                              static_cast<int>(DeckDraft::copyLimit(*card))});
        }
        // Compares ids, not pointers, and gives false for lists of different length. Even when the
        // ids match, the pointers are replaced below, so a newly loaded object for the same card
        // is taken over.
        const bool sameCards = std::equal(cards.begin(), cards.end(), cards_.begin(), cards_.end(),
                                          [](const CardPtr& a, const CardPtr& b) { return a->id == b->id; });
        if (sameCards) {
            cards_ = cards;
            copies_ = std::move(copies);
            // An empty model has no first or last index to report.
            if (!cards_.empty()) Q_EMIT dataChanged(index(0), index(rowCount() - 1));
            return;
        }
        // The reset brackets the change of both vectors, as the view must not read rows in
        // between. It also invalidates persistent indexes, so a press begun on the old rows no
        // longer counts as a tap.
        beginResetModel();
        cards_ = cards;
        copies_ = std::move(copies);
        endResetModel();
    }

private:
    std::vector<CardPtr> cards_;
    std::vector<TileCopies> copies_;
};

// CardTile: the face, the copies badge and, while hovered, the strip.
class CardGrid::Delegate : public QStyledItemDelegate {
public:
    static constexpr double kStripFontSize = 12;
    static constexpr int kStripPercent = 80;

    explicit Delegate(CardGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    // Counts paint calls, not distinct tiles: a tile painted twice adds two.
    int painted = 0;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return grid_.tileSize(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // paint() is const in the base class, so the counter is reached through a cast; the
        // delegate itself is created as a non-const object.
        ++const_cast<Delegate*>(this)->painted;
        const auto& model = *grid_.model_;
        const CardPtr& card = model.card(index.row());
        const TileCopies copies = model.copies(index.row());
        // The option supplies only the position; the size is the grid's own, since the cell also
        // holds the gap.
        const QRectF tile = QRect(option.rect.topLeft(), grid_.tileSize());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);

        CardFaceInputs face;
        face.card = card;
        face.width = tile.width();
        face.height = tile.height();
        GameCardPreview::paint(*painter, tile.topLeft(), face);

        if (tileShowsCopyBadge(copies.copies)) {
            const QFont font = tileBadgeFont();
            const QString text = QString::fromStdString(tileCopyBadgeText(copies.copies, copies.limit));
            const QRectF badge = cardTileBadgeRect(tile, copies.copies, copies.limit);
            painter->setPen(Qt::NoPen);
            painter->setBrush(argbColor(tileCopyBadgeColor(copies.copies, copies.limit)));
            painter->drawRoundedRect(badge, 8, 8);
            painter->setFont(font);
            painter->setPen(argbColor(palette::white));
            painter->drawText(badge, Qt::AlignCenter, text);
        }

        // Drawn last, over the face. The height is that of the font plus 10: with a font height of
        // 15 on a tile ending at y = 280, the strip starts at 255.
        if (!grid_.hoveredCardId_.empty() && grid_.hoveredCardId_ == card->id) {
            const QFont font = kitFont(KitFamily::sans, kStripFontSize, fontWeight::bold);
            const double height = QFontMetricsF(font).height() + 10;
            const QRectF strip(tile.left(), tile.bottom() - height, tile.width(), height);
            painter->setPen(Qt::NoPen);
            painter->setBrush(argbColor(palette::atPercent(palette::black, kStripPercent)));
            painter->drawRect(strip);
            paintText(*painter, strip,
                      deckText(tileHoverStripText(copies.copies, copies.limit)),
                      TextStyle{font, palette::white, Qt::AlignCenter, 1, {}});
        }
        // The view hands the same painter to the next tile, so pen, brush and font must be put
        // back.
        painter->restore();
    }

private:
    CardGrid& grid_;
};

// What the grid's area shows with no card to show.
class CardGrid::EmptyState : public QWidget {
public:
    static constexpr int kIconSize = 64;

    EmptyState(CardGrid& grid) : QWidget(&grid) {
        auto* layout = new QVBoxLayout(this);
        layout->setAlignment(Qt::AlignCenter);
        layout->setSpacing(16);
        // The icon is painted and is no widget, so the layout has to be told to leave height for
        // it.
        layout->addSpacing(kIconSize);
        text_ = new PlainLabel({}, this);
        text_->setObjectName("emptyStateText");
        text_->setAlignment(Qt::AlignCenter);
        text_->setFont(kitFont(KitFamily::sans, 16));
        text_->setTextColor(deckTone::hintText);
        layout->addWidget(text_, 0, Qt::AlignHCenter);
        ButtonLook look;
        look.icon = IconId::clearAll;
        button_ = new PaintedButton(deckText(kClearFiltersText), look, this);
        button_->setObjectName("emptyClearFiltersButton");
        keepIconButtonTextWhole(button_);
        layout->addWidget(button_, 0, Qt::AlignHCenter);
        // The grid is captured by reference; it is this widget's parent and so outlives it.
        connect(button_, &QAbstractButton::clicked, this, [&grid] { grid.controller_.clearFilters(); });
    }

    // The button is offered only when a filter is set, as clearing would otherwise bring no cards
    // back.
    void show(bool filtered) {
        text_->setText(deckText(filtered ? kNoMatchText : kNoCardsText));
        button_->setVisible(filtered);
        setVisible(true);
    }
    QString text() const { return text_->text(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The icon sits in the spacing the layout keeps above the text.
        const int top = text_->geometry().top() - layout()->spacing() - kIconSize;
        // Placed from the text's actual position: with the text at y = 200, a spacing of 16 and an
        // icon of 64, the top is 120.
        paintIcon(painter, IconId::searchOff, QRectF((width() - kIconSize) / 2.0, top, kIconSize, kIconSize),
                  argbColor(deckTone::hintText));
    }

private:
    PlainLabel* text_;
    PaintedButton* button_;
};

CardGrid::CardGrid(DeckBuilderController& controller, const Pacer& pacer, QWidget* parent)
    : QListView(parent), controller_(controller), pacer_(pacer) {
    setObjectName("cardGrid");
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setFlow(QListView::LeftToRight);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Cells are a tile and a gap; a tile sits across the middle of its cell
    // and at its top, so half a gap on each side and the gap below plus these
    // margins make the outer margin.
    setSpacing(0);
    setViewportMargins(kMargin - kGap / 2, kMargin, kMargin - kGap / 2, kMargin - kGap);
    setStyleSheet(slimScrollBarStyle());
    QPalette colours = palette();
    colours.setColor(QPalette::Base, argbColor(deckTone::pageBackground));
    setPalette(colours);

    model_ = new CardGridModel(this);
    delegate_ = new Delegate(*this);
    setModel(model_);
    setItemDelegate(delegate_);
    emptyState_ = new EmptyState(*this);
    emptyState_->hide();

    longPress_ = new LongPress(viewport(), pacer_);
    // The point goes straight to indexAt(), which expects viewport coordinates; a press between
    // tiles gives an invalid index, which openPreview() ignores.
    connect(longPress_, &LongPress::longPressed, this, [this](QPoint at) { openPreview(indexAt(at)); });

    // Comes before refresh(), which lays the rows out at once and needs the grid size for it.
    updateGeometryOfTiles();
    refresh();
}

CardGrid::~CardGrid() = default;

void CardGrid::refresh() {
    model_->update(controller_.filteredCards(), controller_.draft());
    // Lay the new rows out now rather than on the next turn of the event loop,
    // so the frame painted next already shows them.
    executeDelayedItemsLayout();
    if (controller_.filteredCards().empty()) {
        emptyState_->show(controller_.filters().hasActiveFilters());
        emptyState_->raise();
    } else {
        emptyState_->hide();
    }
    viewport()->update();
}

// Uses the width of the whole grid, not of the viewport, so a scroll bar coming or going does not
// change the count.
int CardGrid::columnCount() const { return cardGridColumnCount(width()); }

// isHidden() looks at the widget's own flag, so the answer holds even while the window around it
// is not shown; isVisible() would be false then.
bool CardGrid::isShowingEmptyState() const { return !emptyState_->isHidden(); }

QString CardGrid::emptyText() const { return isShowingEmptyState() ? emptyState_->text() : QString(); }

// Looks the card up by id, so it follows the card when the rows change and is empty once the card
// is filtered out.
QString CardGrid::hoverStripText() const {
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->card(row)->id != hoveredCardId_) continue;
        const TileCopies copies = model_->copies(row);
        return deckText(tileHoverStripText(copies.copies, copies.limit));
    }
    return {};
}

int CardGrid::paintedTileCount() const { return delegate_->painted; }

void CardGrid::updateGeometryOfTiles() {
    // The list view lays its rows out in the viewport's width less a scroll
    // bar's, whether the bar shows or not, and wraps a row whose cells fill
    // that width exactly: the tiles share that width less a pixel, so the
    // columns stay put when the bar comes and goes.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const int layoutWidth = maximumViewportSize().width() - scrollBar;
    // cardTileSize() takes off the full outer margins, so the part already spent on viewport
    // margins is added back. With an even kGap, a layout width of 1001 and 4 columns leave 1000
    // less four gaps; each tile with its gap then takes 250, and the four cells fill 1000, one
    // less than the width.
    const QSize tile = cardTileSize(layoutWidth + 2 * (kMargin - kGap / 2) - 1, columnCount());
    // setGridSize() makes the view lay out again, which can bring another resize; an unchanged
    // size ends the round here.
    if (tile == tileSize_) return;
    tileSize_ = tile;
    setGridSize(tile + QSize(kGap, kGap));
}

void CardGrid::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    emptyState_->setGeometry(rect());
    updateGeometryOfTiles();
}

void CardGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        openPreview(index);
        event->accept();
        return;
    }
    // Kept as a persistent index so that a model reset between press and release makes it invalid.
    // Any button but the left one clears it.
    pressed_ = event->button() == Qt::LeftButton ? QPersistentModelIndex(index) : QPersistentModelIndex();
    event->accept();
}

void CardGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // Press and release on empty space both give invalid indexes, which compare equal, hence the
    // separate check.
    const bool sameTile = pressed_.isValid() && index == pressed_;
    pressed_ = QPersistentModelIndex();
    if (sameTile) tap(index);
    event->accept();
}

void CardGrid::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    setHovered(index.isValid() ? model_->card(index.row())->id : std::string());
}

void CardGrid::leaveEvent(QEvent* event) {
    setHovered({});
    QListView::leaveEvent(event);
}

// The pointer can leave the viewport for the scroll bar without leaving the grid, so leaveEvent()
// alone would keep the strip showing.
bool CardGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) setHovered({});
    // The viewport narrows when the scroll bar comes, without the grid resizing.
    if (event->type() == QEvent::Resize) updateGeometryOfTiles();
    return QListView::viewportEvent(event);
}

void CardGrid::setHovered(const std::string& cardId) {
    if (cardId == hoveredCardId_) return;
    hoveredCardId_ = cardId;
    // Repaints the old tile and the new one together, the one to lose the strip and the other to
    // get it.
    viewport()->update();
}

void CardGrid::tap(const QModelIndex& index) {
    if (!index.isValid()) return;
    // A copy, not a reference: addCard() can lead to refresh(), which replaces the model's vector,
    // and the name is still needed for the notice.
    const CardPtr card = model_->card(index.row());
    if (controller_.addCard(*card)) return;
    TransientNotice::of(window(), pacer_)
        .showMessage(QString::fromStdString(maxCopiesNoticeText(card->name)), palette::orange, palette::white,
                     kNoticeDuration);
}

void CardGrid::openPreview(const QModelIndex& index) {
    if (!index.isValid()) return;
    controller_.showCardPreview(model_->card(index.row()));
}

}  // namespace veyra
