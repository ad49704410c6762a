// The AI's battle step and its lifetime over a scripted match.
#include "ai_controller_fixture.h"

#include "ai/ai_decision_logger.h"
#include "async/async_errors.h"
#include "feedback/animation_queue.h"

namespace veyra {
namespace {

using namespace ai_test;
using Lines = std::vector<std::string>;

bool followsInOrder(const Lines& lines, const Lines& expected) {
    std::size_t next = 0;
    for (const auto& line : lines)
        if (next < expected.size() && line == expected[next]) ++next;
    return next == expected.size();
}

class AIBattleTest : public AIControllerTest {
protected:
    AIBattleTest() {
        fighter = put("fighter", Player::player1, Position(8, 7), {{"hp", 10}, {"atk", 4}},
                      {{"ai_tags", {{"role", "attacker"}}}});
        foe = put("foe", Player::player2, Position(6, 7), {{"hp", 10}, {"atk", 2}});
        ai_test::seeAll(*game, Player::player1);
    }
    // The side's champion, "king", on (10, 7) with 6 HP, `atk`, `move` and a
    // one-cell blow; the fixture's fighter is moved out of play, and its foe
    // far off when `foeAway`.
    UnitPtr championAlone(std::int64_t atk, std::int64_t move, bool foeAway) {
        ai_test::relocate(*game, fighter, Position(2, 1));
        fighter->hasAttacked = true;  // out of it
        if (foeAway) ai_test::relocate(*game, foe, Position(2, 13));
        const UnitPtr king = put("king", Player::player1, Position(10, 7),
                                 {{"hp", 6}, {"atk", atk}, {"def", 0}, {"move", move}, {"attackRange", 1}},
                                 Json::object(), UnitCategory::champion);
        game->player1->championUnit = king;
        return king;
    }
    void inRange(bool yes = true) {
        match->attackTargets = [this, yes](const UnitPtr&) { return yes ? std::vector<UnitPtr>{foe} : std::vector<UnitPtr>{}; };
    }
    void cells(std::vector<Position> to) {
        match->movePositions = [to](const UnitPtr&) { return to; };
    }
    // Of `enemies`, those standing next to the unit are in its reach.
    void nextToInReach(std::vector<UnitPtr> enemies) {
        match->attackTargets = [enemies](const UnitPtr& unit) {
            std::vector<UnitPtr> near;
            for (const UnitPtr& enemy : enemies)
                if (unit->position.attackDistanceTo(enemy->position) <= 1) near.push_back(enemy);
            return near;
        };
    }
    UnitPtr fighter;
    UnitPtr foe;
};

TEST_F(AIBattleTest, AttacksFirstAndEnds) {
    makeAI(config(AIMode::basic, 600));
    inRange();
    cells({Position(7, 7)});
    const Lines lines = battle(fighter);
    EXPECT_EQ(lines.front(), AIDecisionLogger::kBanner);
    EXPECT_EQ(lines[1], "BATTLE PHASE - fighter's turn");
    EXPECT_TRUE(followsInOrder(lines, {"Unit role: attacker, movement: aggressive", "Position: Position(8, 7), canMove: true, canAttack: true",
                                       "Attack targets in range: 1", "ATTACKING foe", "Attack successful!",
                                       "fighter's turn complete (attacked)"}))
        << ::testing::PrintToString(lines);
    EXPECT_EQ(match->calls, Lines{"attack fighter -> foe"});
    EXPECT_EQ(paused.count(), 600);
}

TEST_F(AIBattleTest, RefusedAttackMovesAndTriesAgain) {
    std::uint64_t seed = 1;
    while (RandomSource(seed).nextDouble() >= 0.6) ++seed;  // a seed whose roll moves
    makeAI(config(AIMode::random, 600), nullptr, seed);
    inRange();
    cells({Position(7, 7)});
    match->attackRefusals = {std::string("Target out of range")};
    const Lines lines = battle(fighter);
    EXPECT_TRUE(followsInOrder(lines, {"Attack failed: Target out of range", "Valid move positions: 1",
                                       "Random move: Position(7, 7)", "MOVING from Position(8, 7) to Position(7, 7)",
                                       "Move successful!", "Attack targets after move: 1", "ATTACKING foe after move",
                                       "Attack successful!", "fighter's turn complete"}))
        << ::testing::PrintToString(lines);
    EXPECT_EQ(match->calls, (Lines{"attack fighter -> foe", "move fighter to Position(7, 7)", "attack fighter -> foe"}));
    // The attack's pause, half before the move, half before the second attempt.
    EXPECT_EQ(paused.count(), 600 + 300 + 300);
}

TEST_F(AIBattleTest, NoTargetAfterTheMove) {
    std::uint64_t seed = 1;
    while (RandomSource(seed).nextDouble() >= 0.6) ++seed;
    makeAI(config(AIMode::random), nullptr, seed);
    inRange(false);
    cells({Position(9, 7)});
    const Lines lines = battle(fighter);
    EXPECT_TRUE(followsInOrder(lines, {"Attack targets in range: 0", "Move successful!", "Attack targets after move: 0",
                                       "No attack targets after move - turn ends", "fighter's turn complete"}));
}

TEST_F(AIBattleTest, AttackThatEndsTheGame) {
    game->player2->championUnit = foe;
    makeAI(config(AIMode::basic));
    inRange();
    match->onAttack = [](const UnitPtr&, const UnitPtr& target) { target->currentHp = 0; };
    const Lines lines = battle(fighter);
    EXPECT_EQ(lines.back(), "Attack ended the game!");
    EXPECT_EQ(countOf(lines, "fighter's turn complete"), 0u);
}

TEST_F(AIBattleTest, NoMoveWhenDownOrUnable) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"at 0 HP", [&] { fighter->currentHp = 0; }},
        {"already moved", [&] { fighter->hasMoved = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fighter->currentHp = 10;
        fighter->hasMoved = false;
        makeAI(config(AIMode::random));
        inRange(false);
        cells({Position(7, 7)});
        c.setUp();
        const Lines lines = battle(fighter);
        EXPECT_EQ(countOf(lines, "Valid move positions"), 0u);
        EXPECT_EQ(lines.back(), "fighter's turn complete");
        EXPECT_TRUE(match->calls.empty());
    }
}

TEST_F(AIBattleTest, RandomModeMovesOnSixRollsInTen) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        RandomSource expected(seed);
        const bool moves = expected.nextDouble() < 0.6;
        makeAI(config(AIMode::random), nullptr, seed);
        inRange(false);
        cells({Position(7, 7), Position(9, 7), Position(8, 6)});
        const Lines lines = battle(fighter);
        if (moves) {
            const std::size_t pick = static_cast<std::size_t>(expected.nextInt(3));
            const Position to = std::vector<Position>{Position(7, 7), Position(9, 7), Position(8, 6)}[pick];
            EXPECT_TRUE(has(lines, "Random move: " + to.toString()));
        } else {
            EXPECT_TRUE(has(lines, "Decided not to move"));
        }
        ai_test::relocate(*game, fighter, Position(8, 7));
        fighter->hasMoved = false;
    }
}

