/*
 * Covers buffs and debuffs on a unit: how they are added and merged, what they add up to, and how
 * they leave by id, dispel, cleanse, aura clearing or expiry. Both lists feed one shared set of
 * stored bonus totals, so a change to either list has to be followed by a recalculation. Tests
 * that write to a list directly lean on a later call for that. Damage over time is just computed
 * here and takes no hit points.
 */
#include <gtest/gtest.h>

#include "model/unit/unit_on_board.h"
#include "model/unit_fixtures.h"

namespace veyra {
namespace {

using test::unitWithStats;

// A limit of nullopt lets stacks grow freely, while a limit of 1 keeps instances apart. Remaining
// and maximum duration start out equal, so a refresh shows once a test has lowered the remaining
// turns.
BuffDebuffInstance timed(const char* name, DurationMode mode, std::int64_t turns, std::optional<std::int64_t> maxStacks,
                         std::int64_t atk = 1) {
    return BuffDebuffInstance{.name = name,
                              .durationMode = mode,
                              .remainingDuration = turns,
                              .maxDuration = turns,
                              .maxStacks = maxStacks,
                              .statModifiers = {{"atk", atk}}};
}

class UnitBuffTest : public ::testing::Test {
protected:
    UnitPtr unit = unitWithStats(R"({"hp": 10, "atk": 2})");
};

TEST_F(UnitBuffTest, StackableBuffsMergeUpToTheirLimit) {
    // The returned reference points at the instance stored on the unit, so lowering its duration
    // below changes the unit itself. The id is copied as a string, to stay valid whatever later
    // additions do to the list.
    BuffDebuffInstance& first = unit->addBuff(timed("Rage", DurationMode::turnBased, 3, 3));
    const std::string firstId = first.id;
    first.remainingDuration = 1;
    // The second copy raises the stacks to 2 and the third to 3. The fourth meets the limit and
    // adds no stack, but still refreshes the duration.
    for (std::int64_t expectedStacks : {2, 3, 3}) {
        BuffDebuffInstance& kept = unit->addBuff(timed("Rage", DurationMode::turnBased, 3, 3));
        EXPECT_EQ(kept.id, firstId);
        EXPECT_EQ(kept.stacks, expectedStacks);
        EXPECT_EQ(kept.remainingDuration, 3);  // refreshed, also at the cap
        // Lowered again, or the next refresh would have nothing to restore.
        kept.remainingDuration = 1;
    }
    ASSERT_EQ(unit->buffs.size(), 1u);
    // Three stacks of 1 atk give 3, and the card's own atk of 2 makes 5.
    EXPECT_EQ(unit->buffAtkBonus, 3);
    EXPECT_EQ(unit->effectiveAtkWithItems(), 5);
}

TEST_F(UnitBuffTest, NonStackingBuffsSitSideBySideAndUnlimitedOnesMergeFreely) {
    unit->addBuff(timed("Guard", DurationMode::permanent, 0, 1));
    // A limit of 1 does not reject the second copy: it is stored as a separate instance, and both
    // count towards the bonus.
    unit->addBuff(timed("Guard", DurationMode::permanent, 0, 1));
    EXPECT_EQ(unit->buffs.size(), 2u);
    EXPECT_EQ(unit->buffAtkBonus, 2);

    // These five end up as one instance with 5 stacks, so the total becomes 2 from Guard plus 5,
    // which is 7.
    for (int i = 0; i < 5; ++i) unit->addBuff(timed("Zeal", DurationMode::permanent, 0, std::nullopt));
    EXPECT_EQ(unit->buffs.size(), 3u);
    EXPECT_EQ(unit->buffs.back().stacks, 5);
    EXPECT_EQ(unit->buffAtkBonus, 7);
}

TEST_F(UnitBuffTest, DebuffsFeedTheSameLayer) {
    // Stacks multiply the modifier: -2 times 2 is -4, and the buff's +1 brings slash to -3.
    unit->addDebuff(BuffDebuffInstance{.name = "Rust", .stacks = 2, .manifestAtkModifiers = {{"slash", -2}}});
    unit->addBuff(BuffDebuffInstance{.name = "Edge", .manifestAtkModifiers = {{"slash", 1}, {"fire", 1}},
                                     .manifestDefModifiers = {{"void", 3}}});
    EXPECT_EQ(unit->buffManifestAtkBonus, (ManifestMap{{"slash", -3}, {"fire", 1}}));
    EXPECT_EQ(unit->buffManifestDefBonus, (ManifestMap{{"void", 3}}));
    EXPECT_TRUE(unit->debugVerifyBuffState());
    // Tampering with a stored total shows that the check compares it with what the lists give.
    unit->buffManifestAtkBonus["slash"] = 0;
    EXPECT_FALSE(unit->debugVerifyBuffState());
    // Restores the right totals first, so the next failure is due to the missing fire entry alone.
    unit->recalculateBuffDebuffBonuses();
    unit->buffManifestAtkBonus.erase("fire");
    EXPECT_FALSE(unit->debugVerifyBuffState());
}

TEST_F(UnitBuffTest, RemovedAbilitiesLastUntilTheBuffGoes) {
    unit->statuses = {"flying"};
    auto& grounded = unit->addDebuff(BuffDebuffInstance{.name = "Grounded", .removedAbilities = {"flying"}});
    // Copied before the removal, which ends the life of the instance that the reference names.
    const std::string id = grounded.id;
    EXPECT_FALSE(unit->hasAnyAbility("flying"));
    auto removed = unit->removeDebuff(id);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->name, "Grounded");
    // The status was just hidden, not deleted, so the ability returns without being granted again.
    EXPECT_TRUE(unit->hasAnyAbility("flying"));
    // An id that is already gone or was never there gives nullopt, not an error.
    EXPECT_EQ(unit->removeDebuff(id), std::nullopt);
    EXPECT_EQ(unit->removeBuff("nope"), std::nullopt);
}

TEST_F(UnitBuffTest, DispelAndCleanseTakeOnlyDispellableOnesOfTheCategory) {
    auto add = [&](bool debuff, const char* name, BuffDebuffCategory category, bool dispellable) {
        BuffDebuffInstance b{.category = category, .name = name, .canBeDispelled = dispellable};
        // The lambda returns a copy of the id, so later additions cannot disturb it.
        return debuff ? unit->addDebuff(b).id : unit->addBuff(b).id;
    };
    const std::string m1 = add(false, "M1", BuffDebuffCategory::magical, true);
    add(false, "Locked", BuffDebuffCategory::magical, false);
    add(false, "P", BuffDebuffCategory::physical, true);
    const std::string m2 = add(false, "M2", BuffDebuffCategory::magical, true);
    const std::string curse = add(true, "Hex", BuffDebuffCategory::magical, true);

    // M1 and M2 go, reported in list order. Locked is held by its flag and P by its category. Hex
    // has the right category but sits among the debuffs, which dispelling leaves alone.
    EXPECT_EQ(unit->dispelBuffs(BuffDebuffCategory::magical), (std::vector<std::string>{m1, m2}));
    EXPECT_EQ(unit->buffs.size(), 2u);
    EXPECT_EQ(unit->debuffs.size(), 1u);
    EXPECT_TRUE(unit->dispelBuffs(BuffDebuffCategory::curse).empty());
    EXPECT_EQ(unit->cleanseDebuffs(BuffDebuffCategory::magical), std::vector<std::string>{curse});
    EXPECT_TRUE(unit->debuffs.empty());
}

TEST_F(UnitBuffTest, ClearingAurasDropsOnlyAuraMadeInstances) {
    unit->auraHealPerTurn = 2;
    unit->auraDamageReduction = 1;
    // Pushed straight into the list, so the bonus total lags behind until the next addBuff
    // recalculates it. That is why the check below already finds 5 + 1 = 6.
    unit->buffs.push_back(BuffDebuffInstance{.name = "Aura", .sourceCardId = "aura:banner_1",
                                             .statModifiers = {{"atk", 5}}});
    // This source id lacks the "aura:" start, and the next buff has no source at all, so both
    // survive the clearing.
    unit->addBuff(BuffDebuffInstance{.name = "Card", .sourceCardId = "w_banner", .statModifiers = {{"atk", 1}}});
    unit->addBuff(BuffDebuffInstance{.name = "Plain"});
    unit->debuffs.push_back(BuffDebuffInstance{.name = "Dread", .sourceCardId = "aura:fear"});
    EXPECT_EQ(unit->buffAtkBonus, 6);
    unit->clearAuraBonuses();
    EXPECT_EQ(unit->auraHealPerTurn, 0);
    EXPECT_EQ(unit->auraDamageReduction, 0);
    ASSERT_EQ(unit->buffs.size(), 2u);
    EXPECT_EQ(unit->buffs[0].name, "Card");
    EXPECT_TRUE(unit->debuffs.empty());
    // The aura's 5 is gone from the total too, so clearing also recalculates.
    EXPECT_EQ(unit->buffAtkBonus, 1);
}

TEST_F(UnitBuffTest, EachTickCountsDownOnlyItsOwnDurationModes) {
    struct Case {
        const char* name;
        DurationMode mode;
        std::optional<std::int64_t> remaining;
        bool expiresOnTurn, expiresOnBattle;
    };
    // With 1 remaining, a single matching tick is enough to expire. An instance already at 0 is
    // not counted down any further, so it stays and is not reported.
    const std::vector<Case> cases = {
        {"turn based", DurationMode::turnBased, 1, true, false},
        {"stacking", DurationMode::stacking, 1, true, false},
        {"battle based", DurationMode::battleBased, 1, false, true},
        {"permanent", DurationMode::permanent, 1, false, false},
        {"end of turn", DurationMode::endOfTurn, 1, false, false},
        {"until action", DurationMode::untilAction, 1, false, false},
        {"turn based without duration", DurationMode::turnBased, std::nullopt, false, false},
        {"battle based at 0", DurationMode::battleBased, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each kind of tick gets a fresh unit, so that one cannot use up the duration the other is
        // tested on.
        for (bool onTurn : {true, false}) {
            auto u = unitWithStats(R"({"hp": 10})");
            auto& buff = u->addBuff(BuffDebuffInstance{.name = "B", .durationMode = c.mode,
                                                       .remainingDuration = c.remaining,
                                                       .statModifiers = {{"atk", 1}}});
            const std::string buffId = buff.id;
            const std::string debuffId =
                u->addDebuff(BuffDebuffInstance{.name = "D", .durationMode = c.mode, .remainingDuration = c.remaining})
                    .id;
            auto expired = onTurn ? u->tickBuffsDebuffsTurn() : u->tickBuffsDebuffsBattlePhase();
            const bool expires = onTurn ? c.expiresOnTurn : c.expiresOnBattle;
            if (expires) {
                EXPECT_EQ(expired, (std::vector<std::string>{buffId, debuffId}));  // buffs first
                EXPECT_TRUE(u->buffs.empty());
                EXPECT_EQ(u->buffAtkBonus, 0);
            } else {
                EXPECT_TRUE(expired.empty());
                EXPECT_EQ(u->buffs.size(), 1u);
                // A tick of the wrong kind leaves the count as it was, including an absent one.
                EXPECT_EQ(u->buffs[0].remainingDuration, c.remaining);
            }
        }
    }
    // A longer battle-based instance counts down without expiring.
    unit->addDebuff(timed("Slow", DurationMode::battleBased, 2, std::nullopt));
    // Going from 2 to 1 is not yet expiry, so no id is reported.
    EXPECT_TRUE(unit->tickBuffsDebuffsBattlePhase().empty());
    EXPECT_EQ(unit->debuffs[0].remainingDuration, 1);
}

TEST_F(UnitBuffTest, DamageOverTimeComesFromDebuffsOnly) {
    // Damage is counted per stack: 2 times 3 gives the 6 expected below.
    unit->addDebuff(BuffDebuffInstance{.name = "Venom", .stacks = 3, .dotDamage = 2, .dotManifest = "poison"});
    const std::string rotId = unit->addDebuff(BuffDebuffInstance{.name = "Rot", .dotDamage = 1}).id;
    // A damage of 0 and no damage at all are both left out of the result, so four debuffs yield
    // two entries.
    unit->addDebuff(BuffDebuffInstance{.name = "Numb", .dotDamage = 0});
    unit->addDebuff(BuffDebuffInstance{.name = "Weak"});
    unit->addBuff(BuffDebuffInstance{.name = "Thorns", .dotDamage = 5});
    auto dot = unit->calculateDoT();
    ASSERT_EQ(dot.size(), 2u);
    EXPECT_EQ(dot[0].damage, 6);
    EXPECT_EQ(dot[0].manifest, "poison");
    EXPECT_EQ(dot[1].damage, 1);
    EXPECT_EQ(dot[1].debuffId, rotId);
    EXPECT_EQ(dot[1].manifest, std::nullopt);
    EXPECT_EQ(unit->currentHp, 10);
}

}  // namespace
}  // namespace veyra
