#pragma once

#include <QListView>
#include <QPersistentModelIndex>
#include <QRectF>
#include <QSize>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/card/card_model.h"

class QStyledItemDelegate;

namespace veyra {

class CardGridModel;
class DeckBuilderController;
class LongPress;
class Pacer;
class PaintedButton;
class PlainLabel;

// The size of one tile in a grid whose viewport is `viewportWidth` wide with
// `columns` columns: the width left after the margins and gaps, shared out,
// and a height of width / 0.72.
QSize cardTileSize(int viewportWidth, int columns);

// Where a tile's copies badge stands: 4 in from the tile's top and right.
QRectF cardTileBadgeRect(const QRectF& tile, int copies, int limit);

// What a tile shows of the deck: its copies and their limit (0 and 4 without
// a draft).
struct TileCopies {
    int copies = 0;
    int limit = 4;
};

// The grid of card tiles of the browser: a list view in icon mode over the
// controller's filteredCards, drawn by the tile delegate (CardTile) — no
// widget per card, and only the rows in sight are painted. With nothing to
// show it holds the empty state instead: a crossed-out search and "No cards
// match your filters" with a "Clear Filters" button, or "No cards available".
//
// A left click on a tile adds a copy (a refused add shows the orange notice
// for a second); a right-click or a long press opens the card's preview.
class CardGrid : public QListView {
    Q_OBJECT
public:
    static constexpr int kMargin = 12;
    static constexpr int kGap = 10;
    static constexpr double kTileAspect = 0.72;
    static constexpr std::chrono::milliseconds kNoticeDuration{1000};
    static constexpr std::string_view kNoMatchText = "No cards match your filters";
    static constexpr std::string_view kNoCardsText = "No cards available";
    static constexpr std::string_view kClearFiltersText = "Clear Filters";

    CardGrid(DeckBuilderController& controller, const Pacer& pacer, QWidget* parent = nullptr);
    ~CardGrid() override;

    void refresh();

    // The card id under the pointer; empty when none.
    const std::string& hoveredCardId() const { return hoveredCardId_; }
    // The current tile size and column count.
    QSize tileSize() const { return tileSize_; }
    int columnCount() const;
    // The hover strip's text of the hovered tile; empty when none is.
    QString hoverStripText() const;
    // Whether the empty state is shown, and its text.
    bool isShowingEmptyState() const;
    QString emptyText() const;
    // Tiles painted since the grid was made (the delegate counts them).
    int paintedTileCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Delegate;
    class EmptyState;

    void tap(const QModelIndex& index);
    void openPreview(const QModelIndex& index);
    void setHovered(const std::string& cardId);
    void updateGeometryOfTiles();

    DeckBuilderController& controller_;
    const Pacer& pacer_;
    CardGridModel* model_ = nullptr;
    Delegate* delegate_ = nullptr;
    EmptyState* emptyState_ = nullptr;
    LongPress* longPress_ = nullptr;
    QSize tileSize_;
    std::string hoveredCardId_;
    QPersistentModelIndex pressed_;
};

}  // namespace veyra
