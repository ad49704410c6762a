/*
 * Checks the floating combat numbers above one board cell, from the call on the controller to the
 * pixels of a painted frame. A shown number reaches the overlay once deliver() has run; the
 * overlay keeps a widget for it, found by id, and the widget's age decides its scale, rise and
 * opacity. The clock is moved by hand, so a frame shows one exact moment of the animation. The
 * usual order is therefore show, deliver, advance the clock, paint.
 */
#include <gtest/gtest.h>

#include <string>

#include "async/pacer.h"
#include "base/clock.h"
#include "feedback/hitsplat_controller.h"
#include "../../paint_test_support.h"
#include "ui/match_screen/feedback/hitsplat_views.h"

using namespace std::chrono_literals;

namespace veyra {
namespace {

using painttest::alphaAt;
using painttest::deliver;
using painttest::paintInto;

// Members are built in the order written, and the later ones take earlier ones as arguments, so
// the order of these lines matters. The pacer is in manual mode: a test calls advance() on it to
// let a timer run out.
struct HitsplatRig {
    FakeClock clock{1'700'000'000'000'000};
    Pacer pacer{Pacer::Mode::manual};
    HitsplatController controller{pacer, clock};
    PositionHitsplatOverlay overlay{controller, Position(2, 2), clock};

    HitsplatRig() { pacer.bindClock(&clock); }
    // A destructor's body runs before the members are destroyed, so the pacer lets go of the clock
    // while both still exist.
    ~HitsplatRig() { pacer.bindClock(nullptr); }

    // The returned id is rebuilt from the clock and the unit, so the clock must not move between
    // showDamage and the return. Two hits on one unit in the same millisecond would give the same
    // string, so simultaneous hits need different units.
    std::string damage(std::int64_t amount, Position cell, const std::string& unit) {
        controller.showDamage(amount, cell, unit);
        deliver();
        return std::to_string(clock.nowMillis()) + "_" + unit + "_damage";
    }
    // The cell's top-left corner at (100, 300), 60 px wide.
    QImage frame() {
        return paintInto(260, 400, [this](QPainter& p) { overlay.paintLayer(p, QPointF(100, 300), 60); });
    }
};

// Scale overshoots to 1.3 at 180 ms, dips to 0.9 at 300 and settles at 1.0 at 420, when the rise
// of 40 px begins. Curves slow down towards their end on the way in: at 60 ms the scale is 1.3 *
// (1 - 8/27), about 0.915. At 990 ms the fade from 780 to 1200 is half done, and its cube, 0.125,
// is what opacity has lost. After 1200 ms the end values hold.
TEST(HitsplatViewsTest, TracksAtTheirKeyTimes) {
    struct Case {
        double ms;
        double scale;
        double rise;
        double opacity;
    };
    const double rise600 = 40 * (1 - std::pow(1 - 180.0 / 780.0, 3));
    for (const Case& c : {Case{0, 0, 0, 0}, Case{60, 1.3 * (1 - std::pow(2.0 / 3, 3)), 0, 1 - std::pow(0.5, 3)},
                          Case{180, 1.3, 0, 1}, Case{240, 1.1, 0, 1}, Case{300, 0.9, 0, 1}, Case{420, 1.0, 0, 1},
                          Case{600, 1.0, rise600, 1}, Case{780, 1.0, 40 * (1 - std::pow(1 - 360.0 / 780, 3)), 1},
                          Case{990, 1.0 - 0.2 * 0.027, 40 * (1 - std::pow(1 - 570.0 / 780, 3)), 1 - 0.125},
                          Case{1200, 0.8, 40, 0}, Case{1500, 0.8, 40, 0}}) {
        SCOPED_TRACE(c.ms);
        const auto tracks = HitsplatWidget::tracksAt(c.ms);
        EXPECT_NEAR(tracks.scale, c.scale, 1e-6);
        EXPECT_NEAR(tracks.rise, c.rise, 1e-6);
        EXPECT_NEAR(tracks.opacity, c.opacity, 1e-6);
    }
}

TEST(HitsplatViewsTest, EntriesStackAboveTheCellByIndexOldestLowest) {
    HitsplatRig rig;
    // A braced list is evaluated from left to right, so u1 is shown first and gets index 0
    // although all three share one clock time.
    const std::string ids[] = {rig.damage(5, Position(2, 2), "u1"), rig.damage(3, Position(2, 2), "u2"),
                               rig.damage(12, Position(2, 2), "u3")};
    rig.clock.advanceMillis(420);  // full size, not yet rising
    const QImage image = rig.frame();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const HitsplatWidget* widget = rig.overlay.widgetFor(ids[i]);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->index(), i);
        const QRectF box = widget->boxRect(QPointF(100, 300 + PositionHitsplatOverlay::entryTop(i)), 60);
        EXPECT_DOUBLE_EQ(box.top(), 300 - 25 - 15 * i);
        EXPECT_DOUBLE_EQ(box.center().x(), 130);
        // Drawn a further 20 px per index higher: 35 px apart.
        const int top = static_cast<int>(std::lround(box.top())) - 20 * i;
        EXPECT_GE(alphaAt(image, static_cast<int>(box.left()) + 3, top + 4), 128);
        // Halfway between this box and its lower neighbour, which is drawn 35 px further down.
        // Index 0 has no box below it, so it is left out of the check.
        const int gap = top + static_cast<int>(box.height()) + (35 - static_cast<int>(box.height())) / 2;
        if (i > 0) {
            EXPECT_LT(alphaAt(image, static_cast<int>(box.left()) + 3, gap), 60);
        }
    }
    // The number's own colour in the middle of the oldest box.
    bool red = false;
    // Where the digit's strokes fall depends on the font, so a stretch of the row is searched
    // instead of testing one pixel.
    for (int x = 115; x < 145 && !red; ++x) {
        const QColor c = image.pixelColor(x, 300 - 25 + 12);
        red = c.red() > 200 && c.green() < 100 && c.alpha() > 200;
    }
    EXPECT_TRUE(red);

