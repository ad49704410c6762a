/*
 * Checks how cards get into the person's five socket slots, are cast from them and are switched on
 * or off. Tests put a card in a slot by selecting it in the hand and calling onSocketCard, then
 * cast with onCastFromSocket; a targeted spell also waits for a tap on the board. Refusals fall
 * into two groups: those made before the cast begins keep the card in its slot, while a missing
 * target or a refusal by the match sends it to the scrap pile. As copies of a card share one
 * pointer, the tests tell a socket cast from a hand cast by the fromSocket flag and the contents
 * of the slot.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

namespace veyra {
namespace {

using namespace inputtest;

// Reads the live slot on each call, so it turns null once the card has left. The index is not
// checked here and must be 0 to 4; tests of bad slots pass those numbers to the controller
// instead.
const PlayerState::SocketPtr& slotOf(InputHarness& t, std::size_t slot) { return t.human().socketSlots[slot]; }

TEST(ControllerSocketTest, SocketValueMapsToSlotAndFaceAndIsLogged) {
    struct Case {
        std::string label;
        std::string card;
        // The slot number, plus 100 to ask for face up: 2 is slot 2 face down, and 102 is slot 2
        // face up.
        std::int64_t value;
        std::size_t slot;
        bool faceUp;
        std::string logLine;
    };
    // The Trap row separates request from result: 104 asks for slot 4 face up, the card still lies
    // face down, yet the log says "activated" because its wording follows the request.
    const std::vector<Case> cases = {
        {"face down", "Insight", 2, 2, false, "You set Insight face-down"},
        {"face up", "Insight", 102, 2, true, "You activated Insight"},
        {"one-shot asked face up stays face down, logged as asked", "Trap", 104, 4, false, "You activated Trap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new match for each row, so that hand, log and error list start fresh.
        InputHarness t(mainPhaseScenario({c.card}, {}));
        t.selectHand(c.card);
        const int before = t.h->notifications;
        t.c().onSocketCard(c.value);
        EXPECT_TRUE(t.errors().empty());
        // Stops the test before the null slot would be dereferenced in the next checks.
        ASSERT_NE(slotOf(t, c.slot), nullptr);
        EXPECT_EQ(slotOf(t, c.slot)->card, t.card(c.card));
        EXPECT_EQ(slotOf(t, c.slot)->isFaceUp, c.faceUp);
        EXPECT_TRUE(t.human().hand.empty());
        EXPECT_EQ(t.c().selection().selectedCard(), nullptr);
        EXPECT_GT(t.h->notifications, before);
        const auto actions = t.c().selectionForTesting().actionLog.actions();
        ASSERT_FALSE(actions.empty());
        EXPECT_EQ(actions.back().text, c.logLine);
        t.expectZones();
    }
}

TEST(ControllerSocketTest, SocketRefusalsInOrder) {
    struct Case {
        std::string label;
        bool select;
        GamePhase phase;
        Player current;
        std::int64_t value;
        std::string error;
    };
    // The first rows break several rules at once, and the expected error shows which is checked
    // first: selection, then phase, then turn, then the slot. Row one breaks the first three but
    // reports the missing selection. In the last rows just the slot is wrong; 105 means slot 5
    // face up, which is as invalid as plain 5.
    const std::vector<Case> cases = {
        {"nothing selected", false, GamePhase::battlePhase, Player::player2, 0, "No card selected"},
        {"battle phase", true, GamePhase::battlePhase, Player::player2, 0, "Can only socket cards during Main Phase"},
        {"opponent's turn", true, GamePhase::mainPhase, Player::player2, 0, "Not your turn"},
        {"occupied slot", true, GamePhase::mainPhase, Player::player1, 1, "Failed to socket card"},
        {"slot 5", true, GamePhase::mainPhase, Player::player1, 5, "Failed to socket card"},
        {"slot 99", true, GamePhase::mainPhase, Player::player1, 99, "Failed to socket card"},
        {"slot 105", true, GamePhase::mainPhase, Player::player1, 105, "Failed to socket card"},
        {"negative slot", true, GamePhase::mainPhase, Player::player1, -1, "Failed to socket card"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        InputHarness t(mainPhaseScenario({"Insight", "Mend"}, {}));
        t.selectHand("Mend");
        // Mend takes slot 1 and provides the occupied slot for that row. Socketing also clears the
        // selection, so a row that skips the next step really has nothing selected.
        t.c().onSocketCard(1);
        if (c.select) t.selectHand("Insight");
        // Phase and player change only after the setup, because socketing Mend itself needs the
        // person's main phase.
        t.game().phase = c.phase;
        t.game().currentPlayer = c.current;
        t.c().onSocketCard(c.value);
        // Comparing the whole list also proves that a refusal reports one error and does not go on
        // to the next rule.
        EXPECT_EQ(t.errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(t.human().hand, std::vector<CardPtr>{t.card("Insight")});
        EXPECT_EQ(t.human().occupiedSocketCount(), 1);
    }
}

TEST(ControllerSocketTest, SlotTapNeedsAHandCardAndSocketsFaceDown) {
    InputHarness t(mainPhaseScenario({"Insight"}, {}));
    t.c().onSocketSlotTap(3);
    EXPECT_EQ(t.errors(), std::vector<std::string>{"Select a card from your hand first"});
    t.selectHand("Insight");
    // The same tap now works: a slot tap acts like onSocketCard with the bare slot number, hence
    // face down.
    t.c().onSocketSlotTap(3);
    ASSERT_NE(slotOf(t, 3), nullptr);
    EXPECT_FALSE(slotOf(t, 3)->isFaceUp);
}

TEST(ControllerSocketTest, CastFromSocketRefusalsKeepTheCard) {
    struct Case {
        std::string label;
        std::int64_t slot;
        GamePhase phase;
        Player current;
        std::int64_t flow;
        std::string error;
    };
    // The order here is slot, phase, turn, Flow. The first two rows also have the wrong phase, the
    // wrong player and no Flow, yet the empty slot is what gets reported. The negative slot has
    // everything else right, so it fails on the slot alone.
    const std::vector<Case> cases = {
        {"empty slot", 1, GamePhase::battlePhase, Player::player2, 0, "No card in that socket"},
        {"slot 7", 7, GamePhase::battlePhase, Player::player2, 0, "No card in that socket"},
        {"negative slot", -3, GamePhase::mainPhase, Player::player1, 9, "No card in that socket"},
        {"battle phase", 0, GamePhase::battlePhase, Player::player2, 0, "Can only cast from socket during Main Phase"},
        {"opponent's turn", 0, GamePhase::mainPhase, Player::player2, 0, "Not your turn"},
        {"short of Flow", 0, GamePhase::mainPhase, Player::player1, 1, "Not enough Flow (need 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The enemy Recruit gives Firebolt a valid target, so the lack of one cannot be the reason
        // for a refusal.
        InputHarness t(mainPhaseScenario({"Firebolt"}, {mine({10, 5}, "Guard"), theirs({9, 5}, "Recruit")}));
        t.selectHand("Firebolt");
        t.c().onSocketCard(0);
        t.game().phase = c.phase;
        t.game().currentPlayer = c.current;
        // Set after socketing, like phase and player. Firebolt costs 2, so a Flow of 1 is one
        // short.
        t.human().flow = c.flow;
        t.c().onCastFromSocket(c.slot);
        EXPECT_EQ(t.errors(), std::vector<std::string>{c.error});
        // The card stays because these checks come before targeting and before the match is asked
        // to play it.
        ASSERT_NE(slotOf(t, 0), nullptr);
        EXPECT_EQ(slotOf(t, 0)->card, t.card("Firebolt"));
        EXPECT_EQ(t.c().selection().spellTargetingCard, nullptr);
        t.expectZones();
    }
}

TEST(ControllerSocketTest, UntargetedSocketCastStartsOrGoesToTheScrapPile) {
    InputHarness t(mainPhaseScenario({"Insight", "Ogre"}, {}));
    t.selectHand("Insight");
    t.c().onSocketCard(0);
    t.selectHand("Ogre");
    t.c().onSocketCard(1);
    // Insight needs no target, so its activation starts within this call and the slot is empty
    // straight away.
    t.c().onCastFromSocket(0);
    EXPECT_TRUE(t.errors().empty());
    EXPECT_EQ(slotOf(t, 0), nullptr);
    ASSERT_TRUE(t.c().course().activeActivation);
    EXPECT_TRUE(t.c().course().activeActivation->fromSocket);
    t.expectZones();
    // Lets Insight's activation finish, so that the second cast does not meet one that is still
    // showing.
    t.h->advance(3000ms);
    EXPECT_FALSE(t.c().course().isActivationShowing);

    // Refused by the match: the card leaves its slot for the scrap pile.
    t.c().onCastFromSocket(1);
    EXPECT_EQ(t.errors(), std::vector<std::string>{"Card requires tribute - select 2 units to sacrifice"});
    EXPECT_EQ(slotOf(t, 1), nullptr);
    // Looks at the last card alone, leaving open where Insight went after its own cast.
    EXPECT_EQ(t.human().graveyard.back(), t.card("Ogre"));
    t.expectZones();
}

TEST(ControllerSocketTest, TargetedSocketCastKeepsTheCardInItsSlotUntilTheTap) {
    // Two copies of Firebolt: one goes to the slot, the other stays in the hand, where a cast that
    // mixes up its source would take it.
    InputHarness t(mainPhaseScenario({"Firebolt", "Firebolt", "Insight"},
                                     {mine({10, 5}, "Guard"), theirs({9, 5}, "Recruit")}));
    // Both copies are this same pointer, so comparing cards cannot tell them apart; the slot and
    // the count in the hand can.
    const CardPtr firebolt = t.card("Firebolt");
    t.selectHand("Firebolt");
    t.c().onSocketCard(0);
    t.c().onCastFromSocket(0);
    ASSERT_EQ(t.c().selection().spellTargetingCard, firebolt);
    // Targeting only marks the card. It leaves the slot when a valid target is tapped, which is
    // why a cancel has nothing to put back.
    EXPECT_EQ(slotOf(t, 0)->card, firebolt);
    t.expectZones();

    // A cancel keeps the card where it is.
    t.tap({11, 11});
    EXPECT_EQ(t.errors(), std::vector<std::string>{"Targeting cancelled"});
    EXPECT_EQ(slotOf(t, 0)->card, firebolt);

    // Selecting a hand card in between does not hide the socket cast.
    t.c().onCastFromSocket(0);
    // Replaces the selected hand card while targeting is on; the tap must still cast the Firebolt
    // from slot 0 and not look at the selection.
    t.selectHand("Insight");
    t.tap({9, 5});
    // The one error is the earlier cancel, so the successful cast added none.
    EXPECT_EQ(t.errors().size(), 1u);
    EXPECT_EQ(slotOf(t, 0), nullptr);
    ASSERT_TRUE(t.c().course().activeActivation);
    EXPECT_TRUE(t.c().course().activeActivation->fromSocket);
    EXPECT_EQ(t.c().course().activeActivation->targetUnit, t.unitAt({9, 5}));
    // The copy in the hand is untouched.
    EXPECT_EQ(std::count(t.human().hand.begin(), t.human().hand.end(), firebolt), 1);
    t.expectZones();
    // Plays the activation to its end and counts again, in case the hand copy is taken only when
    // the spell resolves.
    t.h->advance(3000ms);
    EXPECT_EQ(std::count(t.human().hand.begin(), t.human().hand.end(), firebolt), 1);
    t.expectZones();
}

TEST(ControllerSocketTest, RefusedTargetedSocketCastGoesToTheScrapPile) {
    InputHarness t(mainPhaseScenario({"Firebolt"}, {mine({10, 5}, "Guard"), theirs({9, 5}, "Recruit")}));
    t.selectHand("Firebolt");
    t.c().onSocketCard(2);
    t.c().onCastFromSocket(2);
    // Lowered after targeting has begun, so the Flow check of onCastFromSocket has already passed
    // and the tap is what meets the refusal. At this stage the card is lost to the scrap pile,
    // whereas the earlier check would have kept it.
    t.human().flow = 1;
    t.tap({9, 5});
    EXPECT_EQ(t.errors(), std::vector<std::string>{"Not enough Flow (need 2, have 1)"});
    EXPECT_EQ(slotOf(t, 2), nullptr);
    EXPECT_EQ(t.human().graveyard, std::vector<CardPtr>{t.card("Firebolt")});
    EXPECT_FALSE(t.c().course().isActivationShowing);
    t.expectZones();
}

TEST(ControllerSocketTest, SlotEmptiedDuringTargetingEndsTheCast) {
    InputHarness t(mainPhaseScenario({"Firebolt"}, {mine({10, 5}, "Guard"), theirs({9, 5}, "Recruit")}));
    t.selectHand("Firebolt");
    t.c().onSocketCard(0);
    t.c().onCastFromSocket(0);
    // A trigger spends the card meanwhile.
    t.human().graveyard.push_back(slotOf(t, 0)->card);
    // The card was put on the graveyard first, as it can no longer be reached through the slot
    // after this reset.
    t.human().socketSlots[0].reset();
    t.tap({9, 5});
    // The slot is looked at again on the tap, so a card that has gone since targeting began is not
    // cast.
    EXPECT_EQ(t.errors(), std::vector<std::string>{"No card in that socket"});
    EXPECT_EQ(t.c().selection().spellTargetingCard, nullptr);
    EXPECT_FALSE(t.c().course().isActivationShowing);
    t.expectZones();
}

TEST(ControllerSocketTest, SocketWithoutTargetsGoesToTheScrapPile) {
    // The only unit is the person's own Guard, so Firebolt has no enemy to aim at and targeting
    // does not start.
    InputHarness t(mainPhaseScenario({"Firebolt"}, {mine({10, 5}, "Guard")}));
    t.selectHand("Firebolt");
    t.c().onSocketCard(0);
    t.c().onCastFromSocket(0);
    EXPECT_EQ(t.errors(), std::vector<std::string>{"No valid targets for Firebolt"});
    EXPECT_EQ(slotOf(t, 0), nullptr);
    EXPECT_EQ(t.human().graveyard, std::vector<CardPtr>{t.card("Firebolt")});
    t.expectZones();
}

TEST(ControllerSocketTest, ToggleNotifiesOnlyWhenTheFlagChanged) {
    InputHarness t(mainPhaseScenario({"Trap", "Insight"}, {}));
    t.selectHand("Trap");
    t.c().onSocketCard(0);
    t.selectHand("Insight");
    // 101 puts Insight face up in slot 1, beside the Trap lying face down in slot 0.
    t.c().onSocketCard(101);
    struct Case {
        std::string label;
        std::int64_t slot;
        bool notifies;
    };
    // Just the face-down one-shot can be toggled. A face-up card, an empty slot and a slot out of
    // range are ignored without a notification.
    const std::vector<Case> cases = {
        {"face-down one-shot", 0, true}, {"face up", 1, false}, {"empty", 2, false}, {"slot 9", 9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Taken anew for each row, as the rows share one match and its running count.
        const int before = t.h->notifications;
        t.c().onToggleSocketEnabled(c.slot);
        EXPECT_EQ(t.h->notifications > before, c.notifies);
    }
    EXPECT_FALSE(slotOf(t, 0)->isEnabled);
    EXPECT_TRUE(slotOf(t, 1)->isEnabled);
}

TEST(ControllerSocketTest, SocketCardTapAndSelectForCast) {
    InputHarness t(mainPhaseScenario({"Insight"}, {}));
    t.selectHand("Insight");
    t.c().onSocketCard(4);
    // A slot outside 0 to 4 reads as empty.
    t.c().onSelectSocketForCast(12);
    EXPECT_EQ(t.c().selection().viewingCard, nullptr);
    // Gives the rectangle a value first, so that the check below shows the card tap clearing it.
    t.c().onSelectedElementPositionChanged(QRectF(1, 1, 2, 2));
    t.c().onSocketCardTap(t.card("Insight"), "Opponent");
    EXPECT_EQ(t.c().selection().viewingCard, t.card("Insight"));
    EXPECT_EQ(t.c().selection().viewingCardOwner, "Opponent");
    EXPECT_EQ(t.c().selectedElementRect(), std::nullopt);
    t.c().onSelectSocketForCast(4);
    EXPECT_EQ(t.c().selection().selectedSocketSlot, 4);
    // The owner was "Opponent" after the tap; choosing one's own slot must replace it and not keep
    // the old label.
    EXPECT_EQ(t.c().selection().viewingCardOwner, "Player");
}


// The targeting banner's Cancel and a tap on an empty square end a socket cast
// the same way: a later cast of the same card from the hand is the hand's.
TEST(ControllerSocketTest, CancelledSocketCastLeavesALaterHandCastToTheHand) {
    for (const bool byBanner : {true, false}) {
        SCOPED_TRACE(byBanner ? "banner cancel" : "empty square");
        InputHarness t(mainPhaseScenario({"Firebolt", "Firebolt"}, {mine({10, 5}, "Guard"), theirs({9, 5}, "Recruit")}));
        const CardPtr firebolt = t.card("Firebolt");
        t.selectHand("Firebolt");
        t.c().onSocketCard(0);
        t.c().onCastFromSocket(0);
        ASSERT_EQ(t.c().selection().spellTargetingCard, firebolt);
        // The two ways out differ in one point: the banner's cancel is silent, while the tap on an
        // empty square reports "Targeting cancelled".
        if (byBanner) {
            t.c().cancelTargeting();
            EXPECT_TRUE(t.errors().empty());
        } else {
            t.tap({11, 11});
            EXPECT_EQ(t.errors(), std::vector<std::string>{"Targeting cancelled"});
        }
        EXPECT_EQ(t.c().selection().spellTargetingCard, nullptr);
        EXPECT_EQ(slotOf(t, 0)->card, firebolt);

        t.selectHand("Firebolt");
        t.c().onCastCard();
        t.tap({9, 5});
        ASSERT_TRUE(t.c().course().activeActivation);
        // If the cancel left the socket source remembered, this cast would count as the socket's
        // and empty slot 0, even though the card was chosen from the hand.
        EXPECT_FALSE(t.c().course().activeActivation->fromSocket);
        ASSERT_NE(slotOf(t, 0), nullptr);
        EXPECT_EQ(slotOf(t, 0)->card, firebolt);
        EXPECT_EQ(t.c().course().activeActivation->card, firebolt);
        t.expectZones();
    }
}

}  // namespace
}  // namespace veyra
