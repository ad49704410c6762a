/*
 * Works out an animation's progress from the clock and lets a pacer timer end the finite runs.
 * Each run passes through start(), which records the mode, start value and start time that value()
 * reads. stop() and end() freeze the result in held_.
 */
#include "ui/kit/motion/timeline.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "base/numeric.h"

namespace veyra {

Timeline::Timeline(const Clock& clock, const Pacer& pacer, Duration duration)
    : clock_(&clock), pacer_(&pacer), duration_(duration) {
    if (duration.count() < 0)
        throw std::invalid_argument("Timeline: duration must not be negative, got " +
                                    std::to_string(duration.count()) + " ms");
}

void Timeline::forward() { start(Run::forward, 0, duration_); }

void Timeline::repeat(bool reverse) { start(reverse ? Run::repeatReverse : Run::repeat, 0, Duration(-1)); }

void Timeline::reverse() {
    const double from = value();
    // The time left shrinks with the value: from 0.25 of a 400 ms run, the end comes after 100 ms.
    start(Run::reverse, from, Duration(roundHalfAway(from * static_cast<double>(duration_.count()))));
}

void Timeline::stop() {
    // Read while run_ still names the run; afterwards value() would return the old held_.
    held_ = value();
    run_ = Run::none;
    endTimer_.cancel();
}

void Timeline::hold(double value) {
    stop();
    held_ = clampSafe(value, 0.0, 1.0);
}

double Timeline::elapsedDurations() const {
    // A zero duration counts as complete, which also avoids dividing by zero below.
    if (duration_.count() == 0) return 1;
    const double micros = static_cast<double>(clock_->nowMicros() - startMicros_);
    if (micros <= 0) return 0;
    return micros / (static_cast<double>(duration_.count()) * 1000.0);
}

double Timeline::value() const {
    switch (run_) {
    case Run::none: return held_;
    case Run::forward: return clampSafe(elapsedDurations(), 0.0, 1.0);
    case Run::reverse: return clampSafe(from_ - elapsedDurations(), 0.0, 1.0);
    case Run::repeat: {
        if (duration_.count() == 0) return 1;
        const double e = elapsedDurations();
        return e - std::floor(e);
    }
    case Run::repeatReverse: {
        if (duration_.count() == 0) return 1;
        const double e = elapsedDurations();
        const double whole = std::floor(e);
        const double part = e - whole;
        // Odd passes run backwards: 1.25 durations in, whole is 1 and part 0.25, giving 0.75.
        return std::fmod(whole, 2.0) == 0 ? part : 1 - part;
    }
    }
    return held_;
}

void Timeline::start(Run run, double from, Duration untilEnd) {
    endTimer_.cancel();
    run_ = run;
    from_ = from;
    startMicros_ = clock_->nowMicros();
    // A negative time marks a repeating run, which gets no end timer.
    if (untilEnd.count() < 0) return;
    const double finalValue = run == Run::reverse ? 0.0 : 1.0;
    endTimer_ = pacer_->startTimer(untilEnd, [this, finalValue] { end(finalValue); });
}

void Timeline::end(double finalValue) {
    // The state is settled before the callback, which may then start a new run.
    run_ = Run::none;
    held_ = finalValue;
    // A copy: the callback may destroy this timeline.
    const auto onEnd = onEnd_;
    if (onEnd) onEnd();
}

}  // namespace veyra
