#include <gtest/gtest.h>

#include "input_fixture.h"

namespace veyra {
namespace {

using namespace inputtest;

// A scenario places its units with the catalogue's own card objects, the
// very ones its hands hold, and sets HP with no cap. Counted from the decks
// and hands alone such a match looks broken from its first moment; counted
// from everything it holds at its start, it is sound, and stays sound as a
// card moves between its zones.
TEST(MatchInvariantsSetUpTest, AScenarioStartIsSoundWhenEverythingItHoldsIsRecorded) {
    ScenarioUnit sturdy = theirs({5, 7}, "Guard");
    sturdy.hpOverride = 40;
    InputHarness t(mainPhaseScenario({"Footman", "Guard"}, {mine({10, 7}, "Footman"), sturdy}));
    const UnitPtr guard = t.unitAt({5, 7});
    ASSERT_NE(guard, nullptr);
    ASSERT_GT(guard->currentHp, guard->maxHp());
    ASSERT_EQ(t.unitAt({10, 7})->card, t.card("Footman"));
    ASSERT_EQ(t.human().hand.front(), t.card("Footman"));

    headless::MatchInvariants fromDealt;
    fromDealt.recordDealt(t.game());
    EXPECT_NE(fromDealt.check(t.game(), t.c().gameManagerForTesting().activationManager()), std::nullopt);

    headless::MatchInvariants fromSetUp;
    fromSetUp.recordSetUp(t.game());
    EXPECT_EQ(fromSetUp.check(t.game(), t.c().gameManagerForTesting().activationManager()), std::nullopt);

    // The hand's Footman goes to the scrap pile: still every copy once.
    t.human().hand.erase(t.human().hand.begin());
    t.human().graveyard.push_back(t.card("Footman"));
    EXPECT_EQ(fromSetUp.check(t.game(), t.c().gameManagerForTesting().activationManager()), std::nullopt);
    // A copy that vanishes is caught, and so is HP above the cap of a unit
    // that started within it.
    t.human().graveyard.clear();
    EXPECT_EQ(fromSetUp.check(t.game(), t.c().gameManagerForTesting().activationManager()),
              "card " + t.card("Footman")->id + " counted 1 times, expected 2");
    t.human().graveyard.push_back(t.card("Footman"));
    const UnitPtr footman = t.unitAt({10, 7});
    footman->currentHp = footman->maxHp() + 1;
    EXPECT_NE(fromSetUp.check(t.game(), t.c().gameManagerForTesting().activationManager()), std::nullopt);
}

// A building (a wall, a castle) that falls leaves the board for no zone: its
// card is no dealt card that must stay somewhere.
TEST(MatchInvariantsSetUpTest, AFallenWallLeavesNoCardMissing) {
    ControllerHarness h(GameModeConfig::scenario(mainPhaseScenario({"Footman"}, {mine({10, 7}, "Footman")})), 5,
                        inputCatalogue());
    h.initialize();
    UnitPtr wall;
    for (const auto& [cell, unit] : h.game().units) {
        if (unit->id.find("_wall_") != std::string::npos) wall = unit;
    }
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->category, UnitCategory::building);

    headless::MatchInvariants fromSetUp;
    fromSetUp.recordSetUp(h.game());
    ASSERT_TRUE(h.game().removeUnit(wall));
    EXPECT_EQ(fromSetUp.check(h.game(), h.c().gameManagerForTesting().activationManager()), std::nullopt);
}

}  // namespace
}  // namespace veyra
