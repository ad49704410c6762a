/*
 * Holds one clamped speed factor, scales base durations by it and describes it as text. The named
 * durations go through getScaledDuration() at each call, so a new factor applies to durations
 * asked for later, not to those already handed out.
 */
#include "services/animation_config.h"

#include "base/numeric.h"

namespace veyra {

AnimationConfig& AnimationConfig::instance() {
    static AnimationConfig config;
    return config;
}

void AnimationConfig::setSpeedMultiplier(double value) {
    const double clamped = clampSafe(value, kMinMultiplier, kMaxMultiplier);
    // Compared after clamping: asking for 5 while 2 is stored emits nothing.
    if (clamped == speedMultiplier_) return;
    speedMultiplier_ = clamped;
    // Emitted after the store, so a directly connected slot reads the new value.
    Q_EMIT changed();
}

std::chrono::milliseconds AnimationConfig::getScaledDuration(int baseMs) const {
    // At 0.0625 a 200 ms step is 12.5, which becomes 13 ms.
    return std::chrono::milliseconds(roundHalfAway(static_cast<double>(baseMs) * speedMultiplier_));
}

std::chrono::milliseconds AnimationConfig::activationDisplayDuration() const {
    return getScaledDuration(kActivationDisplayBaseMs);
}

std::chrono::milliseconds AnimationConfig::movementStepDuration() const {
    return getScaledDuration(kMovementStepBaseMs);
}

std::chrono::milliseconds AnimationConfig::phaseAnnouncementDuration() const {
    return getScaledDuration(kPhaseAnnouncementBaseMs);
}

std::string AnimationConfig::speedLabel() const {
    const double m = speedMultiplier_;
    // Tested from the fastest up, so a fixed label covers a range: 0.3 reads as "2x Fast".
    if (m <= 0.0625) return "16x Fast";
    if (m <= 0.125) return "8x Fast";
    if (m <= 0.25) return "4x Fast";
    if (m <= 0.5) return "2x Fast";
    if (m >= 2) return "0.5x Slow";
    if (m >= 1.5) return "0.67x Slow";
    if (m >= 0.9 && m <= 1.1) return "Normal";
    // Between normal and 0.67x: slower than normal, so never "Fast".
    if (m > 1.1) return formatOneDecimal(1.0 / m) + "x Slow";
    // Left for values between 0.5 and 0.9: 0.625 gives "1.6x Fast".
    return formatOneDecimal(1.0 / m) + "x Fast";
}

}  // namespace veyra
