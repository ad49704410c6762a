/*
 * Exercises applyScenarioToState on a small made-up catalogue, so that each outcome can be traced
 * to a known card. The fixture gives each test a new game, clock and id generator, and its apply()
 * passes them on and returns the report. The tests check what is written to the players and the
 * board, and what is skipped and reported instead: unknown ids, items that do not fit, and cells
 * that refuse a unit. The rest covers item bonuses by turn, unit ids and vision.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/log.h"
#include "model/board/board_layout.h"
#include "model/match_test_support.h"
#include "scenarios/scenario_setup.h"

namespace veyra {
namespace {

using test_support::makeCard;

// A hero with one weapon slot, a plain unit without slots, and items whose
// bonuses show which side of the cycle they were computed for.
CardCatalogue setupCatalogue() {
    // On a sun turn the unconditional and the sun effect add up to 1 + 10 = 11 attack and no
    // defence. On a moon turn the result is 1 attack and 5 defence, so the two cases cannot be
    // confused.
    const Json weapon = {{"type", "item"},
                         {"item_config", {{"slot_type", "weapon"}}},
                         {"effects",
                          {{{"trigger", "passive_while_equipped"}, {"effect", "stat_bonus"}, {"value", {{"atk", 1}}}},
                           {{"trigger", "passive_while_equipped"}, {"effect", "stat_bonus"}, {"phase_condition", "sun"}, {"value", {{"atk", 10}}}},
                           {{"trigger", "passive_while_equipped"}, {"effect", "stat_bonus"}, {"phase_condition", "moon"}, {"value", {{"def", 5}}}}}}};
    return CardCatalogue({
        makeCard("hero", {{"stats", {{"hp", 10}, {"item_slots", 1}, {"item_slot_types", {"weapon"}}}}}),
        makeCard("grunt", {{"stats", {{"hp", 4}}}}),
        makeCard("blade", weapon),
        makeCard("blade2", weapon),
        makeCard("plate", {{"type", "item"}, {"item_config", {{"slot_type", "armor"}}}}),
        makeCard("spell", {{"type", "spell"}}),
    });
}

// Keeps order and duplicates, both of which matter when hands are compared.
std::vector<std::string> idsOf(const std::vector<CardPtr>& cards) {
    std::vector<std::string> out;
    for (const auto& card : cards) out.push_back(card->id);
    return out;
}

class ScenarioSetupTest : public ::testing::Test {
protected:
    LogCapture log_;
    FakeClock clock_;
    // Built from clock_, which therefore has to be declared before it: members are initialised in
    // the order of their declaration.
    IdGenerator ids_{clock_};
    CardCatalogue catalogue_ = setupCatalogue();
    std::shared_ptr<GameState> state_ = test_support::newGame();

    // Works on state_ in place, so a test prepares the state first and reads the results from it
    // afterwards.
    ScenarioSetupReport apply(const ScenarioDefinition& scenario) {
        return applyScenarioToState(scenario, catalogue_, *state_, ids_);
    }
};

TEST_F(ScenarioSetupTest, WritesHandsFlowsTurnAndMulligans) {
    // Both hands start with cards that the scenario does not list, which shows that hands are
    // replaced, not added to. The deck and the maximum flows are filled in to show that they are
    // left alone.
    state_->player1->hand = {catalogue_.find("grunt")};
    state_->player2->hand = {catalogue_.find("grunt"), catalogue_.find("hero")};
    state_->player1->deck = {catalogue_.find("hero")};
    state_->player1->maxFlow = 3;
    state_->player2->maxFlow = 4;

    // Player 1's list has a repeated card and an unknown one. The repeat is kept, while "nope" is
    // dropped and reported without disturbing the order of the rest.
    const auto report = apply({.turnNumber = 5,
                               .player1Flow = 12,
                               .player2Flow = 0,
                               .player1Hand = {"spell", "nope", "blade", "spell"},
                               .player2Hand = {"plate"}});

    EXPECT_EQ(idsOf(state_->player1->hand), (std::vector<std::string>{"spell", "blade", "spell"}));
    EXPECT_EQ(idsOf(state_->player2->hand), std::vector<std::string>{"plate"});
    EXPECT_EQ(idsOf(state_->player1->deck), std::vector<std::string>{"hero"});
    // A flow of 12 stands beside a maximum of 3, so the scenario's value is written without a cap.
    // The 0 for player 2 is written as well, not taken as unset.
    EXPECT_EQ(state_->player1->flow, 12);
    EXPECT_EQ(state_->player2->flow, 0);
    EXPECT_EQ(state_->player1->maxFlow, 3);
    EXPECT_EQ(state_->player2->maxFlow, 4);
    EXPECT_EQ(state_->turnNumber, 5);
    EXPECT_TRUE(state_->player1->hasUsedMulligan);
    EXPECT_TRUE(state_->player2->hasUsedMulligan);
    EXPECT_EQ(state_->phase, GamePhase::mulligan);  // the phase is the caller's
    EXPECT_EQ(report.unknownCardIds, std::vector<std::string>{"nope"});
    EXPECT_TRUE(report.unfittingItems.empty());
    EXPECT_TRUE(report.refusedCells.empty());
    EXPECT_TRUE(log_.lines().empty());  // nothing of its own on the console
}

TEST_F(ScenarioSetupTest, BuildsEquipsAndPlacesUnits) {
    // The walls have to be there before applying, or the grunt meant for (11, 6) would find its
    // cell free.
    state_->placeStartingWalls();
    // The hero's one weapon slot decides the outcome of its four items: plate is armour and does
    // not fit, ghost is unknown, blade takes the slot, and blade2 finds it occupied. The grunt has
    // no slots, so the same blade that fits the hero is refused there.
    const auto report = apply({.turnNumber = 1,
                               .units = {
                                   {.position = {10, 7},
                                    .cardId = "hero",
                                    .owner = Player::player1,
                                    .hpOverride = 99,
                                    .equippedItems = {"plate", "ghost", "blade", "blade2"}},
                                   {.position = {9, 7}, .cardId = "grunt", .owner = Player::player2,
                                    .equippedItems = {"blade"}},
                                   {.position = {8, 8}, .cardId = "missing", .owner = Player::player2},
                                   {.position = {10, 7}, .cardId = "grunt", .owner = Player::player1},
                                   {.position = {11, 6}, .cardId = "grunt", .owner = Player::player1},
                                   {.position = {15, 3}, .cardId = "grunt", .owner = Player::player1},
                                   {.position = {8, 7}, .cardId = "grunt", .owner = Player::player2, .hpOverride = 0},
                               }});

    // Unknown items and unknown units share one list, in the order they are met: the hero's ghost
    // comes before the missing unit.
    EXPECT_EQ(report.unknownCardIds, (std::vector<std::string>{"ghost", "missing"}));
    EXPECT_EQ(report.unfittingItems, (std::vector<ScenarioSkippedItem>{{"hero", {10, 7}, "plate"},
                                                                       {"hero", {10, 7}, "blade2"},
                                                                       {"grunt", {9, 7}, "blade"}}));
    // Taken by the hero, a starting wall, off the board.
    EXPECT_EQ(report.refusedCells, (std::vector<Position>{{10, 7}, {11, 6}, {15, 3}}));

    // The hero is listed first and keeps the cell; the grunt given the same position later is
    // refused and does not replace it.
    const auto hero = state_->units.at(Position(10, 7));
    EXPECT_EQ(hero->card->id, "hero");
    EXPECT_EQ(hero->owner, Player::player1);
    EXPECT_EQ(hero->currentHp, 99);  // no cap at the card's 10
    ASSERT_EQ(hero->equippedItems.size(), 1u);
    EXPECT_EQ(hero->equippedItems.at(0)->card->id, "blade");
    // Turn 1 is a sun turn, so the blade gives 1 + 10. The refused blade2 adds nothing, although
    // its effects are identical.
    EXPECT_EQ(hero->itemAtkBonus, 11);

    const auto grunt = state_->units.at(Position(9, 7));
    EXPECT_EQ(grunt->owner, Player::player2);
    EXPECT_EQ(grunt->currentHp, 4);
    EXPECT_TRUE(grunt->equippedItems.empty());
    // An override of 0 is applied as given and does not fall back to the card's 4.
    EXPECT_EQ(state_->units.at(Position(8, 7))->currentHp, 0);
    // An unknown card leaves its cell empty and is listed among the unknown ids, not among the
    // refused cells.
    EXPECT_FALSE(state_->units.contains(Position(8, 8)));
    EXPECT_EQ(state_->getPlayerUnits(Player::player1).size(), 1u + 12u);  // the hero and the walls
}

TEST_F(ScenarioSetupTest, ItemBonusesFollowTheScenarioTurn) {
    struct Case {
        std::int64_t turn;
        std::int64_t atk;
        std::int64_t def;
    };
    // Turns 1-3 of every six are sun turns; the modulo never goes negative.
    const std::vector<Case> cases = {{1, 11, 0}, {3, 11, 0}, {4, 1, 5}, {6, 1, 5}, {7, 11, 0},
                                     {0, 1, 5},  {-2, 1, 5}, {-3, 11, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        // Each turn needs a fresh game, because the hero of the previous round would still hold
        // (10, 7) and the new one would be refused.
        state_ = test_support::newGame();
        apply({.turnNumber = c.turn,
               .units = {{.position = {10, 7}, .cardId = "hero", .owner = Player::player1, .equippedItems = {"blade"}}}});
        const auto hero = state_->units.at(Position(10, 7));
        EXPECT_EQ(hero->itemAtkBonus, c.atk);
        EXPECT_EQ(hero->itemDefBonus, c.def);
    }
}

// All three units are created at one reading of the fake clock. Player 1's second unit therefore
// cannot use the plain milliseconds again, and only the start and end of its id are fixed here.
// Player 2's unit comes third but still gets the plain value, so the two owners do not affect each
// other.
TEST_F(ScenarioSetupTest, UnitIdsStayDistinctWithinOneMillisecond) {
    apply({.units = {{.position = {10, 6}, .cardId = "grunt", .owner = Player::player1},
                     {.position = {10, 8}, .cardId = "grunt", .owner = Player::player1},
                     {.position = {4, 7}, .cardId = "grunt", .owner = Player::player2}}});
    const std::string ms = std::to_string(clock_.nowMillis());
    EXPECT_EQ(state_->units.at(Position(10, 6))->id, "player1_unit_" + ms + "_10_6");
    const std::string second = state_->units.at(Position(10, 8))->id;
    EXPECT_TRUE(second.starts_with("player1_unit_")) << second;
    EXPECT_TRUE(second.ends_with("_10_8")) << second;
    EXPECT_NE(second, "player1_unit_" + ms + "_10_6");
    EXPECT_EQ(state_->units.at(Position(4, 7))->id, "player2_unit_" + ms + "_4_7");
}

// The test never asks for vision itself, so the answers show that applying a scenario computes it.
// The two grunts stand ten rows apart, and each side sees its own unit's cell but not the other's.
TEST_F(ScenarioSetupTest, ComputesVisionForBothSides) {
    apply({.units = {{.position = {12, 7}, .cardId = "grunt", .owner = Player::player1},
                     {.position = {2, 7}, .cardId = "grunt", .owner = Player::player2}}});
    EXPECT_TRUE(state_->isVisibleTo({12, 7}, Player::player1));
    EXPECT_FALSE(state_->isVisibleTo({2, 7}, Player::player1));
    EXPECT_TRUE(state_->isVisibleTo({2, 7}, Player::player2));
    EXPECT_FALSE(state_->isVisibleTo({12, 7}, Player::player2));
}

}  // namespace
}  // namespace veyra
