#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "async/run_task.h"

using namespace std::chrono_literals;
using veyra::Pacer;
using veyra::runTask;

namespace {

QCoro::Task<> sleepAndRecord(const Pacer& pacer, std::chrono::milliseconds delay, std::vector<int>& order) {
    co_await pacer.sleep(delay);
    order.push_back(static_cast<int>(delay.count()));
}

// Sleeps of 3, 1 and 2 units, started in that order.
QCoro::Task<std::vector<int>> sleepThree(const Pacer& pacer, std::chrono::milliseconds unit) {
    std::vector<int> order;
    auto a = sleepAndRecord(pacer, 3 * unit, order);
    auto b = sleepAndRecord(pacer, 1 * unit, order);
    auto c = sleepAndRecord(pacer, 2 * unit, order);
    co_await a;
    co_await b;
    co_await c;
    co_return order;
}

}  // namespace

TEST(PacerTest, InstantModeResumesInStartOrderWithoutWaiting) {
    Pacer pacer(Pacer::Mode::instant);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(runTask(sleepThree(pacer, 1000ms)), (std::vector<int>{3000, 1000, 2000}));
    EXPECT_LT(elapsed.elapsed(), 900);
}

TEST(PacerTest, RealTimeModeResumesByDelay) {
    Pacer pacer(Pacer::Mode::realTime);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(runTask(sleepThree(pacer, 20ms)), (std::vector<int>{20, 40, 60}));
    EXPECT_GE(elapsed.elapsed(), 59);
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
