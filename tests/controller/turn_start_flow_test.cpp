#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "headless_match/match_invariants.h"
#include "rules/on_kill_system.h"

namespace veyra {
namespace {

using controllertest::makeCard;
using headless::MatchInvariants;

std::shared_ptr<PlayerState> flowSide(Player player, const std::string& name) {
    std::vector<CardPtr> deck = {makeCard(name + " reserve")};
    return std::make_shared<PlayerState>(player, name, makeCard(name + " champion"), nullptr, deck);
}

// A long match late in its run (caps at their ceiling of 15): player 2 sits
// at its cap when its unit with a Flow reward on kill takes a victim in the
// battle phase. The reward overfills the pool on purpose; the check at player
// 1's next turn start once took that for a broken rule.
TEST(TurnStartFlowTest, AKillRewardAboveTheCapLastsUntilItsOwnSidesTurnStart) {
    auto player1 = flowSide(Player::player1, "P1");
    auto player2 = flowSide(Player::player2, "P2");
    GameState state(player1, player2);
    state.turnNumber = 36;
    player1->startVeyraTurn(36);
    player2->flow = 14;
    player2->startVeyraTurn(36);
    ASSERT_EQ(player2->flow, 15);
    ASSERT_EQ(player2->maxFlow, 15);

    auto mageCard = makeCard("Mage");
    CardEffect reward;
    reward.trigger = "on_kill";
    reward.effect = "gain_flow";
    reward.value = 1;
    mageCard->effects = {reward};
    UnitOnBoard mage(mageCard, "mage", Player::player2, Position(4, 4));
    UnitOnBoard victim(makeCard("Victim"), "victim", Player::player1, Position(4, 5));
    // As the deaths after combat pay it: added straight onto the pool.
    player2->flow += OnKillSystem().processOnKillEffects(mage, victim).flowGain;
    ASSERT_EQ(player2->flow, 16);

    state.turnNumber = 37;
    player1->startVeyraTurn(37);
    EXPECT_EQ(MatchInvariants::checkTurnStartFlow(state, Player::player1), std::nullopt);

    player2->startVeyraTurn(37);
    EXPECT_EQ(player2->flow, 15);
    EXPECT_EQ(MatchInvariants::checkTurnStartFlow(state, Player::player2), std::nullopt);

    // The side whose turn starts is still held to its cap.
    player2->flow = 16;
    EXPECT_EQ(MatchInvariants::checkTurnStartFlow(state, Player::player2),
              "Flow above its cap at a turn start for player 2: 16 of 15");
}

}  // namespace
}  // namespace veyra
