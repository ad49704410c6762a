// The AI's item and socket sub-phases over a scripted match.
#include "ai_controller_fixture.h"

#include "base/numeric.h"
#include "feedback/game_action_log.h"
#include "model/match/socketed_card.h"

namespace veyra {
namespace {

using namespace ai_test;
using Lines = std::vector<std::string>;

// Walks the log once with a cursor into the expected list. A line moves the cursor on only when it
// equals the next entry in full, and other lines are passed over. One log line serves one entry,
// so an entry listed twice, such as "  -> SUCCESS! Item equipped", needs two such lines. Taking
// the earliest match is enough, since it leaves the longest rest of the log for later entries. An
// empty expected list holds for any log.
bool appearsInOrder(const Lines& lines, const Lines& expected) {
    std::size_t next = 0;
    for (const auto& line : lines)
        if (next < expected.size() && line == expected[next]) ++next;
    return next == expected.size();
}

class AIItemsTest : public AIControllerTest {
protected:
    // Two item slots let this one unit carry both items that a turn may equip, so the first item
    // does not end the phase for want of a slot.
    AIItemsTest() {
        bearer = put("bearer", Player::player1, Position(12, 2), {{"hp", 10}, {"atk", 3}, {"item_slots", 2}});
    }
    // Aggression 2 puts the play chance at 1.1: every roll passes.
    void makeEager(double aggression = 2.0) {
        makeAI(AIConfig::basic(), personality([&](AIPersonality& p) { p.strategy.aggressionLevel = aggression; }));
        match->equipTargets = {bearer};
    }
    UnitPtr bearer;
};

TEST_F(AIItemsTest, AtMostTwoItemsAndTheirRefusals) {
    // Traced with Flow 3: i1 costs 1 and leaves 2, dear needs 1 + 2 = 3 and is refused, i2 costs 1
    // and leaves 1. A refusal does not count towards the two items, so it is i3 that meets the
    // limit, although the Flow left would pay for it.
    game->player1->hand = {itemCard("i1", 1, 0), itemCard("dear", 1, 2), itemCard("i2", 1, 0), itemCard("i3", 1, 0),
                           itemCard("i4", 1, 0)};
    game->player1->flow = 3;
    makeEager();
    match->startRefusal = std::nullopt;
    const Lines lines = turn();
    EXPECT_TRUE(appearsInOrder(lines, {"Item cards in hand: 5", "Units with empty item slots: 1",
                                       "Considering i1 (cost: 1 + equip: 0 = 1)...",
                                       "  -> Selected target: bearer", "  -> EQUIPPING i1 to bearer",
                                       "  -> Activation started, waiting for display...", "  -> SUCCESS! Item equipped",
                                       "Considering dear (cost: 1 + equip: 2 = 3)...", "  -> Cannot afford (need 3, have 2)",
                                       "Considering i2 (cost: 1 + equip: 0 = 1)...", "  -> SUCCESS! Item equipped",
                                       "  -> Max items per turn reached", "Item phase complete. Items played: 2"}))
        << ::testing::PrintToString(lines);
    // The limit is tested before a card is announced, so i3 leaves no line of its own.
    EXPECT_EQ(countOf(lines, "Considering i3"), 0u);
    EXPECT_EQ(match->calls.front(), "start i1 on bearer");
}

TEST_F(AIItemsTest, NothingToEquipOrNoOneToCarryIt) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* line;
    };
    // Each case stops the phase at a different gate: the item's targets, the side's free slots,
    // the roll. The last one calls makeEager again, which replaces the eager controller with one
    // whose aggression of -5 makes the roll fail.
    const Case cases[] = {
        {"no targets", [&] { match->equipTargets.clear(); }, "  -> No valid equip targets for this item"},
        {"no empty slot", [&] { bearer->card = card("plain", {{"stats", {{"hp", 10}}}}); },
         "No units with empty item slots"},
        {"failed roll", [&] { makeEager(-5.0); }, "  -> Decided not to play ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->player1->hand = {itemCard("blade", 1, 0)};
        // The second case gives the bearer a card without item slots. Unless the old card is put
        // back after the turn, the roll case would end at the slot check and never reach its roll.
        const CardPtr bearerCard = bearer->card;
        makeEager();
        // Runs after makeEager, which fills equipTargets; the other way round, the list emptied by
        // the first case would be filled again.
        c.setUp();
        const Lines lines = turn();
        EXPECT_EQ(countOf(lines, c.line), 1u) << ::testing::PrintToString(lines);
        EXPECT_TRUE(match->calls.empty());
        bearer->card = bearerCard;
    }
}

// ---- sockets ----

class AISocketsTest : public AIControllerTest {
protected:
    // Gives the live socket, so a test can also write its switches through the reference. The
    // pointer is followed without a check: call it only for an index from 0 to 4 whose slot is
    // occupied.
    SocketedCard& slot(std::int64_t index) { return *game->player1->socketSlots[static_cast<std::size_t>(index)]; }
};

// Runs both passes of the socket phase in one turn. The three socket cards take the hand from 11
// to 8, then two other cards take it to 6, which is the limit and also fills the fifth slot. The
// triggers are managed after both passes.
TEST_F(AISocketsTest, OverTheHandLimitSetsEverySocketCardThenTheDearestCards) {
    GameActionLog log;
    // The log's local player is the AI's own side, hence the "You" in the text checked below.
    log.localPlayer = Player::player1;
    game->actionLog = &log;
    game->turnNumber = 2;
    game->player1->flow = 2;
    const CardPtr aura = card("aura", {{"type", "socket"},
                                       {"socket_config", {{"one_shot", false}}},
                                       {"effects", Json::array({{{"trigger", "passive"}, {"effect", "gain_flow"}, {"description", ""}}})}});
    // Eleven cards, three of them units that cannot be set; the cheap spell is
    // held back as a reactive one, the rest cannot be paid.
    game->player1->hand = {spellCard("cheap", 1, "utility", 1, std::nullopt, {{"cast_timing", "reactive"}}),
                           trapCard("snare"),
                           spellCard("dear", 5, "utility", 1),
                           aura,
                           itemCard("mid", 2, 0),
                           unitCard("pawn", 9),
                           spellCard("dearer", 7, "utility", 1),
                           trapCard("ambush", "when_opponent_attacks"),
                           unitCard("pawn", 9),
                           unitCard("pawn", 9),
                           unitCard("pawn", 9)};
    makeAI(config(AIMode::basic, 600));
    const Lines lines = turn();
    // The socket cards go in by AI value, 12.0, 11.0 and 9.5, and not in hand order, where snare
    // comes first. Of the other cards, dear and dearer cost more than the turn's starting Flow of
    // 2; mid, at cost 2, is not set. Only the two traps have a trigger to manage, so the
    // continuous aura is missing from that count.
    EXPECT_TRUE(appearsInOrder(
        lines, {"Socket cards in hand: 3", "Other socketable cards: 4", "Empty socket slots: 5", "Hand size: 11/6",
                "Sorted socket cards by AI value:", "  ambush: 12.0", "  snare: 11.0", "  aura: 9.5",
                "Considering socketing ambush (veyra_socket, cost: 1)...", "  -> Over hand limit, must socket",
                "  -> Trigger socket, increased chance", "  -> Trigger type \"when_opponent_attacks\" bonus: +0%",
                "  -> SOCKETED ambush in slot 0", "  -> Trigger type \"when_opponent_summons\" bonus: +25%",
                "  -> SOCKETED snare in slot 1", "  -> Continuous socket, moderate increase", "  -> SOCKETED aura in slot 2",
                "Still over hand limit, socketing non-veyra cards...", "Socketing dear for hand management...",
                "  -> SOCKETED dear in slot 3 (hand management)", "Socketing dearer for hand management...",
                "  -> SOCKETED dearer in slot 4 (hand management)", "Managing 2 socket triggers...",
                "  ambush: disabling (was true)", "  snare: disabling (was true)",
                "Socket phase complete. Sockets occupied: 5/5"}))
        << ::testing::PrintToString(lines);
    for (std::int64_t i = 0; i < 5; ++i) EXPECT_FALSE(slot(i).isFaceUp) << i;  // the continuous one too
    EXPECT_EQ(slot(3).card->id, "dear");
    // One entry for each card set: the hand management pass writes to the action log as well.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log.actions().front().text, "You set ambush face-down");
    // Three sockets at half a pause, two at a third, half a pause at the end.
    EXPECT_EQ(paused.count(), 3 * 300 + 2 * 200 + 300);
}

TEST_F(AISocketsTest, HandManagementStopsAtSixCards) {
    // Seven cards are one over the limit, so a single set must end the pass while four slots are
    // still free.
    game->player1->hand = {spellCard("a", 1, "utility", 1), spellCard("b", 2, "utility", 1),
                           spellCard("c", 3, "utility", 1), spellCard("d", 4, "utility", 1),
                           spellCard("e", 5, "utility", 1), spellCard("f", 6, "utility", 1),
                           spellCard("g", 7, "utility", 1)};
    game->player1->flow = 0;  // nothing castable, nothing cheaper than the flow
    makeAI(config(AIMode::basic));
    const Lines lines = turn();
    EXPECT_EQ(countOf(lines, "Socketing "), 1u);
    EXPECT_TRUE(has(lines, "  -> SOCKETED a in slot 0 (hand management)"));
    EXPECT_EQ(game->player1->hand.size(), 6u);

    // Five cards and no socket card: nothing is set.
    game->player1->hand.resize(5);
    // Slot 0 still holds the card from the first half and the other four are empty, so it is the
    // hand size and not a lack of room that keeps the cards in hand.
    makeAI(config(AIMode::basic));
    EXPECT_EQ(countOf(turn(), "  -> SOCKETED"), 0u);
}

// Over the hand limit the dearest cards were set face-down first, and a spell
// that destroys an enemy leader in sight is dear: the summons kept its Flow,
// then the socket phase set it where it can never be cast. It now stays in
// hand and the next card is set; with no leader in sight it is set as before.
TEST_F(AISocketsTest, HandManagementKeepsASpellThatDestroysALeaderInSight) {
    struct Case {
        const char* name;
        bool championInSight;
        Lines lines;  // in order
        std::string socketed;
        std::vector<std::string> hand;  // the cards left in hand, in order
    };
    // The five pawns cannot be set, which leaves doom and dear as the candidates, and one set
    // brings seven cards down to six. Doom stands first in hand and is set when nothing holds it
    // back; when it is kept, the pass must go on to dear instead of stopping.
    const Case cases[] = {
        {"the champion in sight", true,
         {"Still over hand limit, socketing non-veyra cards...",
          "Keeping doom in hand (destroys an enemy leader in sight)", "Socketing dear for hand management...",
          "  -> SOCKETED dear in slot 0 (hand management)", "Socket phase complete. Sockets occupied: 1/5"},
         "dear",
         {"doom", "pawn", "pawn", "pawn", "pawn", "pawn"}},
        {"no leader in sight", false,
         {"Still over hand limit, socketing non-veyra cards...", "Socketing doom for hand management...",
          "  -> SOCKETED doom in slot 0 (hand management)", "Socket phase complete. Sockets occupied: 1/5"},
         "doom",
         {"dear", "pawn", "pawn", "pawn", "pawn", "pawn"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting over also empties the sockets; both cases expect their card in slot 0 and one
        // occupied socket.
        startOver(2);  // neither spell can be paid, no unit either
        game->turnNumber = 12;
        game->player2->championUnit = put("queen", Player::player2, Position(1, 7), {{"hp", 20}, {"atk", 3}},
                                          Json::object(), UnitCategory::champion);
        // The champion stands on the board in both cases. Only the sight of its cell differs, so
        // the outcome cannot come from its mere presence.
        if (c.championInSight) game->visiblePositions[Player::player1].insert(Position(1, 7));
        game->player1->hand = {doomCard(),        spellCard("dear", 6, "utility", 1),
                               unitCard("pawn", 9), unitCard("pawn", 9),
                               unitCard("pawn", 9), unitCard("pawn", 9),
                               unitCard("pawn", 9)};
        makeAI(config(AIMode::basic));
        const Lines lines = turn();
        EXPECT_TRUE(appearsInOrder(lines, c.lines)) << ::testing::PrintToString(lines);
        ASSERT_TRUE(slot(0).card);
        EXPECT_EQ(slot(0).card->id, c.socketed);
        std::vector<std::string> hand;
        for (const CardPtr& card : game->player1->hand) hand.push_back(card->id);
        // Compares the order too: keeping doom must leave it at its place in the hand.
        EXPECT_EQ(hand, c.hand);
    }
}

TEST_F(AISocketsTest, SocketChanceByKindAndAggression) {
    struct Case {
        const char* name;
        std::size_t handSize;  // the trap plus spells
        double aggression;
        double chance;
    };
    // A summon trap on turn 1 adds 0.3 and 0.25 to the base.
    const Case cases[] = {
        {"calm hand", 1, 0.5, 0.3 + 0.3 + 0.25},
        {"near the limit", 5, 0.5, 0.7 + 0.3 + 0.25},
        {"timid", 1, 0.3, 0.3 + 0.3 + 0.25 + 0.2},
        {"fierce", 1, 0.8, 0.3 + 0.3 + 0.25 - 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t seed = 1;
        // A roll passes when it is at most the chance. The search for a failing seed is limited to
        // chances below 1, because the generator stays below 1 and the loop would otherwise never
        // end.
        if (c.chance < 1.0)
            while (RandomSource(seed).nextDouble() <= c.chance) ++seed;  // a failing roll shows the chance
        // A second source with the same seed repeats the controller's first number. This holds
        // only while the socket roll is the first one of the turn, so the filler spells cost 99
        // and are never rolled for.
        const double roll = RandomSource(seed).nextDouble();
        game->player1->hand = {trapCard("snare")};
        while (game->player1->hand.size() < c.handSize) game->player1->hand.push_back(spellCard("s", 99, "utility", 1));
        makeAI(AIConfig::basic(), personality([&](AIPersonality& p) { p.strategy.aggressionLevel = c.aggression; }),
               seed);
        const Lines lines = turn();
        if (c.chance >= 1.0)
            EXPECT_TRUE(has(lines, "  -> SOCKETED snare in slot 0"));
        else
            EXPECT_TRUE(has(lines, "  -> Decided not to socket (" + formatReal(roll) + " > " + formatReal(c.chance) + ")"))
                << ::testing::PrintToString(lines);
        // The cases share one game. Without this, the snare set by the second case would still
        // hold slot 0 when the third expects to use it.
        for (auto& s : game->player1->socketSlots) s.reset();
    }
}

TEST_F(AISocketsTest, RandomModeKeepsHandOrder) {
    game->player1->hand = {trapCard("first", "when_moon_rises"), trapCard("second", "when_opponent_attacks")};
    // The spells cannot be paid, so no cast shrinks the hand of seven before the socket phase.
    for (int i = 0; i < 5; ++i) game->player1->hand.push_back(spellCard("s" + std::to_string(i), 99, "utility", 1));
    makeAI(config(AIMode::random));
    const Lines lines = turn();
    EXPECT_EQ(countOf(lines, "Sorted socket cards"), 0u);
    EXPECT_TRUE(appearsInOrder(lines, {"  -> SOCKETED first in slot 0", "  -> SOCKETED second in slot 1"}));
}

TEST_F(AISocketsTest, TriggerManagementAlsoRunsWhenNothingCanBeSet) {
    game->turnNumber = 5;
    put("raider", Player::player2, Position(5, 5));  // can attack: the attack trap is wanted
    // Slots 0 to 2 hold attack traps, and slots 3 and 4 the same summon trap, set on turn 3 and on
    // turn 5. With turn 5 being played, the last one is new and gets switched off while its twin
    // stays on.
    for (std::int64_t i = 0; i < 5; ++i)
        game->player1->socketSlots[static_cast<std::size_t>(i)] = std::make_shared<SocketedCard>(
            "s" + std::to_string(i), i < 3 ? trapCard("t" + std::to_string(i), "when_opponent_attacks") : trapCard("late"),
            Player::player1, i, i == 4 ? 5 : 3, false);
    slot(1).isEnabled = false;
    // A socket card in hand makes the full sockets the reason for leaving early, not the lack of a
    // card.
    game->player1->hand = {trapCard("spare")};
    makeAI(config(AIMode::basic));
    Lines lines = turn();
    EXPECT_TRUE(appearsInOrder(lines, {"No empty socket slots available", "Managing 5 socket triggers...",
                                       "  t0: keeping enabled", "  t1: enabling (was false)", "  t2: keeping enabled",
                                       "  late: keeping enabled", "  late: disabling (was true)"}))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(slot(1).isEnabled);
    EXPECT_FALSE(slot(4).isEnabled);

    // Room left but nothing to set: the switches are managed too.
    game->player1->socketSlots[0].reset();
    game->player1->hand = {unitCard("pawn", 99)};
    // One turn later the trap in slot 4 is no longer new, so the switch turned off in the first
    // half must come back on.
    game->turnNumber = 6;
    makeAI(config(AIMode::basic));
    lines = turn();
    EXPECT_TRUE(appearsInOrder(lines, {"No cards available to socket", "Managing 4 socket triggers...",
                                       "  late: enabling (was false)"}))
        << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace veyra
