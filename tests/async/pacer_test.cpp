#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <string>
#include <vector>

#include "async/one_shot.h"
#include "async/pacer.h"
#include "async/run_task.h"
#include "base/clock.h"

using namespace std::chrono_literals;
using veyra::Pacer;
using veyra::runTask;

namespace {

QCoro::Task<> sleepAndRecord(const Pacer& pacer, std::chrono::milliseconds delay, std::vector<int>& order) {
    co_await pacer.sleep(delay);
    order.push_back(static_cast<int>(delay.count()));
}

// Three concurrent sleeps, started in the order given; answers the order in
// which they resumed.
QCoro::Task<std::vector<int>> sleepThree(const Pacer& pacer, std::chrono::milliseconds first,
                                         std::chrono::milliseconds second, std::chrono::milliseconds third) {
    std::vector<int> order;
    auto a = sleepAndRecord(pacer, first, order);
    auto b = sleepAndRecord(pacer, second, order);
    auto c = sleepAndRecord(pacer, third, order);
    co_await a;
    co_await b;
    co_await c;
    co_return order;
}

}  // namespace

TEST(PacerTest, InstantModeResumesConcurrentWaitsInDueOrderWithoutWaiting) {
    Pacer pacer(Pacer::Mode::instant);
    // Waits of hours end within runTask's limit only if none of them waits in
    // real time; no clock reading that a loaded machine could upset.
    EXPECT_EQ(runTask(sleepThree(pacer, 3h, 1h, 2h)), (std::vector<int>{3'600'000, 7'200'000, 10'800'000}));
    EXPECT_EQ(pacer.virtualNow(), 3h);
}

namespace {

QCoro::Task<> twoStepsOf(const Pacer& pacer, std::chrono::milliseconds step, std::vector<std::string>& log) {
    co_await pacer.sleep(step);
    log.push_back("step 1 at " + std::to_string(pacer.virtualNow().count()));
    co_await pacer.sleep(step);
    log.push_back("step 2 at " + std::to_string(pacer.virtualNow().count()));
}

QCoro::Task<std::string> animationAgainstTimeLimit(const Pacer& pacer, std::chrono::milliseconds animation,
                                                   std::chrono::milliseconds limit) {
    veyra::OneShot<> done;
    auto timer = pacer.startTimer(animation, [&done] { done.complete(); });
    try {
        co_await done.waitWithTimeout(limit, {}, pacer);
        co_return "finished at " + std::to_string(pacer.virtualNow().count());
    } catch (const veyra::WaitTimeout&) {
        co_return "timed out at " + std::to_string(pacer.virtualNow().count());
    }
}

}  // namespace

TEST(PacerTest, InstantModeQueuesAFollowUpWaitBeforeALaterDueTimerFires) {
    Pacer pacer(Pacer::Mode::instant);
    std::vector<std::string> log;
    auto timer = pacer.startTimer(150ms, [&] { log.push_back("timer at " + std::to_string(pacer.virtualNow().count())); });
    runTask(twoStepsOf(pacer, 100ms, log));
    EXPECT_EQ(log, (std::vector<std::string>{"step 1 at 100", "timer at 150", "step 2 at 200"}));
}

namespace {

// Woken through the event loop by a timer's signal, then sleeps a little.
QCoro::Task<> wakeThenSleep(const Pacer& pacer, veyra::OneShot<>& signal, std::vector<std::string>& log) {
    co_await signal.wait();
    log.push_back("woken at " + std::to_string(pacer.virtualNow().count()));
    co_await pacer.sleep(10ms);
    log.push_back("slept to " + std::to_string(pacer.virtualNow().count()));
    co_await pacer.sleep(10ms);
    log.push_back("done at " + std::to_string(pacer.virtualNow().count()));
}

// Sleeps one virtual millisecond at a time until a real-time timer says stop.
QCoro::Task<int> sleepUntilStopped(const Pacer& pacer, const bool& stop) {
    int steps = 0;
    while (!stop) {
        co_await pacer.sleep(1ms);
        ++steps;
    }
    co_return steps;
}

}  // namespace

TEST(PacerTest, InstantModeRunsWhatAWaitWokeThroughTheEventLoopBeforeTheNextWait) {
    Pacer pacer(Pacer::Mode::instant);
    veyra::OneShot<> signal;
    std::vector<std::string> log;
    auto wake = pacer.startTimer(100ms, [&] { signal.complete(); });
    auto later = pacer.startTimer(115ms, [&] { log.push_back("timer at " + std::to_string(pacer.virtualNow().count())); });
    runTask(wakeThenSleep(pacer, signal, log));
    EXPECT_EQ(log, (std::vector<std::string>{"woken at 100", "slept to 110", "timer at 115", "done at 120"}));
}

TEST(PacerTest, InstantModeLetsRealTimersRunWhileWaitsFollowEachOther) {
    // An endless run of instant waits must still hand the loop back, or no
    // real timer (a hang watch, runTask's own time limit) could ever fire.
    Pacer pacer(Pacer::Mode::instant);
    bool stop = false;
    QTimer::singleShot(30ms, [&stop] { stop = true; });
    EXPECT_GT(runTask(sleepUntilStopped(pacer, stop), 60s), 0);
}

TEST(PacerTest, InstantModeRacesAnAnimationAgainstItsTimeLimitAsRealTimeWould) {
    Pacer pacer(Pacer::Mode::instant);
    EXPECT_EQ(runTask(animationAgainstTimeLimit(pacer, 300ms, 5000ms)), "finished at 300");
    // The cancelled time limit never moved virtual time.
    EXPECT_EQ(runTask(animationAgainstTimeLimit(pacer, 5000ms, 300ms)), "timed out at 600");
}

