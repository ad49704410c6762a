#pragma once

#include <functional>

#include "ui/kit/motion/timeline.h"
#include "ui/kit/motion/tween.h"

namespace veyra {

// A number that glides to each new target over a fixed time (an opacity, a
// hover strength): the next run starts from wherever the value stands, so a
// change of mind halfway turns back smoothly. Read from the clock like every
// Timeline.
class AnimatedValue {
public:
    // The clock and the pacer must outlive the value.
    AnimatedValue(const Clock& clock, const Pacer& pacer, Timeline::Duration duration, double initial,
                  CubicBezier curve = curves::linear);

    // Runs when a run reaches its target (not after jumpTo). It may destroy
    // the value.
    void setOnEnd(std::function<void()> onEnd);

    // Glides from the current value to `target`; nothing runs when the value
    // already heads there.
    void animateTo(double target);
    // Stands at `value` at once.
    void jumpTo(double value);

    double value() const;
    double target() const { return to_; }
    bool isRunning() const { return timeline_.isRunning(); }

private:
    Timeline timeline_;
    CubicBezier curve_;
    double from_;
    double to_;
};

}  // namespace veyra
