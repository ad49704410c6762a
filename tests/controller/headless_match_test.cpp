/*
 * Plays whole matches without a user interface, each driven by a seed, and judges them by the
 * MatchReport they return. Both tests go through playSeed, which runs the match task to its end
 * under a time limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "async/run_task.h"
#include "headless_match/headless_match.h"

namespace veyra {
namespace {

using headless::MatchAssets;
using headless::MatchOptions;
using headless::MatchOutcome;
using headless::MatchReport;

// A timeout is recorded as a failure and an empty report is returned, so the caller goes on to its
// own checks instead of ending on an exception.
MatchReport playSeed(std::uint64_t seed) {
    MatchOptions options;
    options.seed = seed;
    try {
        return runTask(headless::playMatch(options, MatchAssets::shared()), kWholeMatchHangGuard);
    } catch (const TaskTimeout&) {
        ADD_FAILURE() << "seed " << seed << " did not finish in time";
        return {};
    }
}

TEST(HeadlessMatchTest, SeededAIMatchesEndWithoutABreak) {
    int winners = 0;
    for (std::uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const MatchReport report = playSeed(seed);
        EXPECT_EQ(report.breakReport, std::nullopt) << report.breakReport.value_or("");
        EXPECT_NE(report.outcome, MatchOutcome::broken);
        if (report.outcome == MatchOutcome::player1Wins || report.outcome == MatchOutcome::player2Wins) {
            ++winners;
            EXPECT_EQ(report.winnerName, report.stateWinnerName);
        }
        EXPECT_FALSE(report.messages.empty());
    }
    // The name comparison above runs only for a won match, so at least one of the three seeds must
    // produce a winner.
    EXPECT_GE(winners, 1);
}

TEST(HeadlessMatchTest, OneSeedPlaysTheSameMatchTwice) {
    const MatchReport first = playSeed(5);
    const MatchReport second = playSeed(5);
    EXPECT_EQ(first.messages, second.messages);
    EXPECT_EQ(first.outcome, second.outcome);
}

}  // namespace
}  // namespace veyra
