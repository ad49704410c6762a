/*
 * Checks how a unit turns experience into levels. The threshold table comes from the card, while
 * the entry that counts next follows the unit's current level, which gainExp raises together with
 * ATK, DEF and HP. A last test covers the experience a unit is worth when killed.
 */
#include <gtest/gtest.h>

#include "model/unit/unit_on_board.h"
#include "model/unit_fixtures.h"

namespace veyra {
namespace {

using test::cardFrom;
using test::unitFrom;
using test::unitWithStats;

const char* kHeroLevel1 = R"({"hp": 10, "atk": 2, "def": 1, "level": 1, "isHeroUnit": true})";

TEST(UnitExperienceTest, ThresholdsComeFromTheCardLevel) {
    struct Case {
        const char* name;
        const char* card;
        std::vector<std::int64_t> thresholds;
        std::int64_t next;
    };
    // A hero's table is 10, 20, 30, 40, 50 times the card level, and the next threshold is the
    // entry at index level: for level 2 that is entry 2 of 20, 40, 60, so 60.
    const std::vector<Case> cases = {
        {"hero level 1", R"({"stats": {"hp": 5, "level": 1, "isHeroUnit": true}})", {10, 20, 30, 40, 50}, 20},
        {"hero level 2", R"({"stats": {"hp": 5, "level": 2, "isHeroUnit": true}})", {20, 40, 60, 80, 100}, 60},
        {"hero without level", R"({"stats": {"hp": 5, "isHeroUnit": true}})", {0, 0, 0, 0, 0}, 0},
        {"ordinary unit", R"({"stats": {"hp": 5, "level": 3}})", {0, 0, 0, 0, 0}, 0},
        {"no stats", R"({})", {0, 10, 25, 50, 100}, 10},
        // A negative card level reads the first entry instead of outside the table.
        {"negative level", R"({"stats": {"hp": 5, "level": -2, "isHeroUnit": true}})", {-20, -40, -60, -80, -100},
         -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = unitFrom(cardFrom(c.card));
        EXPECT_EQ(unit->expThresholds(), c.thresholds);
        EXPECT_EQ(unit->expForNextLevel(), c.next);
    }
}

TEST(UnitExperienceTest, OneGainCanRaiseSeveralLevelsWithTheirGains) {
    auto hero = unitWithStats(kHeroLevel1);
    // 19 stays below the threshold of 20; 6 more make 25, which reaches it. The next entry is then
    // 30, because the table still uses card level 1.
    EXPECT_FALSE(hero->gainExp(19));
    EXPECT_TRUE(hero->gainExp(6));
    EXPECT_EQ(hero->level, 2);
    EXPECT_EQ(hero->exp, 25);
    EXPECT_EQ(hero->expForNextLevel(), 30);

    auto climber = unitWithStats(kHeroLevel1);
    // Starting below the maximum of 10 shows that level-ups add to the current HP, 4 + 4 x 2 = 12,
    // and do not refill it.
    climber->currentHp = 4;
    EXPECT_TRUE(climber->gainExp(100));
    EXPECT_EQ(climber->level, 5);
    EXPECT_EQ(climber->exp, 100);
    // Four level-ups of +1 ATK, +1 DEF and +2 HP (maximum HP too).
    EXPECT_EQ(climber->atk, 6);
    EXPECT_EQ(climber->def, 5);
    EXPECT_EQ(climber->currentHp, 12);
    EXPECT_EQ(climber->permanentHpBonus, 8);
    EXPECT_EQ(climber->maxHp(), 18);
    EXPECT_EQ(climber->speed, 0);

    EXPECT_FALSE(climber->canLevelUp());
    EXPECT_EQ(climber->expForNextLevel(), 0);
    // At level 5 experience still accumulates, from 100 to 110, but the result reports no level
    // gained.
    EXPECT_FALSE(climber->gainExp(10));
    EXPECT_EQ(climber->exp, 110);
    climber->levelUp();
    EXPECT_EQ(climber->level, 5);
}

TEST(UnitExperienceTest, HeroWithoutCardLevelJumpsToTheTop) {
    auto hero = unitWithStats(R"({"hp": 5, "isHeroUnit": true})");
    // The thresholds are all 0 for this card, so a gain of 0 already satisfies them up to level 5.
    EXPECT_TRUE(hero->gainExp(0));
    EXPECT_EQ(hero->level, 5);
}

TEST(UnitExperienceTest, OnlyHeroesThatAreNoCastlesGainExp) {
    for (const char* card : {R"({"stats": {"hp": 5, "level": 1}})",
                             R"({"stats": {"hp": 5, "level": 1, "isHeroUnit": true, "is_castle": true}})",
                             R"({})"}) {
        SCOPED_TRACE(card);
        auto unit = unitFrom(cardFrom(card));
        EXPECT_FALSE(unit->gainExp(500));
        EXPECT_EQ(unit->exp, 0);
        EXPECT_EQ(unit->level, 1);
    }
}

TEST(UnitExperienceTest, KillValueDependsOnLevelAndHeroFlag) {
    auto hero = unitWithStats(R"({"hp": 5, "level": 3, "isHeroUnit": true})");
    // The values fit 10 per level for a hero and 5 per level otherwise: 3 x 10, 2 x 5 and 1 x 5.
    EXPECT_EQ(hero->expValueOnKill(), 30);
    EXPECT_EQ(unitWithStats(R"({"hp": 5, "level": 2})")->expValueOnKill(), 10);
    auto wall = unitWithStats(R"({"hp": 5, "is_structure": true})", {0, 0}, {.category = UnitCategory::building});
    EXPECT_EQ(wall->expValueOnKill(), 5);
}

}  // namespace
}  // namespace veyra