    rig.overlay.setCellRect(QRectF(100, 300, 60, 60));
    // The overlay reaches 40 px past the cell on both sides and 240 px above it, and ends at the
    // cell's bottom edge, y 360.
    EXPECT_EQ(rig.overlay.geometry(), QRect(60, 60, 140, 300));
}

TEST(HitsplatViewsTest, FollowsOnlyItsCellAndItsController) {
    HitsplatRig rig;
    rig.damage(4, Position(5, 5), "u9");
    EXPECT_TRUE(rig.overlay.hitsplats().empty());
    EXPECT_TRUE(painttest::isBlank(rig.frame()));
    EXPECT_FALSE(rig.overlay.isTicking());

    const std::string mine = rig.damage(2, Position(2, 2), "u1");
    ASSERT_EQ(rig.overlay.hitsplats().size(), 1u);
    EXPECT_EQ(rig.overlay.hitsplats()[0].id, mine);
    EXPECT_TRUE(rig.overlay.isTicking());

    // Retired by the controller's timer.
    rig.pacer.advance(1200ms);
    deliver();
    EXPECT_TRUE(rig.overlay.hitsplats().empty());
    EXPECT_EQ(rig.overlay.widgetFor(mine), nullptr);

    // A new controller: its live numbers, and only its streams.
    HitsplatController other(rig.pacer, rig.clock);
    other.showHealing(3, Position(2, 2), "u4");
    // Nothing has been delivered since showHealing, so the number found next was read from the new
    // controller's current list, not from its stream.
    rig.overlay.setController(other);
    ASSERT_EQ(rig.overlay.hitsplats().size(), 1u);
    EXPECT_EQ(rig.overlay.hitsplats()[0].type, HitsplatType::healing);
    // This goes to the first controller; a count of 2 would mean that the overlay still listened
    // to it.
    rig.damage(1, Position(2, 2), "u5");
    EXPECT_EQ(rig.overlay.hitsplats().size(), 1u);

    // A new position re-reads the list.
    other.showBlocked(2, Position(7, 1), "u6");
    deliver();
    rig.overlay.setPosition(Position(7, 1));
    ASSERT_EQ(rig.overlay.hitsplats().size(), 1u);
    EXPECT_EQ(rig.overlay.hitsplats()[0].type, HitsplatType::blocked);
}

TEST(HitsplatViewsTest, EntryKeepsItsAnimationWhenAnOlderOneLeaves) {
    HitsplatRig rig;
    const std::string older = rig.damage(5, Position(2, 2), "u1");
    rig.clock.advanceMillis(300);
    const std::string newer = rig.damage(7, Position(2, 2), "u2");
    rig.clock.advanceMillis(200);
    const HitsplatWidget* widget = rig.overlay.widgetFor(newer);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->index(), 1);

    rig.controller.removeHitsplat(older);
    deliver();
    // The same pointer proves that the widget was kept and not rebuilt, which would have restarted
    // its age. Only its index changes, and the age stays 500 - 300 = 200 ms.
    EXPECT_EQ(rig.overlay.widgetFor(newer), widget);
    EXPECT_EQ(widget->index(), 0);
    EXPECT_DOUBLE_EQ(widget->elapsedMs(), 200);
    // Now drawn at index 0's place.
    const QRectF box = widget->boxRect(QPointF(100, 300 - 25), 60);
    rig.clock.advanceMillis(220);  // 420 ms: full size
    // Index 1 would be drawn 35 px higher, so a solid pixel here shows that the painted place
    // follows the new index too.
    EXPECT_GE(alphaAt(rig.frame(), static_cast<int>(box.left()) + 3, static_cast<int>(box.top()) + 4), 128);
}

}  // namespace
}  // namespace veyra
