/*
 * Blends between two numbers along a curve, with a Timeline supplying the progress and value()
 * doing the sum on each read.
 */
#include "ui/kit/motion/animated_value.h"

namespace veyra {

AnimatedValue::AnimatedValue(const Clock& clock, const Pacer& pacer, Timeline::Duration duration, double initial,
                             CubicBezier curve)
    : timeline_(clock, pacer, duration), curve_(curve), from_(initial), to_(initial) {}

void AnimatedValue::setOnEnd(std::function<void()> onEnd) { timeline_.setOnEnd(std::move(onEnd)); }

void AnimatedValue::animateTo(double target) {
    if (target == to_) return;
    // Must come before to_ changes and the timeline restarts: halfway through a linear glide from
    // 0 to 10, the next run starts at 5.
    from_ = value();
    to_ = target;
    timeline_.forward();
}

void AnimatedValue::jumpTo(double value) {
    timeline_.stop();
    from_ = value;
    to_ = value;
}

double AnimatedValue::value() const {
    if (from_ == to_) return to_;
    if (!timeline_.isRunning() && timeline_.value() >= 1) return to_;
    return from_ + (to_ - from_) * curve_(timeline_.value());
}

}  // namespace veyra
