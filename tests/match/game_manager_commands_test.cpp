/*
 * Drives a GameManager's commands for moving, using an ability and playing a card, and its query
 * for showing an activation, through a FacadeRig. A command answers std::nullopt on success and a
 * refusal text otherwise, and the command tests compare that answer with the state left behind.
 * The refusal, logging and ability tables build a new rig per row, which keeps changes to phase,
 * hand or board out of the next row; the display table shares one rig and resets the activation
 * manager instead. Move tests call makeCurrent before moving, because a unit acts on its own
 * battle turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat_fixture.h"
#include "facade_fixture.h"
#include "feedback/game_action_log.h"

namespace veyra::matchtest {
namespace {

using P = Player;

std::shared_ptr<CardModel> runnerCard(const std::string& name = "Runner") {
    auto card = fighterCard(name, 10, 3);
    card->stats->speed = 9;
    card->stats->move = 2;
    // Attack targets are offered by damage type only.
    card->stats->slashAtk = 3;
    card->basicAttackManifests = std::vector<std::string>{"slash"};
    return card;
}

// Starts from a step that would succeed, (10, 7) to (9, 7) on the runner's own turn, and lets each
// row spoil one condition, so the refusal text tells which check answered. A blocked cell and a
// unit missing from the board share one text.
TEST(MoveCommandTest, RefusalsComeInOrderBeforeAnyChange) {
    struct Case {
        std::string label;
        // Unit and target come by reference so that a row can change what the command is given.
        // The row for another unit's turn swaps in Idle from (10, 10), which is also player 1's,
        // so ownership holds and the turn check has to refuse.
        std::function<void(FacadeRig&, UnitPtr& unit, Position& target)> arrange;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"the other side's unit", [](FacadeRig& rig, UnitPtr&, Position&) { rig.state().currentPlayer = P::player2; },
         "Not your unit"},
        {"outside the battle phase", [](FacadeRig& rig, UnitPtr&, Position&) { rig.state().phase = GamePhase::mainPhase; },
         "Can only move units during Battle Phase"},
        {"another unit's turn",
         [](FacadeRig& rig, UnitPtr& unit, Position&) { unit = rig.state().units.at(Position(10, 10)); },
         "Not this unit's turn in battle phase"},
        {"already moved", [](FacadeRig&, UnitPtr& unit, Position&) { unit->hasMoved = true; },
         "Unit has already moved this turn"},
        {"a blocked cell",
         [](FacadeRig& rig, UnitPtr&, Position& target) { rig.state().tiles.at(target).type = TileType::blocked; },
         "Cannot move unit there"},
        {"a unit that left the board",
         [](FacadeRig& rig, UnitPtr& unit, Position&) { rig.state().units.erase(unit->position); },
         "Cannot move unit there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FacadeRig rig;
        auto runner = rig.add(runnerCard(), P::player1, {10, 7});
        rig.add(fighterCard("Idle", 10, 1), P::player1, {10, 10});
        rig.makeCurrent(runner);
        const auto logSize = rig.state().gameLog.size();
        UnitPtr unit = runner;
        Position target{9, 7};
        c.arrange(rig, unit, target);
        EXPECT_EQ(rig.gm.moveUnit(unit, target), c.refusal);
        // Looks at runner rather than unit, which may now be Idle. In the row that erases the
        // runner from the board, the local pointer still keeps the object and its old position.
        EXPECT_EQ(runner->position, Position(10, 7));
        EXPECT_EQ(rig.state().gameLog.size(), logSize);
    }
}

// Two logs are checked. The match's gameLog gets the line in all three rows, while the
// GameActionLog depends on localPlayer: the test gives player 2 no unit that could see (10, 7) or
// (9, 7), so that viewer's log stays at zero entries.
TEST(MoveCommandTest, AMoveIsLoggedUnlessTheViewerSeesNeitherEndOfAnEnemyMove) {
    struct Case {
        std::string label;
        std::optional<Player> viewer;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"no viewer", std::nullopt, true},
        {"own move", P::player1, true},
        {"enemy move out of sight", P::player2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FacadeRig rig;
        GameActionLog actionLog;
        actionLog.localPlayer = c.viewer;
        rig.state().actionLog = &actionLog;
        auto runner = rig.add(runnerCard(), P::player1, {10, 7});
        rig.makeCurrent(runner);

        EXPECT_EQ(rig.gm.moveUnit(runner, Position(9, 7)), std::nullopt);
        EXPECT_EQ(rig.state().units.at(Position(9, 7)), runner);
        EXPECT_EQ(rig.state().gameLog.back(), "Runner moved to Position(9, 7)");
        EXPECT_EQ(actionLog.size(), c.logged ? 1u : 0u);
        // The person's log names the cells as the tile panel does.
        if (c.logged) { EXPECT_EQ(actionLog.actions().back().details, "(10, 7) → (9, 7)"); }
        // Once moved, the unit is refused a second move.
        EXPECT_EQ(rig.gm.moveUnit(runner, Position(8, 7)), "Unit has already moved this turn");
        // The state holds a bare pointer to a local that is declared after rig and therefore
        // destroyed before it. ~FacadeRig still resets the turn manager and drains, so the pointer
        // is cleared while both objects exist.
        rig.state().actionLog = nullptr;
    }
}

TEST(MoveCommandTest, MovesTargetsAndPathsAreOfferedOnlyWhenTheyApply) {
    FacadeRig rig;
    auto runner = rig.add(runnerCard(), P::player1, {10, 7});
    auto foe = rig.add(fighterCard("Foe", 10, 0), P::player2, {9, 7});
    rig.add(fighterCard("Far", 10, 0), P::player2, {2, 7});

    // Outside the battle phase only the path answers.
    EXPECT_TRUE(rig.gm.getValidMovePositions(runner).empty());
    EXPECT_TRUE(rig.gm.getValidAttackTargets(runner).empty());
    ASSERT_TRUE(rig.gm.getPathTo(runner, Position(10, 9)));
    EXPECT_EQ(rig.gm.getPathTo(runner, Position(10, 9))->path.back(), Position(10, 9));

    rig.makeCurrent(runner);
    const auto moves = rig.gm.getValidMovePositions(runner);
    EXPECT_NE(std::find(moves.begin(), moves.end(), Position(10, 9)), moves.end());
    EXPECT_EQ(rig.gm.getValidAttackTargets(runner), (std::vector<UnitPtr>{foe}));
    // The foe stands next to the runner but belongs to the waiting side and is not the current
    // battle unit, so it is offered nothing.
    EXPECT_TRUE(rig.gm.getValidAttackTargets(foe).empty());

    // The two flags act apart: hasAttacked empties the target list, and hasMoved then empties the
    // move list and also stops getPathTo, which had answered even outside the battle phase.
    runner->hasAttacked = true;
    EXPECT_TRUE(rig.gm.getValidAttackTargets(runner).empty());
    runner->hasMoved = true;
    EXPECT_TRUE(rig.gm.getValidMovePositions(runner).empty());
    EXPECT_FALSE(rig.gm.getPathTo(runner, Position(10, 9)));
}

TEST(ActivatedAbilityCommandTest, AUseShowsItsMessageEffectAndCosts) {
    auto ability = [](const std::string& effect, std::optional<EffectCost> cost, Json value = Json::object()) {
        CardEffect entry = valueEffect("activated_ability", effect, std::move(value));
        entry.description = "Dark pact";
        entry.costConfig = cost;
        return entry;
    };
    struct Case {
        std::string label;
        CardEffect effect;
        GamePhase phase;
        std::optional<std::string> refusal;
        std::vector<std::string> messages;
        std::vector<std::string> splats;
    };
    const std::vector<Case> cases = {
        {"no gain and no cost", ability("tap_for_buff", std::nullopt), GamePhase::mainPhase, std::nullopt,
         {"Mystic: Dark pact"}, {}},
        {"Flow gained", ability("discard_for_flow", std::nullopt, Json{{"flow_gain", 2}}), GamePhase::mainPhase,
         std::nullopt, {"Mystic: Dark pact", "Mystic gained 2 flow"}, {}},
        {"HP paid", ability("tap_for_buff", EffectCost{.type = "sacrifice_hp", .amount = 2}), GamePhase::mainPhase,
         std::nullopt, {"Mystic: Dark pact"}, {"rawDamage 2 "}},
        {"outside the main phase", ability("tap_for_buff", std::nullopt), GamePhase::battlePhase,
         "Can only use during Main Phase", {}, {}},
        {"a unit that left the board", ability("tap_for_buff", std::nullopt), GamePhase::mainPhase,
         "Not your unit", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FacadeRig rig;
        std::vector<std::string> vfx;
        rig.gm.vfxController().onLog = [&](const std::string& line) { vfx.push_back(line); };
        auto mystic = rig.add(fighterCard("Mystic", 10, 1, 0, {c.effect}), P::player1, {12, 7});
        rig.state().phase = c.phase;
        rig.state().gameLog.clear();
        if (c.label == "a unit that left the board") rig.state().units.erase(mystic->position);

        EXPECT_EQ(rig.gm.useActivatedAbility(mystic, 0), c.refusal);
        EXPECT_EQ(rig.state().gameLog, c.messages);
        const bool played = std::any_of(vfx.begin(), vfx.end(), [](const std::string& l) {
            return l.find("blood_sacrifice") != std::string::npos;
        });
        // The blood_sacrifice effect is expected for each accepted use, also in the two rows
        // without a cost, and for no refused one.
        EXPECT_EQ(played, !c.refusal);
        std::vector<std::string> splats;
        // Each hitsplat becomes its type name, a blank, its amount and a closing blank, which is
        // why the expected text is "rawDamage 2 " with a space at the end.
        for (const auto& [id, event] : rig.gm.hitsplatController().activeHitsplats())
            splats.push_back(std::string(valueName(event.type)) + " " + std::to_string(event.amount) + " ");
        EXPECT_EQ(splats, c.splats);
    }
}

// One row fixes the order of two checks: a card costing 4 is played with 3 Flow in the battle
// phase, which breaks both rules, and the Flow text must win. The next row keeps the wrong phase
// but lowers the cost to 1, and then the phase text appears.
TEST(PlayCardCommandTest, RefusalsComeInOrderAndNothingChanges) {
    auto item = makeUnitCard("Sword");
    item->type = "item";
    item->stats.reset();
    struct Case {
        std::string label;
        CardPtr card;
        bool inHand;
        std::int64_t cost;
        GamePhase phase;
        Position cell;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"not in hand", makeUnitCard("Pawn"), false, 1, GamePhase::mainPhase, {12, 5}, "Card not in hand"},
        {"Flow before phase", makeUnitCard("Pawn"), true, 4, GamePhase::battlePhase, {12, 5},
         "Not enough Flow (need 4, have 3)"},
        {"outside the main phase", makeUnitCard("Pawn"), true, 1, GamePhase::battlePhase, {12, 5},
         "Can only play cards during Main Phase"},
        {"an item", item, true, 1, GamePhase::mainPhase, {12, 5}, "Unknown card type"},
        {"off the board", makeUnitCard("Pawn"), true, 1, GamePhase::mainPhase, {15, 5}, "Invalid position"},
        {"an occupied cell", makeUnitCard("Pawn"), true, 1, GamePhase::mainPhase, {12, 6}, "Position occupied"},
        {"outside the deployment zone", makeUnitCard("Pawn"), true, 1, GamePhase::mainPhase, {5, 5},
         "Can only place units in your deployment zone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FacadeRig rig;
        rig.add(fighterCard("Guard", 10, 0), P::player1, {12, 6});
        // CardPtr points to a const card, yet the cost differs per row. Casting the const away is
        // allowed here because makeUnitCard hands out cards that were created modifiable.
        auto card = std::const_pointer_cast<CardModel>(c.card);
        card->cost = c.cost;
        PlayerState& side = *rig.state().player1;
        if (c.inHand) side.hand.push_back(card);
        rig.state().phase = c.phase;
        const auto handSize = side.hand.size();
        const auto units = rig.state().units.size();
        EXPECT_EQ(rig.gm.playCard(card, c.cell), c.refusal);
        EXPECT_EQ(side.flow, 3);
        EXPECT_EQ(side.hand.size(), handSize);
        EXPECT_EQ(rig.state().units.size(), units);
    }
}

// Follows one purse through two plays: 3 Flow less the pawn's 2 leaves 1, and the bolt's 1 leaves
// 0. The pawn becomes a unit on the board carrying the same card object, while the bolt goes to
// the graveyard.
TEST(PlayCardCommandTest, DirectPlaysPayAndMoveTheCard) {
    FacadeRig rig;
    GameActionLog actionLog;
    rig.state().actionLog = &actionLog;
    rig.state().phase = GamePhase::mainPhase;
    PlayerState& side = *rig.state().player1;
    auto pawn = makeUnitCard("Pawn", 6);
    pawn->cost = 2;
    pawn->effects.push_back(makeEffect("passive", "first_strike"));
    auto bolt = std::make_shared<CardModel>();
    bolt->id = "bolt";
    bolt->name = "Bolt";
    bolt->type = "spell";
    bolt->cost = 1;
    side.hand = {pawn, bolt};

    EXPECT_EQ(rig.gm.playCard(pawn, Position(12, 5)), std::nullopt);
    const UnitPtr unit = rig.state().units.at(Position(12, 5));
    EXPECT_EQ(unit->card, pawn);
    EXPECT_EQ(unit->currentHp, 6);
    EXPECT_EQ(side.flow, 1);
    EXPECT_EQ(rig.state().gameLog.back(), "Alice played Pawn at Position(12, 5)");

    EXPECT_EQ(rig.gm.playCard(bolt, Position(0, 0)), std::nullopt);
    EXPECT_EQ(side.flow, 0);
    EXPECT_TRUE(side.hand.empty());
    EXPECT_EQ(side.graveyard, (std::vector<CardPtr>{bolt}));
    EXPECT_EQ(rig.state().gameLog.back(), "Alice cast Bolt");
    drain();
    ASSERT_EQ(actionLog.size(), 2u);
    rig.state().actionLog = nullptr;
}

TEST(ActivationDisplayInfoTest, TheSummonTargetIsShownAsTheViewerSeesIt) {
    FacadeRig rig;
    const Position seenByBoth{6, 6}, seenByPlayer2Only{1, 6};
    for (Player side : {P::player1, P::player2}) rig.state().visiblePositions[side].clear();
    rig.state().visiblePositions[P::player1].insert(seenByBoth);
    rig.state().visiblePositions[P::player2].insert(seenByBoth);
    rig.state().visiblePositions[P::player2].insert(seenByPlayer2Only);
    struct Case {
        const char* name;
        std::optional<Player> viewer;
        Position target;
        bool visible;
    };
    const Case cases[] = {
        {"a spectator without fog sees a hidden square", std::nullopt, seenByPlayer2Only, true},
        {"player 1 does not see player 2's hidden square", P::player1, seenByPlayer2Only, false},
        {"player 1 sees a square in its sight", P::player1, seenByBoth, true},
        {"the human on player 2 sees its own play", P::player2, seenByPlayer2Only, true},
    };
    // Without a running activation there is nothing to show. Passing std::nullopt names a viewer
    // without fog, which is not the same as leaving the argument out, as the check after the loop
    // does.
    EXPECT_FALSE(rig.gm.getActivationDisplayInfo(std::nullopt).has_value());
    // Row order matters: the last row leaves an activation on a cell that player 1 cannot see, and
    // the check after the loop relies on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.gm.activationManager().reset();
        rig.gm.activationManager().startActivation(P::player2, makeUnitCard("Scout"), c.target, nullptr, std::nullopt,
                                                    CardActivationType::summon);
        const auto info = rig.gm.getActivationDisplayInfo(c.viewer);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->isTargetVisible, c.visible);
        // A hidden target has its position withheld as well as flagged, so a caller cannot show it
        // by accident.
        EXPECT_EQ(info->targetPosition, c.visible ? std::optional<Position>(c.target) : std::nullopt);
    }
    // Asked without a viewer, the facade judges for player 1.
    EXPECT_FALSE(rig.gm.getActivationDisplayInfo()->isTargetVisible);
    rig.gm.activationManager().reset();
}

}  // namespace
}  // namespace veyra::matchtest
