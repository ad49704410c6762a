#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "async/detach.h"
#include "async/match_lifetime.h"
#include "async/one_shot.h"
#include "async/pacer.h"
#include "async/run_task.h"
#include "base/log.h"

using namespace std::chrono_literals;
using veyra::GameReset;
using veyra::LifetimeToken;
using veyra::MatchLifetime;
using veyra::OneShot;
using veyra::Pacer;

namespace {

void drainEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Sets a flag when destroyed, to see a coroutine frame being freed.
struct FrameProbe {
    std::shared_ptr<bool> freed;
    ~FrameProbe() { *freed = true; }
};

// Stands in for a match: owns its lifetime and a signal its turn loop waits on.
class Owner {
public:
    explicit Owner(std::vector<std::string>& log) : log_(&log) {}

    QCoro::Task<> turnLoop(std::shared_ptr<bool> frameFreed) {
        FrameProbe probe{std::move(frameFreed)};
        const LifetimeToken token = lifetime_.token();
        const int choice = co_await answer_.wait(token);
        // Only reached while the owner lives.
        log_->push_back("answered " + std::to_string(choice) + " turn " + std::to_string(turn_));
    }

    OneShot<int>& answer() { return answer_; }

private:
    std::vector<std::string>* log_;
    int turn_ = 3;
    OneShot<int> answer_;
    MatchLifetime lifetime_;  // declared last: ends first, before the signal dies
};

}  // namespace

TEST(MatchLifetimeTest, DestroyedOwnerStopsItsWaitingCoroutineAndFreesTheFrame) {
    veyra::LogCapture capture;
    std::vector<std::string> log;
    auto frameFreed = std::make_shared<bool>(false);
    auto owner = std::make_unique<Owner>(log);
    veyra::detach(owner->turnLoop(frameFreed), "TurnLoop");
    drainEvents();
    EXPECT_FALSE(*frameFreed);

    owner.reset();
    EXPECT_FALSE(*frameFreed);  // woken from the event loop, not inside the destructor
    drainEvents();

    EXPECT_TRUE(*frameFreed);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.lines().empty());  // a reset is no failure
}

TEST(MatchLifetimeTest, OwnerThatLivesGetsTheAnswer) {
    std::vector<std::string> log;
    auto frameFreed = std::make_shared<bool>(false);
    Owner owner(log);
    auto task = owner.turnLoop(frameFreed);
    owner.answer().complete(2);
    veyra::runTask(std::move(task));
    EXPECT_EQ(log, std::vector<std::string>{"answered 2 turn 3"});
}

TEST(MatchLifetimeTest, ResetStopsSleepersAndOnlyEndsTokensTakenBeforeIt) {
    Pacer pacer(Pacer::Mode::realTime);
    MatchLifetime lifetime;
    const LifetimeToken before = lifetime.token();
    auto sleeper = [&](LifetimeToken token) -> QCoro::Task<std::string> {
        try {
            co_await pacer.sleep(1h, token);
            co_return "woke";
        } catch (const GameReset& e) {
            co_return e.what();
        }
    };
    auto task = sleeper(before);
    lifetime.reset();
    // Stopped at once, not after the hour (far beyond runTask's limit).
    EXPECT_EQ(veyra::runTask(std::move(task)), "Match was reset");
    EXPECT_FALSE(before.isAlive());
    EXPECT_THROW(before.check(), GameReset);

    const LifetimeToken after = lifetime.token();
    EXPECT_TRUE(after.isAlive());
    EXPECT_NO_THROW(after.check());
    // A wait begun on an ended token does not suspend at all.
    EXPECT_EQ(veyra::runTask(sleeper(before)), "Match was reset");
}
