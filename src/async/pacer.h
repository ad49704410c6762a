#pragma once

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

#include "async/match_lifetime.h"
#include "async/wait_node.h"

namespace veyra {

// Every sleep, timeout and animation wait of the game goes through a Pacer.
// In real time a wait lasts its duration; in instant mode (tests, headless
// matches) every wait resumes after zero delay through the event loop, in the
// order the waits were started.
class Pacer {
public:
    enum class Mode { realTime, instant };
    using Duration = std::chrono::milliseconds;

    explicit Pacer(Mode mode = Mode::realTime) : mode_(mode) {}

    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }

    // Hook for the animation settings: a duration factor (1 is normal speed,
    // smaller is faster) read afresh by every scaled wait.
    void setSpeedFactor(std::function<double()> factor) { speedFactor_ = std::move(factor); }
    double speedFactor() const;
    // round(base × factor), halves away from zero; never negative.
    Duration scaled(Duration base) const;

    // Runs `callback` from the event loop after `delay` (after zero delay in
    // instant mode). Nothing of the Pacer is needed by then.
    void schedule(Duration delay, std::function<void()> callback) const;

    class SleepAwaiter {
    public:
        SleepAwaiter(const Pacer& pacer, Duration delay, LifetimeToken lifetime)
            : pacer_(&pacer), delay_(delay), lifetime_(std::move(lifetime)) {}
        bool await_ready() const noexcept { return !lifetime_.isAlive(); }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume();

    private:
        const Pacer* pacer_;
        Duration delay_;
        LifetimeToken lifetime_;
        std::shared_ptr<detail::WaitNode> node_;
    };

    // co_await pacer.sleep(300ms, token): resumes after the delay, or throws
    // GameReset as soon as the token's match is reset or destroyed.
    SleepAwaiter sleep(Duration delay, LifetimeToken lifetime = {}) const {
        return SleepAwaiter(*this, delay, std::move(lifetime));
    }
    // A sleep of scaled(base).
    SleepAwaiter sleepScaled(Duration base, LifetimeToken lifetime = {}) const {
        return sleep(scaled(base), std::move(lifetime));
    }

    // The game's pacer (real time unless a headless run switches it).
    static Pacer& global();

private:
    Mode mode_;
    std::function<double()> speedFactor_;
};

}  // namespace veyra
