/*
 * Plays a whole seeded match from set-up into battle through the same handlers the screen would
 * call, and checks the match invariants after the main steps. The opening is scripted: placement,
 * a unit cast, a targeted spell and a socketed card. After that a loop plays simple turns until an
 * attack, an ability, a move and a wait have each happened. The testing accessors serve to pick
 * cards, set modes and ask for valid targets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "input_fixture.h"

namespace veyra {
namespace {

using namespace inputtest;

// One seeded match, the human on player 1 against the AI, played only through
// the input handlers and the turn commands.
struct InputMatch {
    ControllerHarness h{humanOnPlayer1(), 21, inputCatalogue()};
    headless::MatchInvariants invariants;

    UnifiedGameController& c() { return h.c(); }
    GameState& game() { return h.game(); }
    PlayerState& human() { return *game().player1; }

    // Looks the unit up at the moment of the tap, so the handler gets what stands on the cell now,
    // or null when it is empty.
    void tap(Position cell) {
        const auto found = game().units.find(cell);
        h.start(c().onCellTap(cell, found == game().units.end() ? nullptr : found->second));
        h.settle();
    }
    // A card awaiting placement has left the hand but is not yet on the board, so the check is
    // told about it by recording it as tributed. That goes into a copy, because the card will be
    // on the board later and the lasting record must not count it as gone. The dereference in the
    // message is evaluated only on failure, when broken holds a text.
    void expectSound(const char* where) {
        SCOPED_TRACE(where);
        headless::MatchInvariants withPending = invariants;
        for (const auto& pending : c().pendingPlacements()) withPending.recordTributed(pending.card);
        const auto broken = withPending.check(game(), c().gameManagerForTesting().activationManager());
        EXPECT_EQ(broken, std::nullopt) << *broken;
    }
    // Moves one copy of the named card from the human's deck into the hand.
    CardPtr drawNamed(const std::string& name) {
        auto& deck = human().deck;
        const auto found =
            std::find_if(deck.begin(), deck.end(), [&](const CardPtr& card) { return card->name == name; });
        // Null when no copy is left in the deck; the caller has to check.
        if (found == deck.end()) return nullptr;
        CardPtr card = *found;
        deck.erase(found);
        human().hand.push_back(card);
        return card;
    }
    // The card must be in the hand: for a missing one the index would equal the hand's size, one
    // past the last card.
    void select(const CardPtr& card) {
        const auto& hand = human().hand;
        c().selectionForTesting().selectCard(std::find(hand.begin(), hand.end(), card) - hand.begin());
    }
    // Advances in steps until the condition holds or the time runs out.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60000ms) {
        // Counts simulated time, so the default limit is 600 steps of 100ms. The condition is
        // tested before each step and once more at the end, so the last step counts too.
        for (auto spent = 0ms; spent < limit; spent += 100ms) {
            if (done()) return true;
            h.advance(100ms);
        }
        return done();
    }
};

TEST(ControllerInputMatchTest, SeededMatchThroughTheHandlers) {
    InputMatch m;
    m.h.initialize();
    // Recorded right after dealing, before any card moves, as the baseline for the later checks.
    m.invariants.recordDealt(m.game());
    // Set-up: keep the hand, then the champion and the castle by taps.
    m.c().endMulliganPhase();
    m.tap(m.c().gameManagerForTesting().getValidChampionPositions().front());
    m.tap(m.c().gameManagerForTesting().getValidCastlePositions().front());
    ASSERT_TRUE(m.c().turnProcessingStarted());
    // The phase alone is not enough: while the announcement is up, taps do not act yet.
    ASSERT_TRUE(m.runUntil([&] { return m.game().phase == GamePhase::mainPhase && !m.c().course().announcedPhase; }));
    m.expectSound("main phase reached");

    // Main phase: a unit cast and placed, a targeted spell, a socket set and cast.
    const CardPtr unit = m.drawNamed("Caller");
    const CardPtr spell = m.drawNamed("Rally");
    const CardPtr socketed = m.drawNamed("Insight");
    ASSERT_TRUE(unit && spell && socketed);
    // The three casts below use up all of this, which is why the Flow is expected to be 0 after
    // them.
    EXPECT_EQ(m.human().flow, 3);
    m.select(unit);
    m.c().onCastCard();
    m.h.advance(3000ms);
    ASSERT_EQ(m.c().pendingPlacementCard(), unit);
    m.expectSound("unit pending");
    // Starts in the deployment zone and steps to the right past occupied cells.
    Position cell{12, 5};
    while (m.game().units.contains(cell)) ++cell.col;
    m.tap(cell);
    ASSERT_TRUE(m.game().units.contains(cell));
    EXPECT_EQ(m.game().units.at(cell)->card, unit);

    m.select(spell);
    m.c().onCastCard();
    ASSERT_EQ(m.c().selection().spellTargetingCard, spell);
    // The champion is a target known to be on the board since set-up.
    m.tap(m.human().championUnit->position);
    m.h.advance(3000ms);
    m.expectSound("spell cast");

    m.select(socketed);
    m.c().onSocketCard(0);
    m.c().onCastFromSocket(0);
    m.expectSound("socket cast");
    m.h.advance(3000ms);
    EXPECT_TRUE(m.h.errors.empty());
    EXPECT_EQ(m.human().flow, 0);
    EXPECT_EQ(m.human().socketSlots[0], nullptr);
    // Found exactly once: the socketed card was neither lost nor duplicated on its way to the
    // graveyard.
    EXPECT_EQ(std::count(m.human().graveyard.begin(), m.human().graveyard.end(), socketed), 1);
    m.expectSound("main phase done");
    m.c().endTurn();

    // From here on the human casts and places one fighter per main phase and
    // ends it; in the battle phase a unit attacks when it can, else uses its
    // ability (once in the match), else marches toward the enemy once per
    // turn, else waits.
    const auto humanTurn = [&] {
        // A unit of the human's must be up and nothing may still be playing, since taps during an
        // announcement, a move or an action in flight would be ignored.
        return m.c().currentBattleUnit() && m.c().currentBattleUnit()->owner == Player::player1 &&
               !m.c().course().announcedPhase && !m.c().movementAnimator()->isAnimating() &&
               !m.c().isBattleActionInFlight();
    };
    int attacks = 0, abilities = 0, moves = 0, waits = 0;
    // Pairs of turn number and unit id that have already marched, so a unit does not walk back and
    // forth within one turn.
    std::set<std::pair<std::int64_t, std::string>> moved;
    // Matches no turn number, so the first main phase in the loop may cast.
    std::int64_t castThisTurn = -1;
    // Stops as soon as all four actions have been seen or somebody has won. The cap of 6000 steps
    // keeps a match that never gets there from running forever.
    for (int step = 0; step < 6000 && !(attacks && abilities && moves && waits) && !m.c().course().winnerName; ++step) {
        if (m.game().phase == GamePhase::mainPhase && m.game().currentPlayer == Player::player1 &&
            !m.c().course().announcedPhase && !m.c().course().isActivationShowing) {
            // A fighter from the hand joins each turn when the Flow allows.
            const auto& hand = m.human().hand;
            // Takes the first affordable unit that can do damage and needs no tribute, as this
            // loop has no way to choose one.
            const auto fighter = std::find_if(hand.begin(), hand.end(), [&](const CardPtr& card) {
                return card->isUnit() && !card->requiresTribute() && card->stats && card->stats->atk > 0 &&
                       card->cost <= m.human().flow;
            });
            // Comes before casting and ending the turn. A turn thus takes several passes: cast,
            // place once the activation is no longer showing, then end.
            if (m.c().pendingPlacementCard()) {
                // The search stops at column 9, so it ends even if the row is full; the assert
                // after the tap then fails.
                Position cell{12, 5};
                while (m.game().units.contains(cell) && cell.col < 9) ++cell.col;
                m.tap(cell);
                ASSERT_EQ(m.c().pendingPlacementCard(), nullptr);
            } else if (fighter != hand.end() && castThisTurn != m.game().turnNumber) {
                // Noted before casting, so the next pass in this turn ends it instead of casting
                // again.
                castThisTurn = m.game().turnNumber;
                m.select(*fighter);
                m.c().onCastCard();
            } else {
                m.c().endTurn();
            }
        } else if (humanTurn()) {
            const UnitPtr unit = m.c().currentBattleUnit();
            const auto targets = m.c().gameManagerForTesting().getValidAttackTargets(unit);
            const auto cells = m.c().gameManagerForTesting().getValidMovePositions(unit);
            if (!targets.empty() && !unit->hasAttacked) {
                const UnitPtr target = targets.front();
                const std::int64_t before = target->currentHp;
                // The mode works on the selected unit, so the selection comes before the toggle.
                m.c().selectionForTesting().selectUnit(unit);
                m.c().selectionForTesting().toggleAttacks();
                m.tap(target->position);
                m.h.advance(3000ms);
                EXPECT_LT(target->currentHp, before);
                ++attacks;
            } else if (!abilities && m.c().gameManagerForTesting().canUseBattleAbility(unit).canUse) {
                m.h.start(m.c().onUseBattleAbility(unit));
                m.h.settle();
                ASSERT_EQ(m.c().selection().battleAbilityUnit, unit);
                // Which of the two lists applies depends on the ability: one that targets units
                // gives a unit's cell, otherwise a free position is taken. The first entry will
                // do.
                const Position cell = m.c().selection().isBattleAbilityUnitTargeting
                                          ? m.c().selection().validBattleAbilityTargets.front()->position
                                          : m.c().selection().validBattleAbilityPositions.front();
                m.tap(cell);
                m.h.advance(3000ms);
                // Using the ability spends the turn, so this unit may no longer be the current
                // one.
                EXPECT_NE(m.c().currentBattleUnit(), unit);
                ++abilities;
            } else if (!cells.empty() && moved.insert({m.game().turnNumber, unit->id}).second) {
                // The insert in the condition has already marked the unit as moved, so its next
                // pass attacks, uses its ability or waits. Lower rows lie toward the enemy; among
                // equal rows the first cell wins.
                const Position ahead = *std::min_element(
                    cells.begin(), cells.end(), [](const Position& a, const Position& b) { return a.row < b.row; });
                m.c().selectionForTesting().selectUnit(unit);
                m.c().selectionForTesting().toggleMoves();
                m.tap(ahead);
                // The move does not end the turn, but the next action has to wait until the
                // animation is over.
                ASSERT_TRUE(m.runUntil([&] { return !m.c().movementAnimator()->isAnimating(); }));
                EXPECT_EQ(unit->position, ahead);
                ++moves;
            } else {
                m.c().onWaitBattleAction();
                // Checked before time advances: the turn is given up at once and the next unit has
                // not been called yet.
                EXPECT_EQ(m.c().currentBattleUnit(), nullptr);
                ++waits;
            }
            m.expectSound("after a battle action");
        }
        // Lets pending effects and the other side's turns go on; without it the loop would spin on
        // the same state.
        m.h.advance(100ms);
    }
    EXPECT_TRUE(m.h.errors.empty());
    // The loop may also end through a winner or the step cap, so each kind of action is confirmed
    // here.
    EXPECT_GT(attacks, 0);
    EXPECT_GT(abilities, 0);
    EXPECT_GT(moves, 0);
    EXPECT_GT(waits, 0);
    m.expectSound("end");
}

}  // namespace
}  // namespace veyra
