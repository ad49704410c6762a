/*
 * Drives announcement showings on a manual pacer and checks their timing, queueing, early end and
 * reset. The harness starts each showing as a coroutine whose display and clear callbacks write
 * lines stamped with virtual time into one log, which the tests compare. Showings of one harness
 * share its wait object, lifetime and clock, so later parts of a test carry on from the time the
 * earlier ones reached. The pause test does without the harness and polls a flag on a pacer of its
 * own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "async/async_errors.h"
#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "controller/announcement_wait.h"
#include "controller_harness.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using controllertest::drainEvents;

// Showings of one kind on a manual pacer, with a record of when each was put
// up and taken down.
struct WaitHarness {
    Pacer pacer{Pacer::Mode::manual};
    MatchLifetime lifetime;
    AnnouncementWait wait;
    std::vector<std::string> events;
    int finished = 0;
    int reset = 0;

    // Counts how the showing ended: finished when show returns, reset when it throws GameReset, so
    // a test can tell the two apart.
    QCoro::Task<> run(std::string name, std::chrono::milliseconds fallback) {
        // Named first: temporaries built inside a co_await operand are
        // destroyed twice by g++ 12.
        std::function<void()> display = [this, name] {
            events.push_back("show " + name + " @" + std::to_string(pacer.virtualNow().count()));
        };
        std::function<void()> clear = [this, name] {
            events.push_back("clear " + name + " @" + std::to_string(pacer.virtualNow().count()));
        };
        // Taken as the showing starts, so a later reset of the lifetime reaches this showing even
        // while it is still queued.
        LifetimeToken token = lifetime.token();
        try {
            co_await wait.show(pacer, fallback, token, display, clear);
            ++finished;
        } catch (const GameReset&) {
            ++reset;
        }
    }
    // Drains on both sides of the step: pending coroutines run before time moves, and those whose
    // wait ran out write their events before the caller looks.
    void advance(std::chrono::milliseconds span) {
        drainEvents();
        pacer.advance(span);
        drainEvents();
    }
};

TEST(AnnouncementWaitTest, FallbackDividesTheBaseTimeBySpeed) {
    const struct {
        std::int64_t base;
        double speed;
        std::int64_t fallback;
    } cases[] = {{2000, 1.0, 2000}, {1500, 1.0, 1500}, {6800, 1.0, 6800}, {2100, 1.0, 2100},
                 {2000, 2.0, 1000}, {1500, 2.0, 750},  {6800, 2.0, 3400}, {2100, 2.0, 1050},
                 {2000, 0.5, 4000}, {1500, 0.5, 3000}, {6800, 0.5, 13600}, {2100, 0.5, 4200},
                 {2000, 3.0, 667},  {2100, 4.0, 525},  {1500, 3.5, 429}};
    // The quotient is rounded to the nearest millisecond, not cut: 2000 / 3.0 = 666.67 gives 667
    // and 1500 / 3.5 = 428.57 gives 429.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " / " + std::to_string(c.speed));
        EXPECT_EQ(AnnouncementWait::fallbackFor(std::chrono::milliseconds(c.base), c.speed).count(), c.fallback);
    }
}

TEST(AnnouncementWaitTest, ShowsUntilTheFallbackOrAnEarlyEnd) {
    WaitHarness h;
    auto first = h.run("a", 2000ms);
    EXPECT_TRUE(h.wait.isShowing());
    h.advance(1999ms);
    EXPECT_EQ(h.events, (std::vector<std::string>{"show a @0"}));
    h.advance(1ms);
    EXPECT_EQ(h.events, (std::vector<std::string>{"show a @0", "clear a @2000"}));
    EXPECT_EQ(h.finished, 1);
    EXPECT_FALSE(h.wait.complete());

    // Ended by the screen after 300 ms; the fallback later does nothing.
    h.events.clear();
    auto second = h.run("b", 2000ms);
    h.advance(300ms);
    EXPECT_TRUE(h.wait.complete());
    EXPECT_FALSE(h.wait.complete());
    // No time passes; the step only lets the ended showing resume, so its clear is stamped 2300.
    h.advance(0ms);
    EXPECT_EQ(h.events, (std::vector<std::string>{"show b @2000", "clear b @2300"}));
    auto third = h.run("c", 500ms);
    h.advance(3000ms);
    EXPECT_EQ(h.events, (std::vector<std::string>{"show b @2000", "clear b @2300", "show c @2300", "clear c @2800"}));
    EXPECT_EQ(h.finished, 3);
}

TEST(AnnouncementWaitTest, ShowingsOfOneKindQueueAndEachGetsItsFullTime) {
    WaitHarness h;
    auto a = h.run("a", 1000ms);
    auto b = h.run("b", 1000ms);
    auto c = h.run("c", 1000ms);
    h.advance(500ms);
    EXPECT_EQ(h.events, (std::vector<std::string>{"show a @0"}));
    h.advance(5000ms);
    EXPECT_EQ(h.events, (std::vector<std::string>{"show a @0", "clear a @1000", "show b @1000", "clear b @2000",
                                                  "show c @2000", "clear c @3000"}));
    EXPECT_EQ(h.finished, 3);

    // Ended early and followed at once, before the ended showing resumed: its
    // clear leaves the newer value up.
    h.events.clear();
    auto d = h.run("d", 1000ms);
    EXPECT_TRUE(h.wait.complete());
    auto e = h.run("e", 1000ms);
    h.advance(0ms);
    EXPECT_EQ(h.events, (std::vector<std::string>{"show d @5500", "show e @5500"}));
    h.advance(1000ms);
    EXPECT_EQ(h.events.back(), "clear e @6500");
    EXPECT_EQ(h.finished, 5);
}

TEST(AnnouncementWaitTest, ResetEndsTheShowingWithoutCallingBack) {
    WaitHarness h;
    auto a = h.run("a", 1000ms);
    auto b = h.run("b", 1000ms);
    h.advance(200ms);
    // Both the showing that is up and the one queued behind it end with GameReset; a is not
    // cleared and b is never shown.
    h.lifetime.reset();
    h.advance(5000ms);
    EXPECT_EQ(h.events, (std::vector<std::string>{"show a @0"}));
    EXPECT_EQ(h.reset, 2);
    EXPECT_EQ(h.finished, 0);
}

TEST(AnnouncementWaitTest, PausePollsEveryHundredMilliseconds) {
    Pacer pacer{Pacer::Mode::manual};
    MatchLifetime lifetime;
    bool paused = true;
    int polls = 0;
    bool done = false;
    std::function<bool()> poll = [&] {
        ++polls;
        return paused;
    };
    LifetimeToken token = lifetime.token();
    auto task = controllertest::runAndFlag(waitWhilePaused(pacer, token, poll), &done);
    // One poll comes at once and one after each 100 ms step, at 100, 200 and 300, which makes
    // four.
    for (int i = 0; i < 3; ++i) {
        drainEvents();
        pacer.advance(100ms);
    }
    drainEvents();
    EXPECT_EQ(polls, 4);
    EXPECT_FALSE(done);
    // The change is noticed only by the next poll, due at 400: 99 ms are not enough, one more is.
    paused = false;
    pacer.advance(99ms);
    drainEvents();
    EXPECT_FALSE(done);
    pacer.advance(1ms);
    drainEvents();
    EXPECT_TRUE(done);
    EXPECT_EQ(polls, 5);
}

}  // namespace
}  // namespace veyra
