/*
 * Drives UnitMovementAnimator through walks of one or more tiles on virtual time and checks what
 * it reports and when. AnimatorHarness plays the host: it answers the path query and the final
 * move from scripted values and logs each position, repaint and completion. A test sets the path,
 * calls startMovement and then advances the manual pacer, so a refusal can be checked straight
 * after the start, before time moves. A start refused for its path or range reports neither unit
 * nor target, whereas a walk that reached its final move reports both, even when that move is
 * rejected.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "controller/unit_movement_animator.h"
#include "controller_fixture.h"
#include "services/animation_config.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using controllertest::SmallMatch;

struct Completion {
    bool success;
    std::optional<std::string> message;
    std::shared_ptr<UnitOnBoard> unit;
    std::optional<Position> target;
    std::int64_t at;
    bool idleWhenTold;
};

// An animator on a manual pacer over a scripted path and move; records every
// report with its virtual time.
struct AnimatorHarness {
    // The animator is constructed from the pacer and the config, so both must be declared before
    // it. Its callbacks capture this, so a harness has to stay where it was built.
    Pacer pacer{Pacer::Mode::manual};
    AnimationConfig config;
    SmallMatch match;
    std::optional<PathResult> path;
    std::optional<std::string> moveRefusal;
    std::vector<std::pair<Position, Position>> moves;
    std::vector<std::pair<VisualPosition, std::int64_t>> positions;
    int repaints = 0;
    std::vector<Completion> completions;
    std::function<void()> onFirstReport;

    UnitMovementAnimator animator{
        UnitMovementAnimator::MoveOperations{
            [this](const auto&, const Position&) { return path; },
            [this](const std::shared_ptr<UnitOnBoard>& unit, const Position& target) -> std::optional<std::string> {
                // Logged before the move is made or refused: match.move changes unit->position,
                // and logging afterwards would record the target as the starting cell too.
                moves.emplace_back(unit->position, target);
                if (moveRefusal) return moveRefusal;
                match.move(unit, target);
                return std::nullopt;
            }},
        [this](const VisualPosition& position) {
            positions.emplace_back(position, pacer.virtualNow().count());
            // The hook is emptied before it is called, so it runs for one report at most, even if
            // it sets off another report itself.
            if (onFirstReport) std::exchange(onFirstReport, nullptr)();
        },
        [this](bool ok, const std::optional<std::string>& message, const std::shared_ptr<UnitOnBoard>& unit,
               const std::optional<Position>& target) {
            // isAnimating is read while the callback runs, which shows whether the animator had
            // already gone idle when it told its host.
            completions.push_back({ok, message, unit, target, pacer.virtualNow().count(), !animator.isAnimating()});
        },
        [this] { ++repaints; }, pacer, config};

    void setPath(std::vector<Position> cells, std::int64_t cost) { path = PathResult{std::move(cells), cost, true}; }
};

std::shared_ptr<UnitOnBoard> walker(SmallMatch& match, Position cell, std::int64_t move) {
    // The unit's move is the budget startMovement compares with the path's cost, after
    // itemMoveBonus is added.
    auto unit = match.add("Walker", Player::player1, cell);
    unit->move = move;
    return unit;
}

TEST(VisualPositionTest, ConvertsInterpolatesAndPrints) {
    EXPECT_EQ(VisualPosition::fromPosition({3, 4}), (VisualPosition{3.0, 4.0}));
    EXPECT_EQ((VisualPosition{4, 2}.lerp({5, 2}, 0.5)), (VisualPosition{4.5, 2.0}));
    EXPECT_EQ(VisualPosition::fromPosition({3, 4}).toString(), "VisualPosition(3.0, 4.0)");
    EXPECT_EQ((VisualPosition{3.125, 0.1}.toString()), "VisualPosition(3.125, 0.1)");
}

TEST(UnitMovementAnimatorTest, OneTileAtNormalSpeedReportsEveryFrameAndCommitsAt375) {
    AnimatorHarness h;
    const auto unit = walker(h.match, {5, 5}, 2);
    h.setPath({{5, 5}, {4, 5}}, 1);
    h.animator.startMovement(unit, {4, 5});
    EXPECT_TRUE(h.animator.isAnimating());
    // One large advance runs every frame that falls due inside it, and each report still carries
    // its own due time rather than 1000.
    h.pacer.advance(1000ms);

    std::vector<std::pair<VisualPosition, std::int64_t>> want = {{{5.0, 5.0}, 0}};
    // Frame k runs (k - 1) frames after the start; frame 8 lands on the cell.
    for (int k = 1; k <= 7; ++k) want.push_back({{5.0 - k / 8.0, 5.0}, 25 * (k - 1)});
    // Frame 8 is due at 25 * 7 = 175. The commit follows eight frame times later, at 175 + 200 =
    // 375, and reports the same cell once more.
    want.push_back({{4.0, 5.0}, 175});
    want.push_back({{4.0, 5.0}, 375});
    EXPECT_EQ(h.positions, want);
    EXPECT_EQ(h.repaints, 10);
    ASSERT_EQ(h.completions.size(), 1u);
    EXPECT_TRUE(h.completions[0].success);
    EXPECT_EQ(h.completions[0].message, std::nullopt);
    EXPECT_EQ(h.completions[0].unit, unit);
    EXPECT_EQ(h.completions[0].target, (Position{4, 5}));
    EXPECT_EQ(h.completions[0].at, 375);
    EXPECT_EQ(h.moves, (std::vector<std::pair<Position, Position>>{{{5, 5}, {4, 5}}}));
    EXPECT_FALSE(h.animator.isAnimating());
    EXPECT_EQ(h.animator.currentVisualPosition(), std::nullopt);
}

TEST(UnitMovementAnimatorTest, FrameTimeAndCommitFollowTheSpeedMultiplier) {
    // The commit falls at frameMs * (8 * cells - 1): three cells at 13 ms give 13 * 23 = 299. The
    // frame time is 25 ms scaled, with 12.5 rounded up to 13, but it does not shrink in proportion
    // for ever: 0.0625 gives 8, not 1.5625.
    const struct {
        double multiplier;
        std::int64_t cells;
        std::int64_t frameMs;
        std::int64_t commitMs;
    } cases[] = {
        {1.0, 2, 25, 375},   {1.0, 4, 25, 775},  {0.0625, 2, 8, 120},
        {0.0625, 3, 8, 184}, {2.0, 2, 50, 750},  {0.5, 3, 13, 299},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.multiplier) + " x " + std::to_string(c.cells));
        AnimatorHarness h;
        // Set after the animator was built, so the new frame time also shows that the animator
        // reads the live config.
        h.config.setSpeedMultiplier(c.multiplier);
        EXPECT_EQ(h.animator.frameDuration().count(), c.frameMs);
        const auto unit = walker(h.match, {10, 0}, 5);
        std::vector<Position> cells;
        for (std::int64_t i = 0; i < c.cells; ++i) cells.push_back({10, i});
        h.setPath(cells, c.cells - 1);
        h.animator.startMovement(unit, cells.back());
        h.pacer.advance(5000ms);
        ASSERT_EQ(h.completions.size(), 1u);
        EXPECT_EQ(h.completions[0].at, c.commitMs);
        EXPECT_TRUE(h.completions[0].success);
        // Start, 8 per tile, then the commit report.
        EXPECT_EQ(h.positions.size(), static_cast<std::size_t>(1 + 8 * (c.cells - 1) + 1));
        EXPECT_EQ(unit->position, cells.back());
    }
}

TEST(UnitMovementAnimatorTest, RefusalsLeaveTheAnimatorIdle) {
    const auto range = UnitMovementAnimator::kOutOfRange;
    const auto noPath = UnitMovementAnimator::kNoValidPath;
    // The range check uses the path's cost, not its number of steps: the three cells below are two
    // steps but cost 3, which a move of 2 cannot pay and a move of 2 plus a bonus of 1 can.
    const struct {
        const char* name;
        std::optional<PathResult> path;
        std::int64_t move;
        std::int64_t itemBonus;
        const char* message;
    } cases[] = {
        {"no path at all", std::nullopt, 3, 0, noPath},
        {"path not found", PathResult::notFound(), 3, 0, noPath},
        {"own cell", PathResult{{}, 0, true}, 3, 0, noPath},
        {"too far", PathResult{{{7, 7}, {7, 8}, {7, 9}}, 3, true}, 2, 0, range},
        {"items raise the move", PathResult{{{7, 7}, {7, 8}, {7, 9}}, 3, true}, 2, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorHarness h;
        const auto unit = walker(h.match, {7, 7}, c.move);
        unit->itemMoveBonus = c.itemBonus;
        h.path = c.path;
        h.animator.startMovement(unit, {7, 9});
        // A null message marks the row whose start is accepted. Its walk is still running at the
        // check because the pacer is not advanced.
        if (c.message) {
            ASSERT_EQ(h.completions.size(), 1u);
            EXPECT_FALSE(h.completions[0].success);
            EXPECT_EQ(h.completions[0].message, std::string(c.message));
            EXPECT_EQ(h.completions[0].unit, nullptr);
            EXPECT_EQ(h.completions[0].target, std::nullopt);
            EXPECT_FALSE(h.animator.isAnimating());
            EXPECT_TRUE(h.positions.empty());
        } else {
            EXPECT_TRUE(h.completions.empty());
            EXPECT_TRUE(h.animator.isAnimating());
        }
    }
}

TEST(UnitMovementAnimatorTest, SecondStartIsRefusedWhileTheFirstCompletes) {
    AnimatorHarness h;
    const auto unit = walker(h.match, {5, 5}, 2);
    h.setPath({{5, 5}, {4, 5}}, 1);
    h.animator.startMovement(unit, {4, 5});
    h.pacer.advance(100ms);
    // The refusal must not disturb the running walk, which still commits at 375, counted from the
    // first start and not from this one at 100.
    h.animator.startMovement(unit, {4, 5});
    ASSERT_EQ(h.completions.size(), 1u);
    EXPECT_EQ(h.completions[0].message, std::string(UnitMovementAnimator::kAnotherMovement));
    EXPECT_TRUE(h.animator.isAnimating());
    h.pacer.advance(1000ms);
    ASSERT_EQ(h.completions.size(), 2u);
    EXPECT_TRUE(h.completions[1].success);
    EXPECT_EQ(h.completions[1].at, 375);
}

TEST(UnitMovementAnimatorTest, RefusedFinalMoveReportsTheTextWithTheUnit) {
    AnimatorHarness h;
    const auto unit = walker(h.match, {5, 5}, 2);
    h.setPath({{5, 5}, {4, 5}}, 1);
    h.moveRefusal = "Cannot move unit there";
    h.animator.startMovement(unit, {4, 5});
    h.pacer.advance(1000ms);
    ASSERT_EQ(h.completions.size(), 1u);
    EXPECT_FALSE(h.completions[0].success);
    EXPECT_EQ(h.completions[0].message, "Cannot move unit there");
    EXPECT_EQ(h.completions[0].unit, unit);
    EXPECT_EQ(h.completions[0].target, (Position{4, 5}));
    EXPECT_EQ(unit->position, (Position{5, 5}));
    // Were the animator still busy here, a listener starting the next walk from its completion
    // callback would be refused.
    EXPECT_TRUE(h.completions[0].idleWhenTold);
}

TEST(UnitMovementAnimatorTest, CleanupMidMoveStopsSilently) {
    AnimatorHarness h;
    const auto unit = walker(h.match, {5, 5}, 3);
    h.setPath({{5, 5}, {4, 5}, {3, 5}}, 2);
    h.animator.startMovement(unit, {3, 5});
    h.pacer.advance(110ms);
    // By 110 ms there are six reports: the start, then frames at 0, 25, 50, 75 and 100. None may
    // follow the cleanup.
    const auto reported = h.positions.size();
    h.animator.cleanup();
    h.pacer.advance(2000ms);
    EXPECT_EQ(h.positions.size(), reported);
    EXPECT_TRUE(h.completions.empty());
    EXPECT_TRUE(h.moves.empty());
    EXPECT_FALSE(h.animator.isAnimating());
    EXPECT_EQ(h.animator.currentStep(), 0);
    EXPECT_EQ(unit->position, (Position{5, 5}));

    // Stopped from inside a report (a host disposing): no further frame runs.
    AnimatorHarness inside;
    const auto other = walker(inside.match, {5, 5}, 3);
    inside.setPath({{5, 5}, {4, 5}}, 1);
    // The first report is the start position at time 0, and frame 1 is due at that same time, so
    // the cleanup has to cancel even a frame that is due at once.
    inside.onFirstReport = [&] { inside.animator.cleanup(); };
    inside.animator.startMovement(other, {4, 5});
    inside.pacer.advance(2000ms);
    EXPECT_EQ(inside.positions.size(), 1u);
    EXPECT_TRUE(inside.completions.empty());
}

}  // namespace
}  // namespace veyra
