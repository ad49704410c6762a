// The shipped personalities, read from the repository's assets, playing one
// fixed board built from shipped cards: the archetypes must choose visibly
// differently, as their signatures promise.
#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "ai/ai_play_rules.h"
#include "ai/ai_tactics.h"
#include "ai_test_support.h"
#include "model/board/path_finder.h"
#include "model/card/card_catalogue.h"
#include "services/card_loader_service.h"
#include "services/directory_asset_bundle.h"

namespace veyra {
namespace {

class PersonalitiesInPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bundle_ = new DirectoryAssetBundle(DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR));
        catalogue_ = new CardCatalogue(readCardCatalogue(*bundle_));
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        delete bundle_;
    }

    static AIPersonality personality(const std::string& id) {
        return AIPersonality::fromJson(parseJson(bundle_->readText("assets/ai_personalities/" + id + ".json")));
    }

    UnitPtr put(const std::string& cardId, Player owner, Position cell, UnitCategory category = UnitCategory::unit) {
        const CardPtr card = catalogue_->find(cardId);
        EXPECT_NE(card, nullptr) << cardId;
        auto unit = std::make_shared<UnitOnBoard>(card, cardId + "_" + std::string(valueName(owner)), owner, cell,
                                                  UnitOptions{category});
        EXPECT_TRUE(game->placeUnit(unit, cell));
        return unit;
    }

    void SetUp() override {
        LogCapture quiet;
        game->turnNumber = 6;
        game->phase = GamePhase::battlePhase;
        game->player1->championUnit = put("hero_king_clubs", Player::player1, Position(13, 6), UnitCategory::champion);
        game->player1->castleUnit = put("castle_king_hearts", Player::player1, Position(14, 7), UnitCategory::building);
        enemyChampion = put("hero_queen_hearts", Player::player2, Position(2, 7), UnitCategory::champion);
        game->player2->championUnit = enemyChampion;
        game->player2->castleUnit = put("castle_queen_clubs", Player::player2, Position(1, 7), UnitCategory::building);
        raider = put("unit_white_006", Player::player1, Position(10, 4));  // attacker role, flanking
        bystander = put("unit_white_012", Player::player2, Position(9, 4));  // ATK 2: harmless
        ai_test::seeAll(*game, Player::player1);
        for (const auto& [cell, path] : Pathfinder(*game).getReachablePositions(*raider)) cells.push_back(cell);
        cells.push_back(raider->position);
    }

    std::optional<Position> move(const AIPersonality& p) {
        LogCapture quiet;
        const StrategicStance stance = AITactics::evaluateStrategicStance(Player::player1, &p, *game);
        return AITactics::chooseBestMovePosition(Player::player1, &p, cells, stance, *game, *raider);
    }

    static DirectoryAssetBundle* bundle_;
    static CardCatalogue* catalogue_;
    std::unique_ptr<GameState> game = ai_test::emptyGame();
    UnitPtr enemyChampion;
    UnitPtr raider;
    UnitPtr bystander;
    std::vector<Position> cells;
};

DirectoryAssetBundle* PersonalitiesInPlay::bundle_ = nullptr;
CardCatalogue* PersonalitiesInPlay::catalogue_ = nullptr;

TEST_F(PersonalitiesInPlay, SiegeMasterDeclinesHarmlessUnitsThatTheAttackerStrikes) {
    LogCapture quiet;
    const AIPersonality siegeMaster = personality("arcana_04_the_emperor");
    const AIPersonality attacker = personality("arcana_08_strength");
    // The rush drives past harmless units on its way to the enemy's leaders.
    const AIPersonality rush = personality("arcana_07_the_chariot");
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*raider, &siegeMaster, {bystander}), nullptr);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*raider, &attacker, {bystander}), bystander);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*raider, &rush, {bystander}), nullptr);
}

