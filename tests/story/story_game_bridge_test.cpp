/*
 * Drives a StoryGameBridge that sits between a match's turn and chain controllers and a story
 * controller, and checks exactly what it lets through. A test sets up board, hands or phase in a
 * BridgeRig, installs any handlers of its own, calls attach, and then acts through the match's
 * slots or the bridge's methods. Results are read from the rig's trace, which holds handler calls
 * and story events in order, from the bridge's console lines, and from the game state. Attach logs
 * a line of its own, so tests either clear the console after it or look at the last line.
 * Table-driven tests build a new rig for each case, so no state carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "async/detach.h"
#include "async/run_task.h"
#include "bridge_fixture.h"
#include "model/board/board_layout.h"

namespace veyra::bridgetest {
namespace {

using Lines = std::vector<std::string>;
constexpr Player P1 = Player::player1;
constexpr Player P2 = Player::player2;

// Installs a handler in the six slots that the bridge wraps and in the
// player-turn-start and battle-unit slots, which it leaves as they are; each
// records "kept <slot>" into the rig's trace.
void installKeptHandlers(BridgeRig& rig) {
    TurnManager& turns = rig.gm().turnManager();
    ChainController& chain = rig.gm().chainController();
    // The handlers capture this pointer by value and not the rig, so calls made before and after
    // detach land in the same trace the test reads.
    auto trace = rig.trace;
    turns.onTurnStart = [trace](Player) { trace->push_back("kept turnStart"); };
    turns.onPhaseChanged = [trace](GamePhase) { trace->push_back("kept phaseChanged"); };
    turns.onPlayerTurnStart = [trace](Player) { trace->push_back("kept playerTurnStart"); };
    turns.onBattlePhaseUnitTurn = [trace](const UnitPtr&) { trace->push_back("kept battleUnit"); };
    chain.onSummonCallback = [trace](const UnitPtr&, const CardPtr&) { trace->push_back("kept summon"); };
    chain.onDeathCallback = [trace](const UnitPtr&, const UnitPtr&) { trace->push_back("kept death"); };
    chain.onAttackCallback = [trace](const UnitPtr&, const UnitPtr&) { trace->push_back("kept attack"); };
    chain.onSpellCallback = [trace](const CardPtr&, Player) { trace->push_back("kept spell"); };
}

// Runs each of the eight slots once, the chain's through its real hooks.
void fireEverySlot(BridgeRig& rig, const UnitPtr& knight, const UnitPtr& imp) {
    TurnManager& turns = rig.gm().turnManager();
    ChainController& chain = rig.gm().chainController();
    // The order of these calls is the order of the expected traces in the test below, so a change
    // here must be made in both lists there.
    turns.onTurnStart(P2);
    turns.onPhaseChanged(GamePhase::drawPhase);
    turns.onPlayerTurnStart(P2);
    turns.onBattlePhaseUnitTurn(knight);
    // The chain's slots are reached through the controller's own entry points, which also shows
    // that these still run whatever callback is installed.
    chain.onUnitSummoned(knight, knight->card);
    chain.onAttackDeclared(knight, imp);
    chain.onSpellCast(rig.cards.bolt, P2);
    // The unit that died is the first argument. The expected unitDeath event names the imp and its
    // owner, player 2, not the knight.
    chain.onUnitDied(imp, knight);
}

// Pairs each wrapped slot's own handler with the story event that must come straight after it, and
// then repeats the same calls after detach to show that the handlers are left without the events.
// The two slots that the bridge leaves alone appear in the trace with no event behind them.
TEST(StoryGameBridgeTest, WrappedHandlersRunFirstAndAloneAfterDetach) {
    BridgeRig rig;
    rig.state().units.clear();  // no walls: their HP would add events to the death
    // The turnStart slot passes just a player, so the turn=3 expected in the event has to come
    // from the match state.
    rig.state().turnNumber = 3;
    // At 20 HP the knight is above its largest threshold of 10, so the imp's death adds no
    // unitHpBelow lines to the trace.
    const UnitPtr knight = rig.put(rig.cards.knight, P1, {9, 7}, 20);
    const UnitPtr imp = rig.put(rig.cards.imp, P2, {8, 7}, 0);
    installKeptHandlers(rig);

    // Attaching has to follow installKeptHandlers, because the bridge wraps what the slots hold at
    // this moment. A handler assigned later would replace the wrapper and its event.
    rig.bridge->attach(*rig.story);
    EXPECT_EQ(rig.story->gameHooks(), rig.bridge.get());
    fireEverySlot(rig, knight, imp);
    // The phase slot passes no player, so the player1 in the phaseChange line isn't taken from the
    // call. The turnStart line does follow its argument, player2.
    EXPECT_EQ(*rig.trace, (Lines{
                              "kept turnStart",
                              "event turnStart turn=3 player2",
                              "kept phaseChanged",
                              "event phaseChange player1 drawPhase",
                              "kept playerTurnStart",
                              "kept battleUnit",
                              "kept summon",
                              "event unitSummoned player1 unit=card_Knight card=card_Knight",
                              "kept attack",
                              "event attackDeclared player1 unit=card_Knight",
                              "kept spell",
                              "event spellCast player2 card=card_Bolt",
                              "kept death",
                              "event unitDeath player2 unit=card_Imp",
                          }));

    rig.bridge->detach();
    rig.trace->clear();
    fireEverySlot(rig, knight, imp);
    EXPECT_EQ(*rig.trace, (Lines{"kept turnStart", "kept phaseChanged", "kept playerTurnStart", "kept battleUnit",
                                 "kept summon", "kept attack", "kept spell", "kept death"}));
    // Comparing the whole list also shows that neither round of slot calls made the bridge log
    // anything.
    EXPECT_EQ(rig.bridgeLines(), (Lines{"[StoryGameBridge] Attached to story controller",
                                        "[StoryGameBridge] Detached from story controller"}));
    // Detaching leaves the controller's action hooks as they are.
    EXPECT_EQ(rig.story->gameHooks(), rig.bridge.get());
}

// One death makes the bridge go over the units on the board and send one unitHpBelow event for
// each threshold a unit has reached. Thresholds are the fixed values and half of the card's
// maximum HP, and they count as reached when HP is equal to them: 15 of 30 reports once, 16 of 30
// not at all.
TEST(StoryGameBridgeTest, ADeathIsFollowedByTheLowHpOfEveryUnitOnTheBoard) {
    BridgeRig rig;
    rig.state().units.clear();
    const auto ogre = std::make_shared<CardModel>(*matchtest::makeUnitCard("Ogre", 30));
    // A copy of a spell relabelled as a unit gives a unit card without unit stats, which tests the
    // fallback maximum HP of 1.
    const auto statless = std::make_shared<CardModel>(*rig.cards.bolt);
    statless->id = "card_Relic";
    statless->type = "unit";
    // The fallen imp is left in place on purpose. At 0 HP it would be under each threshold, yet
    // the expected list has no unitHpBelow line for it.
    const UnitPtr fallen = rig.put(rig.cards.imp, P1, {9, 6}, 0);  // still on the board at 0 HP
    rig.put(rig.cards.knight, P2, {2, 2}, 4);  // 5, 10 and 20/2
    rig.put(rig.cards.knight, P1, {9, 7}, 4);  // player 1's units come first
    rig.put(ogre, P2, {2, 3}, 15);             // only 30/2
    rig.put(ogre, P2, {2, 4}, 16);             // none
    rig.put(rig.cards.imp, P2, {2, 5}, 3);     // 3, 5, 10 and 6/2
    rig.put(statless, P2, {2, 6}, 1);          // 1, 2, 3, 5, 10 (max HP 1 halves to 0)
    rig.bridge->attach(*rig.story);

    // Called directly and with no killer, since the unitDeath event carries just the unit that
    // died.
    rig.bridge->notifyUnitDeath(fallen, nullptr);
    // Repeated lines are intended: each stands for a different threshold, and the value is the
    // unit's current HP, not the threshold. The knight at 4 is under 5, under 10 and under its
    // half of 10, which gives three equal lines.
    EXPECT_EQ(*rig.trace, (Lines{
                              "event unitDeath player1 unit=card_Imp",
                              "event unitHpBelow player1 unit=card_Knight value=4",
                              "event unitHpBelow player1 unit=card_Knight value=4",
                              "event unitHpBelow player1 unit=card_Knight value=4",
                              "event unitHpBelow player2 unit=card_Knight value=4",
                              "event unitHpBelow player2 unit=card_Knight value=4",
                              "event unitHpBelow player2 unit=card_Knight value=4",
                              "event unitHpBelow player2 unit=card_Ogre value=15",
                              "event unitHpBelow player2 unit=card_Imp value=3",
                              "event unitHpBelow player2 unit=card_Imp value=3",
                              "event unitHpBelow player2 unit=card_Imp value=3",
                              "event unitHpBelow player2 unit=card_Imp value=3",
                              "event unitHpBelow player2 unit=card_Relic value=1",
                              "event unitHpBelow player2 unit=card_Relic value=1",
                              "event unitHpBelow player2 unit=card_Relic value=1",
                              "event unitHpBelow player2 unit=card_Relic value=1",
                              "event unitHpBelow player2 unit=card_Relic value=1",
                          }));
}

// Checks that setFlow and addFlow keep flow between 0 and maxFlow, and that each sends one
// playerFlowBelow event per threshold the new flow has reached. With a cap of 8, a flow of 8
// reaches none, 4 reaches one, 2 reaches two and 0 reaches four.
TEST(StoryGameBridgeTest, FlowChangesClampSaturateAndReportLowFlow) {
    struct Case {
        const char* name;
        std::int64_t start;
        std::function<void(StoryGameBridge&)> change;
        std::int64_t flow;
        std::size_t events;  // playerFlowBelow events, each carrying the new flow
        // The logged text holds the amount that was asked for, not the result: setting 99 logs 99
        // while the flow ends at 8.
        const char* line;
    };
    // The extreme amounts guard the addition itself. 7 + INT64_MAX doesn't fit in 64 bits, so a
    // plain sum followed by a clamp would be undefined behaviour, while the expected result is the
    // cap, 8.
    const Case cases[] = {
        {"set to 0", 6, [](StoryGameBridge& b) { b.setFlow(P1, 0); }, 0, 4, "Set flow for Player.player1 to 0"},
        {"set to 4", 0, [](StoryGameBridge& b) { b.setFlow(P1, 4); }, 4, 1, "Set flow for Player.player1 to 4"},
        {"set above the cap", 0, [](StoryGameBridge& b) { b.setFlow(P1, 99); }, 8, 0,
         "Set flow for Player.player1 to 99"},
        {"set below 0", 5, [](StoryGameBridge& b) { b.setFlow(P1, -3); }, 0, 4, "Set flow for Player.player1 to -3"},
        {"add down to 2", 5, [](StoryGameBridge& b) { b.addFlow(P1, -3); }, 2, 2, "Added -3 flow to Player.player1"},
        {"add past the cap", 7, [](StoryGameBridge& b) { b.addFlow(P1, 5); }, 8, 0, "Added 5 flow to Player.player1"},
        {"add the largest amount", 7, [](StoryGameBridge& b) { b.addFlow(P1, INT64_MAX); }, 8, 0,
         "Added 9223372036854775807 flow to Player.player1"},
        {"add the smallest amount", 7, [](StoryGameBridge& b) { b.addFlow(P1, INT64_MIN); }, 0, 4,
         "Added -9223372036854775808 flow to Player.player1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeRig rig;
        rig.side(P1).maxFlow = 8;
        // The starting flow is written straight into the state, so it sends no event and logs
        // nothing.
        rig.side(P1).flow = c.start;
        rig.bridge->attach(*rig.story);
        rig.trace->clear();
        c.change(*rig.bridge);
        EXPECT_EQ(rig.side(P1).flow, c.flow);
        // Lines(n, text) builds n equal entries, so a case with 0 events demands an empty trace.
        EXPECT_EQ(*rig.trace, Lines(c.events, "event playerFlowBelow player1 value=" + std::to_string(c.flow)));
        EXPECT_EQ(rig.bridgeLines().back(), std::string("[StoryGameBridge] ") + c.line);
    }
}

// Spawning two units within one clock tick shows that ids stay distinct, and that a spawn both
// updates the board and sends unitSummoned.
TEST(StoryGameBridgeTest, SpawnPlacesTheCatalogueCardAndSendsItsSummon) {
    BridgeRig rig;
    rig.bridge->attach(*rig.story);
    rig.trace->clear();
    ASSERT_TRUE(rig.bridge->spawnUnit("card_Knight", {7, 7}, P2));
    ASSERT_TRUE(rig.bridge->spawnUnit("card_Knight", {7, 8}, P2));  // same millisecond on the frozen clock

    const UnitPtr first = rig.unitAt({7, 7});
    const UnitPtr second = rig.unitAt({7, 8});
    // Stops the test here if a spawn left its cell empty, because the checks below dereference
    // both pointers.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id, "story_player2_card_Knight_1700000000000");
    // The id ends in the clock's milliseconds. The frozen clock gives the same number twice, so
    // the second id has to move on by one.
    EXPECT_EQ(second->id, "story_player2_card_Knight_1700000000001");
    // Compares pointers: the unit refers to the catalogue's card object itself, not to a copy.
    EXPECT_EQ(first->card, rig.cards.knight);
    EXPECT_EQ(first->owner, P2);
    EXPECT_EQ(first->currentHp, 20);
    // The spawned unit's cell has to be visible to its owner straight after the spawn.
    EXPECT_TRUE(rig.state().isVisibleTo({7, 7}, P2));
    EXPECT_EQ(*rig.trace, Lines(2, "event unitSummoned player2 unit=card_Knight card=card_Knight"));
    EXPECT_EQ(rig.bridgeLines().back(), "[StoryGameBridge] Spawned Knight at Position(7, 8) for Player.player2");
}

// Each case must return false, log exactly the listed lines, send no event and leave player 1's
// hand and graveyard and the units on the board as they were.
TEST(StoryGameBridgeTest, RefusedOperationsAnswerFalseAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<bool(BridgeRig&)> operation;
        // Empty for refusals that are silent. Invalid positions, occupied cells and card lookups
        // give an error line, whereas blocked ground, bad hand indexes and refused moves or stat
        // changes log nothing.
        Lines lines;  // the bridge's lines, without the "[StoryGameBridge] " prefix
    };
    const Position wall = getWallPositions(P1).front();
    // Positions are row first: {15, 3} is below the board and {4, -1} is left of it. The id
    // "broken" makes the rig's card lookup fail, and the bridge has to turn that into an error
    // line and a false result instead of letting it reach the caller.
    const Case cases[] = {
        {"spawn below the board", [](BridgeRig& r) { return r.bridge->spawnUnit("card_Imp", {15, 3}, P1); },
         {"ERROR: Invalid position: Position(15, 3)"}},
        {"spawn left of the board", [](BridgeRig& r) { return r.bridge->spawnUnit("card_Imp", {4, -1}, P1); },
         {"ERROR: Invalid position: Position(4, -1)"}},
        {"spawn on a unit", [](BridgeRig& r) { return r.bridge->spawnUnit("card_Imp", {9, 7}, P1); },
         {"ERROR: Position already occupied: Position(9, 7)"}},
        {"spawn on a wall", [wall](BridgeRig& r) { return r.bridge->spawnUnit("card_Imp", wall, P1); },
         {"ERROR: Position already occupied: " + wall.toString()}},
        {"spawn on blocked ground",
         [](BridgeRig& r) {
             // The tile is blocked inside the operation because each case gets a new rig, which
             // doesn't exist yet when the table is built.
             r.state().tiles[Position(6, 6)].type = TileType::blocked;
             return r.bridge->spawnUnit("card_Imp", {6, 6}, P1);
         },
         {}},
        {"spawn a spell", [](BridgeRig& r) { return r.bridge->spawnUnit("card_Bolt", {6, 6}, P1); },
         {"ERROR: Card is not a unit: card_Bolt"}},
        {"spawn an unknown card", [](BridgeRig& r) { return r.bridge->spawnUnit("card_Nope", {6, 6}, P1); },
         {"ERROR: Card not found: card_Nope"}},
        {"spawn through a failing lookup", [](BridgeRig& r) { return r.bridge->spawnUnit("broken", {6, 6}, P1); },
         {"ERROR spawning unit: card row unreadable"}},
        {"add an unknown card", [](BridgeRig& r) { return r.bridge->addCardToHand(P1, "card_Nope"); },
         {"ERROR: Card not found: card_Nope"}},
        {"add through a failing lookup", [](BridgeRig& r) { return r.bridge->addCardToHand(P1, "broken"); },
         {"ERROR adding card to hand: card row unreadable"}},
        {"remove hand index = size",
         [](BridgeRig& r) {
             // The hand's size is the first index past its end, so this is the smallest index that
             // is too large.
             return r.bridge->removeCardFromHand(P1, static_cast<std::int64_t>(r.side(P1).hand.size()));
         },
         {}},
        {"remove hand index -1", [](BridgeRig& r) { return r.bridge->removeCardFromHand(P1, -1); }, {}},
        {"draw from an empty deck",
         [](BridgeRig& r) {
             // An empty deck is the one refusal here that logs an ordinary line, "Drew card:
             // none", and not an error or nothing.
             r.side(P2).deck.clear();
             return r.bridge->drawCard(P2);
         },
         {"Drew card: none"}},
        {"unknown stat", [](BridgeRig& r) { return r.bridge->modifyUnitStat({9, 7}, "mana", 1); }, {}},
        {"stat of an empty cell", [](BridgeRig& r) { return r.bridge->modifyUnitStat({6, 6}, "hp", 1); }, {}},
        {"HP of an empty cell", [](BridgeRig& r) { return r.bridge->setUnitHp({6, 6}, 1); }, {}},
        {"remove from an empty cell", [](BridgeRig& r) { return r.bridge->removeUnit({6, 6}); }, {}},
        {"move from an empty cell", [](BridgeRig& r) { return r.bridge->moveUnit({6, 6}, {6, 7}); }, {}},
        {"move onto a unit", [](BridgeRig& r) { return r.bridge->moveUnit({9, 7}, {8, 7}); }, {}},
        {"move a unit that has moved",
         [](BridgeRig& r) {
             // A unit gets one move, so the flag alone must refuse this step, even though (9, 8)
             // is free.
             r.unitAt({9, 7})->hasMoved = true;
             return r.bridge->moveUnit({9, 7}, {9, 8});
         },
         {}},
        {"move onto blocked ground",
         [](BridgeRig& r) {
             r.state().tiles[Position(9, 8)].type = TileType::blocked;
             return r.bridge->moveUnit({9, 7}, {9, 8});
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeRig rig;
        // The cases rely on these two cells: (9, 7) is the occupied target and the unit to move,
        // and (8, 7) is the occupied destination.
        rig.put(rig.cards.knight, P1, {9, 7}, 12);
        rig.put(rig.cards.imp, P2, {8, 7}, 6);
        rig.bridge->attach(*rig.story);
        rig.trace->clear();
        // Drops the line logged by attach, since the comparison below covers the complete list of
        // bridge lines.
        rig.console().clear();
        // Copies taken after the setup and before the operation, so the later comparisons measure
        // the operation alone.
        const auto units = rig.state().units;
        const auto hand = rig.side(P1).hand;
        const auto graveyard = rig.side(P1).graveyard;

        EXPECT_FALSE(c.operation(rig));
        Lines expected;
        for (const auto& line : c.lines) expected.push_back("[StoryGameBridge] " + line);
        EXPECT_EQ(rig.bridgeLines(), expected);
        EXPECT_TRUE(rig.trace->empty());
        EXPECT_EQ(rig.state().units, units);
        EXPECT_EQ(rig.unitAt({9, 7})->currentHp, 12);
        EXPECT_EQ(rig.side(P1).hand, hand);
        EXPECT_EQ(rig.side(P1).graveyard, graveyard);
    }
}

// Checks setUnitHp and modifyUnitStat at their limits. HP stays between 0 and the card's 20, while
// the other stats have no game limit and stop only at the ends of the 64-bit range. Reaching 0 HP
// this way neither removes the unit nor sends a death.
TEST(StoryGameBridgeTest, UnitChangesClampOrSaturateAndNeverKill) {
    struct Case {
        const char* name;
        std::function<bool(StoryGameBridge&)> change;
        // Picks the one field that the case changes, so a single loop can check HP, attack,
        // defence, speed and move.
        std::function<std::int64_t(const UnitOnBoard&)> read;
        std::int64_t expected;
        const char* line;
    };
    const auto hp = [](const UnitOnBoard& u) { return u.currentHp; };
    const Position at{9, 7};
    // Stat names match in any letter case, but the log repeats them as given, as in "Atk" and
    // "SPEED". From 12 HP, adding 3 gives 15; defence goes from 2 to 2 - 9 = -7.
    const Case cases[] = {
        {"HP above the card's", [at](StoryGameBridge& b) { return b.setUnitHp(at, 99); }, hp, 20,
         "Set unit HP at Position(9, 7) to 99"},
        {"HP to 0 keeps the unit", [at](StoryGameBridge& b) { return b.setUnitHp(at, -4); }, hp, 0,
         "Set unit HP at Position(9, 7) to -4"},
        {"HP in capitals", [at](StoryGameBridge& b) { return b.modifyUnitStat(at, "HP", 3); }, hp, 15,
         "Modified unit stat at Position(9, 7): HP += 3"},
        {"HP past the card's", [at](StoryGameBridge& b) { return b.modifyUnitStat(at, "hp", INT64_MAX); }, hp, 20,
         "Modified unit stat at Position(9, 7): hp += 9223372036854775807"},
        {"HP below 0", [at](StoryGameBridge& b) { return b.modifyUnitStat(at, "hp", INT64_MIN); }, hp, 0,
         "Modified unit stat at Position(9, 7): hp += -9223372036854775808"},
        {"attack saturates", [at](StoryGameBridge& b) { return b.modifyUnitStat(at, "Atk", INT64_MAX); },
         [](const UnitOnBoard& u) { return u.atk; }, INT64_MAX,
         "Modified unit stat at Position(9, 7): Atk += 9223372036854775807"},
        {"defence unbounded", [at](StoryGameBridge& b) { return b.modifyUnitStat(at, "def", -9); },
         [](const UnitOnBoard& u) { return u.def; }, -7, "Modified unit stat at Position(9, 7): def += -9"},
        {"speed saturates", [at](StoryGameBridge& b) { return b.modifyUnitStat(at, "SPEED", INT64_MIN); },
         [](const UnitOnBoard& u) { return u.speed; }, INT64_MIN,
         "Modified unit stat at Position(9, 7): SPEED += -9223372036854775808"},
        {"move", [at](StoryGameBridge& b) { return b.modifyUnitStat(at, "move", 2); },
         [](const UnitOnBoard& u) { return u.move; }, 4, "Modified unit stat at Position(9, 7): move += 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeRig rig;
        const UnitPtr unit = rig.put(rig.cards.knight, P1, at, 12);
        unit->atk = 5;
        unit->def = 2;
        // A negative start is needed: -1 + INT64_MIN falls below the 64-bit range, whereas 0 +
        // INT64_MIN would fit and leave the saturation untested.
        unit->speed = -1;
        rig.bridge->attach(*rig.story);
        rig.trace->clear();

        EXPECT_TRUE(c.change(*rig.bridge));
        EXPECT_EQ(c.read(*unit), c.expected);
        // The same unit object must still stand in its cell, including in the cases that end at 0
        // HP.
        EXPECT_EQ(rig.unitAt(at), unit);
        EXPECT_TRUE(rig.trace->empty());  // no death, whatever the HP
        EXPECT_EQ(rig.bridgeLines().back(), std::string("[StoryGameBridge] ") + c.line);
    }
}

// Runs the remaining operations as one sequence on a single rig, then checks the final state and
// the full log. Later steps build on earlier ones, so their order matters to both.
TEST(StoryGameBridgeTest, HandsBoardAndRecordsChange) {
    BridgeRig rig;
    const UnitPtr knight = rig.put(rig.cards.knight, P1, {9, 7}, 12);
    rig.bridge->attach(*rig.story);
    PlayerState& alice = rig.side(P1);
    // Resizing may add null cards, and the fill on the next line replaces the entire hand, so the
    // dealt cards don't matter.
    alice.hand.resize(6);
    std::fill(alice.hand.begin(), alice.hand.end(), rig.cards.imp);
    // The one card that differs from the imps, so its removal from index 2 can be recognised in
    // the graveyard.
    alice.hand[2] = rig.cards.bolt;
    // Saved before drawing, because drawCard takes the front card off the deck.
    const CardPtr top = alice.deck.front();
    rig.console().clear();

    // The hand goes from 6 cards to 7 here, back to 6 when index 2 is removed, which shifts the
    // knight from index 6 to 5, and to 7 again when the drawn card lands at index 6.
    EXPECT_TRUE(rig.bridge->addCardToHand(P1, "card_Knight"));  // a seventh card in a full hand
    EXPECT_TRUE(rig.bridge->removeCardFromHand(P1, 2));
    EXPECT_TRUE(rig.bridge->drawCard(P1));
    // Must come before removeUnit, which looks for the knight at its new cell.
    EXPECT_TRUE(rig.bridge->moveUnit({9, 7}, {9, 8}));
    EXPECT_TRUE(rig.bridge->removeUnit({9, 8}));
    rig.bridge->highlightTile({1, 2});
    rig.bridge->highlightCard(P2, 3);
    rig.bridge->highlightUnit({4, 5});
    rig.bridge->setAiBehavior("aggressive");
    rig.bridge->playEffect("Heal", Position(9, 7));
    // An unknown effect type gets a warning line and is still played, so this call accounts for
    // two log lines. The missing position prints as null.
    rig.bridge->playEffect("sparkle", std::nullopt);
    rig.bridge->playSound("horn");
    rig.bridge->screenShake(1.0);
    rig.bridge->pauseGame();
    rig.bridge->resumeGame();

    EXPECT_EQ(alice.hand.size(), 7u);
    EXPECT_EQ(alice.hand[5], rig.cards.knight);
    EXPECT_EQ(alice.hand[6], top);
    // Discards are in order: the bolt removed from the hand, then the card of the unit taken off
    // the board.
    EXPECT_EQ(alice.graveyard, (std::vector<CardPtr>{rig.cards.bolt, rig.cards.knight}));
    EXPECT_EQ(rig.unitAt({9, 8}), nullptr);
    // The test's own pointer keeps the knight readable after it has left the board.
    EXPECT_TRUE(knight->hasMoved);
    EXPECT_EQ(rig.bridge->highlightedTiles().size(), 1u);
    EXPECT_TRUE(rig.bridge->highlightedCards().at(P2).contains(3));
    // Both players have an entry in the map even without highlights; at() would throw if player
    // 1's were missing.
    EXPECT_TRUE(rig.bridge->highlightedCards().at(P1).empty());
    EXPECT_TRUE(rig.bridge->highlightedUnits().contains(Position(4, 5)));
    EXPECT_EQ(rig.bridgeLines(), (Lines{
                                     "[StoryGameBridge] Added Knight to Player.player1's hand",
                                     "[StoryGameBridge] Removed card from hand: Bolt",
                                     "[StoryGameBridge] Drew card: " + top->name,
                                     "[StoryGameBridge] Moved unit from Position(9, 7) to Position(9, 8)",
                                     "[StoryGameBridge] Removed unit at Position(9, 8)",
                                     "[StoryGameBridge] Highlighted tile at Position(1, 2)",
                                     "[StoryGameBridge] Highlighted card 3 for Player.player2",
                                     "[StoryGameBridge] Highlighted unit at Position(4, 5)",
                                     "[StoryGameBridge] Set AI behavior to aggressive",
                                     "[StoryGameBridge] Playing effect: Heal at Position(9, 7)",
                                     "[StoryGameBridge] Unknown effect type: sparkle",
                                     "[StoryGameBridge] Playing effect: sparkle at null",
                                     "[StoryGameBridge] Playing sound: horn",
                                     "[StoryGameBridge] Screen shake: intensity=1.0",
                                     "[StoryGameBridge] Game paused",
                                     "[StoryGameBridge] Game resumed",
                                 }));

    rig.bridge->clearHighlights();
    EXPECT_TRUE(rig.bridge->highlightedTiles().empty());
    EXPECT_TRUE(rig.bridge->highlightedCards().at(P2).empty());
    EXPECT_TRUE(rig.bridge->highlightedUnits().empty());
}

// Forces an end while the turn loop waits for player 1's main phase to finish. The loop has to
// wake and complete, with one phaseChange event to gameOver.
TEST(StoryGameBridgeTest, AForcedResultEndsTheMatchAndTheWaitingLoop) {
    struct Case {
        const char* name;
        std::function<void(StoryGameBridge&)> force;
        // True for a win, false for a defeat, and empty when the phase is forced to gameOver
        // without naming a winner.
        std::optional<bool> outcome;
        const char* line;
    };
    const Case cases[] = {
        {"win", [](StoryGameBridge& b) { b.winBattle(); }, true, "Forced player victory"},
        {"lose", [](StoryGameBridge& b) { b.loseBattle(); }, false, "Forced player defeat"},
        {"game over phase", [](StoryGameBridge& b) { b.forcePhase(GamePhase::gameOver); }, std::nullopt,
         "Forced phase to GamePhase.gameOver"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeRig rig;
        rig.state().phase = GamePhase::drawPhase;
        auto loop = rig.gm().startTurnProcessing();
        // Lets the loop run until it can go no further, which is the wait for the end of the main
        // phase.
        matchtest::drain();
        // Without a waiting loop the rest would prove nothing, so the case stops here if the loop
        // isn't parked.
        ASSERT_TRUE(rig.gm().turnManager().waitingForMainPhaseEnd());
        rig.bridge->attach(*rig.story);
        rig.trace->clear();

        c.force(*rig.bridge);
        // Runs the loop to its end. It can return only if the forced result released the wait.
        runTask(std::move(loop));
        EXPECT_FALSE(rig.gm().turnManager().isProcessing());
        EXPECT_EQ(rig.state().phase, GamePhase::gameOver);
        EXPECT_EQ(rig.bridge->forcedOutcome(), c.outcome);
        EXPECT_EQ(*rig.trace, (Lines{"event phaseChange player1 gameOver"}));
        EXPECT_EQ(rig.bridgeLines().back(), std::string("[StoryGameBridge] ") + c.line);
    }
}

// The counterpart to a forced gameOver: another phase changes the state but leaves the loop
// waiting, and endTurn is what moves it on.
TEST(StoryGameBridgeTest, OtherForcedPhasesAndEndTurnGoToTheLoopAsTheyShould) {
    BridgeRig rig;
    rig.state().phase = GamePhase::drawPhase;
    // Nothing here ends the match, so the task isn't run to completion. It is declared after the
    // rig and is therefore destroyed before it.
    auto loop = rig.gm().startTurnProcessing();
    matchtest::drain();
    ASSERT_TRUE(rig.gm().turnManager().waitingForMainPhaseEnd());
    rig.bridge->attach(*rig.story);

    rig.bridge->forcePhase(GamePhase::battlePhase);  // written only
    matchtest::drain();
    EXPECT_EQ(rig.state().phase, GamePhase::battlePhase);
    // The state already says battlePhase while the loop is still parked in the main phase, so the
    // two may disagree after a forced phase.
    EXPECT_TRUE(rig.gm().turnManager().waitingForMainPhaseEnd());
    EXPECT_EQ(rig.bridge->forcedOutcome(), std::nullopt);

    rig.bridge->endTurn();
    matchtest::drain();
    // Player 1's main phase is over: the loop has gone on to player 2's turn.
    EXPECT_EQ(rig.state().currentPlayer, P2);
    EXPECT_EQ(rig.bridgeLines().back(), "[StoryGameBridge] Ended turn");
}

// The three objects die in every order; after each death the survivors are
// used. Under the sanitizer build a dangling use fails here.
TEST(StoryGameBridgeTest, ControllerBridgeAndMatchMayBeDestroyedInAnyOrder) {
    const char* names[] = {"controller", "bridge", "match"};
    // Has to start sorted: next_permutation goes on from the current order and returns false after
    // the last one, so this start covers all six.
    std::array<int, 3> order{0, 1, 2};
    do {
        SCOPED_TRACE(std::string(names[order[0]]) + ", " + names[order[1]] + ", " + names[order[2]]);
        BridgeRig rig;
        // Kept beyond the match rig, which owns the console capture.
        LogCapture console;
        int kept = 0;
        // Capturing the local counter by reference is sound because the match and the bridge,
        // which can hold these handlers, are both destroyed before the iteration ends.
        rig.gm().turnManager().onTurnStart = [&kept](Player) { ++kept; };
        rig.gm().chainController().onSpellCallback = [&kept](const CardPtr&, Player) { ++kept; };
        rig.bridge->attach(*rig.story);
        // Kept for comparison alone. It is used only while the bridge is alive and isn't
        // dereferenced.
        StoryGameBridge* const bridgeAddress = rig.bridge.get();

        for (int victim : order) {
            if (victim == 0) rig.story.reset();
            if (victim == 1) rig.bridge.reset();
            if (victim == 2) rig.match.reset();
            // A story event needs all three objects. Each check follows a death, so this is false
            // in each pass and the trace has to stay empty.
            const bool linked = rig.story && rig.bridge && rig.match;
            rig.trace->clear();
            console.clear();
            if (rig.match) {
                const int before = kept;
                rig.gm().turnManager().onTurnStart(P1);
                rig.gm().chainController().onSpellCast(rig.cards.bolt, P1);
                // Each handler must run exactly once whether the bridge is still attached or
                // already gone: a lost handler would add too little, a doubled one too much.
                EXPECT_EQ(kept, before + 2);
            }
            if (rig.bridge) {
                // The cell is free whenever a spawn is expected to succeed. Bridge and match
                // survive together only when the controller dies first, so that happens at most
                // once per order.
                EXPECT_EQ(rig.bridge->spawnUnit("card_Imp", {6, 6}, P1), rig.match != nullptr);
                rig.bridge->setFlow(P1, 0);
                EXPECT_EQ(rig.bridge->gameState() != nullptr, rig.match != nullptr);
                // With the match gone, the spawn and the flow change above must do nothing and
                // also log nothing.
                if (!rig.match) {
                    EXPECT_TRUE(console.lines().empty());
                }
                // Once the controller is destroyed, both sides are null, so the bridge must have
                // dropped its pointer to it.
                EXPECT_EQ(rig.bridge->storyController(), rig.story.get());
            }
            if (rig.story) {
                // The controller's hooks follow the bridge's lifetime: they stay set after the
                // match dies and become null once the bridge does.
                EXPECT_EQ(rig.story->gameHooks(), rig.bridge ? bridgeAddress : nullptr);
            }
            EXPECT_EQ(!rig.trace->empty(), linked);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
}  // namespace veyra::bridgetest
