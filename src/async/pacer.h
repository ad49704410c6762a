#pragma once

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "async/match_lifetime.h"
#include "async/wait_node.h"

namespace veyra {

class FakeClock;

namespace detail {
struct VirtualSchedule;
struct PacerTimerState;
}  // namespace detail

// A one-shot timer started by Pacer::startTimer. Cancelled by cancel() or by
// destroying the handle; a cancelled timer never calls its callback, and the
// callback (with whatever it captured) is released at once.
class PacerTimer {
public:
    PacerTimer() = default;
    PacerTimer(PacerTimer&&) noexcept = default;
    PacerTimer& operator=(PacerTimer&& other) noexcept;
    PacerTimer(const PacerTimer&) = delete;
    PacerTimer& operator=(const PacerTimer&) = delete;
    ~PacerTimer() { cancel(); }

    // True until the timer fired or was cancelled.
    bool isActive() const;
    void cancel();

private:
    friend class Pacer;
    explicit PacerTimer(std::shared_ptr<detail::PacerTimerState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::PacerTimerState> state_;
};

// Every sleep, timeout and animation wait of the game goes through a Pacer.
//
// realTime: a wait lasts its duration.
// instant (tests, headless matches): virtual time. Each wait and timer is due
//   at the pacer's virtual now plus its delay. They complete with no real
//   delay in due order (ties in start order) and virtual now moves to each
//   one's due time. The next one completes only once the event loop has run
//   what the previous one woke, so a coroutine's follow-up wait is queued
//   before a later-due timeout fires: concurrent waits finish in the order
//   real time would give.
// manual (tests only): virtual time that moves only through advance().
class Pacer {
public:
    enum class Mode { realTime, instant, manual };
    using Duration = std::chrono::milliseconds;

    explicit Pacer(Mode mode = Mode::realTime);
    ~Pacer();
    // Pending waits belong to one pacer's time line.
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

    Mode mode() const { return mode_; }
    // Waits already pending in virtual time stay on it; leaving manual mode
    // for instant lets them complete.
    void setMode(Mode mode);

    // Hook for the animation settings: a duration factor (1 is normal speed,
    // smaller is faster) read afresh by every scaled wait.
    void setSpeedFactor(std::function<double()> factor) { speedFactor_ = std::move(factor); }
    double speedFactor() const;
    // round(base × factor), halves away from zero; never negative.
    Duration scaled(Duration base) const;

    // Runs `callback` from the event loop after `delay`. Nothing of the Pacer
    // object is needed by then in real and instant mode.
    void schedule(Duration delay, std::function<void()> callback) const;

    // As schedule, but cancellable through the returned handle.
    [[nodiscard]] PacerTimer startTimer(Duration delay, std::function<void()> callback) const;

    // Virtual time (instant and manual mode): milliseconds since the pacer
    // was made. Stays 0 in real time.
    Duration virtualNow() const;

    // Manual mode: runs every wait and timer due within `duration` from
    // virtual now, in due order (ties in start order). After each one it lets
    // the event loop run what that one woke, so follow-up waits falling due
    // within the span run too. Moves virtual now, and a bound clock, to each
    // due time and finally to the end of the span. Ignored in other modes.
    void advance(Duration duration);
    // A clock moved along with virtual time (nullptr unbinds). The clock must
    // outlive the binding.
    void bindClock(FakeClock* clock);

    class SleepAwaiter {
    public:
        SleepAwaiter(const Pacer& pacer, Duration delay, LifetimeToken lifetime)
            : pacer_(&pacer), delay_(delay), lifetime_(std::move(lifetime)), observer_(pacer.waitObserver_) {}
        bool await_ready() const noexcept { return !lifetime_.isAlive(); }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume();

    private:
        const Pacer* pacer_;
        Duration delay_;
        LifetimeToken lifetime_;
        std::shared_ptr<detail::WaitNode> node_;
        PacerTimer timer_;
        // Held here: the wait may end after the pacer is gone.
        std::shared_ptr<const std::function<void()>> observer_;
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

    // Tools and tests: called each time a sleep of this pacer hands control
    // back to its coroutine (a quiet point of the match). Empty: nothing.
    void setWaitObserver(std::function<void()> observer) {
        waitObserver_ = observer ? std::make_shared<const std::function<void()>>(std::move(observer)) : nullptr;
    }

    // The game's pacer (real time unless a headless run switches it).
    static Pacer& global();

    // Instant mode runs waits in batches without returning to the event loop
    // in between. A caller that runs the loop until some work is done (a
    // test's or tool's runTask) calls this when the work is done, so that
    // virtual time stops there rather than running on through the batch.
    static void endInstantBatches();

private:
    // Fires `callback`, or else resumes `node` (a sleep's wake-up needs no
    // wrapper of its own).
    std::shared_ptr<detail::PacerTimerState> start(Duration delay, std::function<void()> callback,
                                                   std::shared_ptr<detail::WaitNode> node = nullptr) const;

    Mode mode_;
    std::function<double()> speedFactor_;
    std::shared_ptr<const std::function<void()>> waitObserver_;
    std::shared_ptr<detail::VirtualSchedule> schedule_;
};

}  // namespace veyra
