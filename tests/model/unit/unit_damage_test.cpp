/*
 * Follows damage and healing on a unit, from the shields that soak a hit to the hit points left.
 * These are separate steps: shield processing returns what got through and leaves the hit points
 * alone, while the damage methods lower them. New shields go to the front of the list and are used
 * first. Their grants are summed into stored shield bonuses, which have to follow each shield that
 * is added, emptied or expired.
 */
#include <gtest/gtest.h>

#include "model/unit/unit_on_board.h"
#include "model/unit_fixtures.h"

namespace veyra {
namespace {

using test::cardFrom;
using test::unitFrom;
using test::unitWithStats;

// Keeps the list order, so comparing the result checks the order of the shields as well as which
// ones are left.
std::vector<std::string> idsOf(const std::vector<ShieldInstance>& shields) {
    std::vector<std::string> ids;
    for (const auto& s : shields) ids.push_back(s.id);
    return ids;
}

TEST(UnitDamageTest, HealingIsCappedAtZeroAndMaxHp) {
    struct Case {
        const char* name;
        std::int64_t hp, amount, expected;
    };
    // Card hp 10 plus a permanent bonus of 2: maximum 12.
    const std::vector<Case> cases = {
        {"capped at max", 11, 5, 12},
        {"negative amount floors at 0", 11, -20, 0},
        {"above max drops on heal 0", 15, 0, 12},
        {"ordinary heal", 4, 3, 7},
        {"a dead unit stays dead", 0, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = unitWithStats(R"({"hp": 10})");
        unit->permanentHpBonus = 2;
        unit->currentHp = c.hp;
        // The sum is clamped between 0 and 12: 11 + 5 becomes 12, and 11 - 20 becomes 0. Zero hit
        // points are a case of their own, as clamping alone would lift 0 + 5 to 5 and revive the
        // unit.
        unit->heal(c.amount);
        EXPECT_EQ(unit->currentHp, c.expected);
    }
    // A card without stats has no hp to read, so the maximum follows the unit's current value.
    auto noStats = unitFrom(cardFrom("{}"));
    noStats->currentHp = 7;
    EXPECT_EQ(noStats->maxHp(), 7);  // its own HP stands in for the card's
}

TEST(UnitDamageTest, TakeDamageUsesOnlyTheBaseDefence) {
    auto unit = unitWithStats(R"({"hp": 10, "def": 5})");
    unit->itemDefBonus = 4;
    // Defence 5 exceeds the 3 damage, but a hit still costs at least 1.
    EXPECT_EQ(unit->takeDamage(3), 1);
    EXPECT_EQ(unit->currentHp, 9);
    // With the base defence at 0, the item bonus of 4 would still weaken the next hit if it
    // counted. The full 3 shows that it does not.
    unit->def = 0;
    EXPECT_EQ(unit->takeDamage(3), 3);
    EXPECT_EQ(unit->currentHp, 6);
    EXPECT_EQ(unit->takeDamage(50), 50);  // reports more than the HP lost
    EXPECT_EQ(unit->currentHp, 0);

    auto immune = unitWithStats(R"({"hp": 10})");
    immune->addBuff(BuffDebuffInstance{.name = "Ward", .grantedAbilities = {"damage_immune"}});
    // Immunity comes before the minimum of 1, so the result is 0, and applyDamage respects it as
    // well.
    EXPECT_EQ(immune->takeDamage(3), 0);
    EXPECT_EQ(immune->applyDamage(3), 0);
    EXPECT_EQ(immune->currentHp, 10);
}

TEST(UnitDamageTest, RawDamageFloorsHpAtZero) {
    auto unit = unitWithStats(R"({"hp": 4, "def": 3})");
    // Defence 3 would have cut this hit to 1 in takeDamage; here the full 2 goes through.
    EXPECT_EQ(unit->applyDamage(2), 2);
    EXPECT_EQ(unit->currentHp, 2);
    // The whole 7 is reported although just 2 hit points were left to lose.
    EXPECT_EQ(unit->takeRawDamage(7), 7);
    EXPECT_EQ(unit->currentHp, 0);
}

class UnitShieldTest : public ::testing::Test {
protected:
    // A (value 3, no filter) is the newest; B (value 5) takes only fire.
    void SetUp() override {
        // Added first so that it ends up behind: the next shield is put in front of it, and A
        // becomes index 0. The ids are read after both additions for the same reason.
        unit->addShield(ShieldInstance::createPermanentShield(5, 1, {.manifestFilter = std::vector<std::string>{"fire"}}));
        unit->addShield(ShieldInstance::createPermanentShield(3, 1));
        a = unit->shields[0].id;
        b = unit->shields[1].id;
    }
    UnitPtr unit = unitWithStats(R"({"hp": 10})");
    std::string a, b;
};

TEST_F(UnitShieldTest, AbsorbsNewestFirstWithTheDamageTypeFilter) {
    // A soaks 3 of the 6 and is removed. B takes no slash damage, so the other 3 come back to the
    // caller.
    EXPECT_EQ(unit->processShieldedDamage(6, "slash"), 3);
    EXPECT_EQ(idsOf(unit->shields), std::vector<std::string>{b});
    EXPECT_EQ(unit->shields[0].currentValue, 5);
    EXPECT_EQ(unit->currentHp, 10);  // shields only report what is left
}

TEST_F(UnitShieldTest, AbsorbsFireThroughBothShields) {
    // A takes 3 and B the next 3, which leaves B with 2 of its 5.
    EXPECT_EQ(unit->processShieldedDamage(6, "fire"), 0);
    EXPECT_EQ(idsOf(unit->shields), std::vector<std::string>{b});
    EXPECT_EQ(unit->shields[0].currentValue, 2);
}

TEST_F(UnitShieldTest, PhysicalDamagePassesFilteredShields) {
    // The unfiltered A takes 3 of the 9, and the fire filter lets physical damage by, so 6
    // remains.
    EXPECT_EQ(unit->processShieldedDamage(9, kPhysicalDamage), 6);
    EXPECT_EQ(idsOf(unit->shields), std::vector<std::string>{b});
}

TEST_F(UnitShieldTest, ExactDamageEmptiesAndRemovesAShield) {
    EXPECT_EQ(unit->processShieldedDamage(3, "slash"), 0);
    EXPECT_EQ(idsOf(unit->shields), std::vector<std::string>{b});
}

TEST_F(UnitShieldTest, NoDamageTouchesNothing) {
    // Emptied by hand to show that removal belongs to soaking damage: a hit of 0 leaves even a
    // spent shield in place.
    unit->shields[0].currentValue = 0;
    EXPECT_EQ(unit->processShieldedDamage(0, "fire"), 0);
    EXPECT_EQ(idsOf(unit->shields), (std::vector<std::string>{a, b}));
    EXPECT_EQ(unit->shields[0].currentValue, 0);
}

TEST_F(UnitShieldTest, PreviewChangesNothing) {
    ShieldAbsorption fire = unit->previewShieldedDamage(6, "fire");
    EXPECT_EQ(fire.absorbed, 6);
    EXPECT_EQ(fire.remaining, 0);
    // A second preview still finds A with its 3 points, so the first one used nothing up.
    ShieldAbsorption slash = unit->previewShieldedDamage(6, "slash");
    EXPECT_EQ(slash.absorbed, 3);
    EXPECT_EQ(slash.remaining, 3);
    EXPECT_EQ(unit->shields[0].currentValue, 3);
    EXPECT_EQ(unit->shields[1].currentValue, 5);
    auto bare = unitWithStats(R"({"hp": 10})");
    // With no shields at all, the whole hit is left over.
    EXPECT_EQ(bare->previewShieldedDamage(4, "fire").remaining, 4);
}

TEST(UnitShieldLayerTest, GrantsLastExactlyAsLongAsTheShield) {
    auto unit = unitWithStats(R"({"hp": 10, "atk": 1})");
    // The luck entry is accepted next to atk and leaves the bonuses checked below unchanged.
    unit->addShield(ShieldInstance::createPermanentShield(
        2, 1,
        {.grantedStats = {{"atk", 2}, {"luck", 7}},
         .grantedManifestAtk = {{"fire", 1}},
         .grantedManifestDef = {{"void", 2}},
         .grantedAbilities = {"flying"}}));
    unit->addShield(ShieldInstance::createPermanentShield(9, 1, {.manifestFilter = std::vector<std::string>{"poison"},
                                                                 .grantedStats = {{"def", 1}, {"visionRange", 1}},
                                                                 .grantedAbilities = {"flying"}}));
    EXPECT_EQ(unit->shieldAtkBonus, 2);
    EXPECT_EQ(unit->shieldDefBonus, 1);
    EXPECT_EQ(unit->shieldVisionBonus, 1);
    EXPECT_EQ(unit->getEffectiveManifestAtk("fire"), 1);
    EXPECT_EQ(unit->getEffectiveManifestDef("void"), 2);
    // Both shields grant flying, but the combined list holds it once.
    EXPECT_EQ(unit->shieldGrantedAbilities, std::vector<std::string>{"flying"});
    EXPECT_EQ(unit->effectiveAtkWithItems(), 3);

    // The first shield soaks a slash hit and is emptied: its bonuses go at once.
    EXPECT_EQ(unit->processShieldedDamage(2, "slash"), 0);
    EXPECT_EQ(unit->shieldAtkBonus, 0);
    EXPECT_EQ(unit->getEffectiveManifestAtk("fire"), 0);
    EXPECT_EQ(unit->shieldDefBonus, 1);
    // The poison shield did not take the slash hit and still grants flying. Losing one source must
    // not drop an ability that another still gives.
    EXPECT_TRUE(unit->hasAnyAbility("flying"));
}

TEST(UnitShieldLayerTest, TicksExpireShieldsByKind) {
    auto unit = unitWithStats(R"({"hp": 10})");
    // Each addition goes to the front, so this shield ends up last and the decaying one at index
    // 0.
    unit->addShield(ShieldInstance::createPermanentShield(5, 1));
    unit->addShield(ShieldInstance::createTimedShield(5, 1, std::nullopt));
    unit->addShield(ShieldInstance::createTimedShield(5, 1, 2, {.grantedStats = {{"atk", 1}}}));
    unit->addShield(ShieldInstance::createDecayingShield(1, 1));
    // The ids are taken before any tick, as expired shields leave the list and shift the indexes.
    const std::string decaying = unit->shields[0].id;
    const std::string timed = unit->shields[1].id;
    EXPECT_EQ(unit->shieldAtkBonus, 1);

    // The decaying shield falls from 1 to 0 on this tick. The timed one goes from 2 to 1 and ends
    // on the next, taking its atk bonus along.
    EXPECT_EQ(unit->tickShieldsBattlePhase(), std::vector<std::string>{decaying});
    EXPECT_EQ(unit->shields.size(), 3u);
    EXPECT_EQ(unit->tickShieldsBattlePhase(), std::vector<std::string>{timed});
    EXPECT_EQ(unit->shieldAtkBonus, 0);
    EXPECT_TRUE(unit->tickShieldsBattlePhase().empty());
    EXPECT_EQ(unit->shields.size(), 2u);  // the undated timed shield and the permanent one
}

TEST(UnitShieldLayerTest, BreakdownDescribesEachShield) {
    auto unit = unitWithStats(R"({"hp": 10})");
    unit->addShield(ShieldInstance::createDecayingShield(4, 1, {.displayName = "Frost Ward",
                                                                .manifestFilter = std::vector<std::string>{"fire"}}));
    unit->addShield(ShieldInstance::createTimedShield(6, 1, 2));
    auto breakdown = unit->getShieldBreakdown();
    ASSERT_EQ(breakdown.size(), 2u);
    // The timed shield was added last and therefore comes first. The whole object is compared, so
    // an extra or missing key fails too. Without a filter, isUniversal is true and the filter
    // itself is written as null.
    Json expectedTimed = {{"id", unit->shields[0].id}, {"type", "timed"}, {"value", 6}, {"maxValue", 6},
                          {"isUniversal", true}, {"manifestFilter", nullptr}, {"duration", "2 phases"},
                          {"displayName", nullptr}};
    EXPECT_EQ(breakdown[0], expectedTimed);
    EXPECT_EQ(breakdown[1]["type"], "decaying");
    EXPECT_EQ(breakdown[1]["isUniversal"], false);
    EXPECT_EQ(breakdown[1]["manifestFilter"], Json::array({"fire"}));
    // For a decaying shield the duration text shows its current value, since that is what runs
    // down.
    EXPECT_EQ(breakdown[1]["duration"], "4 (decays)");
    EXPECT_EQ(breakdown[1]["displayName"], "Frost Ward");
}

}  // namespace
}  // namespace veyra
