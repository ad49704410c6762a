#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "ai/territory_scoring.h"
#include "ai_test_support.h"

namespace veyra {
namespace {

using ai_test::AILines;
using ai_test::piece;
using Terms = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// The printed terms of a "  Breakdown: a: +1.0, b: -2.0" line, in order.
Terms parseBreakdown(const Lines& lines) {
    Terms terms;
    for (const auto& line : lines) {
        const std::string head = "  Breakdown: ";
        if (line.rfind(head, 0) != 0) continue;
        std::string rest = line.substr(head.size());
        std::size_t start = 0;
        while (start < rest.size()) {
            std::size_t end = rest.find(", ", start);
            if (end == std::string::npos) end = rest.size();
            const std::string term = rest.substr(start, end - start);
            const std::size_t colon = term.find(": ");
            terms.emplace_back(term.substr(0, colon), term.substr(colon + 2));
            start = end + 2;
        }
    }
    return terms;
}

// A utility piece (ATK 3, DEF 3, HP 10): cautious, so it keeps the stance given.
Json plainStats(const Json& extra = Json::object()) {
    Json stats = {{"hp", 10}, {"atk", 3}, {"def", 3}};
    for (const auto& [key, value] : extra.items()) stats[key] = value;
    return stats;
}

class AIMoveScoring : public ::testing::Test {
protected:
    std::unique_ptr<GameState> game = ai_test::emptyGame();
    // Territory weights off, so each test sees only the terms it is about.
    AIPersonality quiet = [] {
        AIPersonality p = AIPersonality::defaultPersonality();
        p.territory.territoryWeight = 0.0;
        p.territory.antiTurtleWeight = 0.0;
        p.territory.centerControlWeight = 0.0;
        p.territory.earlyDeploymentUrgency = 0.0;
        return p;
    }();

    void SetUp() override { game->turnNumber = 5; }

    UnitPtr put(UnitPtr unit) {
        EXPECT_TRUE(game->placeUnit(unit, unit->position));
        return unit;
    }
    UnitPtr seen(UnitPtr unit) {
        put(unit);
        game->visiblePositions[Player::player1].insert(unit->position);
        game->visiblePositions[Player::player2].insert(unit->position);
        return unit;
    }

