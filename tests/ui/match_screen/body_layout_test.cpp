/*
 * Pins down the pixel arithmetic that divides the match screen body into panels, using plain sizes
 * and rectangles without a window. computeBodyLayout takes a body size, weights and a requested
 * panel width; the action panel's width decides what is left for the left column, whose rows and
 * columns share the rest by weight with 2 px between them. One case checks exact rectangles,
 * others check sums that must hold for other sizes, and the rest cover zero, negative and tiny
 * input. The board's shape is fitted last, inside a slot that the columns have already fixed.
 */
#include "ui/match_screen/body_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace veyra {
namespace {

// The floor of 80 beats the quarter limit when the two conflict: for width 100 and request 300 the
// quarter is 25, yet the result is 80. The result is in whole pixels and a half goes up. Even a
// body of width 0 gets 80, so fitting the panel into a smaller body is left to computeBodyLayout.
TEST(EffectiveActionPanelWidth, KeepsBetweenEightyAndAQuarterOfTheBody) {
    struct Case {
        int bodyWidth;
        double requested;
        int expected;
    };
    const std::vector<Case> cases = {
        {1000, 200, 200},  // a quarter (250) leaves the request alone
        {400, 200, 100},   // a quarter (100) caps the request
        {200, 200, 80},    // a quarter (50) is under 80: the floor wins
        {1000, 50, 80},    // a request under 80 is raised to 80
        {100, 300, 80},    // narrow body, wide request
        {1000, 120.4, 120},
        {1000, 120.5, 121},
        {0, 200, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.bodyWidth) + ", request " +
                     std::to_string(c.requested));
        EXPECT_EQ(effectiveActionPanelWidth(c.bodyWidth, c.requested), c.expected);
    }
}

TEST(ComputeBodyLayout, PlacesEveryRegionWithItsBarsAndGaps) {
    // 1000 x 802: panel 200, column 798; rows split 800 as 3:1; the game area's
    // inner width 798 - 4 - 4 = 790 splits as 1:2:1.
    const BodyFlex flex{.infoPanel = 1, .board = 2, .playerPanel = 1, .gameArea = 3, .handArea = 1};
    const BodyLayout layout = computeBodyLayout(QSize(1000, 802), flex, 200);

    EXPECT_EQ(layout.leftColumn, QRect(0, 0, 798, 802));
    EXPECT_EQ(layout.actionPanel, QRect(800, 0, 200, 802));
    EXPECT_EQ(layout.gameArea, QRect(0, 0, 798, 600));
    EXPECT_EQ(layout.handArea, QRect(0, 602, 798, 200));
    // The cuts between columns are rounded, not the widths. Shares of 1:2:1 in 790 put the cuts at
    // 197.5 and 592.5, rounded to 198 and 593, so the widths are 198, 593 - 198 = 395 and 790 -
    // 593 = 197 and no pixel is lost or added.
    EXPECT_EQ(layout.detailPanel, QRect(2, 2, 198, 596));   // edge round(197.5) = 198
    EXPECT_EQ(layout.board, QRect(202, 2, 395, 596));       // edge round(592.5) = 593
    EXPECT_EQ(layout.playerColumn, QRect(599, 2, 197, 596));  // takes the rest
    // QRect::right() is left + width - 1, here 795, so 1 is added to reach the real edge before
    // the 2 px margin.
    EXPECT_EQ(layout.playerColumn.right() + 1 + 2, layout.leftColumn.width());
}

TEST(ComputeBodyLayout, RegionsTileWithoutGapsForAnyWeights) {
    struct Case {
        QSize size;
        BodyFlex flex;
    };
    const std::vector<Case> cases = {
        {QSize(1280, 720), BodyFlex{2, 5, 2, 4, 1}},
        {QSize(1001, 777), BodyFlex{3, 7, 3, 5, 2}},
        {QSize(333, 211), BodyFlex{1, 1, 1, 1, 1}},
        {QSize(1280, 720), BodyFlex{0, 0, 0, 0, 0}},   // all zero: even split
        {QSize(1280, 720), BodyFlex{-4, 1, 1, 2, 1}},   // negatives count as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        // The request of 200 is capped in the narrow case, where a quarter of 333 is about 83, so
        // the sums below use the returned width.
        const BodyLayout l = computeBodyLayout(c.size, c.flex, 200);
        EXPECT_EQ(l.leftColumn.width() + 2 + l.actionPanel.width(), c.size.width());
        EXPECT_EQ(l.gameArea.height() + 2 + l.handArea.height(), c.size.height());
        // The 8 is two outer margins and two gaps between columns, 2 px each.
        EXPECT_EQ(l.detailPanel.width() + l.board.width() + l.playerColumn.width() + 8,
                  l.gameArea.width());
        EXPECT_EQ(l.board.left(), l.detailPanel.right() + 1 + 2);
        EXPECT_EQ(l.playerColumn.left(), l.board.right() + 1 + 2);
        EXPECT_EQ(l.board.height(), l.gameArea.height() - 4);
    }
}

