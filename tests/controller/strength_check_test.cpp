/*
 * Plays whole headless matches between scripted agents and checks that they keep to the rules,
 * repeat by seed and beat an idle side. It also covers the tools that measure strength: turning
 * names into agent pools, Wilson intervals, and the tally and text of a pairing. Matches go
 * through strengthPlay, or through playStrength for a series, and draw on one shared set of
 * assets. Personalities must be loaded into those assets before a pool is looked up by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "async/run_task.h"
#include "base/log.h"
#include "headless_match/headless_match.h"
#include "headless_match/strength.h"

namespace veyra {
namespace {

using headless::AgentKind;
using headless::MatchAssets;
using headless::MatchOptions;
using headless::MatchOutcome;
using headless::MatchReport;
using headless::outcomeName;

// Runs one match to its end and returns its report. The cycle cap ends a match that nobody wins,
// and the hang guard limits the run itself.
MatchReport strengthPlay(std::uint64_t seed, AgentKind player1, AgentKind player2, std::int64_t cap) {
    MatchOptions options;
    options.seed = seed;
    options.cycleCap = cap;
    options.player1Agent = player1;
    options.player2Agent = player2;
    return runTask(headless::playMatch(options, MatchAssets::shared()), kWholeMatchHangGuard);
}

// The invariants are checked after every play of the agents; a broken one
// makes the match "broken".
TEST(StrengthCheckTest, RandomAgentsPlayOnlyLegalMovesAndRepeatBySeed) {
    for (std::uint64_t seed : {1, 2}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const MatchReport first = strengthPlay(seed, AgentKind::randomAgent, AgentKind::randomAgent, 12);
        EXPECT_EQ(first.breakReport, std::nullopt) << first.breakReport.value_or("");
        EXPECT_NE(first.outcome, MatchOutcome::broken);
        // Makes sure there is a real log to compare, since two empty ones would also be equal.
        EXPECT_GT(first.messages.size(), 10u);
        // The replay uses the same shared assets as the first match, so it also fails if a match
        // leaves something behind there that changes the next one.
        const MatchReport second = strengthPlay(seed, AgentKind::randomAgent, AgentKind::randomAgent, 12);
        EXPECT_EQ(first.messages, second.messages);
        EXPECT_EQ(first.outcome, second.outcome);
    }
}

// The agents that try: each plays only what the match accepts (the invariants
// are checked after every one of its plays) against the controller's AI and
// against a side that never acts, and beats the latter.
TEST(StrengthCheckTest, AgentsThatTryPlayOnlyLegalMovesAndBeatASideThatNeverActs) {
    struct Case {
        AgentKind kind;
        const char* name;
    };
    const Case cases[] = {
        {AgentKind::trivial, "trivial"},
        {AgentKind::rushCastle, "rush-castle"},
        {AgentKind::rushChampion, "rush-champion"},
        {AgentKind::rushCastleHome, "rush-castle-home"},
        {AgentKind::rushChampionHome, "rush-champion-home"},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed : {1, 2}) {
            // The agent is player 1 on odd seeds, player 2 on even ones.
            const bool first = seed % 2 == 1;
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            // Twelve cycles are enough to exercise the agent against the AI. Who wins is left
            // open, and a capped match is accepted.
            const MatchReport againstAI = strengthPlay(seed, first ? c.kind : AgentKind::personality,
                                                       first ? AgentKind::personality : c.kind, 12);
            EXPECT_EQ(againstAI.breakReport, std::nullopt) << againstAI.breakReport.value_or("");
            EXPECT_NE(againstAI.outcome, MatchOutcome::broken);

            // This one has to end in a win, so it gets a longer cap of 40 cycles. Running into the
            // cap fails the outcome check below.
            const MatchReport againstSkip =
                strengthPlay(seed, first ? c.kind : AgentKind::skip, first ? AgentKind::skip : c.kind, 40);
            EXPECT_EQ(againstSkip.breakReport, std::nullopt) << againstSkip.breakReport.value_or("");
            EXPECT_EQ(againstSkip.outcome, first ? MatchOutcome::player1Wins : MatchOutcome::player2Wins)
                << outcomeName(againstSkip.outcome) << " in cycle " << againstSkip.cycles;
        }
    }
}

TEST(StrengthCheckTest, AgentNamesAndDifficultyPools) {
    MatchAssets& assets = MatchAssets::shared();
    {
        // Holds the lines logged while loading and ends with the block, so later output is not
        // captured.
        LogCapture quiet;
        runTask(assets.personalities->loadAll());
    }
    // The list may hold more names than those checked. Each listed name must also parse to a pool
    // of exactly one agent that reports the same name back.
    std::vector<std::string> names = headless::agentNames();
    for (const char* name : {"skip", "random-mode", "random-agent", "trivial", "rush-castle", "rush-champion",
                             "rush-castle-home", "rush-champion-home"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // A personality is accepted by its id as well, so it goes through the same round trip as the
    // built-in names.
    names.push_back("arcana_01_the_magician");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto pool = headless::parseAgentPool(name, *assets.personalities);
        ASSERT_TRUE(pool);
        ASSERT_EQ(pool->agents.size(), 1u);
        EXPECT_EQ(pool->agents.front().name(), name);
    }
    const auto level = headless::parseAgentPool("difficulty-3", *assets.personalities);
    ASSERT_TRUE(level);
    for (const auto& agent : level->agents) EXPECT_EQ(agent.personality->meta.difficulty, 3);
    // An unknown name and a difficulty without a pool both give an empty result rather than a pool
    // with no agents.
    EXPECT_FALSE(headless::parseAgentPool("nobody", *assets.personalities));
    EXPECT_FALSE(headless::parseAgentPool("difficulty-9", *assets.personalities));
}

// Shares and bounds are percentages at z = 1.96. For 0 of 10 the upper bound is 3.84 / 13.84, or
// 27.75, so no hits still leaves room for a real share. A total of zero gives zeros instead of a
// division by zero.
TEST(StrengthCheckTest, WilsonIntervals) {
    struct Case {
        std::int64_t hits, total;
        double share, low, high;
    };
    for (const Case& c : {Case{0, 10, 0.0, 0.0, 27.75}, Case{5, 10, 50.0, 23.66, 76.34},
                          Case{100, 100, 100.0, 96.30, 100.0}, Case{0, 0, 0.0, 0.0, 0.0}}) {
        SCOPED_TRACE(std::to_string(c.hits) + " of " + std::to_string(c.total));
        const auto interval = headless::wilsonInterval(c.hits, c.total);
        EXPECT_NEAR(interval.share, c.share, 0.01);
        EXPECT_NEAR(interval.low, c.low, 0.01);
        EXPECT_NEAR(interval.high, c.high, 0.01);
    }
}

TEST(StrengthCheckTest, APairingOfFewSeedsIsCountedAndReported) {
    MatchAssets& assets = MatchAssets::shared();
    {
        LogCapture quiet;
        runTask(assets.personalities->loadAll());
    }
    const auto a = headless::parseAgentPool("random-mode", *assets.personalities);
    const auto b = headless::parseAgentPool("skip", *assets.personalities);
    headless::StrengthOptions options;
    // Two matches from seed 7 play seeds 7 and 8, so each pool takes each side once.
    options.matches = 2;
    options.firstSeed = 7;
    options.cycleCap = 12;
    const auto tally = headless::playStrength(*a, *b, options, assets);
    EXPECT_EQ(tally.matches, 2);
    // A match falls into one of the six counters, so their sum must equal the number played.
    EXPECT_EQ(tally.wins + tally.losses + tally.doubleLosses + tally.capped + tally.broken + tally.hung, 2);
    EXPECT_EQ(tally.broken + tally.hung, 0);
    // A double loss is listed along with the losses, while cycles are recorded for wins.
    EXPECT_EQ(static_cast<std::int64_t>(tally.lossLines.size()), tally.losses + tally.doubleLosses);
    EXPECT_EQ(static_cast<std::int64_t>(tally.winCycles.size()), tally.wins);

    const std::string text = headless::formatStrength(*a, *b, options, tally);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("random-mode vs skip: 2 matches from seed 7, cap 12 cycles, sides swapped every seed\n", 0), 0u)
        << text;
    for (const char* row : {"wins ", "losses ", "double losses ", "capped ", "broken ", "wins of decisive "}) {
        // The newline ties the label to the start of a row. Without it "losses " would be found
        // inside "double losses ".
        EXPECT_NE(text.find(std::string("\n") + row), std::string::npos) << row;
    }
    EXPECT_EQ(headless::playStrength(*a, *b, options, assets).lossLines, tally.lossLines);
}

}  // namespace
}  // namespace veyra