    Terms terms(const UnitOnBoard& unit, Position cell, StrategicStance stance = StrategicStance::advancing,
                const AIPersonality* personality = nullptr) {
        AILines log;
        AITactics::chooseBestMovePosition(unit.owner, personality ? personality : &quiet, {cell}, stance, *game, unit);
        return parseBreakdown(log.lines());
    }
};

TEST_F(AIMoveScoring, EnemyChampionTermsByDistanceAndConfidence) {
    auto scout = put(piece("scout", Player::player1, Position(10, 7), plainStats()));
    auto boss = piece("boss", Player::player2, Position(5, 7), {{"hp", 10}}, UnitCategory::champion);
    game->player2->championUnit = boss;
    seen(boss);
    const std::vector<std::pair<Position, Terms>> byCell = {
        {Position(6, 7), {{"closer_to_champion", "+360.0"}, {"champion_adjacent", "+300.0"}}},
        {Position(7, 7), {{"closer_to_champion", "+270.0"}, {"champion_in_range", "+150.0"}}},
        {Position(8, 7), {{"closer_to_champion", "+180.0"}, {"champion_nearby", "+60.0"}}},
        {Position(9, 7), {{"closer_to_champion", "+90.0"}, {"champion_nearby", "+60.0"}}},
        {Position(11, 7), {}},
    };
    for (const auto& [cell, expected] : byCell) {
        SCOPED_TRACE(cell.toString());
        EXPECT_EQ(terms(*scout, cell), expected);
    }

    // Out of view: the fog copy at its last-known cell, weighed by confidence.
    game->visiblePositions[Player::player1].clear();
    ai_test::relocate(*game, boss, Position(0, 0));
    const std::vector<std::tuple<std::int64_t, Terms>> byAge = {
        {4, {{"closer_to_champion", "+90.0"}, {"champion_nearby", "+30.0"}}},   // confidence 0.5
        {8, {{"closer_to_champion", "+36.0"}, {"champion_nearby", "+12.0"}}},   // 0.2
        {11, {}},                                                                 // 0.1: not above the limit
    };
    for (const auto& [age, expected] : byAge) {
        SCOPED_TRACE(age);
        ai_test::remember(*game, boss, Player::player1, Position(5, 7), age);
        EXPECT_EQ(terms(*scout, Position(8, 7)), expected);
    }
    boss->currentHp = 0;
    game->lastKnownUnitStates.clear();
    game->visiblePositions[Player::player1].insert(Position(0, 0));
    EXPECT_EQ(terms(*scout, Position(8, 7)), Terms{}) << "a dead champion";
}

TEST_F(AIMoveScoring, EnemyCastleTerms) {
    auto scout = put(piece("scout", Player::player1, Position(10, 7), plainStats()));
    auto keep = piece("keep", Player::player2, Position(6, 5), {{"hp", 20}}, UnitCategory::building);
    game->player2->castleUnit = keep;
    seen(keep);
    EXPECT_EQ(terms(*scout, Position(6, 6)), (Terms{{"closer_to_castle", "+225.0"}, {"castle_adjacent", "+120.0"}}));
    EXPECT_EQ(terms(*scout, Position(8, 5)), (Terms{{"closer_to_castle", "+180.0"}, {"castle_in_range", "+75.0"}}));
}

TEST_F(AIMoveScoring, EngagementOnlyBeforeTurnFive) {
    auto grunt = seen(piece("grunt", Player::player2, Position(6, 7), {{"hp", 6}, {"atk", 2}}));
    auto striker = put(piece("striker", Player::player1, Position(10, 7), {{"hp", 10}, {"atk", 4}, {"def", 1}}));
    auto medic = piece("medic", Player::player1, Position(10, 7), plainStats(), UnitCategory::unit,
                       {{"ai_tags", {{"role", "support"}}}});

    game->turnNumber = 4;
    EXPECT_EQ(terms(*striker, Position(8, 7)),
              (Terms{{"engaging_enemy", "+3.0"}, {"enemy_in_attack_range", "+4.0"}, {"aggressive_advance", "+6.0"}}));
    EXPECT_EQ(terms(*medic, Position(8, 7)), (Terms{{"safe_distance", "+1.0"}}));
    game->turnNumber = 5;
    EXPECT_EQ(terms(*striker, Position(8, 7)), (Terms{{"aggressive_advance", "+6.0"}}));
    EXPECT_EQ(terms(*medic, Position(8, 7)), Terms{});

    // A fighter seen four turns ago counts as twice as far.
    game->turnNumber = 4;
    game->visiblePositions[Player::player1].clear();
    ai_test::relocate(*game, grunt, Position(0, 0));
    ai_test::remember(*game, grunt, Player::player1, Position(6, 7), 4);
    EXPECT_EQ(terms(*striker, Position(8, 7)), (Terms{{"engaging_enemy", "+6.0"}, {"aggressive_advance", "+6.0"}}));
}

TEST_F(AIMoveScoring, OwnChampionProtection) {
    auto king = put(piece("king", Player::player1, Position(13, 7), plainStats(), UnitCategory::champion));
    game->player1->championUnit = king;
    auto scout = put(piece("scout", Player::player1, Position(10, 7), plainStats()));
    EXPECT_EQ(terms(*scout, Position(12, 7), StrategicStance::defensive),
              (Terms{{"protecting_champion", "+16.0"}, {"champion_guardian", "+12.0"}}));
    EXPECT_EQ(terms(*scout, Position(12, 7), StrategicStance::advancing), Terms{});
    // The champion itself measures from its own cell.
    EXPECT_EQ(terms(*king, Position(12, 7), StrategicStance::defensive), (Terms{{"champion_guardian", "+12.0"}}));

    auto guard = piece("guard", Player::player1, Position(10, 7), plainStats(), UnitCategory::unit,
                       {{"ai_tags", {{"role", "defender"}, {"movement", "cautious"}}}});
    EXPECT_EQ(terms(*guard, Position(12, 7), StrategicStance::advancing), (Terms{{"defender_proximity", "+6.0"}}));
    EXPECT_EQ(terms(*guard, Position(9, 7), StrategicStance::advancing), Terms{});
}

TEST_F(AIMoveScoring, HurtThresholdsByRoleAndTheCastleRetreat) {
    auto keep = put(piece("keep", Player::player1, Position(13, 7), {{"hp", 20}}, UnitCategory::building));
    game->player1->castleUnit = keep;
    const Terms championRetreat = {{"retreating_to_castle", "+18.0"},
                                   {"champion_castle_refuge", "+20.0"},
                                   {"champion_retreat_to_base", "+15.0"},
                                   {"near_castle", "+4.0"}};
    const Terms retreat = {{"retreating_to_castle", "+6.0"}};
    struct Case {
        const char* label;
        UnitCategory category;
        Json tags;
        double retreatThreshold;
        std::int64_t hp;
        Terms expected;
    };
    const std::vector<Case> cases = {
        {"champion below 0.4 with threshold 0.2", UnitCategory::champion, Json::object(), 0.2, 3, championRetreat},
        {"champion at 0.4 with threshold 0.2", UnitCategory::champion, Json::object(), 0.2, 4, {{"near_castle", "+4.0"}}},
        {"champion below 0.45 with threshold 0.3", UnitCategory::champion, Json::object(), 0.3, 4, championRetreat},
        {"defender below 0.4", UnitCategory::unit, {{"role", "defender"}, {"movement", "cautious"}}, 0.3, 3, retreat},
        {"defender at 0.4", UnitCategory::unit, {{"role", "defender"}, {"movement", "cautious"}}, 0.3, 4, {}},
        {"finisher at 0.2", UnitCategory::unit, {{"role", "finisher"}}, 0.3, 2, {}},
        {"finisher below 0.2", UnitCategory::unit, {{"role", "finisher"}}, 0.3, 1, retreat},
        {"attacker below 0.3", UnitCategory::unit, {{"role", "attacker"}}, 0.3, 2, retreat},
        {"attacker at 0.3", UnitCategory::unit, {{"role", "attacker"}}, 0.3, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AIPersonality p = quiet;
        p.strategy.retreatHealthThreshold = c.retreatThreshold;
        auto unit = piece("mover", Player::player1, Position(10, 7), plainStats(), c.category, {{"ai_tags", c.tags}});
        unit->currentHp = c.hp;
        EXPECT_EQ(terms(*unit, Position(11, 7), StrategicStance::advancing, &p), c.expected);
    }
}

TEST_F(AIMoveScoring, HurtChampionFallsBackTowardItsOwnEdge) {
    struct Case {
        Player side;
        Position to;
        Terms expected;
    };
    const std::vector<Case> cases = {
        {Player::player1, Position(10, 3), {{"champion_retreat_to_base", "+15.0"}, {"champion_ally_protection", "+8.0"}}},
        {Player::player1, Position(8, 3), {}},
        {Player::player2, Position(8, 3), {{"champion_retreat_to_base", "+15.0"}}},
        {Player::player2, Position(10, 3), {}},
    };
    put(piece("squire", Player::player1, Position(11, 4), plainStats()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toString() + " for " + toString(c.side));
        auto king = piece("king", c.side, Position(9, 3), plainStats(), UnitCategory::champion);
        king->currentHp = 2;
        EXPECT_EQ(terms(*king, c.to), c.expected);
    }
}

TEST_F(AIMoveScoring, ChampionKeepsItsCastleBetweenItAndTheEnemy) {
    auto keep = put(piece("keep", Player::player1, Position(12, 7), {{"hp", 20}}, UnitCategory::building));
    game->player1->castleUnit = keep;
    auto king = put(piece("king", Player::player1, Position(11, 7), plainStats(), UnitCategory::champion));
    game->player1->championUnit = king;
    EXPECT_EQ(terms(*king, Position(13, 7)), (Terms{{"near_castle", "+8.0"}})) << "no fighters known";
    seen(piece("grunt", Player::player2, Position(6, 7), {{"hp", 6}, {"atk", 2}}));
    EXPECT_EQ(terms(*king, Position(13, 7)),
              (Terms{{"castle_shield", "+5.0"}, {"behind_castle", "+15.0"}, {"near_castle", "+8.0"}}));
    // Off the castle's column and three cells from it.
    EXPECT_EQ(terms(*king, Position(13, 9)), (Terms{{"castle_shield", "+6.4"}}));
}

// The champion was once drawn toward the enemy's champion and castle and out
// of its base like any unit, and step by step walked into the enemy's reach.
// It now keeps to its guard terms; the other units still advance.
TEST_F(AIMoveScoring, ChampionIsNotDrawnTowardTheEnemy) {
    const AIPersonality full = AIPersonality::defaultPersonality();
    game->turnNumber = 8;
    game->player1->castleUnit = put(piece("keep", Player::player1, Position(14, 7), {{"hp", 20}}, UnitCategory::building));
    game->player2->championUnit = seen(piece("boss", Player::player2, Position(5, 7), {{"hp", 10}}, UnitCategory::champion));
    game->player2->castleUnit = seen(piece("gate", Player::player2, Position(1, 7), {{"hp", 20}, {"is_castle", true}},
                                           UnitCategory::building));
    seen(piece("grunt", Player::player2, Position(6, 9), {{"hp", 6}, {"atk", 2}, {"move", 1}}));
    const std::vector<Position> cells = {Position(13, 7), Position(12, 7), Position(11, 7), Position(10, 7),
                                         Position(9, 7)};
    struct Case {
        const char* label;
        UnitCategory category;
        Json extra;
        StrategicStance stance;
        Position expected;
    };
    const Json striker = {{"ai_tags", {{"role", "attacker"}}}};
    const std::vector<Case> cases = {
        {"champion, advancing", UnitCategory::champion, Json::object(), StrategicStance::advancing, Position(13, 7)},
        {"champion, aggressive", UnitCategory::champion, Json::object(), StrategicStance::aggressive, Position(13, 7)},
        {"striker champion", UnitCategory::champion, striker, StrategicStance::aggressive, Position(13, 7)},
        {"plain unit, advancing", UnitCategory::unit, Json::object(), StrategicStance::advancing, Position(9, 7)},
        {"striker unit", UnitCategory::unit, striker, StrategicStance::aggressive, Position(9, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto mover = put(piece("mover", Player::player1, Position(13, 7), plainStats(), c.category, c.extra));
        if (c.category == UnitCategory::champion) game->player1->championUnit = mover;
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &full, cells, c.stance, *game, *mover), c.expected);
        // Lifted off by hand: a removal through the state would work out the
        // sight anew and drop the enemies this board marks as seen.
        game->units.erase(mover->position);
        game->player1->championUnit = nullptr;
    }
}

TEST_F(AIMoveScoring, FlankingAndCrowding) {
    auto boss = seen(piece("boss", Player::player2, Position(5, 7), {{"hp", 10}}, UnitCategory::champion));
    game->player2->championUnit = boss;
    auto runner = put(piece("runner", Player::player1, Position(10, 7), plainStats({{"speed", 5}})));
    EXPECT_EQ(terms(*runner, Position(8, 6)),
              (Terms{{"closer_to_champion", "+90.0"}, {"champion_nearby", "+60.0"}, {"flanking_approach", "+6.4"}}));
    EXPECT_EQ(terms(*runner, Position(8, 7)), (Terms{{"closer_to_champion", "+180.0"}, {"champion_nearby", "+60.0"}}));

    // A champion seen six turns ago (confidence 0.3) is too vague to flank.
    game->visiblePositions[Player::player1].clear();
    ai_test::relocate(*game, boss, Position(0, 0));
    ai_test::remember(*game, boss, Player::player1, Position(5, 7), 6);
    EXPECT_EQ(terms(*runner, Position(8, 6)), (Terms{{"closer_to_champion", "+27.0"}, {"champion_nearby", "+18.0"}}));

    // Two own pieces next to the cell (a building counts) make it crowded.
    put(piece("ally", Player::player1, Position(3, 1), plainStats()));
    put(piece("tower", Player::player1, Position(3, 3), {{"hp", 9}}, UnitCategory::building));
    EXPECT_EQ(terms(*runner, Position(3, 2)), (Terms{{"crowded_position", "-2.5"}}));
    EXPECT_EQ(terms(*runner, Position(4, 1)), Terms{}) << "only one neighbour";
}

TEST_F(AIMoveScoring, AggressionTermsByStanceRoleAndTurn) {
    seen(piece("boss", Player::player2, Position(5, 7), {{"hp", 10}}, UnitCategory::champion));
    game->player2->championUnit = game->units.at(Position(5, 7));
    game->turnNumber = 8;  // late game: aggression 1.1
    auto striker = put(piece("striker", Player::player1, Position(10, 7), {{"hp", 10}, {"atk", 4}, {"def", 1}}));
    auto scout = piece("scout", Player::player1, Position(10, 7), plainStats());
    const Terms approach = {{"closer_to_champion", "+180.0"}, {"champion_nearby", "+60.0"}};
    Terms aggressive = approach;
    aggressive.push_back({"aggro_champion_proximity", "+30.8"});
    aggressive.push_back({"aggressive_advance", "+6.6"});
    EXPECT_EQ(terms(*striker, Position(8, 7)), aggressive);
    EXPECT_EQ(terms(*scout, Position(8, 7), StrategicStance::aggressive), aggressive);
    EXPECT_EQ(terms(*scout, Position(8, 7), StrategicStance::advancing), approach);
    // Backwards: the advance would be negative and is left out.
    EXPECT_EQ(terms(*striker, Position(11, 7)), (Terms{{"aggro_champion_proximity", "+17.6"}}));
}

TEST_F(AIMoveScoring, StationaryUnitsStirOnlyForCloseVisibleEnemies) {
    auto post = put(piece("post", Player::player1, Position(10, 7), plainStats(), UnitCategory::unit,
                          {{"ai_tags", {{"movement", "stationary"}}}}));
    auto enemy = seen(piece("grunt", Player::player2, Position(7, 7), {{"hp", 6}, {"atk", 2}}));
    AILines log;
    const std::vector<Position> cells = {Position(10, 7), Position(11, 7)};
    EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, cells, StrategicStance::advancing, *game, *post),
              std::nullopt);
    EXPECT_TRUE(log.lines().empty());

