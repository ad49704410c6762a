/*
 * Checks which cells the AI may summon to and how it scores them, by comparing the chosen cell and
 * the logged breakdown with worked numbers. A test sets up what a player sees or remembers, calls
 * chooseBestSummonPosition, then reads the controller lines caught by AILines, which has to exist
 * before the call it should hear. The expected strings fix term names, signs and one decimal, so a
 * changed weight or log format shows up here. Distances are row steps plus column steps.
 */
#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "ai_test_support.h"

namespace veyra {
namespace {

using ai_test::AILines;
using ai_test::card;
using ai_test::piece;
using Lines = std::vector<std::string>;

// Each zone is three rows by columns 5 to 9, so 15 cells. The blocker on (12, 6) leaves player 1
// with 14 and makes index 1 jump from (12, 5) to (12, 7). Player 2's rows 0 to 2 are untouched,
// and index 5 opens its second row.
TEST(AISummonPositions, FreeZoneCellsRowByRow) {
    auto game = ai_test::emptyGame();
    ASSERT_TRUE(game->placeUnit(piece("blocker", Player::player2, Position(12, 6), {{"hp", 3}}), Position(12, 6)));

    const auto p1 = AITactics::getValidSummonPositions(*game, Player::player1);
    // ASSERT stops the test on a wrong size, since the indexing below would otherwise run past a
    // shorter list.
    ASSERT_EQ(p1.size(), 14u);
    EXPECT_EQ(p1[0], Position(12, 5));
    EXPECT_EQ(p1[1], Position(12, 7));
    EXPECT_EQ(p1.back(), Position(14, 9));

    const auto p2 = AITactics::getValidSummonPositions(*game, Player::player2);
    ASSERT_EQ(p2.size(), 15u);
    EXPECT_EQ(p2.front(), Position(0, 5));
    EXPECT_EQ(p2[5], Position(1, 5));
}

// GoogleTest builds a new fixture for each test, so every test starts from its own empty board.
// The healer gets its role from its tags, while the striker has only stats and is still scored
// with the attacker terms.
class AISummonScoring : public ::testing::Test {
protected:
    std::unique_ptr<GameState> game = ai_test::emptyGame();
    CardPtr attacker = card("striker", {{"stats", {{"hp", 5}, {"atk", 4}}}});
    CardPtr support = card("healer", {{"ai_tags", {{"role", "support"}}}});

