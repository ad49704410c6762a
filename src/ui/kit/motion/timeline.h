#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "async/pacer.h"
#include "base/clock.h"

namespace veyra {

// The one animation driver of the views: a duration and a start time on an
// injected clock. Its value is worked out from the clock whenever it is read,
// never stored on frame ticks, so a picture taken at any moment shows that
// moment. A run's end is a timer on the pacer (the match's on the match
// screen): instant and manual pacing end runs in due order with every other
// wait, and then onEnd runs.
//
// Views derive their values from it through TweenSequence and Interval.
class Timeline {
public:
    using Duration = std::chrono::milliseconds;

    // Throws std::invalid_argument for a negative duration. The clock and the
    // pacer must outlive the timeline.
    Timeline(const Clock& clock, const Pacer& pacer, Duration duration);

    // Runs when a forward or reverse run reaches its end (never for a
    // repeating run, nor after stop()). It may destroy the timeline.
    void setOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }

    // Once from 0 to 1; a completed run reads 1.
    void forward();
    // From 0 to 1 again and again, or with `reverse` forward and back.
    void repeat(bool reverse = false);
    // From the current value back to 0, at the same pace.
    void reverse();
    // Holds the current value; a pending end is cancelled.
    void stop();
    // Stops and holds `value` (held to 0..1): an animation set to a point
    // without running, such as its end.
    void hold(double value);

    double value() const;
    bool isRunning() const { return run_ != Run::none; }
    Duration duration() const { return duration_; }

private:
    enum class Run { none, forward, reverse, repeat, repeatReverse };

    // Runs elapsed since the start, in durations.
    double elapsedDurations() const;
    void start(Run run, double from, Duration untilEnd);
    void end(double finalValue);

    const Clock* clock_;
    const Pacer* pacer_;
    Duration duration_;
    Run run_ = Run::none;
    std::int64_t startMicros_ = 0;
    double from_ = 0;
    double held_ = 0;
    PacerTimer endTimer_;
    std::function<void()> onEnd_;
};

}  // namespace veyra