    ai_test::relocate(*game, enemy, Position(8, 7));
    game->visiblePositions[Player::player1].insert(Position(8, 7));
    EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, cells, StrategicStance::advancing, *game, *post),
              Position(11, 7));
    EXPECT_EQ(log.lines(), (Lines{"CHOSEN: Position(11, 7) (score: 0.0)"}));
    EXPECT_EQ(terms(*post, Position(10, 7)), (Terms{{"stay_still", "-1.0"}}));
}

TEST_F(AIMoveScoring, RangedUnitsKiteVisibleMeleeThreats) {
    auto archer = put(piece("archer", Player::player1, Position(10, 7), plainStats({{"attackRange", 3}})));
    auto grunt = seen(piece("grunt", Player::player2, Position(6, 7), {{"hp", 6}, {"atk", 2}}));
    EXPECT_EQ(terms(*archer, Position(8, 7)), (Terms{{"ranged_kiting_bonus", "+35.0"}}));
    EXPECT_EQ(terms(*archer, Position(7, 7)), (Terms{{"ranged_melee_adjacent_penalty", "-25.0"}}));
    EXPECT_EQ(terms(*archer, Position(10, 6)), Terms{}) << "out of its range";

    game->visiblePositions[Player::player1].clear();
    ai_test::remember(*game, grunt, Player::player1, Position(6, 7), 1);
    EXPECT_EQ(terms(*archer, Position(8, 7)), Terms{}) << "fogged threats are ignored";
}

TEST_F(AIMoveScoring, WaterTermsSpareFlyers) {
    auto wader = piece("wader", Player::player1, Position(8, 5), plainStats());
    EXPECT_EQ(terms(*wader, Position(7, 5)), (Terms{{"waterlogged_penalty", "-25.0"}}));
    wader->statuses.push_back("flying");
    EXPECT_EQ(terms(*wader, Position(7, 5)), Terms{});

    auto soaked = piece("soaked", Player::player1, Position(7, 5), plainStats());
    soaked->statuses.push_back("waterlogged");
    EXPECT_EQ(terms(*soaked, Position(7, 4)), Terms{}) << "already waterlogged, not hurt";
    soaked->currentHp = 2;
    EXPECT_EQ(terms(*soaked, Position(5, 5)), (Terms{{"waterlogged_unreachable", "-100.0"}}));
    EXPECT_EQ(terms(*soaked, Position(6, 5)), Terms{});
}

TEST_F(AIMoveScoring, EnemyRangedFireThatCannotBeAnswered) {
    auto scout = put(piece("scout", Player::player1, Position(10, 7), plainStats()));
    auto archer = seen(piece("archer", Player::player2, Position(5, 7), {{"hp", 6}, {"atk", 8}, {"attackRange", 4}}));
    // 8 - 3 = 5 of 10 HP from four cells away; the scout reaches only 3.
    EXPECT_EQ(terms(*scout, Position(9, 7)), (Terms{{"ranged_pressure", "-7.5"}}));
    EXPECT_EQ(terms(*scout, Position(8, 7)), Terms{}) << "the archer can be answered";
    archer->atk = 9;
    EXPECT_EQ(terms(*scout, Position(9, 7)), (Terms{{"fortified_kill_zone", "-24.0"}}));

    auto king = piece("king", Player::player1, Position(10, 7), plainStats(), UnitCategory::champion);
    EXPECT_EQ(terms(*king, Position(9, 7)),
              (Terms{{"fortified_kill_zone", "-60.0"}, {"champion_mod_danger", "-90.0"}}));
}

