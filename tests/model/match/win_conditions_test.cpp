/*
 * Checks that a match ends when a champion or castle runs out of hit points, and that each way of
 * asking gives the same verdict. Every case starts from a fresh match, places up to two pieces per
 * player and writes their hit points directly. The free functions and the GameState methods then
 * read those two players and must agree on the outcome, the winner and the text, so placement has
 * to come before the questions.
 */
#include <gtest/gtest.h>

#include "model/match/game_state.h"
#include "model/match/win_conditions.h"
#include "model/match_test_support.h"

using namespace veyra;
using veyra::test_support::makeUnit;
using veyra::test_support::newGame;

namespace {

// Hit points of a side's champion and castle; kOff leaves the piece off the board.
constexpr std::int64_t kOff = INT64_MIN;
struct Side { std::int64_t champion, castle; };

// A kOff value leaves the pointer as newGame made it, which must not count as a loss, while 0
// places a piece that has already fallen.
void setUp(PlayerState& p, Side side) {
    if (side.champion != kOff) {
        p.championUnit = makeUnit("champion", p.player, {});
        // The fixture card gives 5 hit points, so the case's value overwrites currentHp and may
        // lie above that (25) or below zero (-3).
        p.championUnit->currentHp = side.champion;
    }
    if (side.castle != kOff) {
        p.castleUnit = makeUnit("castle", p.player, {});
        p.castleUnit->currentHp = side.castle;
    }
}

}  // namespace

TEST(WinConditionsTest, EveryOutcome) {
    struct Case {
        const char* what;
        Side alice, bob;
        bool over;
        std::optional<Player> winner;
        std::optional<std::string> reason;
    };
    // When both players lose there is no winner although the match is over, so an empty winner
    // alone does not mean that play goes on.
    const Case cases[] = {
        {"nothing placed yet", {kOff, kOff}, {kOff, kOff}, false, std::nullopt, std::nullopt},
        {"all standing", {5, 25}, {1, 1}, false, std::nullopt, std::nullopt},
        {"alice's castle falls", {5, 0}, {5, 25}, true, Player::player2, "Alice's Castle was destroyed!"},
        {"bob's champion falls", {5, 25}, {0, 25}, true, Player::player1, "Bob's Champion was defeated!"},
        {"champion text wins over castle", {0, 0}, {5, 25}, true, Player::player2, "Alice's Champion was defeated!"},
        {"both champions fall", {0, 25}, {-3, 25}, true, std::nullopt, "Both players lost simultaneously!"},
        {"champion and castle", {0, 25}, {5, 0}, true, std::nullopt, "Both players lost simultaneously!"},
    };
    for (const Case& c : cases) {
        auto game = newGame();
        setUp(*game->player1, c.alice);
        setUp(*game->player2, c.bob);
        GameOverResult result = checkGameOver(*game->player1, *game->player2);
        EXPECT_EQ(result.isGameOver, c.over) << c.what;
        EXPECT_EQ(result.winner, c.winner) << c.what;
        EXPECT_EQ(result.reason, c.reason) << c.what;
        EXPECT_EQ(isGameOver(*game->player1, *game->player2), c.over) << c.what;
        EXPECT_EQ(game->isGameOver(), c.over) << c.what;
        EXPECT_EQ(game->getWinner(), c.winner) << c.what;
        EXPECT_EQ(game->getGameOverReason(), c.reason) << c.what;
    }
}

TEST(WinConditionsTest, PlayerLossTexts) {
    auto game = newGame();
    EXPECT_EQ(checkPlayerLoss(*game->player1), std::nullopt);
    setUp(*game->player1, {1, 0});
    EXPECT_EQ(checkPlayerLoss(*game->player1), std::optional<std::string>("Alice's Castle was destroyed!"));
}
