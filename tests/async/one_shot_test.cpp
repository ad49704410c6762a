/*
 * Checks that a one-shot signal hands one outcome, a value or an error, to its waiters. Waiting
 * coroutines write what they receive into a log, and the tests settle the signal and then run the
 * event loop, because suspended waiters resume from there. The log is therefore checked after
 * draining, while entries made before it show what had not run yet.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "async/one_shot.h"
#include "async/run_task.h"

using namespace std::chrono_literals;
using veyra::OneShot;
using veyra::Pacer;
using veyra::runTask;

namespace {

// Runs up to the co_await before it returns, so the caller holds a waiter that is already
// registered. It turns both outcomes into text, "1=7" for a value and "1!boom" for an error, and
// so the task itself does not fail.
QCoro::Task<> waitAndRecord(const OneShot<int>& shot, int tag, std::vector<std::string>& log) {
    try {
        const int v = co_await shot;
        log.push_back(std::to_string(tag) + "=" + std::to_string(v));
    } catch (const std::exception& e) {
        log.push_back(std::to_string(tag) + "!" + e.what());
    }
}

// Makes several passes, since handling one event may post another that only a later pass picks up.
void drainOneShotEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

TEST(OneShotTest, ResumesWaitersInOrderFromTheEventLoopNotInsideComplete) {
    OneShot<int> shot;
    std::vector<std::string> log;
    auto a = waitAndRecord(shot, 1, log);
    auto b = waitAndRecord(shot, 2, log);
    auto c = waitAndRecord(shot, 3, log);

    EXPECT_TRUE(shot.complete(7));
    // Marks the moment complete returned; a waiter resumed inside the call would have logged ahead
    // of it.
    log.push_back("complete returned");
    drainOneShotEvents();

    EXPECT_EQ(log, (std::vector<std::string>{"complete returned", "1=7", "2=7", "3=7"}));
    EXPECT_TRUE(a.isReady() && b.isReady() && c.isReady());
}

TEST(OneShotTest, SettlesOnlyOnceWhicheverCallComesFirst) {
    struct Case {
        const char* name;
        std::function<void(OneShot<int>&)> settle;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"complete then complete and fail",
         [](auto& s) {
             EXPECT_TRUE(s.complete(1));
             EXPECT_FALSE(s.complete(2));
             EXPECT_FALSE(s.fail(std::runtime_error("late")));
         },
         "1=1"},
        {"fail then complete",
         [](auto& s) {
             EXPECT_TRUE(s.fail(std::runtime_error("boom")));
             EXPECT_FALSE(s.complete(3));
             EXPECT_FALSE(s.fail(std::runtime_error("again")));
         },
         "1!boom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneShot<int> shot;
        std::vector<std::string> log;
        auto waiter = waitAndRecord(shot, 1, log);
        c.settle(shot);
        drainOneShotEvents();
        // A waiter arriving after settlement sees the same outcome.
        auto late = waitAndRecord(shot, 1, log);
        // There is no drain after the late waiter starts, so awaiting a settled signal must give
        // its outcome without suspending.
        EXPECT_EQ(log, (std::vector<std::string>{c.expected, c.expected}));
    }
}

TEST(OneShotTest, VoidSignalCompletesEveryWaiter) {
    OneShot<> shot;
    int resumed = 0;
    auto wait = [&]() -> QCoro::Task<> {
        co_await shot;
        ++resumed;
    };
    auto a = wait();
    auto b = wait();
    shot.complete();
    // Both waiters are still suspended: completing has only scheduled them.
    EXPECT_EQ(resumed, 0);
    drainOneShotEvents();
    EXPECT_EQ(resumed, 2);
}

TEST(OneShotTest, TimeoutFailsOnlyTheWaiterThatAskedForIt) {
    Pacer pacer(Pacer::Mode::realTime);
    OneShot<int> shot;
    auto timed = [&]() -> QCoro::Task<std::string> {
        try {
            co_await shot.waitWithTimeout(20ms, {}, pacer);
            co_return "completed";
        } catch (const veyra::WaitTimeout& e) {
            co_return e.what();
        }
    };
    auto patient = [&]() -> QCoro::Task<int> { co_return co_await shot; };
    // Starts waiting before the timed one, so it is pending on the same signal while the 20 ms run
    // out.
    auto p = patient();
    EXPECT_EQ(runTask(timed()), "Wait timed out");
    // Still settles the signal, because the timeout ended one wait and not the signal itself.
    shot.complete(5);
    EXPECT_EQ(runTask(std::move(p)), 5);
}

TEST(OneShotTest, DestroyedUnsettledSignalFailsItsWaiters) {
    std::vector<std::string> log;
    // Declared outside the block so that the task outlives the signal it waits for.
    QCoro::Task<> waiter;
    {
        OneShot<int> shot;
        waiter = waitAndRecord(shot, 1, log);
    }
    drainOneShotEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"1!Completion was abandoned before it completed"}));
}
