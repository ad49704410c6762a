/*
 * Wraps items into rows with a single routine, arrange, that both measures and places.
 * heightForWidth runs it without touching the items and setGeometry runs it to move them, so the
 * height promised for a width is the height then used. The size hints do not wrap: they are worked
 * out straight from the items. Changing the gaps or the centring invalidates the layout so that Qt
 * asks again.
 */
#include "ui/kit/widgets/flow_layout.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace veyra {

FlowLayout::FlowLayout(QWidget* parent, int horizontalGap, int verticalGap)
    : QLayout(parent), horizontalGap_(horizontalGap), verticalGap_(verticalGap) {
    // QLayout would otherwise take its margins from the style.
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, though not the widgets inside them, and takeAt answers null once the
// list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::setGaps(int horizontal, int vertical) {
    horizontalGap_ = horizontal;
    verticalGap_ = vertical;
    invalidate();
}

void FlowLayout::setCentred(bool centred) {
    centred_ = centred;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// Room for the largest minimum in each direction: items of 40x20 and 30x50 give 40x50, plus the
// margins.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    }
    if (size.isEmpty()) return {0, 0};
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // The gap counts from the second shown item on: widths 40 and 50 with a gap of 6 give 96.
        width += hint.width() + (shown++ > 0 ? horizontalGap_ : 0);
        height = std::max(height, hint.height());
    }
    if (shown == 0) return {0, 0};
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// With a hint of 300 in a row of 200, an item gets 200, or 220 if that is its minimum width, and
// then sticks out of the row.
QSize FlowLayout::fitted(const QLayoutItem* item, int rowWidth) {
    QSize hint = item->sizeHint();
    if (hint.width() <= rowWidth) return hint;
    hint.setWidth(std::max(rowWidth, item->minimumSize().width()));
    if (item->hasHeightForWidth()) hint.setHeight(item->heightForWidth(hint.width()));
    return hint;
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int y = area.y();
    bool any = false;
    // One row at a time: gather the items that fit, then place them.
    std::vector<QLayoutItem*> row;
    int rowWidth = 0;
    int rowHeight = 0;
    const auto placeRow = [&] {
        if (row.empty()) return;
        int x = area.x();
        // A row holding an item too wide for it has negative free width, so it starts at the left
        // edge instead of before it.
        if (centred_) x += std::max(0, area.width() - rowWidth) / 2;
        for (QLayoutItem* item : row) {
            const QSize hint = fitted(item, area.width());
            if (apply) item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + horizontalGap_;
        }
        // The gap is added after the last row as well; the return value takes it off again.
        y += rowHeight + verticalGap_;
        row.clear();
        rowWidth = 0;
        rowHeight = 0;
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        any = true;
        const QSize hint = fitted(item, area.width());
        // In an area 100 wide with a gap of 5, items of 40, 40 and 30 reach 40, 85 and 120, so the
        // third starts a new row.
        const int widened = rowWidth + (row.empty() ? 0 : horizontalGap_) + hint.width();
        // An item wider than the whole row still gets a row of its own.
        if (!row.empty() && widened > area.width()) placeRow();
        // Worked out anew because placeRow may just have emptied the row, and a first item has no
        // gap before it.
        rowWidth += (row.empty() ? 0 : horizontalGap_) + hint.width();
        rowHeight = std::max(rowHeight, hint.height());
        row.push_back(item);
    }
    // The loop places a row only when the next item overflows it, so the last one is still waiting
    // here.
    placeRow();
    if (!any) return 0;
    return y - verticalGap_ - rect.y() + m.bottom();
}

}  // namespace veyra
