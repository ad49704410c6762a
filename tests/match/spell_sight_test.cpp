// A spell aimed at a visible enemy sees with the caster's side as the board
// stands when it is cast: sight a fallen unit gave is gone with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "combat_fixture.h"
#include "facade_fixture.h"
#include "base/json.h"
#include "rules/card_play_rule.h"

namespace veyra::matchtest {
namespace {

using P = Player;

CardPtr shippedCard(const std::string& file) {
    std::ifstream in(std::filesystem::path(VEYRA_SOURCE_DIR) / "assets" / "cards" / file);
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<const CardModel>(CardModel::fromJson(parseJson(text.str())));
}

// On an open board Bob's castle at (0, 7) is seen only by Alice's scout at
// (3, 7); Bob's raider stands beside the scout. Alice holds Death ("Destroy target visible
// enemy unit, even a champion.") and the Flow for it.
struct DeathBoard {
    FacadeRig rig;
    CardPtr death = shippedCard("major_arcana/arcana_13_death.json");
    UnitPtr castle;
    UnitPtr scout;
    UnitPtr raider;

    DeathBoard() {
        GameState& state = rig.state();
        state.units.clear();
        auto keep = makeUnitCard("Keep", 20);
        keep->subtype = "castle";
        keep->stats->isStructure = true;
        castle = rig.add(keep, P::player2, {0, 7}, UnitCategory::building);
        state.player2->castleUnit = castle;
        auto eye = makeUnitCard("Scout", 2);
        eye->stats->visionRange = 3;
        scout = rig.add(eye, P::player1, {3, 7});
        raider = rig.add(fighterCard("Raider", 20, 9), P::player2, {4, 7});
        raider->speed = 9;
        state.calculateVision(P::player1);
        state.calculateVision(P::player2);
        state.player1->hand.push_back(death);
        state.player1->flow = 5;
    }

    // Alice's main phase, as the turn loop leaves it after the battle.
    void aliceMainPhase() {
        rig.state().phase = GamePhase::mainPhase;
        rig.state().currentPlayer = P::player1;
    }
};

TEST(SpellSightTest, DeathAimsOnlyAtAnEnemyTheCasterSeesAsTheBoardStands) {
    enum class Before { nothing, scoutFalls, lentSightEnds };
    struct Case {
        const char* name;
        Before before;
        // Whether Death may aim at the castle, and every unit it may aim at.
        bool accepted;
        std::vector<std::string> offered;
    };
    const std::vector<Case> cases = {
        {"the scout still sees the castle", Before::nothing, true, {"Keep", "Raider"}},
        {"the scout fell in the battle: the castle is in fog", Before::scoutFalls, false, {}},
        // The scout still sees the raider beside it.
        {"the sight a socket lent the scout ended at the turn start", Before::lentSightEnds, false, {"Raider"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeathBoard board;
        GameState& state = board.rig.state();
        if (c.before == Before::lentSightEnds) {
            // The scout sees 1 cell of its own and 2 more from a socket that
            // is no longer in play; the turn start re-applies the sockets.
            board.scout->visionRange = 1;
            board.scout->socketVisionBonus = 2;
            state.calculateVision(P::player1);
        }
        ASSERT_TRUE(state.isVisibleTo(board.castle->position, P::player1));
        switch (c.before) {
            case Before::nothing:
                board.aliceMainPhase();
                break;
            case Before::scoutFalls:
                board.rig.makeCurrent(board.raider);
                ASSERT_EQ(board.rig.gm.attackWithUnit(board.raider, board.scout), std::nullopt);
                ASSERT_FALSE(state.standsOnBoard(board.scout));
                board.aliceMainPhase();
                break;
            case Before::lentSightEnds:
                // Alice's turn through the loop, up to her main phase.
                state.phase = GamePhase::drawPhase;
                state.currentPlayer = P::player1;
                detach(board.rig.gm.startTurnProcessing(), "test");
                drain();
                ASSERT_TRUE(board.rig.gm.turnManager().waitingForMainPhaseEnd());
                ASSERT_EQ(state.currentPlayer, P::player1);
                ASSERT_EQ(board.scout->socketVisionBonus, 0);
                state.player1->flow = 5;
                break;
        }
        EXPECT_EQ(state.isVisibleTo(board.castle->position, P::player1), c.accepted);

        // The playability rule (the hand, the dialog, the AI) and the
        // activation give one answer.
        const CardPlay play = cardPlay(state, P::player1, board.death, CardSource::hand);
        std::vector<std::string> offered;
        for (const UnitPtr& unit : play.targets) offered.push_back(unit->card->name);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(play.playable, !c.offered.empty()) << play.reason;
        if (c.offered.empty()) { EXPECT_EQ(play.reason, "No valid targets for Death"); }
        const auto refusal = board.rig.gm.startCardActivation(board.death, false, std::nullopt, board.castle);
        if (!c.accepted) {
            EXPECT_EQ(refusal, std::optional<std::string>("Not a valid target for Death"));
            EXPECT_EQ(board.castle->currentHp, 20);
            continue;
        }
        ASSERT_EQ(refusal, std::nullopt);
        EXPECT_EQ(board.rig.gm.resolveCurrentActivation(), std::nullopt);
        drain();
        EXPECT_FALSE(state.standsOnBoard(board.castle));
        EXPECT_EQ(state.phase, GamePhase::gameOver);
    }
}

}  // namespace
}  // namespace veyra::matchtest
