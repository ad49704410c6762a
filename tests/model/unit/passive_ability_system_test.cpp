/*
 * Checks how keyword abilities are found on a unit and what two of them do. Each unit comes from a
 * small card text or from bare stats, and is then given keywords through items, statuses, buffs or
 * debuffs before the static lookups are asked about it. The last two tests go on from lookup to
 * effect: the number of attacks, and the hit points that lifesteal adds to the unit passed in.
 */
#include <gtest/gtest.h>

#include "model/unit/passive_ability_system.h"
#include "model/unit_fixtures.h"

namespace veyra {
namespace {

using test::cardFrom;
using test::unitFrom;
using test::unitWithStats;

// Both strings are pasted into the JSON unescaped, so a quote or backslash in either would break
// the card text. The card's hp of 10 is the maximum that the lifesteal cases count on.
UnitPtr unitWithEffect(const std::string& trigger, const std::string& effect) {
    return unitFrom(cardFrom(R"({"stats": {"hp": 10}, "effects": [{"trigger": ")" + trigger + R"(", "effect": ")" +
                             effect + R"("}]})"));
}

TEST(PassiveAbilitySystemTest, EachTestReadsItsOwnKeyword) {
    using Test = bool (*)(const UnitOnBoard&);
    const std::vector<std::pair<const char*, Test>> tests = {
        {"flying", PassiveAbilitySystem::hasFlying},
        {"immunity", PassiveAbilitySystem::hasImmunity},
        {"lifesteal", PassiveAbilitySystem::hasLifesteal},
        {"first_strike", PassiveAbilitySystem::hasFirstStrike},
        {"double_strike", PassiveAbilitySystem::hasDoubleStrike},
    };
    for (const auto& [keyword, test] : tests) {
        SCOPED_TRACE(keyword);
        EXPECT_TRUE(test(*unitWithEffect("passive", keyword)));
        // The trigger counts as much as the effect name: the same keyword under on_attack is no
        // passive.
        EXPECT_FALSE(test(*unitWithEffect("on_attack", keyword)));
        auto granted = unitWithStats(R"({"hp": 10})");
        EXPECT_FALSE(test(*granted));
        // Item grants are seen by the lookup at once, with no recalculation in between.
        granted->itemGrantedAbilities = {keyword};
        EXPECT_TRUE(test(*granted));
        // Only the keyword itself counts, not the others.
        for (const auto& [other, otherTest] : tests) {
            // Both sides are C strings; turning one into std::string compares the text instead of
            // the pointers.
            if (other != std::string(keyword)) {
                EXPECT_FALSE(otherTest(*granted)) << other;
            }
        }
    }
}

TEST(PassiveAbilitySystemTest, RemovedAbilitiesHideGrantsButNotTheCard) {
    auto printed = unitWithEffect("passive", "flying");
    printed->addDebuff(BuffDebuffInstance{.name = "Grounded", .removedAbilities = {"flying"}});
    EXPECT_TRUE(PassiveAbilitySystem::hasFlying(*printed));

    auto granted = unitWithStats(R"({"hp": 10})");
    granted->addBuff(BuffDebuffInstance{.name = "Wings", .grantedAbilities = {"flying"}});
    EXPECT_TRUE(PassiveAbilitySystem::hasFlying(*granted));
    // The buff is still on the unit, so the false answer below comes from the removal overriding
    // the grant.
    granted->addDebuff(BuffDebuffInstance{.name = "Grounded", .removedAbilities = {"flying"}});
    EXPECT_FALSE(PassiveAbilitySystem::hasFlying(*granted));
}

TEST(PassiveAbilitySystemTest, KeywordsMatchExactly) {
    for (const char* written : {"Flying", "FLYING", "first strike", "Double_Strike"}) {
        SCOPED_TRACE(written);
        auto unit = unitWithEffect("passive", written);
        // The same spelling goes in as a status too, so neither place may match it loosely.
        unit->statuses = {written};
        EXPECT_FALSE(PassiveAbilitySystem::hasFlying(*unit));
        EXPECT_FALSE(PassiveAbilitySystem::hasFirstStrike(*unit));
        EXPECT_FALSE(PassiveAbilitySystem::hasDoubleStrike(*unit));
    }
}

TEST(PassiveAbilitySystemTest, AttackCount) {
    EXPECT_EQ(PassiveAbilitySystem::getAttackCount(*unitWithEffect("passive", "double_strike")), 2);
    EXPECT_EQ(PassiveAbilitySystem::getAttackCount(*unitWithEffect("passive", "first_strike")), 1);
}

TEST(PassiveAbilitySystemTest, LifestealHealsUpToTheMaximum) {
    struct Case {
        const char* name;
        bool lifesteal;
        std::int64_t hp, damage, regained, hpAfter;
    };
    // The gain is the damage, limited by the room below the maximum: at 7 of 10, a hit for 5 gives
    // back 3. At 13 there is no room, so 0 is reported, yet the hit points are still clamped down
    // to 10.
    const std::vector<Case> cases = {
        {"full hit points", true, 10, 5, 0, 10},
        {"3 below the maximum", true, 7, 5, 3, 10},
        {"small hit", true, 4, 2, 2, 6},
        {"no damage", true, 4, 0, 0, 4},
        {"without lifesteal", false, 4, 5, 0, 4},
        {"above the maximum", true, 13, 2, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = c.lifesteal ? unitWithEffect("passive", "lifesteal") : unitWithStats(R"({"hp": 10})");
        unit->currentHp = c.hp;
        EXPECT_EQ(PassiveAbilitySystem::applyLifesteal(*unit, c.damage), c.regained);
        EXPECT_EQ(unit->currentHp, c.hpAfter);
    }
}

}  // namespace
}  // namespace veyra
