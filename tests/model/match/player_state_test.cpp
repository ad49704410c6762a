/*
 * Tests one player's own state without a match around it: drawing, discarding, mulligan, flow and
 * the five socket slots. Cards move as shared pointers between deck, hand, graveyard and sockets,
 * so most checks compare pointers to see where a card went. A card has to be in the hand before
 * socketCard accepts it, which is why the socket tests draw first. The last group builds
 * SocketedCard objects, mostly on their own, to check their kind, trigger conditions and written
 * forms.
 */
#include <gtest/gtest.h>

#include "base/random_source.h"
#include "model/match/player_state.h"
#include "model/match_test_support.h"

using namespace veyra;
using veyra::test_support::makeCard;
using veyra::test_support::makeSocketCard;

namespace {

// Names are numbered from 0, so two cards with prefix "d" are d0 and d1. The first one is the top
// of the deck.
std::vector<PlayerState::CardPtr> cards(int count, const std::string& prefix) {
    std::vector<PlayerState::CardPtr> out;
    for (int i = 0; i < count; ++i) out.push_back(makeCard(prefix + std::to_string(i)));
    return out;
}

// PlayerState can't be copied. Returning a freshly built temporary works because it is constructed
// directly in the caller's variable; returning a named local would need a copy or move
// constructor.
PlayerState makePlayer(std::vector<PlayerState::CardPtr> deck = {}) {
    return PlayerState(Player::player1, "Player", makeCard("champ"), nullptr, std::move(deck));
}

}  // namespace

TEST(PlayerStateTest, DrawsFromTheTopAndCountsOnlyRealDraws) {
    auto deck = cards(2, "d");
    PlayerState p = makePlayer(deck);
    EXPECT_EQ(p.drawCard(), deck[0]);
    EXPECT_EQ(p.drawCard(), deck[1]);
    // Drawing from an empty deck returns null, adds nothing to the hand and leaves the draw count
    // at 2.
    EXPECT_EQ(p.drawCard(), nullptr);
    EXPECT_EQ(p.hand, deck);
    EXPECT_EQ(p.cardsDrawnThisTurn, 2);
}

TEST(PlayerStateTest, SpendFlowStaysWithinZeroAndTheCap) {
    struct Case { std::int64_t flow, maxFlow, amount, expected; };
    // The result is flow - amount, held between 0 and the cap. A negative amount adds flow: 3 + 20
    // = 23 is cut to 10. With a cap of -1 the two limits contradict each other and zero wins, so
    // the flow never goes negative.
    for (const Case& c : {Case{3, 10, 5, 0}, Case{3, 10, 2, 1}, Case{3, 10, -20, 10}, Case{3, -1, 1, 0}}) {
        PlayerState p = makePlayer();
        p.flow = c.flow;
        p.maxFlow = c.maxFlow;
        p.spendFlow(c.amount);
        EXPECT_EQ(p.flow, c.expected) << c.flow << " - " << c.amount << " cap " << c.maxFlow;
    }
}

TEST(PlayerStateTest, DiscardMovesOnlyACardThatLeavesTheHand) {
    auto deck = cards(2, "d");
    PlayerState p = makePlayer(deck);
    p.drawCard();
    p.discardCard(deck[0]);
    EXPECT_TRUE(p.hand.empty());
    ASSERT_EQ(p.graveyard.size(), 1u);
    EXPECT_EQ(p.graveyard[0], deck[0]);
    // A card not in the hand is not copied onto the scrap pile.
    p.discardCard(deck[1]);
    p.discardCard(deck[0]);
    EXPECT_EQ(p.graveyard.size(), 1u);
}

TEST(PlayerStateTest, DiscardAtTakesTheCopyAtThatIndex) {
    // Two copies of one card object, as a deck holding a card twice deals them.
    auto shared = makeCard("twin");
    auto other = makeCard("other");
    struct Case {
        std::int64_t index;
        std::vector<PlayerState::CardPtr> hand;
        std::vector<PlayerState::CardPtr> graveyard;
    };
    // Entries 0 and 2 are the same pointer, so a search by card would find entry 0 each time.
    // Index 2 must leave {shared, other}, in that order. The indexes -1 and 3 are out of range and
    // change nothing.
    for (const Case& c : {Case{0, {other, shared}, {shared}}, Case{2, {shared, other}, {shared}},
                          Case{1, {shared, shared}, {other}}, Case{-1, {shared, other, shared}, {}},
                          Case{3, {shared, other, shared}, {}}}) {
        SCOPED_TRACE(c.index);
        PlayerState p = makePlayer();
        p.hand = {shared, other, shared};
        p.discardCardAt(c.index);
        EXPECT_EQ(p.hand, c.hand);
        EXPECT_EQ(p.graveyard, c.graveyard);
    }
}

