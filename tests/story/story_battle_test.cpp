#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controller/controller_harness.h"
#include "story/story_battle.h"
#include "story/story_controller.h"
#include "story/story_game_bridge.h"

namespace veyra {
namespace {

using controllertest::ControllerHarness;

// A dealt match with a story battle on it: player flow 5, opponent flow 2.
// The turn start's own handler only counts, so a test drives the wrapper.
struct StoryBattleRig {
    ControllerHarness h{controllertest::humanOnPlayer1()};
    StoryController story{h.clock};
    std::vector<std::string> lines;
    int keptCalls = 0;
    std::unique_ptr<StoryBattle> battle;

    StoryBattleRig() {
        h.initialize();
        turns().onPlayerTurnStart = [this](Player) { ++keptCalls; };
        BattleConfig config;
        config.playerFlow = 5;
        config.opponentFlow = 2;
        battle = std::make_unique<StoryBattle>(h.c(), story, h.catalogue, config,
                                               [this](const std::string& line) { lines.push_back(line); });
    }
    TurnManager& turns() { return h.c().gameManagerForTesting().turnManager(); }
    PlayerState& side(Player player) { return h.game().playerState(player); }
};

TEST(StoryBattleTest, SetsTheFlowsAtOnceAndOnceMoreAfterEachSidesFirstTurnStart) {
    StoryBattleRig rig;
    EXPECT_EQ(rig.side(Player::player1).flow, 5);
    EXPECT_EQ(rig.side(Player::player2).flow, 2);
    EXPECT_EQ(rig.battle->bridge().storyController(), &rig.story);

    struct Step {
        Player side;
        std::int64_t flowAfter;
    };
    // The second turn start of a side leaves the flow the turn dealt.
    const Step steps[] = {{Player::player1, 5}, {Player::player1, 1}, {Player::player2, 2}, {Player::player2, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.side == Player::player1 ? "player 1" : "player 2");
        rig.side(step.side).flow = 1;
        rig.turns().onPlayerTurnStart(step.side);
        EXPECT_EQ(rig.side(step.side).flow, step.flowAfter);
    }
    EXPECT_EQ(rig.keptCalls, 4);
    EXPECT_EQ(rig.lines, (std::vector<std::string>{"Applied battle config: playerFlow=5, opponentFlow=2",
                                                   "Re-applied player flow: 5", "Re-applied opponent flow: 2"}));
}

TEST(StoryBattleTest, ADetachedOrDestroyedBattleChangesTheMatchNoMore) {
    StoryBattleRig rig;
    rig.battle->detach();
    EXPECT_EQ(rig.battle->bridge().storyController(), nullptr);
    rig.side(Player::player1).flow = 1;
    rig.turns().onPlayerTurnStart(Player::player1);
    EXPECT_EQ(rig.side(Player::player1).flow, 1);

    // The wrapper outlives the battle and then only calls the handler it
    // replaced.
    rig.battle.reset();
    rig.side(Player::player2).flow = 0;
    rig.turns().onPlayerTurnStart(Player::player2);
    EXPECT_EQ(rig.side(Player::player2).flow, 0);
    EXPECT_EQ(rig.keptCalls, 2);
    EXPECT_EQ(rig.lines.size(), 1u);
}

}  // namespace
}  // namespace veyra
