/*
 * Drives a CardActivationManager through its queue of plays, its display wait and what it shows to
 * each player. The queue and wait tests share a harness that starts plays and records callbacks
 * and log lines as text, so order can be checked by comparing vectors. A wait runs as a detached
 * coroutine that sets a flag when it ends; a test acts or advances the manual clock, calls drain,
 * and then reads the flag. The visibility tests instead fill a player's visible squares in the
 * match state and ask what that player may see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activation_fixture.h"
#include "match/card_activation_manager.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using namespace acttest;

// Both pointers are used after the coroutine resumes, so the manager and the flag must outlive the
// wait. Each test therefore brings its waits to an end before its locals go away.
QCoro::Task<> waitAndMark(CardActivationManager* manager, bool* done) {
    co_await manager->waitForDisplayComplete();
    *done = true;
}

struct QueueHarness {
    // Declared before the manager, which is constructed from it; members are initialised in
    // declaration order. In manual mode the tests move time themselves with advance.
    Pacer pacer{Pacer::Mode::manual};
    CardActivationManager manager{pacer};
    Match match;
    std::vector<std::string> events;
    std::vector<std::string> lines;
    CardPtr first = makeUnitCard("First");
    CardPtr second = makeUnitCard("Second");

    // The callbacks capture this, so a harness must stay where it was built and not be copied or
    // moved.
    QueueHarness() {
        manager.onActivationStarted = [this](const CardActivation& a) { events.push_back("started " + a.card->name); };
        manager.onActivationResolved = [this](const CardActivation& a) {
            // The suffix shows whether the play is still current while its resolved callback runs,
            // which pins the callback ahead of clearing or promotion.
            events.push_back("resolved " + a.card->name + (manager.currentActivation ? " (current)" : ""));
        };
        manager.onLog = [this](const std::string& line) { lines.push_back(line); };
    }
    // Starts an untargeted summon. If another play is current, the new one joins
    // pendingActivations and its started event comes later.
    void start(const CardPtr& card, Player player = Player::player1) {
        manager.startActivation(player, card, std::nullopt, nullptr, std::nullopt, CardActivationType::summon);
    }
};

TEST(CardActivationManagerTest, TypeOrderAndTextForm) {
    // The numeric values pin the enumerator order: inserting a type ahead of trap or equipment
    // would shift them.
    EXPECT_EQ(static_cast<int>(CardActivationType::equipment), 4);
    EXPECT_EQ(static_cast<int>(CardActivationType::trap), 2);
    EXPECT_EQ(toString(CardActivationType::spell), "CardActivationType.spell");
    EXPECT_EQ(toString(CardActivationType::equipment), "CardActivationType.equipment");
}

TEST(CardActivationManagerTest, SecondPlayStartsOnlyAfterTheFirstIsResolved) {
    QueueHarness h;
    h.start(h.first);
    h.start(h.second);
    EXPECT_EQ(h.events, (std::vector<std::string>{"started First"}));
    ASSERT_EQ(h.manager.pendingActivations.size(), 1u);
    h.manager.resolveCurrentActivation();
    h.manager.resolveCurrentActivation();
    h.manager.resolveCurrentActivation();  // idle: nothing happens
    // The first resolve yields two events, "resolved First" and then "started Second"; the second
    // yields only "resolved Second", as the queue is empty by then.
    EXPECT_EQ(h.events, (std::vector<std::string>{"started First", "resolved First (current)", "started Second",
                                                  "resolved Second (current)"}));
    EXPECT_TRUE(h.manager.isIdle());
}

TEST(CardActivationManagerTest, WithoutAHostTheDisplayWaitEndsAfterFiveSecondsWithItsLine) {
    QueueHarness h;
    bool before = false;
    detach(waitAndMark(&h.manager, &before), "test");
    drain();
    // With no current play the wait ends without the clock moving.
    EXPECT_TRUE(before);

    h.start(h.first);
    bool after = false;
    detach(waitAndMark(&h.manager, &after), "test");
    // Stops one millisecond short of the limit: 4999 + 1 = 5000 ms, so the two checks pin the
    // exact boundary.
    h.pacer.advance(4999ms);
    drain();
    EXPECT_FALSE(after);
    h.pacer.advance(1ms);
    drain();
    EXPECT_TRUE(after);
    // A timeout logs one line and returns normally; an exception would have skipped setting the
    // flag.
    EXPECT_EQ(h.lines, (std::vector<std::string>{"[CardActivationManager] waitForDisplayComplete timed out after 5s"}));
}

TEST(CardActivationManagerTest, CompleteDisplayEndsTheWaitAtOnceAndASecondCallDoesNothing) {
    QueueHarness h;
    h.manager.completeDisplay();  // idle: nothing to complete
    h.start(h.first);
    bool done = false;
    detach(waitAndMark(&h.manager, &done), "test");
    drain();
    EXPECT_FALSE(done);
    h.manager.completeDisplay();
    drain();
    EXPECT_TRUE(done);
    h.manager.completeDisplay();
    drain();
    EXPECT_TRUE(h.lines.empty());
    // Completing the display ends only the wait. The play stays current until it is resolved.
    EXPECT_EQ(h.manager.currentActivation->card, h.first);
    // The display of a play that has ended returns at once.
    bool again = false;
    detach(waitAndMark(&h.manager, &again), "test");
    drain();
    EXPECT_TRUE(again);
}

TEST(CardActivationManagerTest, EachPlayThatBecomesCurrentGetsItsOwnDisplaySignal) {
    QueueHarness h;
    h.start(h.first);
    h.start(h.second);
    // Kept so it can be compared with its replacement and checked for being settled once the
    // manager has moved on.
    const auto firstSignal = h.manager.displayCompleter;
    bool waitedOnFirst = false;
    detach(waitAndMark(&h.manager, &waitedOnFirst), "test");
    drain();

    // Resolving ends the first play's display and promotes the second with a
    // fresh signal.
    h.manager.resolveCurrentActivation();
    drain();
    EXPECT_TRUE(waitedOnFirst);
    EXPECT_TRUE(firstSignal->isSettled());
    ASSERT_NE(h.manager.displayCompleter, nullptr);
    EXPECT_NE(h.manager.displayCompleter, firstSignal);
    EXPECT_FALSE(h.manager.displayCompleter->isSettled());

    bool waitedOnSecond = false;
    detach(waitAndMark(&h.manager, &waitedOnSecond), "test");
    // One second is well below the five second limit, so the wait must still be pending and only
    // completeDisplay can end it.
    h.pacer.advance(1000ms);
    drain();
    EXPECT_FALSE(waitedOnSecond);
    h.manager.completeDisplay();
    drain();
    EXPECT_TRUE(waitedOnSecond);

    // The last play resolved: nothing is on display, a wait returns at once.
    h.manager.resolveCurrentActivation();
    bool idle = false;
    detach(waitAndMark(&h.manager, &idle), "test");
    drain();
    EXPECT_TRUE(idle);
    EXPECT_TRUE(h.lines.empty());
}

TEST(CardActivationManagerTest, ResetWakesEveryWaiterSilentlyAndCallsNoCallback) {
    QueueHarness h;
    h.start(h.first);
    h.start(h.second);
    bool a = false;
    bool b = false;
    detach(waitAndMark(&h.manager, &a), "test");
    detach(waitAndMark(&h.manager, &b), "test");
    // Drops "started First", so any event found later must come from reset. Neither a resolved
    // event nor a start of the queued second play may appear.
    h.events.clear();
    h.manager.reset();
    drain();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(h.events.empty());
    EXPECT_TRUE(h.lines.empty());
    EXPECT_TRUE(h.manager.isIdle());
    EXPECT_TRUE(h.manager.pendingActivations.empty());
    EXPECT_EQ(h.manager.displayCompleter, nullptr);
}

TEST(CardActivationManagerTest, DisplayInfoVisibilityFromTheViewersSide) {
    QueueHarness h;
    const Position seen{3, 3};
    const Position hidden{4, 4};
    // Only player 1 is given a visible square, and getDisplayInfo without a viewer argument
    // answers from that player's side.
    h.match.state->visiblePositions[Player::player1].insert(seen);
    CardPtr spell = makeSpell("Bolt", {});
    struct Case {
        const char* name;
        Player player;
        CardActivationType type;
        std::optional<Position> target;
        bool visible;
    };
    // The target is withheld only for the other player's summon on an unseen or absent square:
    // player 2 at (4,4) gives false, at (3,3) true. The same spell card serves every case, so the
    // type passed in decides, not the card.
    const Case cases[] = {
        {"p2 summon without square", Player::player2, CardActivationType::summon, std::nullopt, false},
        {"p2 summon on hidden square", Player::player2, CardActivationType::summon, hidden, false},
        {"p2 summon on seen square", Player::player2, CardActivationType::summon, seen, true},
        {"p1 summon on hidden square", Player::player1, CardActivationType::summon, hidden, true},
        {"p2 spell without target", Player::player2, CardActivationType::spell, std::nullopt, true},
        {"p2 equipment on hidden square", Player::player2, CardActivationType::equipment, hidden, true},
    };
    EXPECT_FALSE(h.manager.getDisplayInfo(*h.match.state).has_value());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the next play would queue behind the previous one and the info would still
        // describe the earlier case.
        h.manager.reset();
        h.manager.startActivation(c.player, spell, c.target, nullptr, std::nullopt, c.type);
        auto info = h.manager.getDisplayInfo(*h.match.state);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->isTargetVisible, c.visible);
        // A hidden target comes back empty, not merely flagged. The untargeted spell is also empty
        // although it counts as visible.
        EXPECT_EQ(info->targetPosition, c.visible ? c.target : std::nullopt);
        EXPECT_EQ(info->type, c.type);
        // Player 2's own view sees its own plays.
        EXPECT_TRUE(h.manager.getDisplayInfo(*h.match.state, c.player)->isTargetVisible);
    }
}

TEST(CardActivationManagerTest, OpponentSeesAndRespondsExceptToHiddenSummons) {
    Match match;
    match.state->visiblePositions[Player::player2].insert(Position{12, 6});
    CardActivation hiddenSummon{.card = makeUnitCard("U"),
                                .player = Player::player1,
                                .type = CardActivationType::summon,
                                .targetPosition = Position{13, 6}};
    // Differs from the hidden summon only in its square, (12,6) instead of (13,6), so player 2's
    // sight of that square alone changes the answer.
    CardActivation seenSummon = hiddenSummon;
    seenSummon.targetPosition = Position{12, 6};
    CardActivation spell{.card = makeSpell("S", {}), .player = Player::player1, .type = CardActivationType::spell};
    EXPECT_FALSE(hiddenSummon.canOpponentRespond(*match.state));
    EXPECT_TRUE(seenSummon.canOpponentRespond(*match.state));
    EXPECT_TRUE(spell.canOpponentSeeTarget(*match.state));
    EXPECT_TRUE(spell.canOpponentRespond(*match.state));
    EXPECT_FALSE(spell.requiresTribute());
}

}  // namespace
}  // namespace veyra