TEST_F(AIMoveScoring, ChampionDangerBands) {
    struct Case {
        const char* label;
        std::vector<std::int64_t> enemyAtk;  // each against DEF 3
        std::int64_t championHp;
        std::int64_t fogAge;  // 0: in view
        Terms expected;
    };
    const std::vector<Case> cases = {
        {"lethal", {13}, 10, 0, {{"champion_lethal_danger", "-1500.0"}}},
        {"high", {10}, 10, 0, {{"champion_high_danger", "-420.0"}}},
        {"moderate", {7}, 10, 0, {{"champion_mod_danger", "-60.0"}}},
        {"at 0.3", {6}, 10, 0, {}},
        {"swarmed", {5, 5}, 10, 0, {{"champion_mod_danger", "-60.0"}, {"champion_swarmed", "-180.0"}}},
        {"low on HP", {4}, 4, 0, {{"champion_low_hp_caution", "-360.0"}}},
        // 7 x 0.5 = 3.5 rounds to 4.
        {"fogged, half sure", {10}, 10, 4, {{"champion_mod_danger", "-60.0"}}},
        {"fogged, too unsure", {10}, 10, 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        game = ai_test::emptyGame();
        game->turnNumber = 7;  // urgency 3
        auto king = piece("king", Player::player1, Position(10, 7), plainStats(), UnitCategory::champion);
        king->currentHp = c.championHp;
        for (std::size_t i = 0; i < c.enemyAtk.size(); ++i) {
            auto enemy = piece("foe" + std::to_string(i), Player::player2, Position(10, 4 - std::int64_t(i)),
                               {{"hp", 6}, {"atk", c.enemyAtk[i]}});
            if (c.fogAge == 0) {
                seen(enemy);
            } else {
                put(enemy);
                ai_test::remember(*game, enemy, Player::player1, enemy->position, c.fogAge);
            }
        }
        EXPECT_EQ(terms(*king, Position(10, 6)), c.expected);
    }
}

// A 9-HP champion far from its castle, and an enemy that strikes with slash
// (range 1) after walking up to 2 cells. Once the danger terms counted an
// enemy only by the damage it could deal from where it stood, so an enemy
// that had to walk first counted 0: the champion took the cell beside the
// castle's approach ("near_castle") inside the enemy's walk-and-strike and
// died that turn. Now every cell the enemy can reach and strike is dangerous.
TEST_F(AIMoveScoring, ChampionFearsEnemiesThatMustWalkFirst) {
    game->turnNumber = 7;  // urgency 3
    game->player1->castleUnit = put(piece("keep", Player::player1, Position(14, 7), {{"hp", 20}}, UnitCategory::building));
    auto king = put(piece("king", Player::player1, Position(14, 3), {{"hp", 9}, {"atk", 3}, {"def", 0}},
                          UnitCategory::champion));
    game->player1->championUnit = king;
    const Json brute = {{"hp", 8},   {"atk", 12}, {"def", 1}, {"slashAtk", 12}, {"move", 2},
                        {"attackRange", 1}, {"basicAttackManifests", {"slash"}}};
    seen(piece("brute", Player::player2, Position(11, 5), brute));

    struct Case {
        Position cell;
        Terms danger;  // the danger terms of the cell
    };
    const std::vector<Case> cases = {
        {Position(14, 5), {{"champion_lethal_danger", "-1500.0"}}},  // two steps and a blow away
        {Position(13, 4), {{"champion_lethal_danger", "-1500.0"}}},
        {Position(14, 2), {}},  // six cells away: out of its reach
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.toString());
        Terms danger;
        for (const auto& term : terms(*king, c.cell, StrategicStance::defensive))
            if (term.first.rfind("champion_", 0) == 0 && term.first != "champion_guardian") danger.push_back(term);
        EXPECT_EQ(danger, c.danger);
    }
    // Nearer the castle but inside the brute's walk-and-strike, or farther
    // from it and out of reach: the champion keeps out of reach.
    AILines log;
    EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {Position(14, 5), Position(14, 2)},
                                                StrategicStance::defensive, *game, *king),
              Position(14, 2));
}

// Pieces of the champion's own side stand in the enemy's way: a walker cannot
// pass them, so the cells behind them are out of its walk-and-strike.
TEST_F(AIMoveScoring, ChampionDangerFollowsTheEnemysPaths) {
    game->turnNumber = 7;
    auto king = put(piece("king", Player::player1, Position(14, 3), {{"hp", 9}, {"atk", 3}, {"def", 0}},
                          UnitCategory::champion));
    game->player1->championUnit = king;
    const Json brute = {{"hp", 8},   {"atk", 12}, {"def", 1}, {"slashAtk", 12}, {"move", 2},
                        {"attackRange", 1}, {"basicAttackManifests", {"slash"}}};
    seen(piece("brute", Player::player2, Position(12, 0), brute));
    const auto danger = [&] {
        for (const auto& term : terms(*king, Position(14, 1), StrategicStance::defensive))
            if (term.first == "champion_lethal_danger") return true;
        return false;
    };
    EXPECT_TRUE(danger()) << "two steps down, then the blow";
    // A wall of the champion's side across the brute's way down.
    for (const Position& cell : {Position(13, 0), Position(13, 1), Position(12, 1), Position(11, 1)})
        put(piece("guard" + cell.toString(), Player::player1, cell, plainStats()));
    EXPECT_FALSE(danger()) << "boxed in: it strikes only the cells beside it";
}

// The champion's own cell is no wall once it moves: the enemy walks through
// where it stood. Counted as a wall, it hid the cells behind it, and a
// champion stepped from the enemy's side to a cell the enemy then reached
// through the cell it had left, and died to the blow.
TEST_F(AIMoveScoring, TheChampionsOwnCellHidesNoCellFromTheEnemy) {
    game->turnNumber = 7;  // urgency 3
    auto king = put(piece("king", Player::player1, Position(13, 0), {{"hp", 9}, {"atk", 3}, {"def", 0}},
                          UnitCategory::champion));
    game->player1->championUnit = king;
    const Json brute = {{"hp", 8},   {"atk", 12}, {"def", 1}, {"slashAtk", 12}, {"move", 2},
                        {"attackRange", 1}, {"basicAttackManifests", {"slash"}}};
    seen(piece("brute", Player::player2, Position(12, 0), brute));
    // The brute's other ways out are held: its only way on is the king's cell.
    for (const Position& cell : {Position(11, 0), Position(12, 1)})
        put(piece("guard" + cell.toString(), Player::player1, cell, plainStats()));

    struct Case {
        Position cell;
        bool lethal;
    };
    const std::vector<Case> cases = {
        {Position(14, 1), true},   // the brute steps through (13, 0) to (14, 0) and strikes
        {Position(13, 2), true},   // by (13, 0) to (13, 1)
        {Position(14, 2), false},  // out of its walk-and-strike
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.toString());
        bool lethal = false;
        for (const auto& term : terms(*king, c.cell, StrategicStance::defensive))
            if (term.first == "champion_lethal_danger") lethal = true;
        EXPECT_EQ(lethal, c.lethal);
    }
    AILines log;
    EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {Position(14, 1), Position(14, 2)},
                                                StrategicStance::defensive, *game, *king),
              Position(14, 2));
}

