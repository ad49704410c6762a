/*
 * Checks how the controller routes a tap on the board or in the hand, depending on the phase and
 * on which choice is still open. Each test sets up a match, arms the controller through its
 * handlers or its testing accessors, taps, and reads back the selection, the anchor rectangle, the
 * error texts and whose turn it is. Table tests mostly build a new harness per case; the two that
 * share one rely on the order of their rows. Time is simulated and moved by advance calls, so a
 * tap can be checked while an action is still playing.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

namespace veyra {
namespace {

using namespace inputtest;

// Brings a battle scenario to its first unit's turn. After the first 100ms the phase announcement
// is up, and while it is up taps only inspect; the 2000ms that follow let it run out. Callers
// assert currentBattleUnit afterwards, because the rest of their checks mean nothing without it.
void reachBattleTurn(InputHarness& t) {
    t.h->advance(100ms);
    t.h->advance(2000ms);
}

// While the phase announcement is showing, a tap may select a unit but must not attack. The
// harness is therefore advanced by 100ms only, not by the full reachBattleTurn.
TEST(ControllerCellTapTest, AnnouncementTapsOnlyInspect) {
    struct Case {
        std::string label;
        // Must hold a value in each row, because the tap dereferences it without a check.
        std::optional<Position> cell;
        // Gives the player a last known state of the unit at {1, 1} before the tap.
        bool fogged;
        bool selected;
        bool asEnemy;
    };
    const std::vector<Case> cases = {
        {"empty cell", Position{12, 12}, false, false, false},
        {"own unit", Position{10, 7}, false, true, false},
        {"visible enemy", Position{9, 7}, false, true, true},
        {"fogged enemy", Position{1, 1}, true, true, true},
        {"unknown enemy", Position{1, 1}, false, false, false},
    };
    // A new match per case keeps one row's selection and remembered units from leaking into the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        InputHarness t(battleScenario({mine({10, 7}, "Footman"), theirs({9, 7}, "Recruit"), theirs({1, 1}, "Guard")}));
        t.h->advance(100ms);
        ASSERT_TRUE(t.c().course().announcedPhase);
        ASSERT_FALSE(t.game().isVisibleTo({1, 1}, Player::player1));
        // The cell stays out of sight in both {1, 1} rows. What differs is this entry under the
        // unit's id: with it the tap selects the remembered enemy, without it the tap selects
        // nothing.
        if (c.fogged) t.game().lastKnownUnitStates.insert_or_assign(t.unitAt({1, 1})->id, t.unitAt({1, 1}));
        // Attack mode is on, yet nothing but a look happens.
        t.c().selectionForTesting().selectUnit(t.unitAt({10, 7}));
        t.c().selectionForTesting().toggleAttacks();
        t.c().selectionForTesting().clearSelection(false);
        // Stores an anchor first, so the check below can tell a tap that drops it (a unit was
        // selected) from one that leaves it alone.
        t.c().onSelectedElementPositionChanged(QRectF(0, 0, 5, 5));
        // Read after all the preparation, so that only notifications caused by the tap are
        // counted.
        const int before = t.h->notifications;
        t.tap(*c.cell);
        EXPECT_TRUE(t.errors().empty());
        EXPECT_EQ(t.c().selection().selectedUnit(), c.selected ? t.unitAt(*c.cell) : nullptr);
        EXPECT_EQ(t.c().selection().isEnemySelected, c.asEnemy);
        EXPECT_EQ(t.c().selectedElementRect().has_value(), !c.selected);
        EXPECT_EQ(t.h->notifications > before, c.selected);
        // The Recruit stands next to the Footman and attack mode was toggled, so a tap that did
        // attack would show up as lost hit points.
        EXPECT_EQ(t.unitAt({9, 7})->currentHp, 10);
    }
}

// Two target choices are open at once and both accept the unit at {9, 5}. The card of the
// resulting activation shows that the spell took the tap.
TEST(ControllerCellTapTest, SpellTargetingWinsOverAPendingBattleAbility) {
    InputHarness t(mainPhaseScenario({"Firebolt"}, {mine({10, 5}, "Cleric"), theirs({9, 5}, "Recruit")}));
    // Armed directly through the testing accessor, since in a main phase scenario no unit has a
    // battle turn from which to start its ability.
    t.c().selectionForTesting().startBattleAbilityUnitTargeting(t.unitAt({10, 5}), {t.unitAt({9, 5})});
    t.selectHand("Firebolt");
    t.c().onCastCard();
    // Casting a targeted spell does not resolve it; the card is held here until a tap names the
    // target.
    ASSERT_TRUE(t.c().selection().spellTargetingCard);
    t.tap({9, 5});
    EXPECT_TRUE(t.errors().empty());
    ASSERT_TRUE(t.c().course().activeActivation);
    EXPECT_EQ(t.c().course().activeActivation->card, t.card("Firebolt"));
}

// Runs a unit-targeting ability (Cleric) and a cell-targeting one (Caller) through valid and
// invalid taps. A valid tap spends the caster's turn; an invalid one cancels the ability with one
// error and leaves the turn with the caster.
TEST(ControllerCellTapTest, BattleAbilityTargetsByTap) {
    struct Case {
        std::string label;
        std::string caster;
        Position cell;
        std::vector<std::string> errors;
        // True when the tap is a valid target, so the ability is carried out and the turn passes
        // on.
        bool done;
    };
    const std::vector<Case> cases = {
        {"valid unit", "Cleric", {10, 8}, {}, true},
        {"other unit", "Cleric", {9, 7}, {"Battle ability cancelled"}, false},
        {"empty cell for a unit ability", "Cleric", {12, 12}, {"Battle ability cancelled"}, false},
        {"valid cell", "Caller", {11, 7}, {}, true},
        {"other cell", "Caller", {12, 12}, {"Battle ability cancelled"}, false},
        {"occupied cell for a cell ability", "Caller", {10, 8}, {"Battle ability cancelled"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        InputHarness t(battleScenario({mine({10, 7}, c.caster), mine({10, 8}, "Guard"), theirs({9, 7}, "Recruit")}));
        // Wounds the Guard before the ability is used, which gives the Cleric's heal something to
        // restore.
        t.unitAt({10, 8})->currentHp = 4;
        reachBattleTurn(t);
        const UnitPtr caster = t.unitAt({10, 7});
        ASSERT_EQ(t.c().currentBattleUnit(), caster);
        t.h->start(t.c().onUseBattleAbility(caster));
        t.h->settle();
        ASSERT_EQ(t.c().selection().battleAbilityUnit, caster);
        // Started without settling or advancing, so the next check sees the action exactly as the
        // tap left it, before any simulated time has passed.
        t.h->start(t.c().onCellTap(c.cell, t.unitAt(c.cell)));
        // The heal is played over time: a second tap and WAIT meanwhile are
        // ignored, and the next unit's turn is untouched by them.
        const bool awaited = c.done && c.caster == "Cleric";
        EXPECT_EQ(t.c().isBattleActionInFlight(), awaited);
        if (awaited) {
            t.tap(c.cell);
            // If this wait were accepted or queued, it would end a turn: the caster's at once, or
            // the Guard's later. The check that follows covers the first and the currentBattleUnit
            // check after the advance covers the second.
            t.c().onWaitBattleAction();
            EXPECT_EQ(t.c().currentBattleUnit(), caster);
        }
        t.h->advance(3000ms);
        EXPECT_EQ(t.errors(), c.errors);
        // Holds in both outcomes: a finished ability and a cancelled one each leave targeting
        // mode.
        EXPECT_EQ(t.c().selection().battleAbilityUnit, nullptr);
        if (c.done) {
            // The Guard at {10, 8} is next in the order, so finding it here shows that exactly one
            // turn was used up.
            EXPECT_EQ(t.c().currentBattleUnit(), t.unitAt({10, 8}));
        } else {
            EXPECT_EQ(t.c().currentBattleUnit(), caster);
        }
        t.expectZones();
    }
}

// A secondary tap selects the tile and drops the anchor, but unlike a normal tap it does not
// resolve or cancel the spell that is waiting for its target.
TEST(ControllerCellTapTest, SecondaryTapKeepsPendingChoices) {
    InputHarness t(mainPhaseScenario({"Firebolt"}, {mine({10, 5}, "Guard"), theirs({9, 5}, "Recruit")}));
    t.selectHand("Firebolt");
    t.c().onCastCard();
    // Without a stored anchor the final nullopt check would pass even if the secondary tap never
    // cleared it.
    t.c().onSelectedElementPositionChanged(QRectF(0, 0, 5, 5));
    t.c().onCellSecondaryTap({4, 4});
    EXPECT_EQ(t.c().selection().selectedTile, (Position{4, 4}));
    EXPECT_EQ(t.c().selection().spellTargetingCard, t.card("Firebolt"));
    EXPECT_EQ(t.c().selectedElementRect(), std::nullopt);
}

// A reported rectangle replaces the stored one, and notifies, once some edge differs by more than
// 1. The comparison is with the stored rectangle, not with the last report, so ignored reports do
// not add up.
TEST(ControllerCellTapTest, AnchorMovesOnlyByMoreThanOnePixel) {
    // Shared by all rows on purpose: each row is compared with the rectangle that the earlier rows
    // left stored.
    InputHarness t(mainPhaseScenario({}, {}));
    struct Case {
        std::string label;
        QRectF rect;
        bool notifies;
    };
    const std::vector<Case> cases = {
        {"first report", QRectF(QPointF(10, 10), QPointF(50, 50)), true},
        {"left by exactly 1", QRectF(QPointF(11, 10), QPointF(50, 50)), false},
        {"bottom by exactly 1", QRectF(QPointF(10, 10), QPointF(50, 51)), false},
        {"right by 1.5", QRectF(QPointF(10, 10), QPointF(51.5, 50)), true},
        {"top by 2 from the stored one", QRectF(QPointF(10, 12), QPointF(51.5, 50)), true},
    };
    // With (10, 10)-(50, 50) stored, a left edge of 11 differs by exactly 1 and is ignored. A
    // right edge of 51.5 differs by 1.5 and is stored, and the last row's top edge of 12 is then 2
    // away from the stored 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const int before = t.h->notifications;
        // Copied before the report, because an ignored report must leave precisely this value
        // behind.
        const std::optional<QRectF> stored = t.c().selectedElementRect();
        t.c().onSelectedElementPositionChanged(c.rect);
        EXPECT_EQ(t.h->notifications > before, c.notifies);
        EXPECT_EQ(t.c().selectedElementRect(), c.notifies ? std::optional<QRectF>(c.rect) : stored);
    }
}

// Selecting a unit keeps the anchor for the item carrier in the main phase and for the unit whose
// turn it is in battle. In the other rows it is dropped, even when the enemy is unseen and nothing
// gets selected.
TEST(ControllerCellTapTest, UnitSelectionAnchorRules) {
    struct Case {
        std::string label;
        GamePhase phase;
        Position cell;
        // Makes the tapped unit the current battle unit before it is selected.
        bool current;
        bool keepsAnchor;
        bool selected;
        bool asEnemy;
    };
    const std::vector<Case> cases = {
        {"main phase, item carrier", GamePhase::mainPhase, {10, 6}, false, true, true, false},
        {"main phase, no slots", GamePhase::mainPhase, {10, 5}, false, false, true, false},
        {"battle phase, current unit", GamePhase::battlePhase, {10, 5}, true, true, true, false},
        {"battle phase, other own unit", GamePhase::battlePhase, {10, 6}, false, false, true, false},
        {"visible enemy", GamePhase::mainPhase, {9, 5}, false, false, true, true},
        {"unseen enemy", GamePhase::mainPhase, {1, 1}, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        InputHarness t(mainPhaseScenario({}, {mine({10, 5}, "Guard"), mine({10, 6}, "Porter"),
                                              theirs({9, 5}, "Recruit"), theirs({1, 1}, "Footman")}));
        // The phase is written straight into the state, without playing up to it. No turn is
        // handed out here, so the row itself has to name the current unit.
        t.game().phase = c.phase;
        if (c.current) t.c().currentBattleUnitForTesting() = t.unitAt(c.cell);
        t.c().onSelectedElementPositionChanged(QRectF(0, 0, 5, 5));
        // Called directly rather than through a tap, so that the selection rules are tested apart
        // from the routing by phase and mode.
        t.c().handleUnitSelection(t.unitAt(c.cell));
        EXPECT_EQ(t.c().selectedElementRect().has_value(), c.keepsAnchor);
        EXPECT_EQ(t.c().selection().selectedUnit(), c.selected ? t.unitAt(c.cell) : nullptr);
        EXPECT_EQ(t.c().selection().isEnemySelected, c.asEnemy);
    }
}

// Walks the set-up from a refused tap to the first turn. The champion must be placed before the
// castle, and turn processing begins once both stand.
TEST(ControllerCellTapTest, SetupTapsPlaceChampionThenCastleAndStartTheLoopOnce) {
    ControllerHarness h(humanOnPlayer1(), 11, inputCatalogue());
    h.initialize();
    // The mulligan has to end before the game enters the setup phase in which these taps place
    // anything.
    h.c().endMulliganPhase();
    ASSERT_EQ(h.game().phase, GamePhase::setup);
    // Move mode left on does not take the tap.
    h.c().selectionForTesting().showMoves = true;
    // Passes no unit, as the tapped cells are taken to be empty, and settles so the handler has
    // run before the next check.
    const auto tapAt = [&](Position cell) {
        h.start(h.c().onCellTap(cell, nullptr));
        h.settle();
    };
    // The corner is no valid champion cell: one error is reported and the sub-phase does not move
    // on. The error count then stays at 1, which shows that both later taps were accepted.
    tapAt({0, 0});
    ASSERT_EQ(h.errors.size(), 1u);
    EXPECT_EQ(h.c().gameManagerForTesting().setupSubPhase(), SetupSubPhase::placeChampion);
    tapAt(h.c().gameManagerForTesting().getValidChampionPositions().front());
    EXPECT_EQ(h.errors.size(), 1u);
    ASSERT_EQ(h.c().gameManagerForTesting().setupSubPhase(), SetupSubPhase::placeCastle);
    EXPECT_FALSE(h.c().turnProcessingStarted());
    // The castle cells are asked for only now, after the champion has been placed.
    tapAt(h.c().gameManagerForTesting().getValidCastlePositions().front());
    EXPECT_EQ(h.errors.size(), 1u);
    EXPECT_TRUE(h.c().turnProcessingStarted());
    EXPECT_TRUE(h.game().player1->castleUnit);
}

// Cards that were cast but not yet placed form a queue, and each accepted tap places its front
// card. A refused tap reports an error and leaves the queue as it was.
TEST(ControllerCellTapTest, PendingPlacementsAreTappedInOrderInTheOwnersMainPhase) {
    InputHarness t(mainPhaseScenario({"Footman", "Guard"}, {}));
    t.selectHand("Footman");
    t.c().onCastCard();
    t.selectHand("Guard");
    t.c().onCastCard();
    // Lets both casts play out; the units become pending placements only after that.
    t.h->advance(3000ms);
    t.h->advance(3000ms);
    ASSERT_EQ(t.c().pendingPlacements().size(), 2u);
    t.expectZones();
    // Outside the deployment zone: refused, still pending.
    t.tap({5, 5});
    ASSERT_EQ(t.errors().size(), 1u);
    EXPECT_EQ(t.c().pendingPlacementCard(), t.card("Footman"));
    // The Footman was cast first, so it takes the first accepted cell and the Guard the second.
    t.tap({12, 6});
    t.tap({12, 7});
    EXPECT_EQ(t.errors().size(), 1u);
    EXPECT_TRUE(t.c().pendingPlacements().empty());
    ASSERT_TRUE(t.unitAt({12, 6}));
    EXPECT_EQ(t.unitAt({12, 6})->card, t.card("Footman"));
    ASSERT_TRUE(t.unitAt({12, 7}));
    EXPECT_EQ(t.unitAt({12, 7})->card, t.card("Guard"));
    t.expectZones();
}

// In the battle phase a pending card does not claim the tap: the current unit moves instead and
// the card stays pending. While that move is animated, a further tap has no effect.
TEST(ControllerCellTapTest, BattleTapWithACardPendingStillMovesAndTapsWhileMovingAreIgnored) {
    InputHarness t(battleScenario({mine({10, 7}, "Footman"), theirs({3, 3}, "Recruit")}));
    reachBattleTurn(t);
    const UnitPtr footman = t.unitAt({10, 7});
    ASSERT_EQ(t.c().currentBattleUnit(), footman);
    // Put into the queue directly, so that a placement is still open when the battle turn comes.
    t.c().pendingPlacementsForTesting().push_back({t.card("Guard"), Player::player1});
    t.c().selectionForTesting().toggleMoves();
    t.tap({9, 7});
    ASSERT_TRUE(t.c().movementAnimator()->isAnimating());
    // Must come before time is advanced, while the animation still runs. If it were obeyed, the
    // Footman would not end at {9, 7}, or an error would be reported.
    t.tap({10, 5});
    t.h->advance(2000ms);
    EXPECT_TRUE(t.errors().empty());
    EXPECT_EQ(footman->position, (Position{9, 7}));
    EXPECT_EQ(t.c().pendingPlacements().size(), 1u);
}

// A move to a cell out of range reports one error, and the same tap then goes on to select what
// stands there. The turn is not spent.
TEST(ControllerCellTapTest, RefusedMovesFallThroughToSelection) {
    struct Case {
        std::string label;
        Position cell;
        bool onUnit;
    };
    const std::vector<Case> cases = {{"empty cell", {3, 8}, false}, {"enemy unit", {7, 7}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        InputHarness t(battleScenario({mine({10, 7}, "Footman"), theirs({7, 7}, "Recruit")}));
        reachBattleTurn(t);
        // Guards the enemy row, since an enemy the player cannot see would not be selected at all.
        ASSERT_TRUE(t.game().isVisibleTo({7, 7}, Player::player1));
        t.c().selectionForTesting().toggleMoves();
        t.tap(c.cell);
        EXPECT_EQ(t.errors(), std::vector<std::string>{"Cannot move there"});
        EXPECT_EQ(t.c().selection().selectedUnit(), c.onUnit ? t.unitAt(c.cell) : nullptr);
        EXPECT_EQ(t.c().currentBattleUnit(), t.unitAt({10, 7}));
    }
}

// In attack mode a tap on an enemy attacks with the picked type, or without a pick if none is
// given. A hit ends the turn and the mode; a refusal costs nothing and selects the enemy.
TEST(ControllerCellTapTest, AttacksByTap) {
    struct Case {
        std::string label;
        std::string attacker;
        Position target;
        // Empty means that no type is selected before the tap.
        std::optional<std::string> pick;
        std::vector<std::string> errors;
        // The Recruit starts with 10: the Footman's hit leaves 7, the Archer's pierce leaves 9,
        // and a refused attack leaves 10.
        std::int64_t targetHp;
    };
    const std::vector<Case> cases = {
        {"in reach", "Footman", {9, 7}, std::nullopt, {}, 7},
        {"out of reach", "Footman", {8, 7}, std::nullopt, {"Cannot attack"}, 10},
        {"picked type in reach", "Archer", {8, 7}, "pierce", {}, 9},
        {"picked type that cannot reach", "Archer", {8, 7}, "crush", {"Cannot attack"}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The Guard gives the turn somewhere to go, so a finished attack is visible as a change of
        // the current unit.
        InputHarness t(battleScenario({mine({10, 7}, c.attacker), mine({11, 7}, "Guard"), theirs(c.target, "Recruit")}));
        reachBattleTurn(t);
        const UnitPtr attacker = t.unitAt({10, 7});
        ASSERT_EQ(t.c().currentBattleUnit(), attacker);
        t.c().selectionForTesting().toggleAttacks();
        if (c.pick) t.c().onAttackTypeSelected(*c.pick);
        t.tap(c.target);
        const bool attacked = c.errors.empty();
        t.h->advance(3000ms);
        EXPECT_EQ(t.errors(), c.errors);
        EXPECT_EQ(t.unitAt(c.target)->currentHp, c.targetHp);
        if (attacked) {
            EXPECT_FALSE(t.c().selection().showAttacks);
            EXPECT_EQ(t.c().currentBattleUnit(), t.unitAt({11, 7}));
        } else {
            // The refused attack ends with the tapped enemy selected.
            EXPECT_EQ(t.c().selection().selectedUnit(), t.unitAt(c.target));
            EXPECT_TRUE(t.c().selection().isEnemySelected);
            EXPECT_EQ(t.c().currentBattleUnit(), attacker);
        }
    }
}

// A hand tap is one command and one change: the card with its anchor (given
// on the human's turn), or, on the chosen card, the selection cleared; the
// anchor of a tap without one is left as it was.
TEST(ControllerCellTapTest, ChoosingAHandCardIsOneChangeWithItsAnchor) {
    InputHarness t(mainPhaseScenario({"Firebolt", "Firebolt"}, {}));
    const QRectF first(10, 500, 120, 170);
    struct Step {
        const char* label;
        std::int64_t index;
        std::optional<QRectF> anchor;
        // Empty when the tap is expected to clear the choice.
        std::optional<std::int64_t> chosenAfter;
        std::optional<QRectF> anchorAfter;
    };
    const Step steps[] = {
        {"a card with its anchor", 1, first, 1, first},
        {"another card without one", 0, std::nullopt, 0, first},
        {"the chosen card again", 0, QRectF(0, 0, 5, 5), std::nullopt, first},
    };
    // The steps run on one harness, each starting from the state before it. Card 1 stores the
    // anchor, card 0 comes without one and keeps it, and the second tap on card 0 clears the
    // choice but ignores its new rectangle.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        const int before = t.h->notifications;
        t.c().chooseHandCard(step.index, step.anchor);
        // Exactly one notification, so the card and its anchor may not be announced separately.
        EXPECT_EQ(t.h->notifications - before, 1);
        EXPECT_EQ(t.c().selection().selectedHandIndex, step.chosenAfter);
        EXPECT_EQ(t.c().selectedElementRect(), step.anchorAfter);
    }
}

}  // namespace
}  // namespace veyra
