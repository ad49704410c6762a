/*
 * Tests Timeline, which turns elapsed clock time into a value between 0 and 1 and reports the end
 * of a run through a pacer timer. The rig binds the fake clock to the manual pacer, so one advance
 * moves the value and fires due timers together. Single runs forward or back end once, repeating
 * runs do not end, and stop cancels a pending end.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "ui/kit/motion/timeline.h"

using namespace std::chrono_literals;

namespace veyra {
namespace {

// A timeline on a fake clock that moves with a manual pacer.
struct TimelineRig {
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    Timeline timeline{clock, pacer, 400ms};
    std::vector<std::string> events;

    TimelineRig() {
        pacer.bindClock(&clock);
        // Records the virtual time of the end, so a test checks when it came as well as how often.
        timeline.setOnEnd([this] { events.push_back("end at " + std::to_string(pacer.virtualNow().count())); });
    }
    // Unbinds the clock first, so the pacer no longer refers to it while the members are
    // destroyed.
    ~TimelineRig() { pacer.bindClock(nullptr); }
};

TEST(TimelineTest, ForwardRunEndsOnceInDueOrder) {
    TimelineRig rig;
    PacerTimer before = rig.pacer.startTimer(399ms, [&] { rig.events.push_back("399"); });
    rig.timeline.forward();
    // Due at the same time, started later: after the run's end.
    PacerTimer tie = rig.pacer.startTimer(400ms, [&] { rig.events.push_back("400"); });
    EXPECT_TRUE(rig.timeline.isRunning());
    EXPECT_EQ(rig.timeline.value(), 0);
    rig.pacer.advance(100ms);
    // 100 of 400 ms gives 0.25.
    EXPECT_DOUBLE_EQ(rig.timeline.value(), 0.25);
    rig.pacer.advance(300ms);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"399", "end at 400", "400"}));
    EXPECT_EQ(rig.timeline.value(), 1);
    EXPECT_FALSE(rig.timeline.isRunning());
    rig.pacer.advance(1000ms);
    EXPECT_EQ(rig.events.size(), 3u);
    EXPECT_EQ(rig.timeline.value(), 1);
}

TEST(TimelineTest, RepeatingRunsReadFromTheClock) {
    struct Case {
        bool reverse;
        int atMs;
        double value;
    };
    // A lap takes 400 ms. Without reverse, 500 ms is 100 ms into the second lap, giving 0.25. With
    // reverse, even laps run down: 500 ms gives 1 - 0.25 = 0.75, while 900 ms is 100 ms into the
    // rising third lap, giving 0.25 again.
    const Case cases[] = {{false, 100, 0.25}, {false, 500, 0.25}, {false, 900, 0.25},
                          {true, 100, 0.25},  {true, 500, 0.75},  {true, 600, 0.5},
                          {true, 900, 0.25},  {true, 1300, 0.75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reverse) + " at " + std::to_string(c.atMs));
        TimelineRig rig;
        rig.timeline.repeat(c.reverse);
        rig.pacer.advance(std::chrono::milliseconds(c.atMs));
        EXPECT_DOUBLE_EQ(rig.timeline.value(), c.value);
        EXPECT_TRUE(rig.timeline.isRunning());
        EXPECT_TRUE(rig.events.empty());
    }
}

TEST(TimelineTest, ReverseFromMidRunEndsAtZero) {
    TimelineRig rig;
    rig.timeline.forward();
    rig.pacer.advance(300ms);
    // The value is 300 / 400 = 0.75 here. After 150 ms of going back it has lost 0.375, and it
    // reaches 0 after 300 ms, at 600 ms in all.
    rig.timeline.reverse();
    rig.pacer.advance(150ms);
    EXPECT_DOUBLE_EQ(rig.timeline.value(), 0.375);
    // The forward run's end (at 400 ms) is gone; the reverse one is due after
    // 0.75 of a duration.
    rig.pacer.advance(150ms);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"end at 600"}));
    EXPECT_EQ(rig.timeline.value(), 0);
    rig.pacer.advance(1000ms);
    EXPECT_EQ(rig.events.size(), 1u);
}

TEST(TimelineTest, StopHoldsTheValueAndCancelsTheEnd) {
    TimelineRig rig;
    rig.timeline.forward();
    rig.pacer.advance(100ms);
    rig.timeline.stop();
    // Goes well past 400 ms, when the stopped run would have ended, to show that its end is
    // cancelled and the value is held.
    rig.pacer.advance(1000ms);
    EXPECT_DOUBLE_EQ(rig.timeline.value(), 0.25);
    EXPECT_FALSE(rig.timeline.isRunning());
    EXPECT_TRUE(rig.events.empty());
    // A new run starts over from 0.
    rig.timeline.forward();
    EXPECT_EQ(rig.timeline.value(), 0);
}

TEST(TimelineTest, EndMayDestroyTheTimeline) {
    FakeClock clock;
    Pacer pacer(Pacer::Mode::manual);
    pacer.bindClock(&clock);
    auto timeline = std::make_unique<Timeline>(clock, pacer, 0ms);
    bool ended = false;
    // The callback destroys the timeline that is calling it, then still writes through its
    // captures. The timeline must therefore not touch itself after the call, nor let the running
    // callback die with it.
    timeline->setOnEnd([&] {
        timeline.reset();
        ended = true;
    });
    timeline->forward();
    // With a zero duration the value is 1 straight away, but the end callback waits for the pacer,
    // even if it advances by 0 ms.
    EXPECT_EQ(timeline->value(), 1);
    pacer.advance(0ms);
    EXPECT_TRUE(ended);
    EXPECT_EQ(timeline, nullptr);
    pacer.bindClock(nullptr);

    // A try block is used because the message is checked too; FAIL covers the case where nothing
    // is thrown.
    try {
        Timeline(clock, pacer, -5ms);
        FAIL() << "a negative duration was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Timeline: duration must not be negative, got -5 ms");
    }
}

}  // namespace
}  // namespace veyra
