/*
 * Slides a unit along a path on timer frames, and changes the match only at the end. A start
 * request looks up and checks the path, then each frame reports an interpolated position and books
 * the next frame. Once the last cell has been held for a step, the move operation runs, the state
 * is cleared and the completion callback hears the outcome. Listeners may stop the animation from
 * inside a position report, so the code checks the running flag after each one.
 */
#include "controller/unit_movement_animator.h"

#include "base/numeric.h"
#include "services/animation_config.h"

namespace veyra {

VisualPosition VisualPosition::fromPosition(const Position& cell) {
    return {static_cast<double>(cell.row), static_cast<double>(cell.col)};
}

// Each axis is blended separately and t is not clamped: from column 2 to column 3, t = 0.25 gives
// 2.25.
VisualPosition VisualPosition::lerp(const VisualPosition& other, double t) const {
    return {row + (other.row - row) * t, col + (other.col - col) * t};
}

std::string VisualPosition::toString() const {
    return "VisualPosition(" + formatReal(row) + ", " + formatReal(col) + ")";
}

UnitMovementAnimator::UnitMovementAnimator(MoveOperations operations, PositionUpdate onPositionUpdate,
                                           Completion onComplete, std::function<void()> onRepaint,
                                           const Pacer& pacer, const AnimationConfig& animationConfig)
    : operations_(std::move(operations)),
      onPositionUpdate_(std::move(onPositionUpdate)),
      onComplete_(std::move(onComplete)),
      onRepaint_(std::move(onRepaint)),
      pacer_(pacer),
      animationConfig_(animationConfig) {}

std::chrono::milliseconds UnitMovementAnimator::stepDuration() const {
    return animationConfig_.movementStepDuration();
}

std::chrono::milliseconds UnitMovementAnimator::frameDuration() const {
    const std::int64_t step = stepDuration().count();
    const std::int64_t frame = roundHalfAway(static_cast<double>(step) / static_cast<double>(kSubFramesPerStep));
    return std::chrono::milliseconds(clampSafe(frame, kMinFrameMs, step));
}

// The position is stored before the callbacks run, so a listener that reads it back sees the new
// value.
void UnitMovementAnimator::report(const VisualPosition& position) {
    currentVisualPosition_ = position;
    if (onPositionUpdate_) onPositionUpdate_(position);
    if (onRepaint_) onRepaint_();
}

void UnitMovementAnimator::startMovement(const UnitPtr& unit, const Position& target) {
    // A refusal carries a null unit and no target, and leaves a movement already under way
    // untouched.
    const auto refuse = [this](const char* text) {
        if (onComplete_) onComplete_(false, std::string(text), nullptr, std::nullopt);
    };
    if (isAnimating_) return refuse(kAnotherMovement);
    if (!unit) return refuse(kInvalidState);
    std::optional<PathResult> result = operations_.getPathTo ? operations_.getPathTo(unit, target) : std::nullopt;
    if (!result || !result->found || result->path.empty()) return refuse(kNoValidPath);
    // A cost equal to the unit's movement is allowed: with movement 3, cost 3 goes and cost 4 is
    // refused.
    if (result->cost > unit->effectiveMoveWithItems()) return refuse(kOutOfRange);

    isAnimating_ = true;
    unit_ = unit;
    path_ = std::move(result->path);
    currentStep_ = 0;
    subFrame_ = 0;
    report(VisualPosition::fromPosition(path_.front()));
    // A listener may have stopped the animator while it was told.
    if (isAnimating_) animateNextFrame();
}

void UnitMovementAnimator::animateNextFrame() {
    if (!isAnimating_ || !unit_ || path_.empty()) {
        cleanup();
        return;
    }
    const auto length = static_cast<std::int64_t>(path_.size());
    ++subFrame_;
    if (subFrame_ >= kSubFramesPerStep) {
        subFrame_ = 0;
        ++currentStep_;
        // The last cell gets a full step too: a three-cell path glides during steps 0 and 1, rests
        // during step 2 and completes when the count reaches 3.
        if (currentStep_ >= length) {
            completeMovement();
            return;
        }
    }
    // On the last cell only the arrival is reported; the resting frames have nothing new to draw.
    if (currentStep_ < length - 1 || subFrame_ == 0) {
        const auto from = VisualPosition::fromPosition(path_[static_cast<std::size_t>(currentStep_)]);
        const auto next = std::min(currentStep_ + 1, length - 1);
        const auto to = VisualPosition::fromPosition(path_[static_cast<std::size_t>(next)]);
        report(from.lerp(to, static_cast<double>(subFrame_) / static_cast<double>(kSubFramesPerStep)));
        if (!isAnimating_) return;
    }
    frameTimer_ = pacer_.startTimer(frameDuration(), [this] { animateNextFrame(); });
}

void UnitMovementAnimator::completeMovement() {
    if (!unit_ || path_.empty()) {
        cleanup();
        if (onComplete_) onComplete_(false, std::string(kInvalidState), nullptr, std::nullopt);
        return;
    }
    // Copies, because cleanup clears both members before the completion callback needs them.
    const UnitPtr unit = unit_;
    const Position target = path_.back();
    report(VisualPosition::fromPosition(target));
    if (!isAnimating_) return;
    std::optional<std::string> refusal =
        operations_.moveUnit ? operations_.moveUnit(unit, target) : std::optional<std::string>(kInvalidState);
    // Clearing first lets the completion callback start another movement without being refused as
    // already animating.
    cleanup();
    if (onComplete_) onComplete_(!refusal.has_value(), refusal, unit, target);
}

void UnitMovementAnimator::cleanup() {
    frameTimer_.cancel();
    frameTimer_ = PacerTimer();
    isAnimating_ = false;
    unit_ = nullptr;
    path_.clear();
    currentVisualPosition_.reset();
    currentStep_ = 0;
    subFrame_ = 0;
}

}  // namespace veyra