    // With a single candidate the choice is forced, so the returned lines are that cell's score
    // even when it is negative. The capture is local and holds this one call.
    Lines scoreOne(const CardModel& model, Position cell, Player side = Player::player1) {
        AILines log;
        EXPECT_EQ(AITactics::chooseBestSummonPosition(side, model, nullptr, {cell}, *game), cell);
        return log.lines();
    }
};

TEST_F(AISummonScoring, WithNothingKnownOnlyCoverAndDepthCount) {
    // The king is set only as championUnit and not placed on the board, which is enough for the
    // cover term.
    game->player1->championUnit = piece("king", Player::player1, Position(14, 7), {{"hp", 10}}, UnitCategory::champion);
    AILines log;
    // Both cells are two steps from the king, so cover is equal and depth decides: row 12 earns
    // +0.6 as the front row. The better cell is listed second, so it can't win by coming first.
    const std::vector<Position> cells = {Position(14, 5), Position(12, 7)};
    EXPECT_EQ(AITactics::chooseBestSummonPosition(Player::player1, *card("plain"), nullptr, cells, *game),
              Position(12, 7));
    EXPECT_EQ(log.lines(), (Lines{"CHOSEN: Position(12, 7) (score: 3.0)",
                                  "  Breakdown: our_champion_defense: +2.4, forward_bias: +0.6"}));
    // Player 2 has no champion here, so only depth counts. Row 2 is its front row, as row 12 is
    // for player 1, and earns the same +0.6.
    EXPECT_EQ(scoreOne(*card("plain"), Position(2, 5), Player::player2),
              (Lines{"CHOSEN: Position(2, 5) (score: 0.6)", "  Breakdown: forward_bias: +0.6"}));
}

TEST_F(AISummonScoring, EnemyObjectivesCountByWhatTheAIKnows) {
    // Set before the cases run, because remember() stores turnNumber minus age: the oldest
    // sighting below becomes turn 12 - 11 = 1.
    game->turnNumber = 12;
    auto boss = piece("boss", Player::player2, Position(0, 0), {{"hp", 10}}, UnitCategory::champion);
    game->player2->championUnit = boss;
    ASSERT_TRUE(game->placeUnit(boss, boss->position));
    struct Case {
        const char* label;
        // Only stored here. The loop runs it after clearing the previous case's knowledge, so
        // cases don't depend on their order.
        std::function<void()> arrange;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"never seen", [] {}, {"CHOSEN: Position(12, 7) (score: 0.6)", "  Breakdown: forward_bias: +0.6"}},
        // Visible at (3, 7): (10 - 9) x 2 (attacker) x 1.2.
        {"in view",
         [&] {
             ai_test::relocate(*game, boss, Position(3, 7));
             game->visiblePositions[Player::player1].insert(Position(3, 7));
         },
         {"CHOSEN: Position(12, 7) (score: 3.0)", "  Breakdown: champion_proximity: +2.4, forward_bias: +0.6"}},
        // Recorded even when negative: (10 - 19) x 2 x 1.2.
        {"in view far away",
         [&] { game->visiblePositions[Player::player1].insert(Position(0, 0)); },
         {"CHOSEN: Position(12, 7) (score: -21.0)", "  Breakdown: champion_proximity: -21.6, forward_bias: +0.6"}},
        // Fogged four turns (confidence 0.5) at its last-known (5, 7): 3 x 2 x 1.2 x 0.5.
        {"fogged, sure enough",
         [&] { ai_test::remember(*game, boss, Player::player1, Position(5, 7), 4); },
         {"CHOSEN: Position(12, 7) (score: 4.2)", "  Breakdown: champion_proximity: +3.6, forward_bias: +0.6"}},
        // Fogged eleven turns: confidence 0.1, not above the limit.
        {"fogged too long",
         [&] { ai_test::remember(*game, boss, Player::player1, Position(5, 7), 11); },
         {"CHOSEN: Position(12, 7) (score: 0.6)", "  Breakdown: forward_bias: +0.6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Sight, fog copies, last-seen turns and last-known cells all have to go, and the boss
        // returns to (0, 0); otherwise one case's sighting would score in the next.
        game->visiblePositions[Player::player1].clear();
        game->lastKnownUnitStates.clear();
        game->lastSeenTurns[Player::player1].clear();
        game->lastKnownPositions.clear();
        ai_test::relocate(*game, boss, Position(0, 0));
        c.arrange();
        EXPECT_EQ(scoreOne(*attacker, Position(12, 7)), c.expected);
    }
}

TEST_F(AISummonScoring, CastleAndEnemyUnitsByRole) {
    auto keep = piece("keep", Player::player2, Position(2, 7), {{"hp", 20}}, UnitCategory::building);
    game->player2->castleUnit = keep;
    auto raider = piece("raider", Player::player2, Position(8, 7), {{"hp", 4}});
    auto scout = piece("scout", Player::player2, Position(9, 9), {{"hp", 4}});
    auto tower = piece("tower", Player::player2, Position(11, 7), {{"hp", 9}}, UnitCategory::building);
    for (const auto& unit : {keep, raider, scout, tower}) ASSERT_TRUE(game->placeUnit(unit, unit->position));
    ai_test::seeAll(*game, Player::player1);
    // Hides only the scout's real cell, so it is scored from its remembered cell (10, 7).
    game->visiblePositions[Player::player1].erase(Position(9, 9));
    game->turnNumber = 6;
    ai_test::remember(*game, scout, Player::player1, Position(10, 7), 6);  // confidence 0.3

    // Castle: (10 - 10) x 0.5 is recorded as 0 and left out of the line. The
    // building is no enemy unit; the raider is 4 away, the scout 2 / 0.3.
    EXPECT_EQ(scoreOne(*support, Position(12, 7)),
              (Lines{"CHOSEN: Position(12, 7) (score: 2.6)", "  Breakdown: enemy_safety: +2.0, forward_bias: +0.6"}));
    // At (12, 5) the castle is 12 away: (10 - 12) x 0.5; the raider 6 away.
    EXPECT_EQ(scoreOne(*support, Position(12, 5)),
              (Lines{"CHOSEN: Position(12, 5) (score: 2.6)",
                     "  Breakdown: castle_proximity: -1.0, enemy_safety: +3.0, forward_bias: +0.6"}));
    // The attacker gets an engagement term where the support card got a safety term. The castle is
    // again exactly 10 away, so a castle term would be 0 and leave no trace in the line.
    EXPECT_EQ(scoreOne(*attacker, Position(12, 7)),
              (Lines{"CHOSEN: Position(12, 7) (score: 1.5)",
                     "  Breakdown: enemy_engagement: +0.9, forward_bias: +0.6"}));

    // Without the castle in play the support card keeps away from the
    // raider and the attacker closes in, whatever the list order.
    keep->currentHp = 0;
    // With the castle, the support card scored 2.6 on both cells. Without it, (12, 5) gives 3.0 +
    // 0.6 = 3.6 against 2.6 at (12, 7). Each list puts the losing cell first, so list order can't
    // produce the expected answer.
    const std::vector<Position> cells = {Position(12, 5), Position(12, 7)};
    const std::vector<Position> reversed = {Position(12, 7), Position(12, 5)};
    EXPECT_EQ(AITactics::chooseBestSummonPosition(Player::player1, *support, nullptr, reversed, *game),
              Position(12, 5));
    EXPECT_EQ(AITactics::chooseBestSummonPosition(Player::player1, *attacker, nullptr, cells, *game), Position(12, 7));
}

TEST_F(AISummonScoring, EqualScoresKeepTheFirstCellAndAnEmptyListGivesNone) {
    // On an empty board only depth counts, so the five cells of row 12 tie. The first one listed
    // wins: (12, 5) in normal order, (12, 9) when the list is reversed.
    const auto cells = AITactics::getValidSummonPositions(*game, Player::player1);
    EXPECT_EQ(AITactics::chooseBestSummonPosition(Player::player1, *attacker, nullptr, cells, *game), Position(12, 5));
    const std::vector<Position> reversed(cells.rbegin(), cells.rend());
    EXPECT_EQ(AITactics::chooseBestSummonPosition(Player::player1, *attacker, nullptr, reversed, *game),
              Position(12, 9));
    // Created after the calls above, so it would hold only lines from the empty-list call, which
    // must log nothing.
    AILines log;
    EXPECT_EQ(AITactics::chooseBestSummonPosition(Player::player1, *attacker, nullptr, {}, *game), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AISummonScoring, PersonalityWeightsScaleTheTerms) {
    AIPersonality bold = AIPersonality::defaultPersonality();
    // The same cell earns +0.6 when no personality is passed, so a weight of 2.0 gives +1.2.
    bold.positioning.forwardBias = 2.0;
    AILines log;
    AITactics::chooseBestSummonPosition(Player::player1, *attacker, &bold, {Position(12, 7)}, *game);
    EXPECT_EQ(log.lines(), (Lines{"CHOSEN: Position(12, 7) (score: 1.2)", "  Breakdown: forward_bias: +1.2"}));
}

// Units step along rows and columns, so the compound cell before the gate is
// the only way out: a piece that never moves there shuts the compound, and a
// unit goes there as before.
TEST_F(AISummonScoring, AStructureKeepsOffTheCellInsideTheOwnGate) {
    const CardPtr tower = card("tower", {{"stats", {{"hp", 14}, {"atk", 1}, {"is_structure", true}}}});
    struct Case {
        Player side;
        Position king;
        std::vector<Position> cells;
        Position structureCell;
        Position unitCell;
        Lines structureLines;
    };
    // The gate cell comes first in each list and would win on cover: two steps from the king give
    // +2.4, three give +2.1. The unit takes it with 3.0, while the structure falls back to 2.7.
    // For player 1, (12, 6) and (12, 8) tie and the earlier one is taken.
    const std::vector<Case> cases = {
        {Player::player1, Position(14, 7), {Position(12, 7), Position(12, 6), Position(12, 8)}, Position(12, 6),
         Position(12, 7), {"CHOSEN: Position(12, 6) (score: 2.7)", "  Breakdown: our_champion_defense: +2.1, forward_bias: +0.6"}},
        {Player::player2, Position(0, 7), {Position(2, 7), Position(2, 8)}, Position(2, 8), Position(2, 7),
         {"CHOSEN: Position(2, 8) (score: 2.7)", "  Breakdown: our_champion_defense: +2.1, forward_bias: +0.6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side == Player::player1 ? "player1" : "player2");
        // A new board for each side keeps the other side's king out of the scores.
        game = ai_test::emptyGame();
        game->playerState(c.side).championUnit = piece("king", c.side, c.king, {{"hp", 10}}, UnitCategory::champion);
        AILines log;
        EXPECT_EQ(AITactics::chooseBestSummonPosition(c.side, *tower, nullptr, c.cells, *game), c.structureCell);
        // Read before the next call, whose lines would land in the same capture.
        EXPECT_EQ(log.lines(), c.structureLines);
        EXPECT_EQ(AITactics::chooseBestSummonPosition(c.side, *attacker, nullptr, c.cells, *game), c.unitCell);
    }
    // Even as the only candidate the sealed cell is still chosen: the -100 is a penalty, not a
    // ban, and 0.6 - 100 = -99.4. The board left by the loop has no player 1 king, hence no cover
    // term.
    EXPECT_EQ(scoreOne(*tower, Position(12, 7)),
              (Lines{"CHOSEN: Position(12, 7) (score: -99.4)", "  Breakdown: forward_bias: +0.6, seals_own_gate: -100.0"}));
}

}  // namespace
}  // namespace veyra
