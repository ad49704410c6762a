/*
 * Checks how AnimationQueue keeps track of running animations and when waitForAllAnimations ends:
 * on completion of those it saw, on an error, on the timeout or at the end of the match. Time
 * stands still until a test calls pacer.advance(), so no test really waits. A suspended wait goes
 * on through the Qt event loop, which is why events are processed before its result is checked.
 * The log lines are compared in exact order, as they show the sequence of steps.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "async/async_errors.h"
#include "async/run_task.h"
#include "feedback/animation_queue.h"

using namespace std::chrono_literals;

namespace veyra::animation_queue_test {
namespace {

// A queue on a manual pacer that records its lines.
class QueueFixture : public ::testing::Test {
protected:
    QueueFixture() : queue(pacer, lifetime.token()) {
        queue.onLog = [this](const std::string& line) { lines.push_back(line); };
    }
    // Lets pending events run first, so that lines written by a resumed wait are included. The
    // list is emptied on the way out, and the next call returns only what came after.
    std::vector<std::string> takeLines() {
        QCoreApplication::processEvents();
        return std::exchange(lines, {});
    }

    // The order of these members matters: queue is built from pacer and the lifetime's token, so
    // both must be declared above it.
    Pacer pacer{Pacer::Mode::manual};
    MatchLifetime lifetime;
    AnimationQueue queue;
    std::vector<std::string> lines;
};

TEST_F(QueueFixture, WaitWithNothingRegisteredEndsAtOnce) {
    // With nothing to wait for, the task is finished on return, before any events are processed.
    auto wait = queue.waitForAllAnimations();
    EXPECT_TRUE(wait.isReady());
    EXPECT_EQ(takeLines(), (std::vector<std::string>{"[AnimationQueue] waitForAllAnimations: No active animations"}));
}

TEST_F(QueueFixture, RegistrationsCompleteOnceAndLeaveInAnyOrder) {
    // Two registrations may share a name. Each handle stands for its own entry, so completing b
    // leaves a active.
    auto a = queue.registerAnimation("summon_vfx_Knight_1_2");
    auto b = queue.registerAnimation("summon_vfx_Knight_1_2");
    auto c = queue.registerAnimation("death_Goblin_3_3");
    EXPECT_EQ(queue.activeAnimations(),
              (std::vector<std::string>{"summon_vfx_Knight_1_2", "summon_vfx_Knight_1_2", "death_Goblin_3_3"}));
    EXPECT_TRUE(b.complete());
    // The first completion decides; later calls return false and write no line, which is why only
    // two endings are logged below.
    EXPECT_FALSE(b.complete());
    EXPECT_FALSE(b.completeWithError("late"));
    EXPECT_TRUE(c.completeWithError("bad entry"));
    EXPECT_TRUE(b.isCompleted());
    EXPECT_FALSE(a.isCompleted());
    EXPECT_EQ(takeLines(), (std::vector<std::string>{
                               "[AnimationQueue] Animation registered: summon_vfx_Knight_1_2 (active: 1)",
                               "[AnimationQueue] Animation registered: summon_vfx_Knight_1_2 (active: 2)",
                               "[AnimationQueue] Animation registered: death_Goblin_3_3 (active: 3)",
                               "[AnimationQueue] Animation completed: summon_vfx_Knight_1_2 (remaining: 2)",
                               "[AnimationQueue] Animation error: death_Goblin_3_3 - bad entry (remaining: 1)"}));
    EXPECT_EQ(queue.activeAnimations(), std::vector<std::string>{"summon_vfx_Knight_1_2"});
}

TEST_F(QueueFixture, WaitCoversItsSnapshotOnly) {
    auto a = queue.registerAnimation("a");
    auto wait = queue.waitForAllAnimations();
    auto later = queue.registerAnimation("later");
    // Drops the lines about registering and waiting, so that the check below sees the ending
    // alone.
    takeLines();
    pacer.advance(500ms);
    EXPECT_FALSE(wait.isReady());
    a.complete();
    QCoreApplication::processEvents();
    EXPECT_TRUE(wait.isReady());
    EXPECT_EQ(takeLines(), (std::vector<std::string>{"[AnimationQueue] Animation completed: a (remaining: 1)",
                                                     "[AnimationQueue] waitForAllAnimations: Complete"}));
    // The wait has ended although one animation is still active: it was registered after the wait
    // began.
    EXPECT_FALSE(later.isCompleted());
}

TEST_F(QueueFixture, TimeoutCompletesEverythingStillRegistered) {
    auto a = queue.registerAnimation("a");
    auto b = queue.registerAnimation("b");
    auto wait = queue.waitForAllAnimations();
    // The wait does not cover this one, yet the timeout completes it too, because it clears
    // whatever is registered at that moment.
    auto later = queue.registerAnimation("later");
    b.complete();
    EXPECT_EQ(takeLines(), (std::vector<std::string>{
                               "[AnimationQueue] Animation registered: a (active: 1)",
                               "[AnimationQueue] Animation registered: b (active: 2)",
                               "[AnimationQueue] waitForAllAnimations: Waiting for 2 animations...",
                               "[AnimationQueue]   Active: a, b",
                               "[AnimationQueue] Animation registered: later (active: 3)",
                               "[AnimationQueue] Animation completed: b (remaining: 2)"}));
    // The limit is 10 seconds: at 9999 ms the wait still holds, and one more millisecond ends it.
    pacer.advance(9999ms);
    EXPECT_FALSE(wait.isReady());
    pacer.advance(1ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wait.isReady());
    // The warning comes before the completions, while the names of the remaining animations can
    // still be listed.
    EXPECT_EQ(takeLines(), (std::vector<std::string>{
                               "[AnimationQueue] WARNING: Animation wait timed out! Remaining: a, later",
                               "[AnimationQueue] Animation completed: a (remaining: 1)",
                               "[AnimationQueue] Animation completed: later (remaining: 0)",
                               "[AnimationQueue] waitForAllAnimations: Complete"}));
    EXPECT_EQ(queue.activeCount(), 0u);
    EXPECT_TRUE(a.isCompleted());
    // The timeout has used up the handle, so the effect that finishes late gets false and changes
    // nothing.
    EXPECT_FALSE(a.complete());
}

// One failed animation ends the whole wait, even with b still running. The error goes to the log
// and is not thrown at the waiting code.
TEST_F(QueueFixture, AnErrorEndsTheWaitWithALogLine) {
    auto a = queue.registerAnimation("a");
    auto b = queue.registerAnimation("b");
    auto wait = queue.waitForAllAnimations();
    takeLines();
    a.completeWithError("no such effect");
    QCoreApplication::processEvents();
    EXPECT_TRUE(wait.isReady());
    EXPECT_EQ(takeLines(), (std::vector<std::string>{
                               "[AnimationQueue] Animation error: a - no such effect (remaining: 1)",
                               "[AnimationQueue] Animation wait error: no such effect",
                               "[AnimationQueue] waitForAllAnimations: Complete"}));
    EXPECT_FALSE(b.isCompleted());
}

// Turns the end of a wait into a word, so that a test can tell a reset from a normal finish. Only
// GameReset is caught; another exception passes on to whoever awaits the result. The task is taken
// by value so that it lives in this coroutine until it is done.
QCoro::Task<std::string> outcomeOf(QCoro::Task<> task) {
    try {
        co_await task;
        co_return "done";
    } catch (const GameReset&) {
        co_return "reset";
    }
}

TEST_F(QueueFixture, EndOfTheMatchEndsTheWaitAndSilencesADroppedQueue) {
    auto a = queue.registerAnimation("a");
    auto outcome = outcomeOf(queue.waitForAllAnimations());
    // Ends the match while a is still registered, so the wait can end only by the reset.
    lifetime.reset();
    QCoreApplication::processEvents();
    ASSERT_TRUE(outcome.isReady());
    EXPECT_EQ(runTask(std::move(outcome)), "reset");

    // A registration outliving its queue completes quietly.
    std::optional<AnimationQueue> shortLived(std::in_place, pacer);
    auto orphan = shortLived->registerAnimation("orphan");
    // Destroys the queue while orphan still holds its registration. Completing it afterwards must
    // work without the queue and still returns true.
    shortLived.reset();
    EXPECT_TRUE(orphan.complete());
}

}  // namespace
}  // namespace veyra::animation_queue_test