// Level 4 stays a step below level 5: its two rushes, the Chariot and the
// Tower, drive past a harmless unit toward the enemy's leaders, while every
// level-5 personality strikes it. The Tower struck too, and against level 5
// it won as often as level 5's own personalities did.
TEST_F(PersonalitiesInPlay, LevelFourRushesPassHarmlessUnitsThatLevelFiveStrikes) {
    LogCapture quiet;
    struct Case {
        const char* id;
        int difficulty;
        bool strikes;
    };
    const Case cases[] = {
        {"arcana_01_the_magician", 5, true}, {"arcana_03_the_empress", 5, true},  {"arcana_19_the_sun", 5, true},
        {"arcana_21_the_world", 5, true},    {"arcana_eris", 5, true},            {"arcana_07_the_chariot", 4, false},
        {"arcana_08_strength", 4, true},     {"arcana_11_justice", 4, true},      {"arcana_14_temperance", 4, true},
        {"arcana_16_the_tower", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const AIPersonality p = personality(c.id);
        EXPECT_EQ(p.meta.difficulty, c.difficulty);
        // The bystander is the only target offered: a strike can go nowhere else.
        EXPECT_EQ(AITactics::chooseBestAttackTarget(*raider, &p, {bystander}) != nullptr, c.strikes);
    }
}

TEST_F(PersonalitiesInPlay, WoundedAttackerAdvancesWhereTheGuardianFallsBack) {
    // 4 of 9 HP: below the guardian's retreat threshold, far above the attacker's.
    raider->currentHp = 4;
    const auto attacker = move(personality("arcana_07_the_chariot"));
    const auto guardian = move(personality("arcana_05_the_hierophant"));
    ASSERT_TRUE(attacker && guardian);
    SCOPED_TRACE(attacker->toString() + " against " + guardian->toString());
    EXPECT_LT(attacker->row, raider->position.row);  // player1 advances toward row 0
    EXPECT_LT(attacker->row, guardian->row);
}

TEST_F(PersonalitiesInPlay, AssassinClosesOnTheChampionWhereTheSiegeMasterGoesForTheCastle) {
    // The enemy castle off to one side, the champion to the other.
    ai_test::relocate(*game, game->player2->castleUnit, Position(4, 1));
    ai_test::relocate(*game, enemyChampion, Position(3, 11));
    ai_test::relocate(*game, raider, Position(6, 6));
    cells.clear();
    for (const auto& [cell, path] : Pathfinder(*game).getReachablePositions(*raider)) cells.push_back(cell);
    const auto assassin = move(personality("arcana_13_death"));
    const auto siegeMaster = move(personality("arcana_04_the_emperor"));
    ASSERT_TRUE(assassin && siegeMaster);
    const Position champion = enemyChampion->position;
    const Position castle = game->player2->castleUnit->position;
    SCOPED_TRACE(assassin->toString() + " against " + siegeMaster->toString());
    EXPECT_LT(assassin->distanceTo(champion), raider->position.distanceTo(champion));
    EXPECT_LT(assassin->distanceTo(champion), siegeMaster->distanceTo(champion));
    EXPECT_LT(siegeMaster->distanceTo(castle), assassin->distanceTo(castle));
}

// The easiest level's guardians keep a summoned building beside their own
// champion and leave the enemy castle to others; the rest, drawn toward the
// enemy's leaders, would put it on the cell inside their gate, but the Tower
// never moves and there it shuts the compound: they take the cell beside it.
TEST_F(PersonalitiesInPlay, GuardiansSummonBesideTheirChampionAndTheOthersKeepTheTowerOutOfTheirGate) {
    LogCapture quiet;
    const CardPtr tower = catalogue_->find("arcana_16_the_tower");
    ASSERT_NE(tower, nullptr);
    const std::vector<Position> zone = AITactics::getValidSummonPositions(*game, Player::player1);
    const Position insideGate(12, 7);
    for (const char* id : {"arcana_05_the_hierophant", "arcana_12_the_hanged_man", "arcana_17_the_star"}) {
        SCOPED_TRACE(id);
        const AIPersonality guardian = personality(id);
        EXPECT_EQ(guardian.meta.difficulty, 1);
        EXPECT_LT(guardian.targeting.castlePriority, 0.5);
        // Beside the champion at (13, 6), ahead of it.
        EXPECT_EQ(AITactics::chooseBestSummonPosition(Player::player1, *tower, &guardian, zone, *game), Position(12, 6));
    }
    for (const char* id : {"arcana_01_the_magician", "arcana_19_the_sun", "arcana_09_the_hermit"}) {
        SCOPED_TRACE(id);
        const AIPersonality other = personality(id);
        const auto chosen = AITactics::chooseBestSummonPosition(Player::player1, *tower, &other, zone, *game);
        EXPECT_NE(chosen, insideGate);
        EXPECT_EQ(chosen, Position(12, 6));
    }
}

// The easiest level leaves the Tower (a control piece that wears down every enemy
// piece each battle phase) behind its other strong units, and behind the ones its
// liking puts level with it, the cheaper first: it summons one unit a turn, so the
// order decides what reaches the board. The other levels still put the Tower first.
TEST_F(PersonalitiesInPlay, TheEasiestLevelSummonsItsOtherUnitsBeforeTheTower) {
    LogCapture quiet;
    struct Case {
        const char* personality;
        const char* rival;
        const char* first;
    };
    const Case cases[] = {
        {"arcana_05_the_hierophant", "arcana_00_the_fool", "arcana_00_the_fool"},
        {"arcana_09_the_hermit", "arcana_00_the_fool", "arcana_00_the_fool"},
        {"arcana_17_the_star", "arcana_00_the_fool", "arcana_00_the_fool"},
        {"arcana_12_the_hanged_man", "arcana_03_the_empress", "arcana_03_the_empress"},
        // Level with the Tower once liked: the cheaper first.
        {"arcana_05_the_hierophant", "unit_white_007", "unit_white_007"},
        {"arcana_09_the_hermit", "unit_neutral_002", "unit_neutral_002"},
        {"arcana_12_the_hanged_man", "unit_black_026", "unit_black_026"},
        {"arcana_17_the_star", "unit_white_008", "unit_white_008"},
        {"arcana_01_the_magician", "arcana_00_the_fool", "arcana_16_the_tower"},
        {"arcana_01_the_magician", "unit_white_007", "arcana_16_the_tower"},
        {"arcana_21_the_world", "arcana_00_the_fool", "arcana_16_the_tower"},
        {"arcana_13_death", "arcana_00_the_fool", "arcana_16_the_tower"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.personality) + " with " + c.rival);
        const CardPtr tower = catalogue_->find("arcana_16_the_tower");
        const CardPtr rival = catalogue_->find(c.rival);
        ASSERT_TRUE(tower && rival);
        const std::vector<CardPtr> order =
            AIPlayRules::orderSummonCandidates({tower, rival}, *game, Player::player1, personality(c.personality));
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(order.front()->id, c.first);
    }
}

