#pragma once

#include <chrono>
#include <string>

#include <QObject>

namespace veyra {

// The one speed factor of every timed presentation in a match. It scales
// durations: 1 is normal, smaller is faster, larger is slower. Not stored
// between runs.
class AnimationConfig : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinMultiplier = 0.0625;
    static constexpr double kMaxMultiplier = 2.0;
    static constexpr int kActivationDisplayBaseMs = 3000;
    static constexpr int kMovementStepBaseMs = 200;
    static constexpr int kPhaseAnnouncementBaseMs = 1200;

    AnimationConfig() = default;

    // The process-wide instance, created at first use.
    static AnimationConfig& instance();

    double speedMultiplier() const { return speedMultiplier_; }
    // Clamped into [0.0625, 2]; notifies only when the stored value changes.
    void setSpeedMultiplier(double value);

    // round(base x multiplier), halves away from zero.
    std::chrono::milliseconds getScaledDuration(int baseMs) const;
    std::chrono::milliseconds activationDisplayDuration() const;
    std::chrono::milliseconds movementStepDuration() const;
    std::chrono::milliseconds phaseAnnouncementDuration() const;

    // A short text for the current multiplier, e.g. "Normal", "2x Fast", "1.3x Fast".
    std::string speedLabel() const;

Q_SIGNALS:
    void changed();

private:
    double speedMultiplier_ = 1.0;
};

}  // namespace veyra