// An enemy building that must go (it wears down every piece of the side each
// battle phase) was once no objective at all: units walked past it toward
// the champion and the castle. It now draws them like the castle does, most
// to the cells they can strike it from. A summoned structure is kept by the
// match as a unit that never moves, not as a building; as such it once drew
// nobody.
// A unit that would only feed the enemy champion (its blow takes 1 HP, the
// counter kills it) does not strike it, and the cells beside a champion at
// home drew it anyway: it stepped from one side of the champion to the other
// each turn, beside a castle it could have struck. Out in the field a unit
// beside the champion still holds it there, and the pull stays.
TEST_F(AIMoveScoring, AUnitThatWouldOnlyFeedTheEnemyChampionGoesForTheCastleBesideIt) {
    struct Case {
        const char* label;
        std::int64_t atk, def;  // the enemy champion's
        Position keepAt;
        Position chosen;
        Terms besideChampion;  // the terms of the cell on the champion's other side
    };
    const std::vector<Case> cases = {
        {"blow 1, counter 11: only feeds it", 12, 3, Position(0, 7), Position(0, 6),
         {{"castle_in_range", "+75.0"}, {"aggro_champion_proximity", "+36.0"}}},
        {"blow 2, counter 11", 12, 2, Position(0, 7), Position(1, 8),
         {{"champion_adjacent", "+300.0"}, {"castle_in_range", "+75.0"}, {"aggro_champion_proximity", "+36.0"}}},
        {"blow 1, counter 8 survived", 9, 3, Position(0, 7), Position(1, 8),
         {{"champion_adjacent", "+300.0"}, {"castle_in_range", "+75.0"}, {"aggro_champion_proximity", "+36.0"}}},
        {"only feeds it, 5 from its castle", 12, 3, Position(0, 3), Position(1, 8),
         {{"champion_adjacent", "+300.0"}, {"aggro_champion_proximity", "+36.0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto keep = seen(piece("keep", Player::player2, c.keepAt, {{"hp", 20}}, UnitCategory::building));
        game->player2->castleUnit = keep;
        auto boss = seen(piece("boss", Player::player2, Position(1, 7), {{"hp", 20}, {"atk", c.atk}, {"def", c.def}},
                               UnitCategory::champion));
        game->player2->championUnit = boss;
        auto raider = put(piece("raider", Player::player1, Position(1, 6), {{"hp", 10}, {"atk", 4}, {"def", 1}}));
        EXPECT_EQ(terms(*raider, Position(1, 8)), c.besideChampion);
        {
            AILines log;
            EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {Position(1, 8), Position(0, 6)},
                                                        StrategicStance::advancing, *game, *raider),
                      c.chosen);
        }
        for (const auto& placed : {raider, boss, keep}) game->units.erase(placed->position);
    }
}

TEST_F(AIMoveScoring, UnitsGoForABuildingThatMustGo) {
    game->turnNumber = 7;  // urgency 3
    const Json towerCard = {{"ai_tags", {{"role", "control"}, {"threat_level", 9}, {"must_remove", true}}}};
    const Json towerStats = {{"hp", 14}, {"atk", 3}, {"def", 3}, {"move", 0}, {"attackRange", 2}};
    Json summonedStats = towerStats;
    summonedStats["is_structure"] = true;
    struct Case {
        const char* name;
        Json stats;
        UnitCategory category;
    };
    const Case kinds[] = {
        {"a building", towerStats, UnitCategory::building},
        {"a summoned structure", summonedStats, UnitCategory::unit},
    };
    seen(piece("wall", Player::player2, Position(4, 11), {{"hp", 10}, {"def", 2}}, UnitCategory::building));
    auto scout = put(piece("scout", Player::player1, Position(6, 7), plainStats()));
    auto king = put(piece("king", Player::player1, Position(6, 5), plainStats(), UnitCategory::champion));
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto tower = seen(piece("tower", Player::player2, Position(4, 3), kind.stats, kind.category, towerCard));
        const std::vector<std::pair<Position, Terms>> byCell = {
            {Position(5, 4), {{"closer_to_must_remove", "+180.0"}}},
            {Position(4, 4), {{"closer_to_must_remove", "+225.0"}, {"must_remove_in_range", "+120.0"}}},
            {Position(5, 9), {}},
        };
        for (const auto& [cell, expected] : byCell) {
            SCOPED_TRACE(cell.toString());
            Terms got;
            for (const auto& term : terms(*scout, cell))
                if (term.first.find("must_remove") != std::string::npos) got.push_back(term);
            EXPECT_EQ(got, expected);
        }
        {
            AILines log;
            EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {Position(5, 9), Position(4, 4)},
                                                        StrategicStance::advancing, *game, *scout),
                      Position(4, 4));
        }

        // The champion keeps to its guard; a fallen one draws nobody.
        EXPECT_EQ(terms(*king, Position(5, 4)), Terms{});
        tower->currentHp = 0;
        EXPECT_EQ(terms(*scout, Position(4, 4)), Terms{}) << "a fallen building";
        game->units.erase(tower->position);
    }

    // A plain summoned unit that the card says must go but that walks is no
    // building to besiege.
    auto walker = seen(piece("walker", Player::player2, Position(4, 3), {{"hp", 14}, {"atk", 3}, {"move", 2}},
                             UnitCategory::unit, towerCard));
    for (const auto& term : terms(*scout, Position(4, 4))) EXPECT_EQ(term.first.find("must_remove"), std::string::npos);
}

// The enemy castle unseen (a side whose leaders stay behind their walls is
// never seen): the units had no objective and stood about in their own half.
// They now make for the gate of the enemy compound, half as hard as for a
// castle in sight; once the castle is known the gate draws nobody.
TEST_F(AIMoveScoring, UnitsMakeForTheEnemyGateWhileTheCastleIsUnseen) {
    game->turnNumber = 7;  // urgency 3
    auto castle = put(piece("keep", Player::player2, Position(0, 7), {{"hp", 20}}, UnitCategory::building));
    game->player2->castleUnit = castle;
    auto runner = put(piece("runner", Player::player1, Position(9, 7), plainStats()));
    auto king = put(piece("king", Player::player1, Position(13, 7), plainStats(), UnitCategory::champion));
    struct Case {
        const char* name;
        std::optional<std::int64_t> seenAgo;  // cycles since last seen; none: never
        bool inSight;
        Terms forward;  // the gate and castle terms of (7, 7), two cells on
        Position chosen;
    };
    const Case cases[] = {
        {"never seen", std::nullopt, false, {{"closer_to_enemy_gate", "+45.0"}}, Position(7, 7)},
        {"seen eleven cycles ago", 11, false, {{"closer_to_enemy_gate", "+45.0"}}, Position(7, 7)},
        {"seen three cycles ago", 3, false, {{"closer_to_castle", "+63.0"}}, Position(7, 7)},
        {"in sight", std::nullopt, true, {{"closer_to_castle", "+90.0"}}, Position(7, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->lastKnownUnitStates.clear();
        game->lastSeenTurns.clear();
        game->lastKnownPositions.clear();
        game->visiblePositions[Player::player1].erase(castle->position);
        if (c.seenAgo) ai_test::remember(*game, castle, Player::player1, castle->position, *c.seenAgo);
        if (c.inSight) game->visiblePositions[Player::player1].insert(castle->position);
        Terms forward;
        for (const auto& term : terms(*runner, Position(7, 7)))
            if (term.first.find("castle") != std::string::npos || term.first.find("gate") != std::string::npos)
                forward.push_back(term);
        EXPECT_EQ(forward, c.forward);
        AILines log;
        // On guard by its champion (as the side stands when its castle is
        // worn), the unit went back to it: nothing drew it on.
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {Position(11, 7), Position(7, 7)},
                                                    StrategicStance::defensive, *game, *runner),
                  c.chosen);
        // The champion keeps to its guard.
        for (const auto& term : terms(*king, Position(12, 7))) EXPECT_EQ(term.first.find("gate"), std::string::npos);
    }
}

// Enemy units at the castle were no objective: every unit marched on the enemy
// champion while they struck the castle down. A visible enemy fighter within
// 2 of the own castle now draws the units back, most to the cells they can
// strike it from; one farther out, or out of sight, draws nobody.
TEST_F(AIMoveScoring, UnitsTurnBackForAnEnemyAtTheCastle) {
    game->turnNumber = 7;  // urgency 3
    game->player1->castleUnit = put(piece("keep", Player::player1, Position(14, 7), {{"hp", 20}}, UnitCategory::building));
    game->player2->championUnit = seen(piece("queen", Player::player2, Position(1, 7), plainStats(), UnitCategory::champion));
    auto runner = put(piece("runner", Player::player1, Position(9, 7), plainStats()));
    struct Case {
        const char* name;
        Position raiderAt;
        bool inSight;
        Position back;  // a cell back beside the raider
        Terms terms;    // the raider terms of that cell
        Position chosen;
    };
    const Case cases[] = {
        {"beside the castle", Position(13, 7), true, Position(12, 7),
         {{"closer_to_castle_raider", "+270.0"}, {"castle_raider_in_range", "+180.0"}}, Position(12, 7)},
        {"two from the castle", Position(13, 8), true, Position(12, 8),
         {{"closer_to_castle_raider", "+360.0"}, {"castle_raider_in_range", "+180.0"}}, Position(12, 8)},
        {"three from the castle", Position(11, 7), true, Position(12, 7), {}, Position(6, 7)},
        {"out of sight", Position(13, 7), false, Position(12, 7), {}, Position(6, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto raider = piece("raider", Player::player2, c.raiderAt, plainStats());
        if (c.inSight) seen(raider); else put(raider);
        Terms back;
        for (const auto& term : terms(*runner, c.back))
            if (term.first.find("castle_raider") != std::string::npos) back.push_back(term);
        EXPECT_EQ(back, c.terms);
        AILines log;
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {Position(6, 7), c.back},
                                                    StrategicStance::advancing, *game, *runner),
                  c.chosen);
        game->units.erase(raider->position);
        game->visiblePositions[Player::player1].erase(raider->position);
        game->visiblePositions[Player::player2].erase(raider->position);
    }
}

