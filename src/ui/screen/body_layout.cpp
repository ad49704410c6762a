/*
 * Cuts the body into rects from the outside in: the action panel takes its width first, the rest
 * is split into the game and hand rows, and the game row into three columns. Each split subtracts
 * its fixed bars, padding and gaps and shares out only what remains.
 */
#include "ui/screen/body_layout.h"

#include <algorithm>
#include <array>

#include "base/numeric.h"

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
    // All-zero weights would divide by zero below, so they become equal shares.
    if (sum == 0) {
        weights.fill(1);
        sum = N;
    }
    std::array<int, N> sizes{};
    long long cumulative = 0;
    int previousEdge = 0;
    for (std::size_t i = 0; i < N; ++i) {
        cumulative += weights[i];
        // For 100 px and weights 1, 1, 1 the edges fall at 33, 67 and 100, giving 33, 34 and 33.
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

int effectiveActionPanelWidth(int bodyWidth, double requested) {
    // A 1000 px body caps a request of 300 at 250; a request of 60 puts the upper limit below 80,
    // and 80 wins.
    const double upper = clampSafe(static_cast<double>(bodyWidth) / 4.0, 80.0, requested);
    return static_cast<int>(roundHalfAway(clampSafe(requested, 80.0, upper)));
}

BodyLayout computeBodyLayout(QSize size, const BodyFlex& flex, double actionPanelWidth) {
    const int width = std::max(size.width(), 0);
    const int height = std::max(size.height(), 0);
    BodyLayout layout;

    // In a body narrower than 80 px the panel takes the whole width and the left column gets 0.
    const int panelWidth = std::min(effectiveActionPanelWidth(width, actionPanelWidth), width);
    const int columnWidth = std::max(width - panelWidth - kBar, 0);
    layout.leftColumn = QRect(0, 0, columnWidth, height);
    layout.actionPanel = QRect(width - panelWidth, 0, panelWidth, height);

    const auto rows = splitByWeights<2>(height - kBar, {flex.gameArea, flex.handArea});
    layout.gameArea = QRect(0, 0, columnWidth, rows[0]);
    layout.handArea = QRect(0, rows[0] + kBar, columnWidth, rows[1]);

    const int innerTop = kPadding;
    const int innerHeight = std::max(rows[0] - 2 * kPadding, 0);
    // A 908 px column leaves 900 to share: weights 1, 3, 1 give 180, 540 and 180, starting at x =
    // 2, 184 and 726.
    const auto columns = splitByWeights<3>(columnWidth - 2 * kPadding - 2 * kGap,
                                           {flex.infoPanel, flex.board, flex.playerPanel});
    int x = kPadding;
    layout.detailPanel = QRect(x, innerTop, columns[0], innerHeight);
    x += columns[0] + kGap;
    layout.board = QRect(x, innerTop, columns[1], innerHeight);
    x += columns[1] + kGap;
    layout.playerColumn = QRect(x, innerTop, columns[2], innerHeight);
    return layout;
}

}  // namespace veyra
