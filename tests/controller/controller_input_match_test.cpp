#include <gtest/gtest.h>

#include <algorithm>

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

    void tap(Position cell) {
        const auto found = game().units.find(cell);
        h.start(c().onCellTap(cell, found == game().units.end() ? nullptr : found->second));
        h.settle();
    }
    void expectSound(const char* where) {
        SCOPED_TRACE(where);
        headless::MatchInvariants withPending = invariants;
        for (const auto& pending : c().pendingPlacements) withPending.recordTributed(pending.card);
        const auto broken = withPending.check(game(), c().gameManager().activationManager());
        EXPECT_EQ(broken, std::nullopt) << *broken;
    }
    // Moves one copy of the named card from the human's deck into the hand.
    CardPtr drawNamed(const std::string& name) {
        auto& deck = human().deck;
        const auto found =
            std::find_if(deck.begin(), deck.end(), [&](const CardPtr& card) { return card->name == name; });
        if (found == deck.end()) return nullptr;
        CardPtr card = *found;
        deck.erase(found);
        human().hand.push_back(card);
        return card;
    }
    void select(const CardPtr& card) {
        const auto& hand = human().hand;
        c().state().selectCard(std::find(hand.begin(), hand.end(), card) - hand.begin());
    }
    // Advances in steps until the condition holds or the time runs out.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60000ms) {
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
    m.invariants.recordDealt(m.game());
    // Set-up: keep the hand, then the champion and the castle by taps.
    m.c().endMulliganPhase();
    m.tap(m.c().gameManager().getValidChampionPositions().front());
    m.tap(m.c().gameManager().getValidCastlePositions().front());
    ASSERT_TRUE(m.c().turnProcessingStarted);
    ASSERT_TRUE(m.runUntil([&] { return m.game().phase == GamePhase::mainPhase && !m.c().announcedPhase; }));
    m.expectSound("main phase reached");

    // Main phase: a unit cast and placed, a targeted spell, a socket set and cast.
    const CardPtr unit = m.drawNamed("Footman");
    const CardPtr spell = m.drawNamed("Rally");
    const CardPtr socketed = m.drawNamed("Insight");
    ASSERT_TRUE(unit && spell && socketed);
    EXPECT_EQ(m.human().flow, 3);
    m.select(unit);
    m.c().onCastCard();
    m.h.advance(3000ms);
    ASSERT_EQ(m.c().pendingPlacementCard(), unit);
    m.expectSound("unit pending");
    Position cell{12, 5};
    while (m.game().units.contains(cell)) ++cell.col;
    m.tap(cell);
    ASSERT_TRUE(m.game().units.contains(cell));
    EXPECT_EQ(m.game().units.at(cell)->card, unit);

    m.select(spell);
    m.c().onCastCard();
    ASSERT_EQ(m.c().state().spellTargetingCard, spell);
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
    EXPECT_EQ(std::count(m.human().graveyard.begin(), m.human().graveyard.end(), socketed), 1);
    m.expectSound("main phase done");
    m.c().endTurn();

    // The shared battle phase: the first human unit moves, the next waits.
    const auto humanTurn = [&] {
        return m.c().currentBattleUnit && m.c().currentBattleUnit->owner == Player::player1 &&
               !m.c().announcedPhase;
    };
    ASSERT_TRUE(m.runUntil(humanTurn));
    m.expectSound("battle phase");
    const UnitPtr mover = m.c().currentBattleUnit;
    ASSERT_EQ(m.c().state().selectedUnit(), mover);
    const std::vector<Position> moves = m.c().gameManager().getValidMovePositions(mover);
    ASSERT_FALSE(moves.empty());
    m.c().state().toggleMoves();
    m.tap(moves.front());
    ASSERT_TRUE(m.runUntil([&] { return !m.c().movementAnimator()->isAnimating(); }));
    EXPECT_EQ(mover->position, moves.front());
    m.expectSound("after the move");
    ASSERT_TRUE(m.runUntil([&] { return humanTurn() && m.c().currentBattleUnit != mover; }));
    m.c().onWaitBattleAction();
    EXPECT_EQ(m.c().currentBattleUnit, nullptr);
    // The loop goes on into the next turn.
    ASSERT_TRUE(m.runUntil([&] { return m.game().turnNumber == 2 && m.game().phase == GamePhase::mainPhase; }));
    EXPECT_TRUE(m.h.errors.empty());
    m.expectSound("next turn");
}

}  // namespace
}  // namespace veyra