TEST(PlayerStateTest, MulliganRefusesWithoutFlowAndOnlyOnce) {
    PlayerState p = makePlayer(cards(6, "d"));
    for (int i = 0; i < 2; ++i) p.drawCard();
    auto handBefore = p.hand;

    // A new player has too little flow for the cost of 1. The refusal comes back as a text, keeps
    // the hand and doesn't use up the one mulligan.
    EXPECT_EQ(p.mulligan(), std::optional<std::string>("Not enough Flow (need 1)"));
    EXPECT_EQ(p.hand, handBefore);
    EXPECT_FALSE(p.hasUsedMulligan);

    p.flow = 2;
    RandomSource random(7);
    EXPECT_EQ(p.mulligan(random), std::nullopt);
    // The second call still has 1 flow to pay with, so only the used mark refuses it. That flow is
    // not taken: 2 - 1 = 1 remains.
    EXPECT_EQ(p.mulligan(random), std::optional<std::string>("Already used mulligan"));
    EXPECT_EQ(p.flow, 1);
}

TEST(PlayerStateTest, MulliganShufflesHandIntoDeckAndDrawsFour) {
    auto all = cards(8, "d");
    PlayerState p = makePlayer(all);
    for (int i = 0; i < 6; ++i) p.drawCard();
    // The six draws above were counted. Starting again from 0 shows that the mulligan's own four
    // draws are counted too.
    p.cardsDrawnThisTurn = 0;
    p.flow = 1;
    RandomSource random(3);
    ASSERT_EQ(p.mulligan(random), std::nullopt);
    EXPECT_EQ(p.flow, 0);
    // Six cards go back to the two left in the deck, which makes 8, and drawing four leaves 4 and
    // 4.
    EXPECT_EQ(p.hand.size(), 4u);
    EXPECT_EQ(p.deck.size(), 4u);
    EXPECT_EQ(p.cardsDrawnThisTurn, 4);
    EXPECT_TRUE(p.hasUsedMulligan);
    // Every card is still in exactly one place.
    std::vector<PlayerState::CardPtr> together = p.hand;
    together.insert(together.end(), p.deck.begin(), p.deck.end());
    // The shuffle order doesn't matter here. Sorting both lists by pointer lets them be compared
    // as sets, so a lost or doubled card would show.
    std::sort(together.begin(), together.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(together, all);
}

TEST(PlayerStateTest, StartOfTurnTakesTheFlowRuleAndResetsDraws) {
    PlayerState p = makePlayer(cards(3, "d"));
    p.flow = 9;
    p.cardsDrawnThisTurn = 2;
    // Turn 1 sets the flow to 3 and drops the 9 held before. Turn 7 then adds its gain of 2 to
    // that, giving 5 under a cap of 11.
    p.startVeyraTurn(1);
    EXPECT_EQ(p.flow, 3);
    EXPECT_EQ(p.maxFlow, 10);
    EXPECT_EQ(p.cardsDrawnThisTurn, 0);
    p.startVeyraTurn(7);
    EXPECT_EQ(p.flow, 5);
    EXPECT_EQ(p.maxFlow, 11);
}

TEST(PlayerStateTest, SocketCardPlacesAnInstanceWithItsIdAndCooldown) {
    auto trigger = makeSocketCard("trap", {{"one_shot", true}});
    PlayerState p = makePlayer({trigger});
    p.drawCard();
    // The last argument asks for face up, which a one-shot card overrides. The instance id is
    // built from the player's name, the slot and the turn: Player, 2 and 5.
    ASSERT_TRUE(p.socketCard(trigger, 2, 5, true));
    EXPECT_TRUE(p.hand.empty());
    const auto& placed = p.socketSlots[2];
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->instanceId, "Player_socket_2_5");
    EXPECT_EQ(placed->card, trigger);
    EXPECT_EQ(placed->owner, Player::player1);
    EXPECT_EQ(placed->slotIndex, 2);
    EXPECT_EQ(placed->socketedOnTurn, 5);
    EXPECT_FALSE(placed->isFaceUp);  // a one-shot trigger is always set face down
    EXPECT_TRUE(placed->isEnabled);
    EXPECT_TRUE(placed->isInCooldown);

    // A trigger is not ready in the turn it is set. It is listed only after its cooldown has been
    // ended.
    EXPECT_TRUE(p.getReadyTriggers().empty());
    p.exitAllSocketCooldowns();
    ASSERT_EQ(p.getReadyTriggers().size(), 1u);
    EXPECT_EQ(p.getReadyTriggers()[0], placed);
}

