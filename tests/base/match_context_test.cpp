/*
 * Builds two match contexts from the same seed and compares their interleaved ids and random
 * draws, which must be equal for a seeded match to be replayed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/match_context.h"

namespace {

std::vector<std::string> draws(veyra::MatchContext& match) {
    std::vector<std::string> out;
    for (int i = 0; i < 3; ++i) {
        out.push_back(match.ids().buffId());
        out.push_back(match.ids().tokenId("player1"));
        out.push_back(std::to_string(match.random().nextInt(1000)));
    }
    return out;
}

TEST(MatchContextTest, ASeededMatchRepeatsItsIdsAndDraws) {
    veyra::MatchContext first(42);
    veyra::MatchContext second(42);
    const auto a = draws(first);
    EXPECT_EQ(a, draws(second));
    // Every round adds three strings, so a[0] and a[3] are the buff ids of rounds one and two.
    EXPECT_EQ(a[0], "bd_1700000000000_0");
    EXPECT_NE(a[0], a[3]);  // the stepped clock moves on
    EXPECT_FALSE(first.log());
    EXPECT_EQ(first.random().seed(), 42u);
}

}  // namespace