TEST(ComputeBodyLayout, ZeroWeightsGiveEqualShares) {
    const BodyLayout zero = computeBodyLayout(QSize(1204, 402), BodyFlex{0, 0, 0, 0, 0}, 200);
    EXPECT_EQ(zero.gameArea.height(), 200);
    EXPECT_EQ(zero.handArea.height(), 200);
    // A negative weight counts as 0 but does not bring the even split, because handArea still has
    // weight 1 and takes all 400 px.
    const BodyLayout negative = computeBodyLayout(QSize(1204, 402), BodyFlex{1, 1, 1, -3, 1}, 200);
    EXPECT_EQ(negative.gameArea.height(), 0);
    EXPECT_EQ(negative.handArea.height(), 400);
}

TEST(ComputeBodyLayout, TinyBodyGivesEmptyButValidRects) {
    // Plain subtraction would leave 50 - 50 - 2 = -2 px of width and 1 - 2 = -1 px of height, so
    // the sizes have to stop at 0.
    const BodyLayout l = computeBodyLayout(QSize(50, 1), BodyFlex{}, 200);
    EXPECT_EQ(l.actionPanel, QRect(0, 0, 50, 1));  // the panel never exceeds the body
    EXPECT_EQ(l.leftColumn.width(), 0);
    EXPECT_EQ(l.gameArea.height(), 0);
    EXPECT_EQ(l.handArea.height(), 0);
    EXPECT_EQ(l.board.width(), 0);
    EXPECT_EQ(l.board.height(), 0);
}


TEST(ComputeBodyLayout, TheBoardTakesItsShapeCentredInItsSlot) {
    struct Case {
        const char* name;
        BoardShape shape;
        QRectF expected;  // in a 600 x 400 slot at (10, 20)
    };
    const Case cases[] = {
        {"locked: square, whatever the percentages", {true, 62, 45}, QRectF(110, 20, 400, 400)},
        {"unlocked, equal: square", {false, 55, 55}, QRectF(110, 20, 400, 400)},
        {"unlocked, lower than wide", {false, 80, 40}, QRectF(10, 70, 600, 300)},
        {"unlocked, higher than wide", {false, 40, 80}, QRectF(210, 20, 200, 400)},
        {"a damaged percentage counts as square", {false, 0, 50}, QRectF(110, 20, 400, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two percentages act only as a ratio: 80 by 40 is 2:1, which fits 600 x 400 as 600 x
        // 300 and moves down by (400 - 300) / 2 = 50, from y 20 to 70.
        EXPECT_EQ(fitBoard(QRectF(10, 20, 600, 400), c.shape), c.expected);
    }

    // In the body: whole pixels, square stays square, centred in the slot.
    const BodyLayout free = computeBodyLayout(QSize(1280, 720), BodyFlex{175, 500, 175, 840, 160}, 200);
    const BodyLayout square =
        computeBodyLayout(QSize(1280, 720), BodyFlex{175, 500, 175, 840, 160}, 200, BoardShape{true, 50, 50});
    EXPECT_EQ(square.boardSlot, free.board);
    EXPECT_EQ(square.detailPanel, free.detailPanel);
    EXPECT_EQ(square.playerColumn, free.playerColumn);
    const int side = std::min(free.board.width(), free.board.height());
    EXPECT_EQ(square.board.size(), QSize(side, side));
    // The slot is 630 x 599, so a 599 px square leaves 31 px to divide between left and right; an
    // odd remainder cannot be halved in whole pixels, hence the tolerance of 1. The height is used
    // up, so the top must match exactly.
    EXPECT_LE(std::abs(square.board.center().x() - free.board.center().x()), 1);
    EXPECT_EQ(square.board.top(), free.board.top());
}

}  // namespace
}  // namespace veyra