TEST(PlayerStateTest, SocketCardRefusalsChangeNothing) {
    auto a = makeSocketCard("a", {{"one_shot", true}});
    auto b = makeSocketCard("b", {{"one_shot", true}});
    auto outside = makeSocketCard("outside", {{"one_shot", true}});
    PlayerState p = makePlayer({a, b});
    p.drawCard();
    p.drawCard();
    ASSERT_TRUE(p.socketCard(a, 0, 1));
    struct Case { const char* what; PlayerState::CardPtr card; std::int64_t slot; };
    // Valid slots are 0 to 4. The "not in hand" case uses the empty slot 1, so the missing hand
    // card is the only reason left to refuse.
    for (const Case& c : {Case{"slot 5", b, 5}, Case{"slot -1", b, -1}, Case{"occupied", b, 0},
                          Case{"not in hand", outside, 1}}) {
        EXPECT_FALSE(p.socketCard(c.card, c.slot, 1)) << c.what;
        EXPECT_EQ(p.hand, std::vector<PlayerState::CardPtr>{b}) << c.what;
        EXPECT_EQ(p.occupiedSocketCount(), 1) << c.what;
    }
}

TEST(PlayerStateTest, FaceUpChoiceHoldsOnlyForContinuousCards) {
    auto c1 = makeSocketCard("c1", {{"one_shot", false}});
    auto c2 = makeSocketCard("c2", {{"one_shot", false}});
    PlayerState p = makePlayer({c1, c2});
    p.drawCard();
    p.drawCard();
    ASSERT_TRUE(p.socketCard(c1, 0, 1, true));
    ASSERT_TRUE(p.socketCard(c2, 1, 1));
    EXPECT_TRUE(p.socketSlots[0]->isFaceUp);
    EXPECT_FALSE(p.socketSlots[1]->isFaceUp);
    // The face-down c2 is left out. The cooldowns are not ended first, so c1 counts as active
    // right after it is placed, unlike a trigger.
    auto active = p.getActiveContinuousSockets();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]->card, c1);
}

TEST(PlayerStateTest, SlotCountsAndToggleBounds) {
    auto deck = cards(5, "s");
    PlayerState p = makePlayer(deck);
    for (int i = 0; i < 5; ++i) p.drawCard();
    EXPECT_EQ(p.firstEmptySlotIndex(), 0);
    // Plain cards without a socket configuration can be placed too; socketCard doesn't check the
    // kind. Using slots 0 and 2 leaves a gap, so the first empty slot is 1 and not the count of 2.
    p.socketCard(deck[0], 0, 1);
    p.socketCard(deck[1], 2, 1);
    EXPECT_EQ(p.occupiedSocketCount(), 2);
    EXPECT_EQ(p.emptySocketCount(), 3);
    EXPECT_EQ(p.firstEmptySlotIndex(), 1);
    EXPECT_TRUE(p.hasEmptySocketSlot());
    EXPECT_EQ(p.getSocketedCards().size(), 2u);
    p.socketCard(deck[2], 1, 1);
    p.socketCard(deck[3], 3, 1);
    p.socketCard(deck[4], 4, 1);
    // A full row gives -1, which callers must check before using the result as an index.
    EXPECT_EQ(p.firstEmptySlotIndex(), -1);
    EXPECT_FALSE(p.hasEmptySocketSlot());
    // Plain unit cards have no socket configuration: not toggleable.
    EXPECT_FALSE(p.toggleSocketEnabled(0));
    EXPECT_FALSE(p.toggleSocketEnabled(5));
    EXPECT_FALSE(p.toggleSocketEnabled(-1));
}

TEST(PlayerStateTest, ToggleFlipsAFaceDownTriggerAndSkipsEmptySlots) {
    auto trap = makeSocketCard("trap", {{"one_shot", true}});
    PlayerState p = makePlayer({trap});
    p.drawCard();
    EXPECT_FALSE(p.toggleSocketEnabled(3));
    p.socketCard(trap, 3, 1);
    // The trap has only just been set and is still in cooldown, which doesn't stop the player from
    // switching it off.
    EXPECT_TRUE(p.toggleSocketEnabled(3));
    EXPECT_FALSE(p.socketSlots[3]->isEnabled);
}

TEST(PlayerStateTest, DeadAndDestroyedNeedAUnitBelowOneHp) {
    PlayerState p = makePlayer();
    // A player without units is neither dead nor without a castle: a missing unit counts as not
    // lost.
    EXPECT_FALSE(p.isDead());
    EXPECT_FALSE(p.castleDestroyed());
    p.championUnit = veyra::test_support::makeUnit("c", Player::player1, Position(12, 7));
    p.castleUnit = veyra::test_support::makeUnit("k", Player::player1, Position(13, 7));
    p.championUnit->currentHp = 1;
    EXPECT_FALSE(p.isDead());
    p.championUnit->currentHp = 0;
    p.castleUnit->currentHp = 0;
    EXPECT_TRUE(p.isDead());
    EXPECT_TRUE(p.castleDestroyed());
}

