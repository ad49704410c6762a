/*
 * These tests pin the exact text that AIDecisionLogger writes, along with the text form of a
 * ScoreBreakdown and the JSON form of a ScoredOption. Each logger test creates a LogCapture before
 * its first logger call, then compares the captured lines, prefix included, with literal strings.
 * Two small builders supply the cards and options. Because whole strings are compared, a change of
 * wording, spacing, rounding or term order fails here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/ai_decision_logger.h"
#include "ai/score_breakdown.h"
#include "base/log.h"

namespace veyra {
namespace {

using Lines = std::vector<std::string>;

// Fills just the three fields a hand line prints, as in "[0] Ember Fox (unit, cost: 2)"; the rest
// keep the defaults of CardModel.
CardPtr handCard(const std::string& name, const std::string& type, std::int64_t cost) {
    auto card = std::make_shared<CardModel>();
    card->name = name;
    card->type = type;
    card->cost = cost;
    return card;
}

// The score is stored as given and never derived from the terms, so a case can pair a score of
// 12.345 with terms that sum to 1.0.
ScoredOption optionWith(const std::string& description, double score,
                        std::vector<std::pair<std::string, double>> terms) {
    ScoredOption option;
    option.description = description;
    option.score = score;
    // Assignment by key means a repeated key keeps its last value. The expected "forward, cover,
    // stay_still" also needs the container to keep insertion order; a sorted one would put cover
    // first.
    for (const auto& [key, value] : terms) option.breakdown[key] = value;
    return option;
}

TEST(AIDecisionLoggerTest, PrintsTheBannersAndHand) {
    LogCapture capture;
    // The 4 and 7 become "Flow: 4/7", the 5 the hand count and the final 3 the units on board. The
    // hand count is taken from this argument, not from the two cards listed below.
    AIDecisionLogger::logTurnStart(4, 6, 5, 7, "basic", Player::player2, 6, 3);
    AIDecisionLogger::logPhaseStart("Main Phase");
    AIDecisionLogger::logHandContents({handCard("Ember Fox", "unit", 2), handCard("Frost Veil", "spell", 0)});
    AIDecisionLogger::logPhaseEnd();
    AIDecisionLogger::logTurnEnd();
    const Lines expected = {
        "[AIController] ========================================",
        "[AIController] TURN START - Cycle 6, Turn 6",
        "[AIController] Player: player2, Mode: basic",
        "[AIController] ========================================",
        "[AIController] Hand: 5 cards",
        "[AIController] Flow: 4/7",
        "[AIController] Units on board: 3",
        "[AIController] --- Main Phase Start ---",
        "[AIController] Hand contents:",
        "[AIController]   [0] Ember Fox (unit, cost: 2)",
        "[AIController]   [1] Frost Veil (spell, cost: 0)",
        "[AIController] --- Main Phase Actions Complete ---",
        "[AIController] ========================================",
        "[AIController] TURN COMPLETE",
        "[AIController] ========================================",
    };
    EXPECT_EQ(capture.lines(), expected);
}

TEST(AIDecisionLoggerTest, LogsByLevelAndHidesDebugLines) {
    LogCapture capture;
    AIDecisionLogger::log("plain");
    AIDecisionLogger::log("brief", AILogLevel::minimal);
    AIDecisionLogger::log("more", AILogLevel::detailed);
    AIDecisionLogger::log("trace", AILogLevel::debug);
    AIDecisionLogger::logDebug("evaluator trace");
    // Detailed lines are hidden as well as debug ones. The parentheses around Lines{...} keep its
    // comma from splitting the macro's arguments.
    EXPECT_EQ(capture.lines(), (Lines{"[AIController] plain", "[AIController] brief"}));
    EXPECT_FALSE(AIDecisionLogger::isDebugEnabled());
    EXPECT_EQ(toString(AILogLevel::normal), "AILogLevel.normal");
    EXPECT_LT(AILogLevel::minimal, AILogLevel::normal);
}

TEST(AIDecisionLoggerTest, LogErrorPrintsBothLinesForAnyError) {
    LogCapture capture;
    AIDecisionLogger::logError("Move failed", std::make_exception_ptr(std::out_of_range("no such cell")));
    // An int has no what() to read, so the second line falls back to "unknown error".
    AIDecisionLogger::logError("Odd failure", std::make_exception_ptr(42));
    const Lines expected = {
        "[AIController] ERROR: Move failed",
        "[AIController] Exception: no such cell",
        "[AIController] ERROR: Odd failure",
        "[AIController] Exception: unknown error",
    };
    EXPECT_EQ(capture.lines(), expected);
}

TEST(AIDecisionLoggerTest, PositionScoresShowTheChoiceAndItsNonZeroTerms) {
    struct Case {
        std::string name;
        ScoredOption chosen;
        Lines log;
        std::string breakdownText;
    };
    // The log leaves out terms equal to zero, and the whole Breakdown line when none remain, while
    // toString keeps them as +0.0, even for -0.0. The zero test uses the raw value: 0.04 stays in
    // the log though it prints as +0.0. An exact half such as 0.25 must print 0.3, where rounding
    // to even would give 0.2.
    const std::vector<Case> cases = {
        {"mixed terms", optionWith("Move to (4, 7)", 12.345, {{"forward", 2.0}, {"cover", 0.0}, {"stay_still", -1.0}}),
         {"[AIController] CHOSEN: Move to (4, 7) (score: 12.3)",
          "[AIController]   Breakdown: forward: +2.0, stay_still: -1.0"},
         "Score: 1.0 (forward: +2.0, cover: +0.0, stay_still: -1.0)"},
        {"all zero", optionWith("Stay", 0.0, {{"forward", 0.0}, {"safety", -0.0}}),
         {"[AIController] CHOSEN: Stay (score: 0.0)"},
         "Score: 0.0 (forward: +0.0, safety: +0.0)"},
        {"no terms", optionWith("Summon at (13, 7)", -7.5, {}),
         {"[AIController] CHOSEN: Summon at (13, 7) (score: -7.5)"},
         "Score: 0.0"},
        {"halves round away from zero", optionWith("Attack", 0.25, {{"kill", 0.25}, {"risk", -0.05}, {"tiny", 0.04}}),
         {"[AIController] CHOSEN: Attack (score: 0.3)",
          "[AIController]   Breakdown: kill: +0.3, risk: -0.1, tiny: +0.0"},
         "Score: 0.2 (kill: +0.3, risk: -0.1, tiny: +0.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps earlier cases' lines out of the comparison.
        LogCapture capture;
        AIDecisionLogger::logPositionScores(&c.chosen);
        EXPECT_EQ(capture.lines(), c.log);
        ScoreBreakdown breakdown;
        // toString prints the sum of the added terms, not the option's score: 0.25 - 0.05 + 0.04 =
        // 0.24 gives "Score: 0.2" beside a logged 0.3.
        for (const auto& [key, value] : c.chosen.breakdown) breakdown.add(key, value);
        EXPECT_EQ(breakdown.toString(), c.breakdownText);
    }
    LogCapture capture;
    // A null choice is valid input and writes no line at all.
    AIDecisionLogger::logPositionScores(nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(ScoreBreakdownTest, ASummingBreakdownHasTheSameTotalAndNoTerms) {
    ScoreBreakdown named;
    ScoreBreakdown summing = ScoreBreakdown::totalOnly();
    // Both objects get the same additions in the same order, which the exact comparison of doubles
    // below depends on.
    for (ScoreBreakdown* breakdown : {&named, &summing}) {
        breakdown->add("forward", 0.1);
        breakdown->add("cover", 0.2);
        breakdown->add("stay_still", -1.0);
    }
    EXPECT_EQ(summing.total, named.total);  // the same sum, bit for bit
    EXPECT_TRUE(summing.factors.empty());
    EXPECT_EQ(named.toString(), "Score: -0.7 (forward: +0.1, cover: +0.2, stay_still: -1.0)");
}

TEST(ScoredOptionTest, WritesItsTermsInOrder) {
    const auto option = optionWith("Attack castle", 3.5, {{"castle", 3.0}, {"risk", 0.5}});
    // Comparing the dumped string checks field order too, so the JSON type must not sort its keys.
    // "chosen" is false because optionWith leaves it at its default.
    EXPECT_EQ(option.toJson().dump(),
              R"({"description":"Attack castle","score":3.5,"breakdown":{"castle":3.0,"risk":0.5},"chosen":false})");
}

}  // namespace
}  // namespace veyra
