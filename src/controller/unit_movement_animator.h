#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "model/board/path_finder.h"
#include "model/board/position.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class AnimationConfig;

// A moving unit's drawn position in fractional rows and columns.
struct VisualPosition {
    double row = 0;
    double col = 0;

    static VisualPosition fromPosition(const Position& cell);
    VisualPosition lerp(const VisualPosition& other, double t) const;
    // "VisualPosition(3.0, 4.0)": shortest round-trip numbers, ".0" on whole ones.
    std::string toString() const;

    friend bool operator==(const VisualPosition&, const VisualPosition&) = default;
};

// Walks a unit along its path tile by tile in 8 sub-frames per tile,
// reporting its drawn position after each, and only at the end commits the
// move; until then the unit stays on its start cell in the match state.
// Frames run on timers of the given pacer; one movement at a time.
class UnitMovementAnimator {
public:
    using UnitPtr = std::shared_ptr<UnitOnBoard>;
    static constexpr std::int64_t kSubFramesPerStep = 8;
    static constexpr std::int64_t kMinFrameMs = 8;

    static constexpr const char* kAnotherMovement = "Another movement is in progress";
    static constexpr const char* kNoValidPath = "No valid path to target";
    static constexpr const char* kOutOfRange = "Target is out of range";
    static constexpr const char* kInvalidState = "Invalid state";

    // The two match operations the animator needs: the path to a cell (none
    // when the unit cannot move) and the committing move (a refusal text or
    // none).
    struct MoveOperations {
        std::function<std::optional<PathResult>(const UnitPtr&, const Position&)> getPathTo;
        std::function<std::optional<std::string>(const UnitPtr&, const Position&)> moveUnit;
    };
    using PositionUpdate = std::function<void(const VisualPosition&)>;
    // success, refusal text, unit, target cell.
    using Completion =
        std::function<void(bool, const std::optional<std::string>&, const UnitPtr&, const std::optional<Position>&)>;

    UnitMovementAnimator(MoveOperations operations, PositionUpdate onPositionUpdate, Completion onComplete,
                         std::function<void()> onRepaint, const Pacer& pacer, const AnimationConfig& animationConfig);
    UnitMovementAnimator(const UnitMovementAnimator&) = delete;
    UnitMovementAnimator& operator=(const UnitMovementAnimator&) = delete;
    ~UnitMovementAnimator() { cleanup(); }

    // Starts a movement, or reports a refusal through onComplete; returns at
    // once. The first frame runs before it returns.
    void startMovement(const UnitPtr& unit, const Position& target);
    // Stops without reporting anything.
    void cleanup();

    // The time per tile, and per frame: clamp(round(step / 8), 8, step).
    std::chrono::milliseconds stepDuration() const;
    std::chrono::milliseconds frameDuration() const;

    bool isAnimating() const { return isAnimating_; }
    const UnitPtr& unit() const { return unit_; }
    const std::vector<Position>& path() const { return path_; }
    std::int64_t currentStep() const { return currentStep_; }
    std::int64_t subFrame() const { return subFrame_; }
    const std::optional<VisualPosition>& currentVisualPosition() const { return currentVisualPosition_; }

private:
    void animateNextFrame();
    void completeMovement();
    void report(const VisualPosition& position);

    MoveOperations operations_;
    PositionUpdate onPositionUpdate_;
    Completion onComplete_;
    std::function<void()> onRepaint_;
    const Pacer& pacer_;
    const AnimationConfig& animationConfig_;

    bool isAnimating_ = false;
    UnitPtr unit_{};
    std::vector<Position> path_{};
    std::int64_t currentStep_ = 0;
    std::int64_t subFrame_ = 0;
    PacerTimer frameTimer_{};
    std::optional<VisualPosition> currentVisualPosition_{};
};

}  // namespace veyra
