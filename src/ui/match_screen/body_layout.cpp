/*
 * Computes the pixel rects of the match screen's regions from the body size, the split weights,
 * the requested panel width and an optional board shape. computeBodyLayout works from the outside
 * in: the action panel is cut off the right edge, the remaining column is split into game area and
 * hand, and the game area into three columns. The board is then fitted inside the middle one. The
 * functions keep no state, so equal arguments give equal rects.
 */
#include "ui/match_screen/body_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numeric.h"
#include "services/ui_settings.h"

namespace veyra {

namespace {

constexpr int kBar = 2;       // black bars between the column and the panel, game and hand
constexpr int kPadding = 2;   // black padding inside the game area
constexpr int kGap = 2;       // gaps beside the board

// Splits `total` pixels into sizes proportional to `weights`; each edge is
// rounded on its own, so the sizes always add up to `total`.
template <std::size_t N>
std::array<int, N> splitByWeights(int total, std::array<int, N> weights) {
    total = std::max(total, 0);
    long long sum = 0;
    for (int& w : weights) {
        w = std::max(w, 0);
        sum += w;
    }
    // With no positive weight the division below would be by zero, so the weights become an even
    // split.
    if (sum == 0) {
        weights.fill(1);
        sum = N;
    }
    std::array<int, N> sizes{};
    long long cumulative = 0;
    int previousEdge = 0;
    for (std::size_t i = 0; i < N; ++i) {
        cumulative += weights[i];
        // Edges come from the running weight sum, so rounding errors do not pile up: 100 split
        // 1:1:1 has edges 33, 67 and 100, giving sizes 33, 34 and 33.
        const int edge = i + 1 == N
                             ? total
                             : static_cast<int>(roundHalfAway(static_cast<double>(total) *
                                                              static_cast<double>(cumulative) /
                                                              static_cast<double>(sum)));
        sizes[i] = edge - previousEdge;
        previousEdge = edge;
    }
    return sizes;
}

}  // namespace

BoardShape boardShapeOf(const UISettings& settings) {
    return {settings.lockAspectRatio(), settings.boardWidthPercent(), settings.boardHeightPercent()};
}

double boardAspect(const BoardShape& shape) {
    if (shape.aspectLocked) return 1;
    const double w = shape.widthPercent;
    const double h = shape.heightPercent;
    // Written as !(w > 0) so that NaN, which fails every comparison, is caught too.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return 1;
    return h / w;
}

QRectF fitBoard(const QRectF& slot, const BoardShape& shape) {
    const double aspect = boardAspect(shape);
    const double slotWidth = std::max(slot.width(), 0.0);
    const double slotHeight = std::max(slot.height(), 0.0);
    double width = slotWidth;
    double height = width * aspect;
    // Full width is tried first: a square board in a 300 by 200 slot would be 300 high, so it
    // becomes 200 by 200 with 50 left free on each side. This branch needs a height above 0, so
    // the aspect it divides by is not zero.
    if (height > slotHeight) {
        height = slotHeight;
        width = height / aspect;
    }
    return QRectF(slot.left() + (slotWidth - width) / 2, slot.top() + (slotHeight - height) / 2, width, height);
}

int effectiveActionPanelWidth(int bodyWidth, double requested) {
    // The request caps its own upper limit: a 1200 wide body asked for 400 gets 300, a quarter of
    // its width.
    const double upper = clampSafe(static_cast<double>(bodyWidth) / 4.0, 80.0, requested);
    return static_cast<int>(roundHalfAway(clampSafe(requested, 80.0, upper)));
}

BodyLayout computeBodyLayout(QSize size, const BodyFlex& flex, double actionPanelWidth,
                             const std::optional<BoardShape>& shape) {
    const int width = std::max(size.width(), 0);
    const int height = std::max(size.height(), 0);
    BodyLayout layout;

    // The panel width has a floor of 80, so a narrower body gives the panel its whole width and
    // leaves the column none.
    const int panelWidth = std::min(effectiveActionPanelWidth(width, actionPanelWidth), width);
    const int columnWidth = std::max(width - panelWidth - kBar, 0);
    layout.leftColumn = QRect(0, 0, columnWidth, height);
    layout.actionPanel = QRect(width - panelWidth, 0, panelWidth, height);

    const auto rows = splitByWeights<2>(height - kBar, {flex.gameArea, flex.handArea});
    layout.gameArea = QRect(0, 0, columnWidth, rows[0]);
    layout.handArea = QRect(0, rows[0] + kBar, columnWidth, rows[1]);

    const int innerTop = kPadding;
    const int innerHeight = std::max(rows[0] - 2 * kPadding, 0);
    // Padding on both sides and the two gaps take 8 pixels before the split; x must add the gaps
    // back as it advances, or the columns would overlap.
    const auto columns = splitByWeights<3>(columnWidth - 2 * kPadding - 2 * kGap,
                                           {flex.infoPanel, flex.board, flex.playerPanel});
    int x = kPadding;
    layout.detailPanel = QRect(x, innerTop, columns[0], innerHeight);
    x += columns[0] + kGap;
    layout.boardSlot = QRect(x, innerTop, columns[1], innerHeight);
    layout.board = layout.boardSlot;
    if (shape) {
        // Whole pixels: each side is rounded once, so a square board stays
        // square, and the rect centred on them.
        const QRectF fitted = fitBoard(QRectF(layout.boardSlot), *shape);
        const int w = std::min(static_cast<int>(roundHalfAway(fitted.width())), layout.boardSlot.width());
        const int h = std::min(static_cast<int>(roundHalfAway(fitted.height())), layout.boardSlot.height());
        // Integer halving puts an odd spare pixel on the right or bottom: 101 spare pixels leave
        // 50 before the board and 51 after.
        layout.board = QRect(layout.boardSlot.left() + (layout.boardSlot.width() - w) / 2,
                             layout.boardSlot.top() + (layout.boardSlot.height() - h) / 2, w, h);
    }
    x += columns[1] + kGap;
    layout.playerColumn = QRect(x, innerTop, columns[2], innerHeight);
    return layout;
}

}  // namespace veyra
