/*
 * Checks the per-turn flow arithmetic against tables of expected results. Gain and cap are tested
 * alone first, then combined at the start of a turn: from turn 2 on, the old flow plus the gain is
 * held between 0 and the cap for that turn. The last test covers the other branch, where an empty
 * deck gives no gain and lowers the stored cap until the result is exhausted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/match/flow.h"

namespace veyra {
namespace {

TEST(FlowTest, GainAndCapGrowEverySixTurnsUpToTheirCeilings) {
    struct Case {
        std::int64_t turn, gain, cap;
    };
    // Both values rise with (turn - 1) / 6 in whole numbers: turn 12 gives 11 / 6 = 1, so the gain
    // is 2 and the cap 11. Turn 31 would reach a gain of 6 but stays at 5.
    const std::vector<Case> cases = {
        {-5, 1, 10}, {0, 1, 10},  {1, 1, 10},  {6, 1, 10},  {7, 2, 11},  {12, 2, 11}, {13, 3, 12},
        {19, 4, 13}, {24, 4, 13}, {25, 5, 14}, {30, 5, 14}, {31, 5, 15}, {500, 5, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        EXPECT_EQ(calculateFlowGain(c.turn), c.gain);
        EXPECT_EQ(calculateFlowCap(c.turn), c.cap);
    }
}

TEST(FlowTest, TurnStartWithCardsInDeck) {
    struct Case {
        std::int64_t flow, maxFlow, turn;
        FlowTurnResult expected;
    };
    const std::vector<Case> cases = {
        {9, 10, 1, FlowTurnResult::normal(3, 10)},   // turn 1 ignores the previous flow
        {0, 0, 1, FlowTurnResult::normal(3, 10)},
        {9, 10, 2, FlowTurnResult::normal(10, 10)},  // capped
        {4, 10, 7, FlowTurnResult::normal(6, 11)},
        {0, 14, 31, FlowTurnResult::normal(5, 15)},
        {3, 2, 5, FlowTurnResult::normal(4, 10)},    // the stored cap plays no part
        {-4, 10, 3, FlowTurnResult::normal(0, 10)},  // never below 0
        {8, 10, 0, FlowTurnResult::normal(3, 10)},
        {8, 10, -2, FlowTurnResult::normal(3, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flow " << c.flow << " turn " << c.turn);
        EXPECT_EQ(calculateFlowAtTurnStart(c.flow, c.maxFlow, c.turn, 20), c.expected);
    }
}

TEST(FlowTest, EmptyDeckGainsNothingAndShrinksTheCap) {
    struct Case {
        std::int64_t flow, maxFlow, turn, deckSize;
        FlowTurnResult expected;
    };
    // The cap drops by 1 first and then limits the flow, so flow 5 with cap 2 becomes 1 and 1. A
    // deck size of -1 counts as empty.
    const std::vector<Case> cases = {
        {7, 10, 9, 0, FlowTurnResult::normal(7, 9)},
        {9, 9, 9, 0, FlowTurnResult::normal(8, 8)},
        {5, 2, 9, 0, FlowTurnResult::normal(1, 1)},
        {0, 2, 9, -1, FlowTurnResult::normal(0, 1)},
        {1, 1, 9, 0, FlowTurnResult::exhausted()},
        {0, 0, 9, 0, FlowTurnResult::exhausted()},
        {6, 10, 1, 0, FlowTurnResult::normal(6, 9)},  // turn 1 still follows the empty-deck rule
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flow " << c.flow << " cap " << c.maxFlow);
        EXPECT_EQ(calculateFlowAtTurnStart(c.flow, c.maxFlow, c.turn, c.deckSize), c.expected);
    }
    EXPECT_EQ(FlowTurnResult::exhausted(), (FlowTurnResult{0, 0, true}));
}

}  // namespace
}  // namespace veyra
