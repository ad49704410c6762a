/*
 * Tests what the battle buttons do to the turn, the targeting and the shown errors: wait, attack
 * type and battle abilities. Each test builds a battle scenario, steps time past the announcement
 * until a human unit has the turn, acts through the controller and reads its selection and current
 * unit. An ability takes up to two steps that share the selection: the first checks it and starts
 * targeting, the second carries it out on a cell.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

namespace veyra {
namespace {

using namespace inputtest;

// Runs the scenario's battle up to the first human unit's turn: the battle
// starts after 100 ms and its announcement lasts 2000 ms.
void reachFirstBattleTurn(InputHarness& t) {
    // A failed assertion here leaves just this helper and not the calling test, so a test that
    // depends on the turn has to check the current unit itself.
    t.h->advance(100ms);
    ASSERT_TRUE(t.c().course().announcedPhase);
    t.h->advance(2000ms);
}

void useAbility(InputHarness& t, const UnitPtr& unit) {
    t.h->start(t.c().onUseBattleAbility(unit));
    t.h->settle();
}

// Lets the ability's animation play out.
void executeAt(InputHarness& t, Position cell) {
    t.h->start(t.c().executeBattleAbility(cell));
    t.h->advance(3000ms);
}

// Compares whole lines, so the counts inside a message are checked as well.
bool consoleHas(InputHarness& t, const std::string& line) {
    const auto lines = t.h->capture.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ControllerBattleButtonsTest, WaitIsIgnoredDuringTheAnnouncementAndWithoutACurrentUnit) {
    InputHarness t(battleScenario({mine({10, 7}, "Cleric"), mine({10, 8}, "Guard"), theirs({3, 3}, "Recruit")}));
    t.c().onWaitBattleAction();  // no current unit
    t.h->advance(100ms);
    ASSERT_TRUE(t.c().course().announcedPhase);
    // Set by hand, since the loop has given out no turn during the announcement; the ignored wait
    // is then due to the announcement and not to a missing unit.
    t.c().currentBattleUnitForTesting() = t.unitAt({10, 7});
    t.c().onWaitBattleAction();  // announcement
    EXPECT_EQ(t.c().currentBattleUnit(), t.unitAt({10, 7}));
    // Cleared again, so the cleric found below was put there by the loop.
    t.c().currentBattleUnitForTesting().reset();
    t.h->advance(2000ms);
    const UnitPtr cleric = t.unitAt({10, 7});
    ASSERT_EQ(t.c().currentBattleUnit(), cleric);
    // This wait counts: the unit is gone from controller and selection at once, before the loop
    // moves on.
    t.c().onWaitBattleAction();
    EXPECT_EQ(t.c().currentBattleUnit(), nullptr);
    EXPECT_EQ(t.c().selection().currentBattleUnit, nullptr);
    t.h->advance(200ms);
    // The loop went on to the next unit.
    EXPECT_EQ(t.c().currentBattleUnit(), t.unitAt({10, 8}));
}

TEST(ControllerBattleButtonsTest, AttackTypeTurnsOnAttackModeWithThePick) {
    InputHarness t(battleScenario({mine({10, 7}, "Archer"), theirs({3, 3}, "Recruit")}));
    reachFirstBattleTurn(t);
    const int before = t.h->notifications;
    t.c().onAttackTypeSelected("pierce");
    EXPECT_EQ(t.c().selection().selectedAttackManifest, "pierce");
    EXPECT_TRUE(t.c().selection().showAttacks);
    EXPECT_GT(t.h->notifications, before);
}

TEST(ControllerBattleButtonsTest, BattleAbilityRefusalsAndTargetingStarts) {
    struct Case {
        std::string label;
        std::string caster;
        bool damagedAlly;
        bool askOther;
        std::optional<std::string> error;
        std::optional<std::string> logLine;
    };
    const std::vector<Case> cases = {
        {"another unit's turn", "Cleric", true, true, "Not this unit's turn", std::nullopt},
        {"not usable", "Cleric", false, false, "No valid heal targets in range", std::nullopt},
        {"unit targeting", "Cleric", true, false, std::nullopt,
         "[UnifiedGameController] Battle ability unit targeting started - 1 valid targets"},
        {"tile targeting", "Caller", false, false, std::nullopt,
         "[UnifiedGameController] Battle ability tile targeting started - 3 valid positions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        InputHarness t(battleScenario({mine({10, 7}, c.caster), mine({10, 8}, "Guard"), theirs({3, 3}, "Recruit")}));
        // The Cleric's heal needs a damaged ally; with the Guard at full health the same request
        // is refused.
        if (c.damagedAlly) t.unitAt({10, 8})->currentHp = 4;
        reachFirstBattleTurn(t);
        ASSERT_EQ(t.c().currentBattleUnit(), t.unitAt({10, 7}));
        useAbility(t, t.unitAt(c.askOther ? Position{10, 8} : Position{10, 7}));
        EXPECT_EQ(t.errors(), c.error ? std::vector<std::string>{*c.error} : std::vector<std::string>{});
        // Targeting is on exactly in the cases that expect a log line; refusals leave no caster in
        // the selection.
        EXPECT_EQ(t.c().selection().battleAbilityUnit != nullptr, c.logLine.has_value());
        if (c.logLine) {
            EXPECT_TRUE(consoleHas(t, *c.logLine));
        }
        EXPECT_EQ(t.c().currentBattleUnit(), t.unitAt({10, 7}));
    }
}

TEST(ControllerBattleButtonsTest, SelfAbilityRefusalKeepsTheTurn) {
    InputHarness t(battleScenario({mine({10, 7}, "Hermit"), theirs({3, 3}, "Recruit")}));
    reachFirstBattleTurn(t);
    const UnitPtr hermit = t.unitAt({10, 7});
    useAbility(t, hermit);
    ASSERT_EQ(t.errors().size(), 1u);
    EXPECT_EQ(t.c().currentBattleUnit(), hermit);
    EXPECT_FALSE(t.c().isBattleActionInFlight());
}

TEST(ControllerBattleButtonsTest, ExecuteBattleAbility) {
    struct Case {
        std::string label;
        std::string caster;
        std::vector<std::string> hand;
        Position cell;
        // 1: the hand is emptied once the targeting runs; 2: the match refuses.
        int twist;
        std::vector<std::string> errors;
        bool targetingStays;
        bool turnDone;
    };
    // A wrong cell keeps the targeting on for another pick. A missing discard or a refusal by the
    // match ends the targeting but not the turn, and a success ends both.
    const std::vector<Case> cases = {
        {"invalid target", "Cleric", {}, {10, 6}, 0, {"Invalid target"}, true, false},
        {"invalid position", "Caller", {}, {5, 5}, 0, {"Invalid position"}, true, false},
        {"empty hand for a discard", "Monk", {"Insight"}, {10, 8}, 1, {"No cards to discard"}, false, false},
        {"heals", "Cleric", {}, {10, 8}, 0, {}, false, true},
        {"discards the first card", "Monk", {"Insight", "Mend"}, {10, 8}, 0, {}, false, true},
        {"refused", "Cleric", {}, {10, 8}, 2, {"Can only use battle abilities during Battle Phase"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        InputHarness t(battleScenario({mine({10, 7}, c.caster), mine({10, 8}, "Guard"), theirs({3, 3}, "Recruit")},
                                      c.hand));
        t.unitAt({10, 8})->currentHp = 4;
        reachFirstBattleTurn(t);
        const UnitPtr caster = t.unitAt({10, 7});
        useAbility(t, caster);
        ASSERT_EQ(t.c().selection().battleAbilityUnit, caster);
        // The twist comes between the two steps, so targeting starts normally and just the
        // execution meets the changed state.
        if (c.twist == 1) t.human().hand.clear();
        if (c.twist == 2) t.game().phase = GamePhase::mainPhase;
        executeAt(t, c.cell);
        // Put back before the checks, so the wait further down meets the battle phase again.
        if (c.twist == 2) t.game().phase = GamePhase::battlePhase;
        // The test itself took a card out of the hand, so the harness records the cards anew for
        // the zone check at the end.
        if (c.twist == 1) t.invariants.recordDealt(t.game());
        EXPECT_EQ(t.errors(), c.errors);
        EXPECT_EQ(t.c().selection().battleAbilityUnit != nullptr, c.targetingStays);
        if (c.turnDone) {
            // The loop may have given the turn to the next unit by now, so only the change away
            // from the caster is checked.
            EXPECT_NE(t.c().currentBattleUnit(), caster);
            EXPECT_TRUE(consoleHas(t, "[UnifiedGameController] Battle ability executed successfully at " +
                                          c.cell.toString()));
        } else {
            EXPECT_EQ(t.c().currentBattleUnit(), caster);
        }
        // Only the discard case deals two cards: the first pays for the ability and the second
        // stays in the hand.
        if (c.hand.size() > 1) {
            EXPECT_EQ(t.human().graveyard, std::vector<CardPtr>{t.card("Insight")});
            EXPECT_EQ(t.human().hand, std::vector<CardPtr>{t.card("Mend")});
        }
        if (!c.turnDone) {
            // The unit's turn goes on: WAIT still ends it.
            t.c().onWaitBattleAction();
            EXPECT_EQ(t.c().currentBattleUnit(), nullptr);
        }
        t.expectZones();
    }
}

}  // namespace
}  // namespace veyra
