/*
 * Checks a helper on a button that reports a press held long enough and keeps its release from
 * clicking. Time moves only when a test advances the pacer, so nothing waits on a real clock.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "async/pacer.h"
#include "ui/kit/widgets/long_press.h"

namespace veyra {
namespace {

using std::chrono::milliseconds;

struct LongPressRig {
    // Declared first, so it is destroyed last and outlives the button and the helper that use it.
    Pacer pacer{Pacer::Mode::manual};
    QPushButton button{"Episode"};
    LongPress* longPress = new LongPress(&button, pacer);
    QSignalSpy clicks{&button, &QPushButton::clicked};
    QSignalSpy longPresses{longPress, &LongPress::longPressed};

    LongPressRig() {
        button.resize(120, 40);
        button.show();
    }
    void press(QPoint at = {10, 10}) { QTest::mousePress(&button, Qt::LeftButton, {}, at); }
    void release(QPoint at = {10, 10}) { QTest::mouseRelease(&button, Qt::LeftButton, {}, at); }
};

TEST(LongPressTest, FiresAfterFiveHundredMillisecondsHeldAndSwallowsTheClick) {
    LongPressRig rig;
    rig.press({12, 14});
    rig.pacer.advance(milliseconds(499));
    EXPECT_EQ(rig.longPresses.count(), 0);
    rig.pacer.advance(milliseconds(1));
    ASSERT_EQ(rig.longPresses.count(), 1);
    EXPECT_EQ(rig.longPresses.at(0).at(0).toPoint(), QPoint(12, 14));
    rig.release({12, 14});
    EXPECT_EQ(rig.clicks.count(), 0);
    EXPECT_FALSE(rig.button.isDown());
}

TEST(LongPressTest, AShortPressStaysAClick) {
    LongPressRig rig;
    rig.press();
    rig.pacer.advance(milliseconds(300));
    rig.release();
    // Goes well past the limit after the release, to show that no timer from the short press is
    // left to fire.
    rig.pacer.advance(milliseconds(1000));
    EXPECT_EQ(rig.clicks.count(), 1);
    EXPECT_EQ(rig.longPresses.count(), 0);
}

TEST(LongPressTest, AMoveBeyondEightPixelsCancelsIt) {
    struct Case {
        QPoint to;
        int longPresses;
    };
    // Distance is measured in a straight line, and exactly 8 still counts as held. (17, 16) is 7
    // and 6 away, about 9.2 in all, so it cancels though neither axis passes 8.
    for (const Case& c : {Case{{18, 10}, 1}, Case{{10, 2}, 1}, Case{{19, 10}, 0}, Case{{17, 16}, 0}}) {
        SCOPED_TRACE(testing::Message() << "moved to " << c.to.x() << ", " << c.to.y());
        LongPressRig rig;
        rig.press({10, 10});
        QTest::mouseMove(&rig.button, c.to);
        rig.pacer.advance(milliseconds(600));
        EXPECT_EQ(rig.longPresses.count(), c.longPresses);
    }
}

TEST(LongPressLifetimeTest, AHeldPressEndsWithItsWidget) {
    Pacer pacer{Pacer::Mode::manual};
    auto* button = new QPushButton("Episode");
    int fired = 0;
    QObject::connect(new LongPress(button, pacer), &LongPress::longPressed, [&fired] { ++fired; });
    button->show();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Deleted while the press is held, before the time is up. A timer left behind would fire in
    // the advance below.
    delete button;
    pacer.advance(milliseconds(600));
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace veyra
