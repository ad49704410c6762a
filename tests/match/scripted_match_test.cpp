/*
 * Plays whole scripted matches from fixed seeds, checking that the loop finishes with a winner
 * within the cycle limit, and that replaying a seed reproduces its messages in the same order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "scripted_agent.h"

namespace veyra::matchtest {
namespace {

TEST(ScriptedMatchTest, EachSeedEndsWithAWinnerAndKeepsTheInvariants) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LogCapture capture;
        const auto result = scripted::playScriptedMatch(seed);
        EXPECT_TRUE(result.loopCompleted);
        EXPECT_TRUE(result.winner.has_value()) << "no winner within " << scripted::kCycleLimit << " cycles (seed "
                                               << seed << ", cycle " << result.cycles << ")";
        EXPECT_LE(result.cycles, scripted::kCycleLimit);
        for (const auto& failure : result.failures) ADD_FAILURE() << failure;
    }
}

TEST(ScriptedMatchTest, TheSameSeedGivesTheSameMessages) {
    LogCapture capture;
    const auto first = scripted::playScriptedMatch(5);
    const auto second = scripted::playScriptedMatch(5);
    // Two empty lists would also compare equal, so the first run must have produced more than 10
    // messages before the comparison means anything.
    EXPECT_GT(first.messages.size(), 10u);
    EXPECT_EQ(first.messages, second.messages);
}

}  // namespace
}  // namespace veyra::matchtest
