/*
 * These tests check a switch that never flips itself: a click emits toggleRequested with the
 * opposite of the present state, and only setOn changes what is shown. They also compare the
 * colours chosen for a state with expected values and with pixels painted at the thumb's centre.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "ui/kit/widgets/toggle_switch.h"

namespace veyra {
namespace {

TEST(ToggleSwitchTest, AClickAsksForTheOppositeWithoutChangingItself) {
    ToggleSwitch toggle(false, palette::blue);
    toggle.resize(toggle.sizeHint());
    QSignalSpy requests(&toggle, &ToggleSwitch::toggleRequested);

    QTest::mouseClick(&toggle, Qt::LeftButton);
    ASSERT_EQ(requests.count(), 1);
    EXPECT_TRUE(requests.at(0).at(0).toBool());
    EXPECT_FALSE(toggle.isOn());

    // The owner's answer is played by hand here. setOn emits no request of its own, so the count
    // reaches 2 only through the next click, which now asks for false.
    toggle.setOn(true);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    ASSERT_EQ(requests.count(), 2);
    EXPECT_FALSE(requests.at(1).at(0).toBool());
    EXPECT_TRUE(toggle.isOn());
}

TEST(ToggleSwitchTest, ShowsTheGivenStateInItsColours) {
    struct Case {
        bool on;
        bool enabled;
        SwitchColors colors;
    };
    for (const Case& c : {Case{true, true, {0x802196F3, 0xFF2196F3}}, Case{false, true, {0x4DFFFFFF, 0xFF9E9E9E}},
                          Case{true, false, {0x312196F3, 0x612196F3}}}) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << ", enabled " << c.enabled);
        EXPECT_EQ(switchColors(c.on, palette::blue, c.enabled), c.colors);
    }

    ToggleSwitch toggle(false, palette::green);
    toggle.resize(toggle.sizeHint());
    // The off position is read before setOn, since the thumb's centre follows the state. The
    // picture right after setOn already shows it 20 px further right, with no events handled in
    // between.
    const QPointF offAt = toggle.thumbCentre();
    EXPECT_EQ(toggle.grab().toImage().pixel(offAt.toPoint()), palette::grey);
    toggle.setOn(true);
    const QPointF onAt = toggle.thumbCentre();
    EXPECT_EQ(onAt - offAt, QPointF(20, 0));
    EXPECT_EQ(toggle.grab().toImage().pixel(onAt.toPoint()), palette::green);
}

}  // namespace
}  // namespace veyra