// An enemy champion come into the side's half struck down the units that
// walked into its reach one at a time, and grew with each kill. A unit it
// fells in one blow now keeps out of its walk-and-strike (move 2, reach 1);
// one it does not fell, a champion at the own castle or out of sight draws
// the unit on as before. In the enemy's half the units keep out too once the
// champion has left its base: there it met them one a turn on its march and
// grew with each kill. One already in its reach there is not held (every
// cell in reach is as bad).
TEST_F(AIMoveScoring, UnitsKeepOutOfTheReachOfAnEnemyChampionThatFellsThem) {
    game->turnNumber = 7;  // urgency 3
    game->player1->castleUnit = put(piece("keep", Player::player1, Position(14, 7), {{"hp", 20}}, UnitCategory::building));
    const Json king = {{"hp", 20}, {"atk", 12}, {"def", 1}, {"slashAtk", 12}, {"move", 2},
                       {"attackRange", 1}, {"basicAttackManifests", {"slash"}}};
    struct Case {
        const char* name;
        Position kingAt;
        bool inSight;
        std::int64_t runnerHp;
        Position inReach;  // three cells from the king
        Position outside;  // farther from it
        Terms feeding;     // the feeding term of the cell in reach
        Position chosen;
        Position runnerAt = Position(12, 5);
    };
    const Case cases[] = {
        {"fells it, in the side's half", Position(8, 7), true, 4, Position(10, 6), Position(11, 5),
         {{"feeds_enemy_champion", "-600.0"}}, Position(11, 5)},
        {"fells it on the middle row", Position(7, 7), true, 4, Position(9, 6), Position(11, 5),
         {{"feeds_enemy_champion", "-600.0"}}, Position(11, 5)},
        {"does not fell it", Position(8, 7), true, 30, Position(10, 6), Position(11, 5), {}, Position(10, 6)},
        {"in its own half, out of its base", Position(6, 7), true, 4, Position(8, 6), Position(9, 5),
         {{"feeds_enemy_champion", "-600.0"}}, Position(9, 5)},
        {"the same, on the edge of its base", Position(3, 7), true, 4, Position(5, 6), Position(6, 5),
         {{"feeds_enemy_champion", "-600.0"}}, Position(6, 5)},
        {"in its base", Position(2, 7), true, 4, Position(4, 6), Position(5, 5), {}, Position(4, 6)},
        {"in its own half, the unit already in its reach", Position(6, 7), true, 4, Position(8, 6),
         Position(9, 5), {}, Position(8, 6), Position(7, 6)},
        {"at the own castle", Position(13, 8), true, 4, Position(12, 6), Position(10, 5), {}, Position(12, 6)},
        {"out of sight", Position(8, 7), false, 4, Position(10, 6), Position(11, 5), {}, Position(10, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto enemyKing = piece("their king", Player::player2, c.kingAt, king, UnitCategory::champion);
        game->player2->championUnit = c.inSight ? seen(enemyKing) : put(enemyKing);
        auto runner = put(piece("runner", Player::player1, c.runnerAt, plainStats({{"hp", c.runnerHp}})));
        Terms feeding;
        for (const auto& term : terms(*runner, c.inReach))
            if (term.first == "feeds_enemy_champion") feeding.push_back(term);
        EXPECT_EQ(feeding, c.feeding);
        for (const auto& term : terms(*runner, c.outside)) EXPECT_NE(term.first, "feeds_enemy_champion");
        AILines log;
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {c.inReach, c.outside},
                                                    StrategicStance::advancing, *game, *runner),
                  c.chosen);
        game->units.erase(runner->position);
        game->units.erase(enemyKing->position);
        game->visiblePositions[Player::player1].erase(enemyKing->position);
        game->visiblePositions[Player::player2].erase(enemyKing->position);
    }
}

TEST_F(AIMoveScoring, TerritoryStagnationCrossingsAndDeployment) {
    struct Case {
        const char* label;
        Player side;
        std::int64_t turn;
        Position from;
        Position to;
        double antiTurtle;
        Terms expected;
    };
    const std::vector<Case> cases = {
        {"out of the base early", Player::player1, 3, Position(13, 3), Position(10, 3), 1.0,
         {{"territory_value", "+10.0"}, {"leave_base", "+25.0"}, {"first_advance", "+10.0"}}},
        {"out of the base early, player2", Player::player2, 3, Position(1, 3), Position(4, 3), 1.0,
         {{"territory_value", "+10.0"}, {"leave_base", "+25.0"}, {"first_advance", "+10.0"}}},
        {"straight into the middle", Player::player1, 4, Position(12, 3), Position(8, 3), 1.0,
         {{"territory_value", "+30.0"}, {"leave_base", "+25.0"}}},
        {"out of the base on turn 5", Player::player1, 5, Position(13, 3), Position(10, 3), 1.0,
         {{"territory_value", "+7.5"}}},
        {"middle into enemy territory", Player::player1, 5, Position(7, 3), Position(4, 3), 1.0,
         {{"territory_value", "-7.5"}}},
        {"staying in the base, turn 1", Player::player1, 1, Position(13, 3), Position(12, 3), 1.0,
         {{"base_stagnation", "-7.5"}}},
        {"staying in the base, turn 7", Player::player2, 7, Position(1, 3), Position(2, 3), 1.0,
         {{"base_stagnation", "-52.5"}}},
        {"staying in the base, no anti-turtle weight", Player::player1, 1, Position(13, 3), Position(12, 3), 0.0, {}},
        {"centre bridge early", Player::player1, 6, Position(8, 7), Position(7, 7), 1.0, {{"bridge_control", "+45.0"}}},
        {"side bridge late", Player::player1, 7, Position(8, 2), Position(7, 2), 1.0, {{"bridge_control", "+30.0"}}},
        // (7, 12) is river, yet scored as a crossing.
        {"far crossing", Player::player2, 7, Position(6, 12), Position(7, 12), 1.0,
         {{"waterlogged_penalty", "-25.0"}, {"bridge_control", "+30.0"}}},
        {"centre column early", Player::player1, 6, Position(9, 6), Position(9, 7), 1.0, {{"center_control", "+15.6"}}},
        {"centre column late", Player::player1, 7, Position(9, 6), Position(9, 7), 1.0, {{"center_control", "+12.0"}}},
        {"river cell off the crossings", Player::player1, 7, Position(8, 3), Position(7, 3), 1.0,
         {{"waterlogged_penalty", "-25.0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        game->turnNumber = c.turn;
        AIPersonality p = AIPersonality::defaultPersonality();
        p.territory.antiTurtleWeight = c.antiTurtle;
        auto unit = piece("walker", c.side, c.from, plainStats());
        EXPECT_EQ(terms(*unit, c.to, StrategicStance::advancing, &p), c.expected);
    }
}

// The crossings and the centre column held a unit short of where it could
// go: early on the bridge's 45 beat a cell of the pull toward the enemy, and
// a unit stopped on the bridge for a cycle. They count now only among the
// cells that gain the most rows toward the enemy.
TEST_F(AIMoveScoring, NoCrossingOrCentreBonusShortOfTheFarthestCells) {
    game->turnNumber = 5;  // urgency 3, the early crossing bonus
    // The enemy castle never seen: the units make for its gate at (3, 7).
    game->player2->castleUnit = put(piece("keep", Player::player2, Position(0, 7), {{"hp", 20}}, UnitCategory::building));
    struct Case {
        const char* name;
        Position from;
        std::vector<Position> cells;
        Position chosen;
        Lines lines;
    };
    const Case cases[] = {
        {"the bridge one row on, the centre column two", Position(8, 7), {Position(7, 7), Position(6, 7)}, Position(6, 7),
         {"CHOSEN: Position(6, 7) (score: 60.6)", "  Breakdown: closer_to_enemy_gate: +45.0, center_control: +15.6"}},
        {"the bridge as far as the unit goes", Position(9, 7), {Position(8, 7), Position(7, 7)}, Position(7, 7),
         {"CHOSEN: Position(7, 7) (score: 105.0)",
          "  Breakdown: closer_to_enemy_gate: +45.0, territory_value: +15.0, bridge_control: +45.0"}},
        {"the centre column among the farthest cells", Position(10, 6), {Position(9, 6), Position(8, 6), Position(8, 7)},
         Position(8, 7),
         {"CHOSEN: Position(8, 7) (score: 98.1)",
          "  Breakdown: closer_to_enemy_gate: +67.5, territory_value: +15.0, center_control: +15.6"}},
        {"the centre column one row on, a cell beside it two", Position(10, 6), {Position(8, 6), Position(9, 7)},
         Position(8, 6),
         {"CHOSEN: Position(8, 6) (score: 60.0)", "  Breakdown: closer_to_enemy_gate: +45.0, territory_value: +15.0"}},
    };
    const AIPersonality p = AIPersonality::defaultPersonality();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = piece("walker", Player::player1, c.from, plainStats());
        AILines log;
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &p, c.cells, StrategicStance::advancing, *game, *unit),
                  c.chosen);
        EXPECT_EQ(log.lines(), c.lines);
    }
}