// A unit of a role the personality avoids is summoned after every unit of a
// role it does not avoid, however high its priority: the easiest level avoids
// the Tower's control role, and at a penalty of two points the Tower (priority
// 10) still came before its plain attackers (priority 5), on the board by
// cycle 3 while the side saved its Flow for big units. The Hanged Man avoids
// control only, so its attackers come first too; the levels that like the
// Tower keep it first.
TEST_F(PersonalitiesInPlay, AnAvoidedRoleComesAfterEveryRoleThePersonalityDoesNotAvoid) {
    LogCapture quiet;
    struct Case {
        const char* personality;
        const char* rival;
        const char* first;
    };
    const Case cases[] = {
        {"arcana_05_the_hierophant", "unit_black_005", "unit_black_005"},  // Ogre Brute, attacker, cost 4
        {"arcana_09_the_hermit", "unit_black_005", "unit_black_005"},
        {"arcana_12_the_hanged_man", "unit_black_005", "unit_black_005"},
        {"arcana_17_the_star", "unit_black_029", "unit_black_029"},  // Grave Knight, attacker, cost 4
        {"arcana_05_the_hierophant", "unit_neutral_001", "unit_neutral_001"},  // Militia Spearman, cost 1
        {"arcana_01_the_magician", "unit_black_005", "arcana_16_the_tower"},
        {"arcana_19_the_sun", "unit_black_029", "arcana_16_the_tower"},
        {"arcana_13_death", "unit_black_005", "arcana_16_the_tower"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.personality) + " with " + c.rival);
        const CardPtr tower = catalogue_->find("arcana_16_the_tower");
        const CardPtr rival = catalogue_->find(c.rival);
        ASSERT_TRUE(tower && rival);
        for (const auto& offered : {std::vector<CardPtr>{tower, rival}, std::vector<CardPtr>{rival, tower}}) {
            const std::vector<CardPtr> order =
                AIPlayRules::orderSummonCandidates(offered, *game, Player::player1, personality(c.personality));
            ASSERT_EQ(order.size(), 2u);
            EXPECT_EQ(order.front()->id, c.first);
        }
    }
}

// Most units are attackers: a personality that avoided them kept its strongest
// in hand behind any support unit once avoided roles came last, and against the
// random agent ran into the cap more often. The Hanged Man and the High
// Priestess summon The Devil (attacker, priority 10) before Vesper Cleric
// (support, priority 6).
TEST_F(PersonalitiesInPlay, TheGuardianAndTheTricksterSummonTheirBigAttackerFirst) {
    LogCapture quiet;
    const CardPtr devil = catalogue_->find("arcana_15_the_devil");
    const CardPtr cleric = catalogue_->find("unit_white_008");
    ASSERT_TRUE(devil && cleric);
    for (const char* id : {"arcana_12_the_hanged_man", "arcana_02_the_high_priestess"}) {
        SCOPED_TRACE(id);
        const std::vector<CardPtr> order =
            AIPlayRules::orderSummonCandidates({cleric, devil}, *game, Player::player1, personality(id));
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(order.front()->id, "arcana_15_the_devil");
    }
}

}  // namespace
}  // namespace veyra
