/*
 * Tests casting from the hand through the controller: plain casts, targeted spells, items,
 * tributes, and the display of an activation. A cast either starts an activation at once, opens
 * targeting or tribute picking in the selection, or reports an error; a tap on the board or a
 * confirm then finishes the pick. The tests read the outcome from the selection, the course and
 * the error list, which keeps growing until a test clears it. Flow, hit points and the deck are
 * set directly on the game state to bring about refusals and edge cases.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"
#include "services/animation_config.h"

namespace veyra {
namespace {

using namespace inputtest;

TEST(ControllerCastTest, CastCardByKind) {
    struct Case {
        std::string label;
        std::string card;
        std::vector<ScenarioUnit> units;
        std::optional<std::string> error;
        bool activationStarted;
        std::size_t targets;
    };
    // Each row ends one of three ways: an activation started without targets, targeting with at
    // least one target, or an error with neither.
    const std::vector<Case> cases = {
        {"unit", "Footman", {}, std::nullopt, true, 0},
        {"spell without target", "Insight", {}, std::nullopt, true, 0},
        {"enemy spell", "Firebolt", {mine({10, 5}, "Guard"), theirs({9, 5}, "Recruit")}, std::nullopt, false, 1},
        // The Guard has no item slot: only the Porter can take the Blade.
        {"item goes to the own units that can take it", "Blade", {mine({10, 5}, "Guard"), mine({10, 6}, "Porter")},
         std::nullopt, false, 1},
        {"item with no unit to take it", "Blade", {mine({10, 5}, "Guard")}, "No valid targets for Blade", false, 0},
        {"tribute shortfall", "Ogre", {mine({10, 5}, "Guard")}, "Not enough units to tribute (need 2, have 1)", false,
         0},
        {"heal without a damaged ally", "Mend", {mine({10, 5}, "Guard")}, "No valid targets for Mend", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        InputHarness t(mainPhaseScenario({c.card}, c.units));
        t.selectHand(c.card);
        // Gives the selected card a rectangle on the screen, so the check below can see it go when
        // a cast starts or targeting opens, and stay when the cast is refused.
        t.c().onSelectedElementPositionChanged(QRectF(0, 0, 10, 10));
        t.c().onCastCard();
        if (c.error) {
            EXPECT_EQ(t.errors(), std::vector<std::string>{*c.error});
            // The selection stays and the card is still in the hand.
            EXPECT_EQ(t.c().selection().selectedCard(), t.card(c.card));
            EXPECT_EQ(t.human().hand.size(), 1u);
        } else {
            EXPECT_TRUE(t.errors().empty());
        }
        EXPECT_EQ(t.c().course().isActivationShowing, c.activationStarted);
        EXPECT_EQ(t.c().selection().validSpellTargets.size(), c.targets);
        EXPECT_EQ(t.c().selection().spellTargetingCard != nullptr, c.targets > 0);
        EXPECT_EQ(t.c().selectedElementRect().has_value(), c.error.has_value());
        t.expectZones();
    }
}

TEST(ControllerCastTest, ValidSpellTargetsFollowTheRequirementVisibilityAndOrder) {
    InputHarness t(mainPhaseScenario({}, {mine({10, 5}, "Guard"), mine({10, 6}, "Footman"),
                                          theirs({9, 5}, "Recruit"), theirs({1, 1}, "Archer")}));
    // The Footman becomes the damaged own unit, so the heal must return it alone while the buff
    // returns both.
    t.unitAt({10, 6})->currentHp = 4;
    // The Archer has to be hidden here, or its absence from the expected lists would show nothing
    // about visibility.
    ASSERT_FALSE(t.game().isVisibleTo({1, 1}, Player::player1));
    const UnitPtr guard = t.unitAt({10, 5});
    const UnitPtr footman = t.unitAt({10, 6});
    const UnitPtr recruit = t.unitAt({9, 5});
    struct Case {
        std::string label;
        CardPtr card;
        std::vector<UnitPtr> expected;
    };
    const std::vector<Case> cases = {
        {"enemy", t.card("Firebolt"), {recruit}},
        {"heal keeps the damaged allies", t.card("Mend"), {footman}},
        {"ally without heal", spellCard("Rally", {effectOf("on_play", "apply_buff", "ally_unit")}), {guard, footman}},
        {"any unit: own first, then visible enemies", t.card("Blessing"), {guard, footman, recruit}},
        {"no target", t.card("Insight"), {}},
        {"other requirement", spellCard("Quake", {effectOf("on_play", "damage", "all_enemies", 1)}), {}},
    };
    ASSERT_EQ(t.game().getPlayerUnits(Player::player1), (std::vector<UnitPtr>{guard, footman}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(t.c().getValidSpellTargets(c.card), c.expected);
    }
}

TEST(ControllerCastTest, TargetedSpellByTapAndItsRefusal) {
    InputHarness t(mainPhaseScenario({"Firebolt"}, {mine({10, 5}, "Guard"), theirs({9, 5}, "Recruit")}));
    t.selectHand("Firebolt");
    t.c().onCastCard();
    // Another own unit is not a target; the targeting stays.
    t.tap({10, 5});
    EXPECT_EQ(t.errors(), std::vector<std::string>{"Invalid target"});
    ASSERT_EQ(t.c().selection().spellTargetingCard, t.card("Firebolt"));
    // Refused by the match: the text is shown and the card stays in the hand.
    t.human().flow = 1;
    // Flow fell to 1 after the targeting began, so the refusal comes only when the tap tries to
    // play the spell for 2.
    t.tap({9, 5});
    EXPECT_EQ(t.errors().back(), "Not enough Flow (need 2, have 1)");
    // Unlike a wrong target, a refusal by the match ends the targeting, so the spell has to be
    // selected and cast again below.
    EXPECT_EQ(t.c().selection().spellTargetingCard, nullptr);
    EXPECT_EQ(t.human().hand.size(), 1u);
    EXPECT_FALSE(t.c().course().isActivationShowing);
    // Again with enough Flow: the activation starts and the selection ends.
    t.human().flow = 5;
    t.errors().clear();
    t.selectHand("Firebolt");
    t.c().onCastCard();
    t.tap({9, 5});
    EXPECT_TRUE(t.errors().empty());
    ASSERT_TRUE(t.c().course().isActivationShowing);
    EXPECT_EQ(t.c().course().activeActivation->targetUnit, t.unitAt({9, 5}));
    EXPECT_EQ(t.c().selection().spellTargetingCard, nullptr);
    t.expectZones();
}

TEST(ControllerCastTest, EmptyCellCancelsTargetingAndItemsEquipByTap) {
    InputHarness t(mainPhaseScenario({"Blade"}, {mine({10, 5}, "Guard"), mine({10, 6}, "Porter")}));
    t.selectHand("Blade");
    t.c().onCastCard();
    // No unit stands here, which cancels, whereas tapping a unit that is no target reports an
    // error and keeps the targeting.
    t.tap({11, 11});
    EXPECT_EQ(t.errors(), std::vector<std::string>{"Targeting cancelled"});
    EXPECT_EQ(t.c().selection().spellTargetingCard, nullptr);

    t.errors().clear();
    t.selectHand("Blade");
    t.c().onCastCard();
    // A unit without a slot is offered but cannot carry it.
    t.tap({10, 5});
    ASSERT_EQ(t.errors().size(), 1u);
    EXPECT_EQ(t.human().hand.size(), 1u);
    t.errors().clear();
    t.selectHand("Blade");
    t.c().onCastCard();
    t.tap({10, 6});
    EXPECT_TRUE(t.errors().empty());
    EXPECT_EQ(t.c().selection().selectedCard(), nullptr);
    // No time was advanced: equipping takes effect with the tap, without waiting for a display to
    // end.
    EXPECT_EQ(t.unitAt({10, 6})->equippedItems.size(), 1u);
    t.expectZones();
}

// A chosen card that is played leaves the hand, and the choice goes with it:
// the card that moves into its place is not chosen in its stead.
TEST(ControllerCastTest, APlayedCardTakesItsChoiceWithIt) {
    struct Case {
        std::string label;
        std::string played;
        // Where the play is completed: none for a cast at once, else the
        // target's square.
        std::optional<Position> target;
    };
    const std::vector<Case> cases = {
        {"a unit cast at once", "Footman", std::nullopt},
        {"a spell cast on its target", "Firebolt", Position(9, 5)},
        {"an item equipped", "Blade", Position(10, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        InputHarness t(mainPhaseScenario({c.played, "Insight"}, {mine({10, 6}, "Porter"), theirs({9, 5}, "Recruit")}));
        t.selectHand(c.played);
        // The played card holds index 0 and Insight 1; once it has gone, Insight slides to 0, and
        // an index kept from before would now choose Insight.
        ASSERT_EQ(t.c().selection().selectedHandIndex, 0);
        t.c().onCastCard();
        if (c.target) t.tap(*c.target);
        t.h->advance(3000ms);  // a cast leaves the hand when its display has ended
        EXPECT_TRUE(t.errors().empty());
        ASSERT_EQ(t.human().hand, std::vector<CardPtr>{t.card("Insight")});
        EXPECT_EQ(t.c().selection().selectedHandIndex, std::nullopt);
        EXPECT_EQ(t.c().selection().selectedCard(), nullptr);
    }
}

TEST(ControllerCastTest, TributePickingByTapAndConfirm) {
    InputHarness t(mainPhaseScenario({"Ogre"}, {mine({10, 5}, "Guard"), mine({10, 6}, "Recruit"),
                                                theirs({9, 5}, "Footman")}));
    t.selectHand("Ogre");
    t.c().onCastCard();
    ASSERT_EQ(t.c().selection().tributeCard, t.card("Ogre"));
    EXPECT_EQ(t.c().selection().requiredTributeCount, 2);
    t.tap({10, 5});
    t.tap({9, 5});  // not a candidate: nothing
    EXPECT_EQ(t.c().selection().selectedTributes, std::vector<UnitPtr>{t.unitAt({10, 5})});
    // With one of two picked, the confirm is refused and the pick so far is kept, so a single
    // further tap completes it.
    t.c().confirmTributeSelection();
    EXPECT_EQ(t.errors(), std::vector<std::string>{"Select 2 units to tribute"});
    t.tap({10, 6});
    // With both units picked, the refusal now comes from the Flow check. Tribute picking stays
    // open after it, so the next confirm works without picking again.
    t.human().flow = 0;
    t.c().confirmTributeSelection();
    EXPECT_EQ(t.errors().back(), "Not enough Flow (need 1, have 0)");
    EXPECT_EQ(t.c().selection().tributeCard, t.card("Ogre"));
    t.human().flow = 3;
    t.c().confirmTributeSelection();
    EXPECT_EQ(t.errors().size(), 2u);
    EXPECT_EQ(t.c().selection().tributeCard, nullptr);
    EXPECT_TRUE(t.c().course().isActivationShowing);

    InputHarness u(mainPhaseScenario({"Ogre"}, {mine({10, 5}, "Guard"), mine({10, 6}, "Recruit")}));
    u.selectHand("Ogre");
    u.c().onCastCard();
    u.tap({12, 12});
    EXPECT_EQ(u.errors(), std::vector<std::string>{"Tribute selection cancelled"});
    EXPECT_EQ(u.c().selection().tributeCard, nullptr);
}

TEST(ControllerCastTest, TwoQuickCastsOfOneCardPayOnce) {
    InputHarness t(mainPhaseScenario({"Insight"}, {}));
    // Gives Insight a card to draw, which ends up as the one card in the hand. The deck changes
    // after setup here, so the harness has to record the cards again before the zones are checked.
    t.game().player1->deck.push_back(t.card("Recruit"));
    t.invariants.recordDealt(t.game());
    t.selectHand("Insight");
    t.c().onCastCard();
    t.selectHand("Insight");
    // Accepted without an error, as the first cast is still on display and its card has not left
    // the hand; the second play waits in the queue.
    t.c().onCastCard();
    EXPECT_TRUE(t.errors().empty());
    t.h->advance(3000ms);
    t.h->advance(3000ms);
    t.h->advance(3000ms);
    // The Flow left after one payment; the second play is refused without costing anything.
    EXPECT_EQ(t.human().flow, 9);
    EXPECT_EQ(t.human().graveyard, std::vector<CardPtr>{t.card("Insight")});
    // The queued second play is refused when it resolves: the card has gone.
    EXPECT_EQ(t.errors(), std::vector<std::string>{"Card not in hand"});
    EXPECT_EQ(t.human().hand, std::vector<CardPtr>{t.card("Recruit")});
    t.expectZones();
}

// Sets done only after the wait returns, so the flag marks the end of the display. What both
// pointers point to must live until then, since the coroutine holds just the addresses.
QCoro::Task<> castWaitForDisplay(CardActivationManager* manager, bool* done) {
    co_await manager->waitForDisplayComplete();
    *done = true;
}

// An AI side's play is shown for the activation display time, at any speed;
// then its display ends and its AI, not the controller, resolves it.
TEST(ControllerCastTest, AnAIPlaysDisplayEndsAfterTheActivationDisplayTime) {
    struct Case {
        double speed;
        std::chrono::milliseconds display;
    };
    // The display time is 3000 ms times the multiplier: 3000 * 0.0625 = 187.5, rounded to 188.
    const Case cases[] = {{1.0, 3000ms}, {0.0625, 188ms}};
    // The multiplier sits in a shared instance that outlives this test; the destructor puts it
    // back to 1.0 even when a failed assertion leaves the test early.
    struct NormalSpeedAfter {
        ~NormalSpeedAfter() { AnimationConfig::instance().setSpeedMultiplier(1.0); }
    } normalSpeedAfter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        AnimationConfig::instance().setSpeedMultiplier(c.speed);
        InputHarness t(mainPhaseScenario({}, {}));
        CardActivationManager& manager = t.c().gameManagerForTesting().activationManager();
        manager.startActivation(Player::player2, t.card("Footman"), Position{3, 5}, nullptr, std::nullopt,
                                CardActivationType::summon);
        bool done = false;
        t.h->start(castWaitForDisplay(&manager, &done));
        // Stops one millisecond short, so the next step pins the exact end: 2999 and 3000, or 187
        // and 188.
        t.h->advance(c.display - 1ms);
        EXPECT_FALSE(done);
        t.h->advance(1ms);
        EXPECT_TRUE(done);
        // The end of the display does not resolve the play: the activation is still current and
        // still shown.
        EXPECT_TRUE(t.c().course().isActivationShowing);
        ASSERT_NE(manager.currentActivation, nullptr);
        EXPECT_EQ(manager.currentActivation->card, t.card("Footman"));
        EXPECT_FALSE(t.h->capture.containsSubstring("timed out"));
    }
}

}  // namespace
}  // namespace veyra
