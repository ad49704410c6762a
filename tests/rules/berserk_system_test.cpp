/*
 * Checks what a berserked unit decides to do: attack, move, move and attack, or wait. The fixture
 * puts units on a fresh match state, decideAction gets the unit and that state, and the tests
 * compare the returned action and the log lines written on the way. Whether an enemy counts
 * depends on the cells in visiblePositions of the viewing side, so a test must set visibility as
 * well as place the piece. The random wandering step is reached separately, through an access
 * struct, and is judged by how often it picks a cell.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match_fixture.h"
#include "rules/berserk_system.h"

namespace veyra {

// Gives the wandering test a direct way to findRandomMove, without going through decideAction. It
// stands in veyra and not in the unnamed namespace, where the same name would mean a different
// type.
struct BerserkSystemTestAccess {
    static std::optional<Position> findRandomMove(BerserkSystem& system, const UnitOnBoard& unit,
                                                  const GameState& state) {
        return system.findRandomMove(unit, state);
    }
};

namespace {

// The numbers go in without quotes so that they are JSON integers: fighterStats(10, 2, 2, 1) gives
// {"stats": {"hp": 10, "atk": 2, "move": 2, "attackRange": 1}}.
std::string fighterStats(std::int64_t hp, std::int64_t atk, std::int64_t move, std::int64_t range) {
    return R"({"stats": {"hp": )" + std::to_string(hp) + R"(, "atk": )" + std::to_string(atk) + R"(, "move": )" +
           std::to_string(move) + R"(, "attackRange": )" + std::to_string(range) + "}}";
}

// Tests fill this by position, so the order of the fields matters: {"Hidden", {6, 7}, 1, false} is
// a 1 HP enemy out of the other side's sight.
struct EnemySetup {
    std::string name;
    Position at;
    std::int64_t hp = 3;
    bool visible = true;
};

class BerserkSystemTest : public ::testing::Test {
protected:
    std::shared_ptr<GameState> state = test::newMatch();
    RandomSource random{20240611};
    test::LogLines log;
    // Has to stay below random and log: members are initialised in order of declaration, and both
    // are used here.
    BerserkSystem system{random, log.callback()};

    std::shared_ptr<UnitOnBoard> raider(Position at, std::int64_t move = 2, std::int64_t range = 1,
                                        Player owner = Player::player1, std::int64_t atk = 2) {
        auto unit = test::put(*state, {.name = "Raider", .owner = owner, .at = at,
                                       .card = fighterStats(10, atk, move, range)});
        unit->statuses.push_back(kStatusBerserk);
        return unit;
    }
    std::shared_ptr<UnitOnBoard> enemy(const EnemySetup& foe, Player owner = Player::player2) {
        auto unit = test::put(*state, {.name = foe.name, .hp = foe.hp, .owner = owner, .at = foe.at});
        // Sight is stored by cell under the player who sees, so a player 2 unit's cell goes into
        // player 1's set. It is recorded once and does not follow the unit if that moves later.
        if (foe.visible) state->visiblePositions[opponentOf(owner)].insert(foe.at);
        return unit;
    }
    // A friendly piece that only takes up room.
    void blocker(Position at) { test::put(*state, {.name = "Block", .at = at, .id = "block_" + at.toString()}); }
};

TEST_F(BerserkSystemTest, UnitWithoutTheStatusWaitsSilently) {
    auto unit = test::put(*state, {.name = "Calm", .card = fighterStats(10, 2, 2, 1)});
    // A visible enemy is on the board, so the wait must come from the missing status and not from
    // a lack of targets.
    enemy({"E1", {7, 8}});
    auto action = system.decideAction(*unit, *state);
    EXPECT_EQ(action.type, BerserkActionType::wait);
    EXPECT_EQ(action.message, "Seethes with rage but has no target!");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(BerserkSystem::isBerserked(*unit));
}

TEST_F(BerserkSystemTest, DecisionsInTheirOrder) {
    struct Case {
        std::string name;
        Position at;
        std::int64_t move, range;
        bool hasAttacked, hasMoved;
        std::vector<EnemySetup> enemies;
        std::vector<Position> blockers;
        BerserkActionType type;
        std::optional<Position> destination;
        std::string target;
        std::string message;
        std::string lastLog;
    };
    using T = BerserkActionType;
    // Two pairs of rows differ in one input each. From (10, 7) with move 2 the unit reaches (8,
    // 7), four rows from E1 at (4, 7): range 4 then gives moveAndAttack, but with hasAttacked set
    // the same board gives a plain move. In the boxed-in row, move 1 leaves just the eight
    // neighbouring cells, and a blocker stands on each.
    const std::vector<Case> cases = {
        {"weakest visible enemy in range", {7, 7}, 2, 1, false, false,
         {{"E1", {7, 8}, 3}, {"E2", {6, 7}, 1}}, {}, T::attack, std::nullopt, "E2", "Attacks E2 in a frenzy!",
         "[Berserk]   Attacking E2 (1 HP)"},
        {"equal HP keeps the opponent's order", {7, 7}, 2, 1, false, false,
         {{"E1", {7, 8}, 2}, {"E2", {6, 7}, 2}}, {}, T::attack, std::nullopt, "E1", "Attacks E1 in a frenzy!",
         "[Berserk]   Attacking E1 (2 HP)"},
        {"an unseen enemy is neither attacked nor chased", {7, 7}, 2, 1, false, false,
         {{"E1", {7, 8}, 1, false}}, {}, T::move, Position{5, 7}, "", "Charges forward!",
         "[Berserk]   No enemies visible, charging toward enemy base at Position(0, 7)"},
        {"having attacked, it chases without attacking", {10, 7}, 2, 4, true, false, {{"E1", {4, 7}}}, {},
         T::move, Position{8, 7}, "", "Charges forward!", "[Berserk]   Moving toward E1 to Position(8, 7)"},
        {"a chase that ends in reach attacks", {10, 7}, 2, 4, false, false, {{"E1", {4, 7}}}, {},
         T::moveAndAttack, Position{8, 7}, "E1", "Charges toward E1!",
         "[Berserk]   Moving to Position(8, 7) to attack E1"},
        {"the square scan ignores pieces in the way", {10, 7}, 2, 1, false, false, {{"E1", {4, 7}}},
         {{9, 7}, {9, 6}, {9, 8}}, T::move, Position{8, 7}, "", "Charges forward!",
         "[Berserk]   Moving toward E1 to Position(8, 7)"},
        {"range 2 reaches a diagonal neighbour", {7, 7}, 2, 2, false, false, {{"E1", {6, 6}}}, {}, T::attack,
         std::nullopt, "E1", "Attacks E1 in a frenzy!", "[Berserk]   Attacking E1 (3 HP)"},
        {"moved and attacked: nothing left", {7, 7}, 2, 1, true, true, {{"E1", {7, 8}}}, {}, T::wait,
         std::nullopt, "", "Seethes with rage but has no target!", "[Berserk]   No valid action available"},
        {"boxed in by pieces", {7, 7}, 1, 1, false, false, {{"E1", {3, 3}}},
         {{6, 6}, {6, 7}, {6, 8}, {7, 6}, {7, 8}, {8, 6}, {8, 7}, {8, 8}}, T::wait, std::nullopt, "",
         "Seethes with rage but has no target!", "[Berserk]   No valid action available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh match keeps pieces of the previous row off the board. The system can stay, since
        // it is handed the state on each call.
        state = test::newMatch();
        log.lines.clear();
        auto unit = raider(c.at, c.move, c.range);
        unit->hasAttacked = c.hasAttacked;
        unit->hasMoved = c.hasMoved;
        // Enemies are placed in the order listed, and the equal HP row relies on that order to
        // expect E1.
        for (const auto& e : c.enemies) enemy(e);
        for (const auto& b : c.blockers) blocker(b);

        auto action = system.decideAction(*unit, *state);
        EXPECT_EQ(action.type, c.type);
        EXPECT_EQ(action.destination, c.destination);
        EXPECT_EQ(action.target ? action.target->card->name : "", c.target);
        EXPECT_EQ(action.message, c.message);
        // Stops the test before back() is called on an empty vector, which would be undefined
        // behaviour.
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines.back(), c.lastLog);
    }
}

TEST_F(BerserkSystemTest, LogsTheVisibleEnemiesBeforeDeciding) {
    auto unit = raider({7, 7});
    enemy({"Wall", {7, 6}, 1});
    enemy({"E1", {7, 8}, 4});
    enemy({"Hidden", {6, 7}, 1, false});
    auto action = system.decideAction(*unit, *state);
    // A wall is an enemy like any other, and here the weakest in reach.
    EXPECT_EQ(action.target->card->name, "Wall");
    // The whole log is compared, so an extra line would fail too. Hidden has 1 HP like Wall but is
    // missing from the list, and the names follow the order of placement.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[Berserk] Raider is berserked, deciding action...",
                             "[Berserk]   Visible enemies: Wall, E1",
                             "[Berserk]   Attacking Wall (1 HP)",
                         }));
}

TEST_F(BerserkSystemTest, EachSideChargesTheOtherBase) {
    // raider() adds nothing to visiblePositions, so both units fall back to charging a base: red
    // goes up the rows from 10 to 8, blue down from 4 to 6.
    auto red = raider({10, 7}, 2, 1, Player::player1);
    auto blue = raider({4, 7}, 2, 1, Player::player2);
    // Each sees nothing of the other.
    EXPECT_EQ(system.decideAction(*red, *state).destination, Position(8, 7));
    EXPECT_EQ(system.decideAction(*blue, *state).destination, Position(6, 7));
    EXPECT_TRUE(log.contains("[Berserk]   No enemies visible, charging toward enemy base at Position(14, 7)"));
}

TEST_F(BerserkSystemTest, UnitThatCannotAttackChasesInstead) {
    // With atk 0 the step to (7, 8) ends beside E1 and within range 1, yet the result stays a
    // plain move instead of moveAndAttack.
    auto unit = raider({7, 7}, 1, 1, Player::player1, 0);
    enemy({"E1", {7, 9}});
    auto action = system.decideAction(*unit, *state);
    EXPECT_EQ(action.type, BerserkActionType::move);
    EXPECT_EQ(action.destination, Position(7, 8));
}

TEST_F(BerserkSystemTest, WanderingMostlyDriftsTowardTheCentre) {
    auto unit = raider({10, 7}, 1);
    // The eight cells around (10, 7); (9, 7) is the one nearest the centre.
    std::vector<Position> seen;
    std::int64_t towardCentre = 0;
    constexpr int kDraws = 2000;
    for (int i = 0; i < kDraws; ++i) {
        auto cell = BerserkSystemTestAccess::findRandomMove(system, *unit, *state);
        ASSERT_TRUE(cell.has_value());
        // The unit itself is not moved between draws, so each result must be exactly one step from
        // (10, 7), and its own cell is not allowed.
        EXPECT_EQ(cell->chebyshevDistanceTo(unit->position), 1);
        if (*cell == Position(9, 7)) ++towardCentre;
        if (std::find(seen.begin(), seen.end(), *cell) == seen.end()) seen.push_back(*cell);
    }
    // 70 % by choice plus an eighth of the uniform 30 %.
    const double share = static_cast<double>(towardCentre) / kDraws;
    // The expected share is 0.70 + 0.30 / 8 = 0.7375. Over 2000 draws the standard deviation is
    // about 0.01, so both limits lie roughly four deviations away, and the fixed seed makes the
    // outcome repeatable.
    EXPECT_GT(share, 0.70);
    EXPECT_LT(share, 0.78);
    EXPECT_EQ(seen.size(), 8u);
}

}  // namespace
}  // namespace veyra
