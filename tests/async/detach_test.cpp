/*
 * Checks what becomes of a failing coroutine that nobody awaits, and how runTask ends one it waits
 * for. The detached work sleeps on an instant pacer, and a second zero sleep is then run to its
 * end, so the first has had its turn before the results are read. The flag and the captured log
 * lines together tell a logged failure from a silent stop.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "async/detach.h"
#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "async/run_task.h"
#include "base/log.h"

using namespace std::chrono_literals;
using veyra::LogCapture;
using veyra::Pacer;

namespace {

QCoro::Task<> failAfterSleep(const Pacer& pacer, veyra::LifetimeToken token, bool& reached) {
    co_await pacer.sleep(0ms, token);
    reached = true;
    throw std::runtime_error("boom");
}

QCoro::Task<> settle(const Pacer& pacer) { co_await pacer.sleep(0ms); }

}  // namespace

TEST(DetachTest, LogsTheErrorOfFireAndForgetWorkUnderItsTag) {
    Pacer pacer(Pacer::Mode::instant);
    LogCapture capture;
    bool reached = false;
    veyra::detach(failAfterSleep(pacer, {}, reached), "AIController");
    veyra::runTask(settle(pacer));
    EXPECT_TRUE(reached);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"[AIController] Task failed: boom"});
}

TEST(DetachTest, WorkOfAResetMatchStopsQuietly) {
    Pacer pacer(Pacer::Mode::instant);
    LogCapture capture;
    bool reached = false;
    veyra::MatchLifetime lifetime;
    veyra::detach(failAfterSleep(pacer, lifetime.token(), reached), "TurnManager", lifetime.token());
    // The work is already suspended in its sleep, so the reset ends that wait and neither the flag
    // nor "boom" is reached.
    lifetime.reset();
    veyra::runTask(settle(pacer));
    EXPECT_FALSE(reached);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(RunTaskTest, ReturnsTheResultOrFailsOnTimeout) {
    auto quick = []() -> QCoro::Task<int> { co_return 42; };
    EXPECT_EQ(veyra::runTask(quick()), 42);

    // A wait on the manual pacer never ends by itself, however long the
    // machine takes: only runTask's limit can end the run.
    Pacer pacer(Pacer::Mode::manual);
    bool finished = false;
    // The closure needs a name: the coroutine reads its captures through it when advance resumes
    // it, after runTask has given up.
    auto slow = [&]() -> QCoro::Task<> {
        co_await pacer.sleep(200ms);
        finished = true;
    };
    EXPECT_THROW(veyra::runTask(slow(), 20ms), veyra::TaskTimeout);
    // Let the abandoned sleep finish so nothing is left suspended.
    pacer.advance(200ms);
    EXPECT_TRUE(finished);
}