TEST(PacerTest, ManualModeRunsOnlyWhatFallsDueWithinEachAdvance) {
    Pacer pacer(Pacer::Mode::manual);
    veyra::FakeClock clock(1'000'000);
    pacer.bindClock(&clock);
    std::vector<std::string> log;
    auto record = [&](std::string tag) {
        return [&log, &clock, &pacer, tag] {
            log.push_back(tag + "@" + std::to_string(pacer.virtualNow().count()) + "/" +
                          std::to_string(clock.nowMillis()));
        };
    };
    auto late = pacer.startTimer(250ms, record("late"));
    auto tieA = pacer.startTimer(100ms, record("tieA"));
    auto tieB = pacer.startTimer(100ms, record("tieB"));
    auto steps = twoStepsOf(pacer, 60ms, log);

    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty());

    pacer.advance(120ms);  // the follow-up wait (due 120) falls due within the span
    EXPECT_EQ(log, (std::vector<std::string>{"step 1 at 60", "tieA@100/1100", "tieB@100/1100", "step 2 at 120"}));
    EXPECT_EQ(pacer.virtualNow(), 120ms);
    EXPECT_EQ(clock.nowMillis(), 1120);

    log.clear();
    pacer.advance(129ms);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(clock.nowMillis(), 1249);
    pacer.advance(1ms);
    EXPECT_EQ(log, std::vector<std::string>{"late@250/1250"});
    EXPECT_TRUE(steps.isReady());
}

TEST(PacerTest, CancelledOrDroppedTimersNeverFire) {
    for (auto mode : {Pacer::Mode::manual, Pacer::Mode::instant, Pacer::Mode::realTime}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Pacer pacer(mode);
        std::vector<std::string> log;
        auto kept = pacer.startTimer(5ms, [&] { log.push_back("kept"); });
        auto cancelled = pacer.startTimer(1ms, [&] { log.push_back("cancelled"); });
        { auto dropped = pacer.startTimer(1ms, [&] { log.push_back("dropped"); }); }
        cancelled.cancel();
        EXPECT_FALSE(cancelled.isActive());
        EXPECT_TRUE(kept.isActive());
        if (mode == Pacer::Mode::manual) {
            pacer.advance(10ms);
        } else {
            // The first callback to run ends the wait; the limit only ends a
            // wait for a timer that never fires.
            QElapsedTimer elapsed;
            elapsed.start();
            while (log.empty() && elapsed.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        EXPECT_EQ(log, std::vector<std::string>{"kept"});
        EXPECT_FALSE(kept.isActive());
    }
}

TEST(PacerTest, InstantModeCopesWithEveryWaitCancelledBeforeItsTurnComes) {
    Pacer pacer(Pacer::Mode::instant);
    bool fired = false;
    {
        auto dropped = pacer.startTimer(1ms, [&] { fired = true; });
    }
    // The step posted for the dropped timer finds nothing to run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(fired);
    EXPECT_EQ(pacer.virtualNow(), 0ms);
}

TEST(PacerTest, RealTimeModeResumesByDelay) {
    // The long wait starts first and the short ones after it in their own due
    // order: they overtake it only by their real delays. A busy machine may hold
    // the test between two starts, but the short ones' order cannot turn, and
    // swapping either with the long one would take a hold of over a third of a
    // second.
    Pacer pacer(Pacer::Mode::realTime);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(runTask(sleepThree(pacer, 400ms, 20ms, 40ms)), (std::vector<int>{20, 40, 400}));
    EXPECT_GE(elapsed.elapsed(), 399);
}

TEST(PacerTest, InstantSleepNeverResumesInsideTheCaller) {
    Pacer pacer(Pacer::Mode::instant);
    std::vector<int> order;
    auto task = sleepAndRecord(pacer, 0ms, order);
    EXPECT_TRUE(order.empty());
    runTask(std::move(task));
    EXPECT_EQ(order, std::vector<int>{0});
}

TEST(PacerTest, ScaledDurationsFollowTheSpeedFactorHook) {
    Pacer pacer;
    EXPECT_EQ(pacer.scaled(500ms), 500ms);
    double factor = 0.0625;
    pacer.setSpeedFactor([&] { return factor; });
    // Halves round away from zero: 12.5 -> 13, 187.5 -> 188.
    EXPECT_EQ(pacer.scaled(200ms), 13ms);
    EXPECT_EQ(pacer.scaled(3000ms), 188ms);
    factor = 2.0;  // read afresh on every call
    EXPECT_EQ(pacer.scaled(1200ms), 2400ms);
}

TEST(PacerTest, WaitObserverSeesEachSleepHandedBackBeforeTheCoroutineGoesOn) {
    Pacer pacer(Pacer::Mode::instant);
    std::vector<std::string> events;
    pacer.setWaitObserver([&] { events.push_back("observed"); });
    runTask([&]() -> QCoro::Task<> {
        co_await pacer.sleep(10ms);
        events.push_back("resumed");
        co_await pacer.sleep(5ms);
        events.push_back("resumed");
    }());
    EXPECT_EQ(events, (std::vector<std::string>{"observed", "resumed", "observed", "resumed"}));

    // A wait ended by its match is not a quiet point; an unset observer costs nothing.
    veyra::MatchLifetime lifetime;
    auto token = lifetime.token();
    lifetime.reset();
    events.clear();
    EXPECT_THROW(runTask([&]() -> QCoro::Task<> { co_await pacer.sleep(10ms, token); }()), veyra::GameReset);
    EXPECT_TRUE(events.empty());
    pacer.setWaitObserver(nullptr);
    runTask([&]() -> QCoro::Task<> { co_await pacer.sleep(1ms); }());
    EXPECT_TRUE(events.empty());
}
