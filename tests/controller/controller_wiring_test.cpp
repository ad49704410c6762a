#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_harness.h"
#include "headless_match/headless_match.h"
#include "model/match/player_state.h"

namespace veyra {
namespace {

using namespace controllertest;

TEST(ControllerWiringTest, WireCallbacksPrintsItsLines) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    for (const char* line : {"[UnifiedGameController] wireCallbacks called, tm=TurnManager",
                             "[UnifiedGameController] Setting onBattlePhaseUnitTurn callback",
                             "[UnifiedGameController] onBattlePhaseUnitTurn is now: set",
                             "[UnifiedGameController] wireCallbacks complete"}) {
        EXPECT_TRUE(h.capture.contains(line)) << line;
    }
    TurnManager& turns = h.c().gameManager().turnManager();
    EXPECT_TRUE(turns.isPlayerAI(Player::player2));
    EXPECT_FALSE(turns.isPlayerAI(Player::player1));
    h.game().currentPlayer = Player::player2;
    EXPECT_TRUE(turns.isCurrentPlayerAI());
}

TEST(ControllerWiringTest, AnOpponentsEffectDrawIsAnnounced) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    DrawVfxInfo info;
    h.c().gameManager().onCardDrawn(info, Player::player2);
    h.settle();
    EXPECT_EQ(h.c().drawNotificationPlayerName, "AI Opponent");
    h.c().onDrawNotificationComplete();
    h.settle();
    EXPECT_EQ(h.c().drawNotification, std::nullopt);
    h.c().gameManager().onCardDrawn(info, Player::player1);
    h.settle();
    EXPECT_EQ(h.c().drawNotification, std::nullopt);
}

TEST(ControllerWiringTest, PerTurnAbilitiesAreUsableAgainNextTurn) {
    const CardPtr card = headless::MatchAssets::shared().catalogue.find("unit_black_008");
    ASSERT_NE(card, nullptr);
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    auto unit = std::make_shared<UnitOnBoard>(card, "blood", Player::player1, Position{10, 4});
    h.game().units.insert_or_assign(unit->position, unit);
    h.game().phase = GamePhase::mainPhase;
    h.game().currentPlayer = Player::player1;
    PlayerState& p1 = *h.game().player1;
    p1.maxFlow = 10;
    p1.flow = 0;

    h.c().onUseUnitAbility(unit, 0);
    ASSERT_TRUE(h.errors.empty()) << h.errors.front();
    EXPECT_EQ(p1.flow, 1);
    h.c().onUseUnitAbility(unit, 0);
    EXPECT_EQ(h.errors.size(), 1u);
    EXPECT_EQ(p1.flow, 1);

    h.c().gameManager().turnManager().onPlayerTurnStart(Player::player1);
    h.c().onUseUnitAbility(unit, 0);
    EXPECT_EQ(h.errors.size(), 1u);
    EXPECT_EQ(p1.flow, 2);
}

}  // namespace
}  // namespace veyra