// Against a side that never acts the champion stayed by its castle while a
// few units at a time wore the enemy champion down. When the enemy has spent
// no Flow (its pool holds all a side that never spends would hold), socketed
// no card and shows no unit, the champion goes forward too; any Flow spent, a
// card socketed, a unit in view or the champion hurt keeps it home.
TEST_F(AIMoveScoring, TheChampionGoesForwardWhileTheEnemyIsIdle) {
    game->turnNumber = 5;  // a side that never spends holds 6 Flow since turn 4 began
    game->player1->castleUnit = put(piece("keep", Player::player1, Position(14, 7), {{"hp", 20}}, UnitCategory::building));
    auto king = put(piece("king", Player::player1, Position(13, 7), plainStats(), UnitCategory::champion));
    game->player1->championUnit = king;
    game->player2->championUnit = seen(piece("queen", Player::player2, Position(1, 7), plainStats(), UnitCategory::champion));
    struct Case {
        const char* name;
        std::int64_t enemyFlow;
        bool unitInView;
        std::int64_t hp;
        bool socketed;
        Position chosen;
    };
    const Case cases[] = {
        {"nothing spent, nothing in view", 6, false, 10, false, Position(11, 7)},
        {"one Flow spent", 5, false, 10, false, Position(13, 6)},
        {"a unit in view", 6, true, 10, false, Position(13, 6)},
        {"the champion hurt", 6, false, 4, false, Position(13, 6)},
        {"a card in a socket", 6, false, 10, true, Position(13, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->player2->flow = c.enemyFlow;
        king->currentHp = c.hp;
        game->player2->socketSlots[0] = nullptr;
        if (c.socketed) {
            // Any card from the hand will do: what counts is that the side acted.
            const auto card = game->player2->championUnit->card;
            game->player2->hand.push_back(card);
            ASSERT_TRUE(game->player2->socketCard(card, 0, 4));
        }
        UnitPtr scout;
        if (c.unitInView) scout = seen(piece("scout", Player::player2, Position(3, 2), plainStats()));
        AILines log;
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {Position(13, 6), Position(11, 7)},
                                                    StrategicStance::advancing, *game, *king),
                  c.chosen);
        if (scout) game->units.erase(scout->position);
    }
}

// The enemy aims its spells only at what its side sees. A rush unit that
// walked up to the gate saw the champion beside its castle through it, and
// bolts, hexes and Death went at the champion. The compound's walls hide its
// corners from a unit outside: with an enemy unit in view that could see some
// of the champion's cells next turn, the hidden ones within the compound gain.
TEST_F(AIMoveScoring, TheChampionKeepsWhereTheWallsHideItFromEnemyUnits) {
    game->turnNumber = 7;  // urgency 3
    game->placeStartingWalls();
    game->player1->castleUnit = put(piece("keep", Player::player1, Position(14, 7), {{"hp", 20}}, UnitCategory::building));
    auto king = put(piece("king", Player::player1, Position(13, 7), plainStats(), UnitCategory::champion));
    game->player1->championUnit = king;
    const std::vector<Position> cells = {Position(13, 6), Position(13, 5)};
    struct Case {
        const char* name;
        Position scoutAt;
        bool inSight;
        bool raider;                          // a short-sighted enemy beside the castle too
        std::vector<std::string> hiddenTerm;  // the term's value on (13, 5), if any
        Position chosen;
    };
    const Case cases[] = {
        // Through the gate it sees (13, 6) from (9, 7) or (10, 7), never (13, 5).
        {"a scout before the gate", Position(8, 7), true, false, {"+30.0"}, Position(13, 5)},
        {"the scout out of view", Position(8, 7), false, false, {}, Position(13, 6)},
        // Too far off to see into the compound next turn: no cell is in sight.
        {"a scout far off", Position(2, 1), true, false, {}, Position(13, 6)},
        // An enemy at the castle is met as before: the champion does not hide.
        {"a raider at the castle too", Position(8, 7), true, true, {}, Position(13, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UnitPtr> enemies = {piece("scout", Player::player2, c.scoutAt, plainStats({{"move", 1}, {"visionRange", 5}}))};
        if (c.inSight) seen(enemies.back()); else put(enemies.back());
        if (c.raider)
            enemies.push_back(seen(piece("raider", Player::player2, Position(14, 9), plainStats({{"move", 0}, {"visionRange", 1}}))));
        std::vector<std::string> hidden;
        for (const auto& term : terms(*king, Position(13, 5)))
            if (term.first == "out_of_enemy_sight") hidden.push_back(term.second);
        EXPECT_EQ(hidden, c.hiddenTerm);
        AILines log;
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, cells, StrategicStance::advancing, *game, *king),
                  c.chosen);
        for (const UnitPtr& enemy : enemies) {
            game->units.erase(enemy->position);
            game->visiblePositions[Player::player1].erase(enemy->position);
            game->visiblePositions[Player::player2].erase(enemy->position);
        }
    }
}

// The champion keeps the castle between itself and the enemy. With the
// enemy champion at the castle that cover drew it to the far corner of the
// compound, out of reach of a raider down to a few HP, while the raider
// struck the castle down. It now stays within a step of striking the raider
// (its own reach and one cell); a plain unit at the castle, or an enemy
// champion away from it, leave the cover as it was.
TEST_F(AIMoveScoring, TheChampionStaysNearAnEnemyChampionAtItsCastle) {
    game->turnNumber = 7;  // urgency 3
    game->player1->castleUnit = put(piece("keep", Player::player1, Position(14, 7), {{"hp", 20}}, UnitCategory::building));
    auto king = put(piece("king", Player::player1, Position(14, 3), plainStats({{"move", 2}, {"attackRange", 1}}),
                          UnitCategory::champion));
    game->player1->championUnit = king;
    // (13, 4) is 4 from the raider's cell (reach 2 + 1, and one more); the
    // corner (14, 1) is 8.
    const std::vector<Position> cells = {Position(13, 4), Position(14, 1)};
    struct Case {
        const char* name;
        UnitCategory category;
        Position at;
        std::vector<std::string> farTerm;  // the term's value on (14, 1), if any
        Position chosen;
    };
    const Case cases[] = {
        {"an enemy champion beside the castle", UnitCategory::champion, Position(13, 8), {"-20.0"}, Position(13, 4)},
        {"an enemy unit beside the castle", UnitCategory::unit, Position(13, 8), {}, Position(14, 1)},
        {"an enemy champion away from the castle", UnitCategory::champion, Position(9, 8), {}, Position(14, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitPtr raider = seen(piece("raider", Player::player2, c.at, plainStats(), c.category));
        if (c.category == UnitCategory::champion) game->player2->championUnit = raider;
        std::vector<std::string> far;
        for (const auto& term : terms(*king, Position(14, 1)))
            if (term.first == "far_from_castle_raider") far.push_back(term.second);
        EXPECT_EQ(far, c.farTerm);
        AILines log;
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, cells, StrategicStance::advancing, *game, *king),
                  c.chosen)
            << ::testing::PrintToString(log.lines());
        game->units.erase(raider->position);
        game->visiblePositions[Player::player1].erase(raider->position);
        game->visiblePositions[Player::player2].erase(raider->position);
        game->player2->championUnit = nullptr;
    }
}