// A unit in the enemy's gate with only a wall in reach used to strike the wall
// and stay, turn after turn, blocking the gate. It now moves first when it
// can and strikes what it then reaches; the wall still takes the blow when the
// unit does not move, and a building that strikes back is hit first as before.
TEST_F(AIBattleTest, AWallInReachIsNoReasonToStop) {
    const UnitPtr wall = put("wall", Player::player2, Position(3, 6), {{"hp", 10}, {"atk", 0}}, Json::object(),
                             UnitCategory::building);
    const UnitPtr archer = put("archer", Player::player2, Position(3, 8), {{"hp", 10}, {"atk", 2}}, Json::object(),
                               UnitCategory::building);
    const UnitPtr leader = put("leader", Player::player2, Position(1, 7), {{"hp", 10}, {"atk", 2}}, Json::object(),
                               UnitCategory::champion);
    game->player2->championUnit = leader;
    ai_test::seeAll(*game, Player::player1);
    struct Case {
        const char* name;
        std::vector<UnitPtr> inGate;          // targets from the gate cell
        std::vector<Position> moves;
        std::optional<std::string> moveRefusal;
        Lines calls;
        bool heldLine;
        const char* last;
    };
    const Case cases[] = {
        {"a wall, a cell toward the champion", {wall}, {Position(2, 7)}, std::nullopt,
         {"move fighter to Position(2, 7)", "attack fighter -> leader"}, true, "fighter's turn complete"},
        {"a wall, nowhere to go", {wall}, {}, std::nullopt, {"attack fighter -> wall"}, true,
         "fighter's turn complete"},
        {"a wall, the move refused", {wall}, {Position(2, 7)}, std::string("Path blocked"),
         {"move fighter to Position(2, 7)", "attack fighter -> wall"}, true, "fighter's turn complete"},
        {"a building that strikes", {archer}, {Position(2, 7)}, std::nullopt, {"attack fighter -> archer"}, false,
         "fighter's turn complete (attacked)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::relocate(*game, fighter, Position(3, 7));
        fighter->hasMoved = false;
        fighter->hasAttacked = false;
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        match->moveRefusal = c.moveRefusal;
        const std::vector<UnitPtr> inGate = c.inGate;
        match->attackTargets = [this, inGate, wall, leader](const UnitPtr&) {
            return fighter->position == Position(3, 7) ? inGate : std::vector<UnitPtr>{wall, leader};
        };
        cells(c.moves);
        const Lines lines = battle(fighter);
        EXPECT_EQ(match->calls, c.calls) << ::testing::PrintToString(lines);
        EXPECT_EQ(has(lines, std::string(c.inGate.front()->card->name) + " only blocks the way - moving first"),
                  c.heldLine);
        EXPECT_EQ(lines.back(), c.last);
    }
}

// A blow that fells an enemy leader, from the unit's cell or one it can walk
// to, goes before every other choice. The attack-first rule struck whatever
// stood in reach, and the move scorer keeps the champion by its castle: a
// champion two cells from an enemy champion on 2 HP walked off beside its
// castle, and a unit beside an enemy unit struck that one while the enemy
// champion on 2 HP stood a step away. A blow that does not fell the leader
// leaves the old choices as they were.
TEST_F(AIBattleTest, ABlowThatFellsAnEnemyLeaderComesFirst) {
    const UnitPtr keep = put("keep", Player::player1, Position(14, 7), {{"hp", 20}, {"atk", 0}, {"is_castle", true}},
                             Json::object(), UnitCategory::building);
    game->player1->castleUnit = keep;
    const Json blows = {{"hp", 10},          {"atk", 4}, {"def", 0}, {"slashAtk", 4}, {"move", 2}, {"attackRange", 1},
                        {"basicAttackManifests", {"slash"}}};
    const UnitPtr king = put("king", Player::player1, Position(13, 7), blows, Json::object(), UnitCategory::champion);
    ai_test::relocate(*game, fighter, Position(10, 1));
    const UnitPtr striker = put("striker", Player::player1, Position(8, 7), blows);
    game->player1->championUnit = king;
    const UnitPtr raider = put("raider", Player::player2, Position(11, 7), {{"hp", 10}, {"atk", 2}}, Json::object(),
                               UnitCategory::champion);
    game->player2->championUnit = raider;
    const UnitPtr gate = put("gate", Player::player2, Position(8, 5), {{"hp", 20}, {"atk", 0}, {"is_castle", true}},
                             Json::object(), UnitCategory::building);
    game->player2->castleUnit = gate;
    ai_test::seeAll(*game, Player::player1);
    game->turnNumber = 7;
    struct Case {
        const char* name;
        UnitPtr mover;
        Position raiderAt;
        std::int64_t raiderHp;
        std::int64_t gateHp;
        std::vector<Position> moves;
        Lines calls;
    };
    const Case cases[] = {
        {"the champion, the enemy champion on 2 HP two cells off", king, Position(11, 7), 2, 20,
         {Position(13, 8), Position(12, 7)}, {"move king to Position(12, 7)", "attack king -> raider"}},
        {"the champion, the enemy champion on 9 HP", king, Position(11, 7), 9, 20,
         {Position(13, 8), Position(12, 7)}, {"move king to Position(13, 8)"}},
        {"a unit beside an enemy unit, the enemy champion on 2 HP a step off", striker, Position(8, 9), 2, 20,
         {Position(8, 8)}, {"move striker to Position(8, 8)", "attack striker -> raider"}},
        {"a unit beside an enemy unit, the enemy champion on 9 HP", striker, Position(8, 9), 9, 20,
         {Position(8, 8)}, {"attack striker -> foe"}},
        {"a unit beside an enemy unit, the enemy castle on 3 HP a step off", striker, Position(2, 2), 9, 3,
         {Position(8, 6)}, {"move striker to Position(8, 6)", "attack striker -> gate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::relocate(*game, king, Position(13, 7));
        ai_test::relocate(*game, striker, Position(8, 7));
        ai_test::relocate(*game, foe, Position(7, 7));
        ai_test::relocate(*game, raider, c.raiderAt);
        for (const UnitPtr& unit : {king, striker}) {
            unit->hasMoved = false;
            unit->hasAttacked = false;
        }
        raider->currentHp = c.raiderHp;
        gate->currentHp = c.gateHp;
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        nextToInReach({foe, raider, gate});
        cells(c.moves);
        const Lines lines = battle(c.mover);
        EXPECT_EQ(match->calls, c.calls) << ::testing::PrintToString(lines);
    }
}

// An enemy champion that no single blow fells falls to two in one phase: our
// champion walks up and strikes when a unit acting after it (and before the
// enemy champion acts again) finishes the job. The move scorer kept the
// champion by its castle, so the enemy champion walked off with both blows'
// worth of HP. Blows that fall short, an enemy champion that acts between
// the two, or a second unit that cannot reach it leave the old choice.
TEST_F(AIBattleTest, TwoBlowsThatFellTheEnemyChampionTogetherGoIn) {
    const UnitPtr keep = put("keep", Player::player1, Position(14, 7), {{"hp", 20}, {"atk", 0}, {"is_castle", true}},
                             Json::object(), UnitCategory::building);
    game->player1->castleUnit = keep;
    const Json blows = {{"hp", 10},          {"atk", 4}, {"def", 0}, {"slashAtk", 4}, {"move", 2}, {"attackRange", 1},
                        {"basicAttackManifests", {"slash"}}};
    Json fast = blows;
    fast["speed"] = 4;
    Json slow = blows;
    slow["speed"] = 2;
    const UnitPtr king = put("king", Player::player1, Position(13, 7), fast, Json::object(), UnitCategory::champion);
    game->player1->championUnit = king;
    ai_test::relocate(*game, fighter, Position(10, 1));
    fighter->hasAttacked = true;  // out of it
    const UnitPtr striker = put("striker", Player::player1, Position(8, 7), slow);
    const UnitPtr raider = put("raider", Player::player2, Position(11, 7), {{"hp", 10}, {"atk", 2}, {"speed", 1}},
                               Json::object(), UnitCategory::champion);
    game->player2->championUnit = raider;
    ai_test::seeAll(*game, Player::player1);
    game->turnNumber = 7;
    struct Case {
        const char* name;
        std::int64_t raiderHp;
        std::int64_t raiderSpeed;
        Position strikerAt;
        Lines calls;
        bool together;
    };
    const Case cases[] = {
        {"4 + 4 on 8 HP, the other acting next", 8, 1, Position(8, 7),
         {"move king to Position(12, 7)", "attack king -> raider"}, true},
        {"4 + 4 on 9 HP", 9, 1, Position(8, 7), {"move king to Position(13, 8)"}, false},
        {"the enemy champion acting between them", 8, 3, Position(8, 7), {"move king to Position(13, 8)"}, false},
        {"the other too far to reach it", 8, 1, Position(6, 10), {"move king to Position(13, 8)"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::relocate(*game, king, Position(13, 7));
        ai_test::relocate(*game, striker, c.strikerAt);
        king->hasMoved = false;
        king->hasAttacked = false;
        raider->currentHp = c.raiderHp;
        raider->speed = c.raiderSpeed;
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        match->attackTargets = [raider](const UnitPtr& unit) {
            return unit->position.attackDistanceTo(raider->position) <= 1 ? std::vector<UnitPtr>{raider}
                                                                           : std::vector<UnitPtr>{};
        };
        cells({Position(13, 8), Position(12, 7)});
        const Lines lines = battle(king);
        EXPECT_EQ(match->calls, c.calls) << ::testing::PrintToString(lines);
        EXPECT_EQ(has(lines, "Units king, striker fell raider together - striking it"), c.together);
    }
}

// A unit that falls to the enemy champion's counter in a joint strike is its
// kill: the champion gains the experience at once, and a level gained heals it
// 2 HP before the next blow. A plan that left this out sent our champion in
// for three blows of 4 on 12 HP, the middle striker died, the champion rose
// to 6 HP and the last blow fell short. A kill that leaves it short of a level,
// or a striker that survives the counter, leaves the plan as it was.
TEST_F(AIBattleTest, AJointStrikeCountsTheLevelTheEnemyChampionGainsFromAFallenStriker) {
    const UnitPtr keep = put("keep", Player::player1, Position(14, 7), {{"hp", 20}, {"atk", 0}, {"is_castle", true}},
                             Json::object(), UnitCategory::building);
    game->player1->castleUnit = keep;
    const Json blows = {{"hp", 10},          {"atk", 4}, {"def", 0}, {"slashAtk", 4}, {"move", 2}, {"attackRange", 1},
                        {"basicAttackManifests", {"slash"}}};
    Json first = blows;
    first["speed"] = 4;
    Json second = blows;
    second["speed"] = 3;
    Json third = blows;
    third["speed"] = 2;
    const UnitPtr king = put("king", Player::player1, Position(13, 7), first, Json::object(), UnitCategory::champion);
    game->player1->championUnit = king;
    ai_test::relocate(*game, fighter, Position(10, 1));
    fighter->hasAttacked = true;  // out of it
    const UnitPtr striker = put("striker", Player::player1, Position(10, 7), second);
    const UnitPtr finisher = put("finisher", Player::player1, Position(11, 8), third);
    // A hero on level 1: 20 EXP bring level 2 (+2 HP); a level-1 unit's fall is worth 5.
    const UnitPtr raider =
        put("raider", Player::player2, Position(11, 7),
            {{"hp", 12}, {"atk", 6}, {"def", 0}, {"speed", 1}, {"isHeroUnit", true}, {"level", 1}}, Json::object(),
            UnitCategory::champion);
    game->player2->championUnit = raider;
    ai_test::seeAll(*game, Player::player1);
    game->turnNumber = 7;
    struct Case {
        const char* name;
        std::int64_t raiderExp;
        std::int64_t strikerHp;
        Lines calls;
        bool together;
    };
    const Case cases[] = {
        {"the striker falls, its kill a level-up (12 + 2 HP against 4 + 4 + 4)", 15, 6, {}, false},
        {"the striker falls, its kill short of a level", 10, 6,
         {"move king to Position(12, 7)", "attack king -> raider"}, true},
        {"the striker survives the counter", 15, 7,
         {"move king to Position(12, 7)", "attack king -> raider"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::relocate(*game, king, Position(13, 7));
        king->hasMoved = false;
        king->hasAttacked = false;
        raider->currentHp = 12;
        raider->exp = c.raiderExp;
        striker->currentHp = c.strikerHp;
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        match->attackTargets = [raider](const UnitPtr& unit) {
            return unit->position.attackDistanceTo(raider->position) <= 1 ? std::vector<UnitPtr>{raider}
                                                                           : std::vector<UnitPtr>{};
        };
        cells({Position(13, 8), Position(12, 7)});
        const Lines lines = battle(king);
        EXPECT_EQ(match->calls, c.calls) << ::testing::PrintToString(lines);
        EXPECT_EQ(has(lines, "Units king, striker, finisher fell raider together - striking it"), c.together);
    }
}

// A unit whose blow reaches farther than the chosen target's steps out of the
// target's reach before it strikes, when the blow there is as hard: an
// enemy that cannot reach it takes the blow without striking back. A queen
// beside an enemy champion struck it from there and took its counter each
// phase, though the same blow from two cells off took none. A target that
// strikes as far, a weaker blow from afar, or no cell out of its reach leave
// the blow from where the unit stands.
TEST_F(AIBattleTest, ARangedBlowStepsOutOfTheTargetsCounter) {
    Json queen = {{"hp", 10},
                  {"atk", 4},
                  {"def", 0},
                  {"fireAtk", 4},
                  {"crushAtk", 4},
                  {"move", 2},
                  {"attackRange", 2},
                  {"basicAttackManifests", {"fire", "crush"}},
                  {"manifestAttackConfigs",
                   {{"fire", {{"range", 2}, {"gfx_type", "fire"}}}, {"crush", {{"range", 1}, {"gfx_type", "crush"}}}}}};
    Json weakFar = queen;
    weakFar["fireAtk"] = 2;
    const Json close = {{"hp", 10},          {"atk", 3}, {"def", 0}, {"slashAtk", 3}, {"move", 2}, {"attackRange", 1},
                        {"basicAttackManifests", {"slash"}}};
    Json far = close;
    far["attackRange"] = 2;
    far["manifestAttackConfigs"] = {{"slash", {{"range", 2}, {"gfx_type", "slash"}}}};
    ai_test::relocate(*game, fighter, Position(10, 1));
    fighter->hasAttacked = true;  // out of it
    struct Case {
        const char* name;
        Json striker;
        Json target;
        std::vector<Position> moves;
        Lines calls;
    };
    const Case cases[] = {
        {"a close-range target, a cell two off", queen, close, {Position(7, 5)},
         {"move archer to Position(7, 5)", "attack archer -> brute with fire"}},
        {"a target that strikes two cells off", queen, far, {Position(7, 5)}, {"attack archer -> brute with fire"}},
        {"the blow from afar weaker", weakFar, close, {Position(7, 5)}, {"attack archer -> brute with crush"}},
        {"the only cell beside the target too", queen, close, {Position(7, 6)},
         {"attack archer -> brute with fire"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitPtr archer = put("archer", Player::player1, Position(8, 7), c.striker);
        const UnitPtr brute = put("brute", Player::player2, Position(7, 7), c.target);
        ai_test::seeAll(*game, Player::player1);
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        match->attackTargets = [brute](const UnitPtr& unit) {
            return unit->position.attackDistanceTo(brute->position) <= 2 ? std::vector<UnitPtr>{brute}
                                                                          : std::vector<UnitPtr>{};
        };
        cells(c.moves);
        const Lines lines = battle(archer);
        EXPECT_EQ(match->calls, c.calls) << ::testing::PrintToString(lines);
        EXPECT_EQ(has(lines, "Striking brute from Position(7, 5), out of its counter"), c.calls.size() == 2);
        game->removeUnit(archer);
        game->removeUnit(brute);
    }
}

// The enemy champion that a unit would only feed from beside it (its blow
// takes 1 HP and the counter fells the unit) takes the same blow from a cell
// out of its reach at no cost: the unit steps there and strikes it rather
// than the unit beside it that the target choice took. With no such cell the
// old choice stands.
TEST_F(AIBattleTest, TheEnemyChampionPassedOverIsStruckFromOutOfItsReach) {
    const Json frail = {{"hp", 2},
                        {"atk", 1},
                        {"def", 0},
                        {"fireAtk", 1},
                        {"crushAtk", 1},
                        {"move", 2},
                        {"attackRange", 2},
                        {"basicAttackManifests", {"fire", "crush"}},
                        {"manifestAttackConfigs",
                         {{"fire", {{"range", 2}, {"gfx_type", "fire"}}}, {"crush", {{"range", 1}, {"gfx_type", "crush"}}}}}};
    const UnitPtr archer = put("archer", Player::player1, Position(5, 7), frail);
    const UnitPtr raider = put("raider", Player::player2, Position(4, 7),
                               {{"hp", 10}, {"atk", 3}, {"def", 0}, {"slashAtk", 3}, {"attackRange", 1},
                                {"basicAttackManifests", {"slash"}}},
                               Json::object(), UnitCategory::champion);
    game->player2->championUnit = raider;
    const UnitPtr grunt = put("grunt", Player::player2, Position(5, 8), {{"hp", 10}, {"atk", 1}});
    ai_test::relocate(*game, fighter, Position(10, 1));
    fighter->hasAttacked = true;  // out of it
    ai_test::seeAll(*game, Player::player1);
    struct Case {
        const char* name;
        std::vector<Position> moves;
        Lines calls;
    };
    const Case cases[] = {
        {"a cell two off the champion", {Position(4, 5)},
         {"move archer to Position(4, 5)", "attack archer -> raider with fire"}},
        {"only a cell beside it", {Position(4, 6)}, {"attack archer -> grunt with fire"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::relocate(*game, archer, Position(5, 7));
        archer->hasMoved = false;
        archer->hasAttacked = false;
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        match->attackTargets = [raider, grunt](const UnitPtr& unit) {
            std::vector<UnitPtr> near;
            for (const UnitPtr& enemy : {raider, grunt})
                if (unit->position.attackDistanceTo(enemy->position) <= 2) near.push_back(enemy);
            return near;
        };
        cells(c.moves);
        const Lines lines = battle(archer);
        EXPECT_EQ(match->calls, c.calls) << ::testing::PrintToString(lines);
        EXPECT_TRUE(has(lines, "archer would only feed raider - not striking it"));
    }
}

// A structure that must go (it harms every piece of the side at each phase's
// end) comes down when the unit's blow, alone or with the blows of a unit
// acting after it, fells it this phase: the unit walks up and strikes it
// instead of the plain unit next to it, which the target choice took, so the
// structure stood and struck again. Blows that fall short, or a piece that
// need not go, leave the old choice.
TEST_F(AIBattleTest, BlowsThatFellAMustRemoveStructureThisPhaseGoIn) {
    const Json blows = {{"hp", 10},          {"atk", 4}, {"def", 0}, {"slashAtk", 4}, {"move", 2}, {"attackRange", 1},
                        {"basicAttackManifests", {"slash"}}};
    Json fast = blows;
    fast["speed"] = 4;
    Json slow = blows;
    slow["speed"] = 2;
    ai_test::relocate(*game, fighter, Position(12, 1));
    fighter->hasAttacked = true;  // out of it
    const UnitPtr lead = put("lead", Player::player1, Position(8, 7), fast);
    const UnitPtr striker = put("striker", Player::player1, Position(10, 5), slow);
    ai_test::relocate(*game, foe, Position(9, 7));
    foe->currentHp = 2;
    const Json towerStats = {{"hp", 14},      {"atk", 0},         {"def", 0}, {"slashDef", 0},
                             {"move", 0},     {"is_structure", true}};
    const UnitPtr tower = put("tower", Player::player2, Position(8, 5), towerStats,
                              {{"ai_tags", {{"must_remove", true}}}});
    const UnitPtr post = put("post", Player::player2, Position(1, 11), towerStats);
    ai_test::seeAll(*game, Player::player1);
    game->turnNumber = 7;
    struct Case {
        const char* name;
        UnitPtr target;
        std::int64_t hp;
        Lines calls;
        const char* line;
    };
    const Case cases[] = {
        {"4 + 4 on 8 HP, the other acting next", tower, 8, {"move lead to Position(8, 6)", "attack lead -> tower"},
         "Units lead, striker fell tower this phase - striking it"},
        {"4 alone on 4 HP", tower, 4, {"move lead to Position(8, 6)", "attack lead -> tower"},
         "Units lead fell tower this phase - striking it"},
        {"4 + 4 on 9 HP", tower, 9, {"attack lead -> foe"}, nullptr},
        {"a structure that need not go, on 4 HP", post, 4, {"attack lead -> foe"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::relocate(*game, lead, Position(8, 7));
        ai_test::relocate(*game, tower, c.target == tower ? Position(8, 5) : Position(1, 13));
        ai_test::relocate(*game, post, c.target == post ? Position(8, 5) : Position(1, 11));
        lead->hasMoved = false;
        lead->hasAttacked = false;
        c.target->currentHp = c.hp;
        foe->currentHp = 2;
        ai_test::seeAll(*game, Player::player1);
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        nextToInReach({foe, tower, post});
        cells({Position(8, 6), Position(9, 8)});
        const Lines lines = battle(lead);
        EXPECT_EQ(match->calls, c.calls) << ::testing::PrintToString(lines);
        if (c.line) {
            EXPECT_TRUE(has(lines, c.line)) << ::testing::PrintToString(lines);
        }
        EXPECT_EQ(countOf(lines, "Units "), c.line ? 1u : 0u);
    }
}

TEST_F(AIBattleTest, AllyFocusedSupportOnlyMovesDefensively) {
    const UnitPtr healer = put("healer", Player::player1, Position(10, 7), {{"hp", 10}, {"atk", 1}},
                               {{"ai_tags", {{"role", "support"}, {"target_preference", {"ally_unit"}}}}});
    makeAI(config(AIMode::basic, 600));
    inRange();
    cells({Position(11, 7), Position(11, 6)});
    const Lines lines = battle(healer);
    EXPECT_TRUE(followsInOrder(lines, {"Preferences: [allyUnit]", "Ally-focused support unit - skipping attack phase",
                                       "healer's turn complete (ally-focused support)"}));
    EXPECT_EQ(countOf(lines, "Attack targets"), 0u);
    EXPECT_LE(match->calls.size(), 1u);
    for (const auto& call : match->calls) EXPECT_EQ(call.rfind("move healer", 0), 0u);
    EXPECT_EQ(countOf(lines, "MOVING defensively from Position(10, 7) to "), match->calls.size());
}

TEST_F(AIBattleTest, AnimatedMovesAndTheAnimationWait) {
    std::uint64_t seed = 1;
    while (RandomSource(seed).nextDouble() >= 0.6) ++seed;
    std::vector<std::string> animated;
    AnimationQueue queue(pacer);
    for (bool withQueue : {false, true}) {
        SCOPED_TRACE(withQueue);
        ai_test::relocate(*game, fighter, Position(8, 7));
        fighter->hasMoved = false;
        fighter->hasAttacked = true;  // only the move is left
        makeAI(config(AIMode::random, 600), nullptr, seed);
        inRange(false);
        cells({Position(9, 7)});
        ai->setMoveUnitAnimated([&](UnitPtr unit, Position to) -> QCoro::Task<std::optional<std::string>> {
            animated.push_back(unit->id + " to " + to.toString());
            co_return std::nullopt;
        });
        AnimationRegistration walk;
        if (withQueue) {
            ai->setAnimationQueue(&queue);
            walk = queue.registerAnimation("walk");
            pacer.schedule(std::chrono::milliseconds(1000), [walk]() mutable { walk.complete(); });
        }
        battle(fighter);
        EXPECT_TRUE(match->calls.empty());  // nothing through the plain move
        EXPECT_EQ(paused.count(), withQueue ? 1000 : 300);
    }
    EXPECT_EQ(animated, (Lines{"fighter to Position(9, 7)", "fighter to Position(9, 7)"}));
}

// ---- lifetime ----

class AILifetimeTest : public AIControllerTest {
protected:
    AILifetimeTest() { pacer.setMode(Pacer::Mode::manual); }

    // Ends the match's generation with a fresh state in place, as a new match
    // does, and lets the AI unwind.
    void newMatch(QCoro::Task<> running) {
        nextGame = emptyGame();
        nextGame->player1->flow = 10;
        game = nextGame.get();
        generation.reset();
        pacer.advance(std::chrono::milliseconds(2000));  // whatever the AI awaits without a token ends
        EXPECT_THROW(runTask(std::move(running)), GameReset);
    }
    void expectCleanStop(const AILines& lines) {
        for (const auto& line : lines.lines()) {
            EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
            EXPECT_NE(line, "Processing flag reset to false");
        }
        EXPECT_EQ(nextGame->player1->flow, 10);
        EXPECT_TRUE(nextGame->getPlayerUnits(Player::player1).empty());
        EXPECT_TRUE(nextGame->player1->hand.empty());
    }
    std::unique_ptr<GameState> nextGame;
};

TEST_F(AILifetimeTest, ResetDuringTheDisplayWait) {
    game->player1->hand = {unitCard("knight", 1), unitCard("squire", 1)};
    makeAI(config(AIMode::basic, 500));
    match->displayMs = 5000;
    AILines lines;
    auto running = ai->processTurn();
    pacer.advance(std::chrono::milliseconds(600));
    ASSERT_EQ(match->calls.back(), "display");
    newMatch(std::move(running));
    expectCleanStop(lines);
    EXPECT_FALSE(ai->isProcessing());
    EXPECT_EQ(ai->unitsSummonedThisTurn(), 0);
    EXPECT_EQ(countOf(match->calls, "resolve"), 0u);

    // The controller follows the new match.
    pacer.setMode(Pacer::Mode::instant);
    match->displayMs = 0;
    game->player1->hand = {unitCard("knight", 1)};
    game->player1->maxFlow = 10;
    runTask(ai->processTurn());
    EXPECT_EQ(ai->unitsSummonedThisTurn(), 1);
}

TEST_F(AILifetimeTest, ResetDuringAPauseOrAnAnimatedMove) {
    for (bool duringMove : {false, true}) {
        SCOPED_TRACE(duringMove ? "animated move" : "pause");
        ownGame = emptyGame();
        game = ownGame.get();
        const UnitPtr runner = put("runner", Player::player1, Position(8, 7));
        makeAI(config(AIMode::random, 600), nullptr, [] {
            std::uint64_t seed = 1;
            while (RandomSource(seed).nextDouble() >= 0.6) ++seed;
            return seed;
        }());
        match->movePositions = [](const UnitPtr&) { return std::vector<Position>{Position(7, 7)}; };
        // The animator finishes its walk whatever happens to the match.
        ai->setMoveUnitAnimated([this](UnitPtr, Position) -> QCoro::Task<std::optional<std::string>> {
            co_await pacer.sleep(std::chrono::milliseconds(1000));
            co_return std::nullopt;
        });
        AILines lines;
        auto running = ai->processBattleUnit(runner);
        if (duringMove) pacer.advance(std::chrono::milliseconds(400));  // past the half pause, into the walk
        newMatch(std::move(running));
        expectCleanStop(lines);
        EXPECT_EQ(countOf(lines.lines(), "MOVING from"), duringMove ? 1u : 0u);
        EXPECT_EQ(countOf(lines.lines(), "Move successful!"), 0u);
        EXPECT_EQ(countOf(lines.lines(), "runner's turn complete"), 0u);
    }
}

TEST_F(AILifetimeTest, DestroyedMidTurn) {
    game->player1->hand = {unitCard("knight", 1)};
    makeAI(config(AIMode::basic, 500));
    match->displayMs = 5000;
    AILines lines;
    auto running = ai->processTurn();
    pacer.advance(std::chrono::milliseconds(600));
    ai.reset();
    EXPECT_THROW(runTask(std::move(running)), GameReset);
    for (const auto& line : lines.lines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

// The champion strikes before it moves, and the blow ends its turn: within
// the reach of enemies that together fell it next turn, it struck one of them
// without felling it and was struck down on the same cell, though a cell out
// of their reach was open. It steps there first. A blow that fells the enemy
// or no cell out of reach leave the blow from where it stands; enemies too
// weak to fell it leave it no reason to step first (there the brute's counter
// would bring it within their blows, so it passes over the blow and walks
// off as any unit with nothing to strike).
TEST_F(AIBattleTest, TheChampionStepsOutOfAReachThatFellsItBeforeStriking) {
    const UnitPtr king = championAlone(2, 3, false);
    const UnitPtr brute = put("brute", Player::player2, Position(9, 7),
                              {{"hp", 10}, {"atk", 3}, {"def", 0}, {"move", 2}, {"attackRange", 1}});
    const UnitPtr lancer = put("lancer", Player::player2, Position(9, 8),
                               {{"hp", 10}, {"atk", 3}, {"def", 0}, {"move", 2}, {"attackRange", 1}});
    struct Case {
        const char* name;
        std::int64_t bruteHp;
        std::int64_t lancerAtk;
        std::vector<Position> moves;
        Lines calls;
        bool stepsFirst;
    };
    const Case cases[] = {
        {"blows 3 + 3 on 6 HP, a cell out of their reach", 10, 3, {Position(13, 7)},
         {"move king to Position(13, 7)"}, true},
        {"the only cell still in their reach", 10, 3, {Position(11, 7)}, {"attack king -> brute"}, false},
        {"the blow fells the brute", 2, 3, {Position(13, 7)}, {"attack king -> brute"}, false},
        {"blows 3 + 2 on 6 HP", 10, 2, {Position(13, 7)}, {"move king to Position(13, 7)"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::relocate(*game, king, Position(10, 7));
        king->hasMoved = false;
        king->hasAttacked = false;
        king->currentHp = 6;
        brute->currentHp = c.bruteHp;
        lancer->atk = c.lancerAtk;
        ai_test::seeAll(*game, Player::player1);
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        nextToInReach({brute, lancer});
        cells(c.moves);
        const Lines lines = battle(king);
        EXPECT_EQ(match->calls, c.calls) << ::testing::PrintToString(lines);
        EXPECT_EQ(has(lines, "king falls where it stands next turn - stepping to Position(13, 7) before striking"),
                  c.stepsFirst);
    }
}

// A blow's counter can leave the champion where its enemies strike it down
// next turn: it struck a piece beside it, outlasted the counter, and the same
// piece (a first striker) took what HP the counter had left. It passes over
// that blow. A blow that fells the piece, a counter too weak to bring it
// within reach of their blows, or a cell where it falls anyway leave the blow
// in.
TEST_F(AIBattleTest, TheChampionPassesOverABlowWhoseCounterLeavesItToFall) {
    const UnitPtr king = championAlone(2, 3, true);
    const UnitPtr brute = put("brute", Player::player2, Position(9, 7),
                              {{"hp", 10}, {"atk", 3}, {"def", 0}, {"move", 2}, {"attackRange", 1}});
    const UnitPtr lancer = put("lancer", Player::player2, Position(2, 11),
                               {{"hp", 10}, {"atk", 3}, {"def", 0}, {"move", 2}, {"attackRange", 1}});
    struct Case {
        const char* name;
        std::int64_t bruteHp;
        std::int64_t bruteAtk;
        Position lancerAt;
        std::int64_t kingHp;
        bool lifesteal;
        bool strikes;
    };
    const Case cases[] = {
        {"counter 3 leaves 3 HP, the brute's next blow 3", 10, 3, Position(2, 11), 6, false, false},
        {"the blow fells the brute", 2, 3, Position(2, 11), 6, false, true},
        {"counter 2 leaves 4 HP, the brute's next blow 2", 10, 2, Position(2, 11), 6, false, true},
        {"brute 3 and lancer 3 fell it on 6 HP anyway", 10, 3, Position(8, 8), 6, false, true},
        {"lifesteal heals 4 HP to 6, counter 2 leaves 4, the brute's next blow 2", 10, 2, Position(2, 11), 4, true,
         true},
        {"lifesteal on full HP heals nothing, counter 3 leaves 3", 10, 3, Position(2, 11), 6, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        king->hasMoved = false;
        king->hasAttacked = false;
        king->currentHp = c.kingHp;
        king->statuses.clear();
        if (c.lifesteal) king->statuses.push_back("lifesteal");
        brute->currentHp = c.bruteHp;
        brute->atk = c.bruteAtk;
        ai_test::relocate(*game, lancer, c.lancerAt);
        ai_test::seeAll(*game, Player::player1);
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        nextToInReach({brute, lancer});
        cells({});
        const Lines lines = battle(king);
        EXPECT_EQ(match->calls, c.strikes ? Lines{"attack king -> brute"} : Lines{}) << ::testing::PrintToString(lines);
        EXPECT_EQ(has(lines, "king would fall next turn after brute's counter - not striking it"), !c.strikes);
    }
}

// A piece the champion fells may be all that kept an enemy from it: the
// champion felled a unit beside it, and the enemy champion came through the
// cell the unit left and struck it down. It passes
// over such a blow when the enemies that then reach it bring down what HP the
// exchange leaves it; a weaker enemy, a blow that does not fell the piece and
// a cell the enemy reaches anyway leave the blow as it was.
TEST_F(AIBattleTest, TheChampionPassesOverABlowWhoseTargetsFallOpensTheWayToIt) {
    const UnitPtr king = championAlone(4, 2, true);
    // The squire stands between the king and the raider, which walks along
    // rows and columns only.
    const UnitPtr squire = put("squire", Player::player2, Position(9, 7),
                               {{"hp", 2}, {"atk", 0}, {"def", 0}, {"move", 2}, {"attackRange", 1}});
    const UnitPtr raider = put("raider", Player::player2, Position(8, 7),
                               {{"hp", 10}, {"atk", 6}, {"def", 0}, {"move", 1}, {"attackRange", 1}});
    struct Case {
        const char* name;
        std::int64_t squireHp;
        std::int64_t squireAtk;
        std::int64_t raiderAtk;
        std::int64_t raiderMove;
        bool strikes;
    };
    const Case cases[] = {
        {"the squire falls, the raider's 6 comes through on 6 HP", 2, 0, 6, 1, false},
        {"counter 2 leaves 4 HP, the raider's 4 comes through", 2, 2, 4, 1, false},
        {"the raider's 5 comes through on 6 HP", 2, 0, 5, 1, true},
        {"the blow does not fell the squire", 10, 0, 6, 1, true},
        {"the raider walks round to the king anyway", 2, 0, 6, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        king->hasMoved = false;
        king->hasAttacked = false;
        king->currentHp = 6;
        squire->currentHp = c.squireHp;
        squire->atk = c.squireAtk;
        raider->atk = c.raiderAtk;
        raider->move = c.raiderMove;
        ai_test::seeAll(*game, Player::player1);
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        nextToInReach({squire, raider});
        cells({});
        const Lines lines = battle(king);
        EXPECT_EQ(match->calls, c.strikes ? Lines{"attack king -> squire"} : Lines{})
            << ::testing::PrintToString(lines);
        EXPECT_EQ(has(lines, "king would fall next turn through the cell squire leaves - not striking it"), !c.strikes);
        EXPECT_FALSE(has(lines, "king would fall next turn after squire's counter - not striking it"));
    }
}

// The champion passes over a blow whose counter leaves it within the enemy's
// reach next turn. But with the enemy champion where its next blow takes the
// castle, holding back loses the match all the same: the champion stood
// beside its castle while a raider it could strike took it. It strikes then,
// from a cell where the exchange leaves it standing (walking there first);
// with the castle outlasting that blow, or a counter that fells it, the old
// choices stand.
TEST_F(AIBattleTest, TheChampionStrikesTheRaiderWhoseNextBlowTakesTheCastle) {
    ai_test::relocate(*game, fighter, Position(2, 1));
    fighter->hasAttacked = true;  // out of it
    ai_test::relocate(*game, foe, Position(2, 13));
    const UnitPtr keep = put("keep", Player::player1, Position(14, 7), {{"hp", 20}, {"atk", 0}, {"def", 0}, {"is_castle", true}},
                             Json::object(), UnitCategory::building);
    game->player1->castleUnit = keep;
    const UnitPtr king = put("king", Player::player1, Position(13, 6),
                             {{"hp", 10}, {"atk", 4}, {"def", 0}, {"slashAtk", 4}, {"move", 2}, {"attackRange", 1},
                              {"basicAttackManifests", {"slash"}}},
                             Json::object(), UnitCategory::champion);
    game->player1->championUnit = king;
    const UnitPtr raider = put("raider", Player::player2, Position(13, 7),
                               {{"hp", 10}, {"atk", 6}, {"def", 0}, {"slashAtk", 6}, {"move", 2}, {"attackRange", 1},
                                {"basicAttackManifests", {"slash"}}},
                               Json::object(), UnitCategory::champion);
    game->player2->championUnit = raider;
    struct Case {
        const char* name;
        Position kingAt;
        std::int64_t keepHp;
        std::int64_t raiderAtk;
        std::vector<Position> moves;
        Lines calls;
        const char* line;
    };
    const Case cases[] = {
        {"the castle on 6 HP, the raider's blow 6", Position(13, 6), 6, 6, {},
         {"attack king -> raider"}, "raider's next blow takes the castle - striking it from Position(13, 6)"},
        {"the castle on 6 HP, a step to the raider first", Position(13, 4), 6, 6, {Position(13, 6)},
         {"move king to Position(13, 6)", "attack king -> raider"},
         "raider's next blow takes the castle - striking it from Position(13, 6)"},
        {"the castle on 7 HP outlasts the blow", Position(13, 6), 7, 6, {}, {},
         "king would fall next turn after raider's counter - not striking it"},
        {"the counter 10 fells the champion", Position(13, 6), 6, 10, {}, {},
         "CHAMPION ATTACK BLOCKED: Attacking raider would kill our champion!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::relocate(*game, king, c.kingAt);
        king->hasMoved = false;
        king->hasAttacked = false;
        king->currentHp = 10;
        keep->currentHp = c.keepHp;
        raider->atk = c.raiderAtk;
        raider->setManifestAtk("slash", c.raiderAtk);
        ai_test::seeAll(*game, Player::player1);
        makeAI(config(AIMode::basic, 0));
        match->calls.clear();
        nextToInReach({raider});
        cells(c.moves);
        const Lines lines = battle(king);
        EXPECT_EQ(match->calls, c.calls) << ::testing::PrintToString(lines);
        EXPECT_TRUE(has(lines, c.line)) << ::testing::PrintToString(lines);
    }
}

}  // namespace
}  // namespace veyra
