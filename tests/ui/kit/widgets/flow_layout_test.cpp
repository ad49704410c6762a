/*
 * Checks a layout that places children from left to right and starts a new row when the next one
 * would not fit. The rig gives the layout a rectangle directly, without showing a window, and
 * reads back each child's corner.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

#include "ui/kit/widgets/flow_layout.h"

namespace veyra {
namespace {

// A holder with `count` children of 40 x 20 in a flow layout.
struct FlowRig {
    QWidget holder;
    FlowLayout* layout = new FlowLayout(&holder);
    std::vector<QWidget*> items;

    explicit FlowRig(int count) {
        for (int i = 0; i < count; ++i) {
            auto* item = new QWidget(&holder);
            item->setFixedSize(40, 20);
            layout->addWidget(item);
            items.push_back(item);
        }
    }
    // The height of 500 is more than any case needs, so only the width decides the rows.
    std::vector<QPoint> placeAt(int width) {
        layout->setGeometry(QRect(0, 0, width, 500));
        std::vector<QPoint> corners;
        for (QWidget* item : items) corners.push_back(item->geometry().topLeft());
        return corners;
    }
};

TEST(FlowLayoutTest, WrapsAtTheWidthWithItsGapsAndCentresRowsOnRequest) {
    struct Case {
        const char* name;
        int width;
        int hGap;
        int vGap;
        bool centred;
        std::vector<QPoint> corners;
        int height;
    };
    // Rows start 20 + 6 = 26 apart. Three items take 3 x 40 + 2 x 10 = 140, so they just fit in
    // 140, with no gap after the last. Centred in 150 they start at 5, and the remaining two, 90
    // wide, at 30.
    const std::vector<Case> cases = {
        {"no gaps", 100, 0, 0, false, {{0, 0}, {40, 0}, {0, 20}, {40, 20}, {0, 40}}, 60},
        {"gaps", 130, 10, 6, false, {{0, 0}, {50, 0}, {0, 26}, {50, 26}, {0, 52}}, 72},
        {"a row filled to its last pixel", 140, 10, 6, false, {{0, 0}, {50, 0}, {100, 0}, {0, 26}, {50, 26}}, 46},
        {"centred rows", 150, 10, 6, true, {{5, 0}, {55, 0}, {105, 0}, {30, 26}, {80, 26}}, 46},
        {"narrower than one item", 30, 10, 6, false, {{0, 0}, {0, 26}, {0, 52}, {0, 78}, {0, 104}}, 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowRig rig(5);
        rig.layout->setGaps(c.hGap, c.vGap);
        rig.layout->setCentred(c.centred);
        EXPECT_EQ(rig.placeAt(c.width), c.corners);
        EXPECT_EQ(rig.layout->heightForWidth(c.width), c.height);
    }
}

TEST(FlowLayoutTest, MarginsInsetTheRowsAndHiddenItemsTakeNoPlace) {
    FlowRig rig(3);
    rig.layout->setContentsMargins(4, 8, 4, 2);
    rig.layout->setGaps(10, 0);
    rig.items[0]->hide();
    // The hidden child keeps its old corner, and the next one takes the first place at the
    // margins.
    EXPECT_EQ(rig.placeAt(100), (std::vector<QPoint>{{0, 0}, {4, 8}, {54, 8}}));
    EXPECT_EQ(rig.layout->heightForWidth(100), 30);
    // 4 + 40 + 10 + 40 + 4 = 98 wide, and 8 + 20 + 2 = 30 high.
    EXPECT_EQ(rig.layout->sizeHint(), QSize(98, 30));
}

TEST(FlowLayoutTest, HasZeroSizeWithNothingToShow) {
    FlowRig rig(2);
    rig.layout->setContentsMargins(6, 6, 6, 6);
    for (QWidget* item : rig.items) item->hide();
    // The margins alone do not count: with no child to show, the size is zero, not 12 x 12.
    EXPECT_EQ(rig.layout->sizeHint(), QSize(0, 0));
    EXPECT_EQ(rig.layout->minimumSize(), QSize(0, 0));
    EXPECT_EQ(rig.layout->heightForWidth(200), 0);
}

}  // namespace
}  // namespace veyra