TEST_F(AIMoveScoring, BestBelowMinusTenKeepsTheUnitInPlace) {
    auto scout = put(piece("scout", Player::player1, Position(10, 3), plainStats()));
    put(piece("left", Player::player1, Position(9, 2), plainStats()));
    put(piece("right", Player::player1, Position(9, 4), plainStats()));
    // (9, 3) is next to both: crowded, at clusterPenalty x -5.
    for (const auto& [penalty, expected] : std::vector<std::pair<double, std::optional<Position>>>{
             {2.0, Position(9, 3)}, {2.1, std::nullopt}}) {
        SCOPED_TRACE(penalty);
        quiet.positioning.clusterPenalty = penalty;
        AILines log;
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {Position(9, 3)},
                                                    StrategicStance::advancing, *game, *scout),
                  expected);
        // The choice is logged either way.
        EXPECT_EQ(log.lines().front().rfind("CHOSEN: Position(9, 3) (score: -10", 0), 0u);
    }
}

// The penalty for standing in the own base is there to take the units out,
// yet it counted toward the no-move limit: a unit whose cells this turn were
// all in the base (the gate ahead of it taken) stayed where it stood, most
// often on the cell inside its own gate, and the units behind it waited with
// it. The limit now leaves that penalty out; any other term still holds the
// unit, as before.
TEST_F(AIMoveScoring, TheBasePenaltyAloneDoesNotHoldAUnitInPlace) {
    game->turnNumber = 7;  // base_stagnation -52.5 at anti-turtle weight 1
    quiet.territory.antiTurtleWeight = 1.0;
    auto unit = put(piece("walker", Player::player1, Position(12, 7), plainStats()));
    put(piece("in the gate", Player::player1, Position(11, 7), plainStats()));
    struct Case {
        const char* name;
        double clusterPenalty;  // (12, 6) is next to two allies: crowded, at x -5
        std::optional<Position> chosen;
        Lines lines;
    };
    const Case cases[] = {
        {"the base penalty alone", 0.0, Position(12, 6),
         {"CHOSEN: Position(12, 6) (score: -52.5)", "  Breakdown: base_stagnation: -52.5"}},
        {"crowded to the limit", 2.0, Position(12, 6),
         {"CHOSEN: Position(12, 6) (score: -62.5)", "  Breakdown: crowded_position: -10.0, base_stagnation: -52.5"}},
        {"crowded past the limit", 2.1, std::nullopt,
         {"CHOSEN: Position(12, 6) (score: -63.0)", "  Breakdown: crowded_position: -10.5, base_stagnation: -52.5"}},
    };
    put(piece("left", Player::player1, Position(12, 5), plainStats()));
    put(piece("behind", Player::player1, Position(13, 6), plainStats()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quiet.positioning.clusterPenalty = c.clusterPenalty;
        AILines log;
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {Position(12, 6)},
                                                    StrategicStance::advancing, *game, *unit),
                  c.chosen);
        EXPECT_EQ(log.lines(), c.lines);
    }
}

// A champion below half its HP scores below the no-move limit on every cell
// an enemy can strike (its low-HP caution counts there), so with no cell out
// of reach it once stayed where it stood, however much worse its own cell
// was: inside a brute's walk-and-strike, with a cell only a weak skirmisher
// reaches at hand. It now moves when the best cell beats its own by more
// than 20; where its own cell is as good or better, it stays as before.
TEST_F(AIMoveScoring, AHurtChampionLeavesACellWorseThanItsBestMove) {
    game->turnNumber = 7;  // urgency 3
    auto king = put(piece("king", Player::player1, Position(13, 3), {{"hp", 9}, {"atk", 3}, {"def", 0}},
                          UnitCategory::champion));
    game->player1->championUnit = king;
    king->currentHp = 4;
    // Walks 1 and strikes 2: it reaches (13, 0), not the champion's cell.
    seen(piece("skirmisher", Player::player2, Position(12, 1),
               {{"hp", 5}, {"atk", 2}, {"def", 0}, {"move", 1}, {"attackRange", 1}}));
    const Json brute = {{"hp", 8},   {"atk", 12}, {"def", 1}, {"slashAtk", 12}, {"move", 2},
                        {"attackRange", 1}, {"basicAttackManifests", {"slash"}}};
    struct Case {
        const char* name;
        Position bruteAt;
        std::optional<Position> chosen;
        Lines lines;
    };
    const Case cases[] = {
        {"the brute reaches the champion's cell", Position(11, 3), Position(13, 0),
         {"CHOSEN: Position(13, 0) (score: -408.3)",
          "  Breakdown: champion_mod_danger: -75.0, champion_low_hp_caution: -333.3",
          "king's own cell scores -1822.3 - moving to the better cell"}},
        {"the brute far off", Position(3, 12), std::nullopt,
         {"CHOSEN: Position(13, 0) (score: -408.3)",
          "  Breakdown: champion_mod_danger: -75.0, champion_low_hp_caution: -333.3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto enemy = seen(piece("brute", Player::player2, c.bruteAt, brute));
        AILines log;
        EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {Position(13, 0)},
                                                    StrategicStance::defensive, *game, *king),
                  c.chosen);
        EXPECT_EQ(log.lines(), c.lines);
        game->units.erase(enemy->position);
    }
}

TEST_F(AIMoveScoring, EqualScoresKeepTheFirstCandidate) {
    auto scout = put(piece("scout", Player::player1, Position(10, 3), plainStats()));
    AILines log;
    const std::vector<Position> cells = {Position(10, 2), Position(10, 4), Position(10, 3)};
    EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, cells, StrategicStance::advancing, *game,
                                                *scout),
              Position(10, 2));
    const std::vector<Position> swapped = {Position(10, 4), Position(10, 2)};
    EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, swapped, StrategicStance::advancing, *game,
                                                *scout),
              Position(10, 4));
    EXPECT_EQ(AITactics::chooseBestMovePosition(Player::player1, &quiet, {}, StrategicStance::advancing, *game, *scout),
              std::nullopt);
    EXPECT_EQ(log.lines(), (Lines{"CHOSEN: Position(10, 2) (score: 0.0)", "CHOSEN: Position(10, 4) (score: 0.0)"}));
}

TEST(TerritoryScoring, ZoneGainsBySideAndTurn) {
    EXPECT_EQ(toString(BoardZone::enemyTerritory), "BoardZone.enemyTerritory");
    struct Case {
        std::int64_t fromRow;
        std::int64_t toRow;
        Player side;
        std::int64_t turn;
        double weight;
        double expected;
    };
    const std::vector<Case> cases = {
        {13, 10, Player::player1, 4, 1.0, 10.0},   // own base 0.5 -> own territory 1.0, factor 2
        {10, 7, Player::player1, 5, 1.0, 15.0},    // -> contested 2.0, factor 1.5
        {7, 4, Player::player1, 8, 1.0, -7.5},     // -> enemy territory 1.5
        {4, 1, Player::player1, 9, 1.0, 10.0},     // -> enemy base 2.5, factor 1
        {14, 12, Player::player1, 1, 1.0, 0.0},    // same zone
        {1, 4, Player::player2, 4, 1.0, 10.0},
        {4, 7, Player::player2, 4, 0.5, 10.0},
        {11, 13, Player::player2, 12, 2.0, 20.0},  // enemy territory -> enemy base
        {12, 2, Player::player2, 2, 1.0, -40.0},   // from the enemy base back home
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromRow) + " -> " + std::to_string(c.toRow) + " " + toString(c.side));
        EXPECT_DOUBLE_EQ(TerritoryScoring::movementTerritoryBonus(Position(c.fromRow, 3), Position(c.toRow, 9), c.side,
                                                                  c.turn, c.weight),
                         c.expected);
    }
}

}  // namespace
}  // namespace veyra