namespace {

// Builds an instance directly, without a player or hand. Like one placed by socketCard, it starts
// enabled and in cooldown.
SocketedCard placed(const PlayerState::CardPtr& card, bool faceUp = false) {
    return SocketedCard("P_socket_0_1", card, Player::player2, 0, 1, faceUp);
}

}  // namespace

TEST(SocketedCardTest, KindAndLabelFollowTheSocketConfiguration) {
    struct Case {
        const char* what;
        PlayerState::CardPtr card;
        bool trigger, oneShot, continuous;
        const char* label;
    };
    // A card without a configuration counts as one-shot by default but not as a trigger, so
    // isOneShot alone doesn't identify a trigger.
    const Case cases[] = {
        {"one-shot", makeSocketCard("a", {{"one_shot", true}}), true, true, false, "Trigger (One-Shot)"},
        {"continuous", makeSocketCard("b", {{"one_shot", false}}), false, false, true, "Continuous"},
        {"no config", makeSocketCard("c", nullptr), false, true, false, "Unknown"},
        {"not a socket", makeCard("d"), false, true, false, "Non-Socket Card"},
    };
    for (const Case& c : cases) {
        SocketedCard s = placed(c.card);
        EXPECT_EQ(s.isTrigger(), c.trigger) << c.what;
        EXPECT_EQ(s.isOneShot(), c.oneShot) << c.what;
        EXPECT_EQ(s.isContinuous(), c.continuous) << c.what;
        EXPECT_EQ(s.socketTypeDisplay(), c.label) << c.what;
    }
}

TEST(SocketedCardTest, TriggerFiresOnlyFaceDownEnabledOutOfCooldownAndUnderItsLimit) {
    SocketedCard s = placed(makeSocketCard("a", {{"one_shot", true}, {"triggers_per_turn", 1}}));
    EXPECT_FALSE(s.canTriggerOnTurn());  // still in cooldown
    s.isInCooldown = false;
    EXPECT_TRUE(s.canTriggerOnTurn());
    s.isEnabled = false;
    EXPECT_FALSE(s.canTriggerOnTurn());
    s.isEnabled = true;
    s.triggersThisTurn = 1;
    EXPECT_FALSE(s.canTriggerOnTurn());  // limit reached
    s.triggersThisTurn = 0;

    // Revealing the card counts as one use this turn, which takes the count from 0 to 1. Being
    // face up also blocks it from then on, even after the count is reset.
    s.flipFaceUp();
    EXPECT_TRUE(s.isFaceUp);
    EXPECT_EQ(s.triggersThisTurn, 1);
    EXPECT_FALSE(s.canTriggerOnTurn());
    EXPECT_FALSE(s.toggleEnabled());  // revealed: no longer toggleable
    EXPECT_TRUE(s.isEnabled);
}

TEST(SocketedCardTest, TurnResetClearsCountsButKeepsARevealedCardFaceUp) {
    auto card = makeSocketCard("a", {{"one_shot", true}});
    PlayerState p = makePlayer({card});
    p.drawCard();
    p.socketCard(card, 0, 1);
    // This is the same instance as in the slot, so changes made here are seen by the player's
    // reset.
    auto s = p.socketSlots[0];
    s->flipFaceUp();
    s->hasUsedIgnitionThisTurn = true;
    p.resetSocketsTurnState();
    EXPECT_EQ(s->triggersThisTurn, 0);
    EXPECT_FALSE(s->hasUsedIgnitionThisTurn);
    EXPECT_TRUE(s->isFaceUp);
}

TEST(SocketedCardTest, ToggleLeavesContinuousCardsAlone) {
    // A continuous card can't be switched off, so the call returns false and the card stays
    // enabled.
    SocketedCard s = placed(makeSocketCard("b", {{"one_shot", false}}));
    EXPECT_FALSE(s.toggleEnabled());
    EXPECT_TRUE(s.isEnabled);
}

TEST(SocketedCardTest, WritesJsonKeysInOrderAndItsTextForm) {
    SocketedCard s = placed(makeSocketCard("trap_card", {{"one_shot", true}}));
    // The dumped text is compared as a whole, so the order of the keys is fixed as well as their
    // values.
    EXPECT_EQ(s.toJson().dump(),
              R"({"instanceId":"P_socket_0_1","cardId":"trap_card","owner":"player2","slotIndex":0,)"
              R"("socketedOnTurn":1,"isFaceUp":false,"isEnabled":true,"triggersThisTurn":0,)"
              R"("hasUsedIgnitionThisTurn":false,"isInCooldown":true})");
    EXPECT_EQ(s.toString(), "SocketedCard(trap_card, slot:0, type:Trigger (One-Shot), enabled:true, faceUp:false)");
}
