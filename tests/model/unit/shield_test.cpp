/*
 * Exercises shields from creation to their end, and their text and JSON forms. The fixture's clock
 * and id generator feed short factory helpers, so ids can be predicted. Damage runs through a list
 * of shields from the front: previewShieldAbsorption works out the outcome, while
 * absorbWithShields lowers the values and drops shields that reach 0. A battle-phase tick is the
 * other way to end, and there the shield just answers whether it is finished.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/clock.h"
#include "base/id_generator.h"
#include "model/unit/shield.h"

namespace veyra {
namespace {

class ShieldTest : public testing::Test {
protected:
    FakeClock clock{1'700'000'000'000'007};
    // Must stay declared after the clock: members are initialised in declaration order, and the
    // generator is constructed from the clock.
    IdGenerator ids{clock};

    ShieldInstance permanent(std::int64_t value, ShieldOptions options = {}) {
        return ShieldInstance::createPermanentShield(value, 1, std::move(options), ids);
    }
    ShieldInstance decaying(std::int64_t value) { return ShieldInstance::createDecayingShield(value, 1, {}, ids); }
    // A duration of nullopt makes a timed shield that ticks do not end.
    ShieldInstance timed(std::int64_t value, std::optional<std::int64_t> duration) {
        return ShieldInstance::createTimedShield(value, 1, duration, {}, ids);
    }
};

TEST_F(ShieldTest, FactoriesFillValuesIdsAndEmptyGrants) {
    auto shield = ShieldInstance::createTimedShield(10, 4, 2, {.displayName = "Ward", .manifestFilter = {{"fire"}}},
                                                    ids);
    // The first number is the clock value divided by 1000, and the 7 matches the remainder.
    EXPECT_EQ(shield.id, "shield_1700000000000_7");
    EXPECT_EQ(shield.type, ShieldType::timed);
    EXPECT_EQ(shield.currentValue, 10);
    EXPECT_EQ(shield.maxValue, 10);
    EXPECT_EQ(shield.remainingDuration, 2);
    EXPECT_EQ(shield.appliedBattlePhase, 4);
    EXPECT_EQ(shield.displayName, "Ward");
    EXPECT_FALSE(shield.sourceCardId);
    EXPECT_FALSE(shield.hasBonuses());
    // A decaying shield needs no duration, because its value is the countdown.
    EXPECT_FALSE(decaying(3).remainingDuration);
    EXPECT_NE(permanent(1).id, permanent(1).id);  // frozen clock, still unique
    EXPECT_TRUE(permanent(1, {.grantedAbilities = {"taunt"}}).hasBonuses());
    EXPECT_TRUE(permanent(1, {.grantedManifestDef = {{"fire", 1}}}).hasBonuses());
}

TEST_F(ShieldTest, BattlePhaseTicksByKind) {
    struct Case {
        const char* name;
        ShieldInstance shield;
        std::vector<bool> answers;
        std::vector<std::string> displays;  // after each tick
    };
    // Absorbing 2 of 3 leaves 1. Decay goes on from the current value, not from the maximum, so a
    // single tick now ends this shield.
    auto absorbedToOne = decaying(3);
    absorbedToOne.absorb(2);
    // answers[i] is what tick i + 1 returns, true once the shield has ended. The timed shield with
    // duration 2 answers false at 1 phase left and true at 0, although its value is still 10.
    const std::vector<Case> cases = {
        {"decaying 3", decaying(3), {false, false, true}, {"2 (decays)", "1 (decays)", "0 (decays)"}},
        {"decaying absorbed to 1", absorbedToOne, {true}, {"0 (decays)"}},
        {"timed 2 ends whatever its value", timed(10, 2), {false, true}, {"1 phases", "0 phases"}},
        {"timed without duration", timed(10, std::nullopt), {false, false, false}, {"∞", "∞", "∞"}},
        {"permanent", permanent(5), {false, false, false}, {"Permanent", "Permanent", "Permanent"}},
    };
    // Taken by value, since ticking changes the shield and the cases are const.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(c.shield.tickBattlePhase(), c.answers[i]) << "tick " << i + 1;
            EXPECT_EQ(c.shield.durationDisplay(), c.displays[i]);
        }
    }
    EXPECT_EQ(timed(10, 2).currentValue, 10);
}

TEST_F(ShieldTest, AbsorbsNewestFirstAndRemovesEmptiedShields) {
    // Newest first: A (3, no filter), then B (5, fire only).
    auto a = permanent(3);
    auto b = permanent(5, {.manifestFilter = {{"fire"}}});
    struct Case {
        const char* name;
        std::vector<ShieldInstance> shields;
        std::int64_t damage;
        const char* manifest;
        std::int64_t remaining;
        std::vector<std::int64_t> valuesLeft;
    };
    auto zero = permanent(0);
    // For 6 fire damage, A takes 3 and is removed, then B takes the other 3 and keeps 2. For 4
    // physical damage, the filtered B is skipped even at the front, A takes 3, and 1 gets through.
    // With zero damage nothing is cleaned up, so a shield already at 0 stays in the list.
    const std::vector<Case> cases = {
        {"filter skipped", {a, b}, 6, "slash", 3, {5}},
        {"both absorb", {a, b}, 6, "fire", 0, {2}},
        {"physical passes filters", {b, a}, 4, "physical", 1, {5}},
        {"exactly empties", {a}, 3, "fire", 0, {}},
        {"older kept partly", {permanent(4), permanent(5)}, 6, "slash", 0, {3}},
        {"zero damage changes nothing", {a, zero}, 0, "fire", 0, {3, 0}},
        {"negative damage passes", {a}, -2, "fire", -2, {3}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // The preview has to run first, because absorbWithShields changes the list it is given.
        // Both must then agree on the absorbed and the remaining amount.
        auto preview = previewShieldAbsorption(c.shields, c.damage, c.manifest);
        auto before = c.shields;
        EXPECT_EQ(preview.remaining, c.remaining);
        auto result = absorbWithShields(c.shields, c.damage, c.manifest);
        EXPECT_EQ(result.remaining, c.remaining);
        EXPECT_EQ(result.absorbed, preview.absorbed);
        // Absorbed plus remaining gives the damage back, also for negative input: -2 remains -2,
        // so 0 was absorbed.
        EXPECT_EQ(result.absorbed, c.damage - c.remaining);
        std::vector<std::int64_t> values;
        for (const auto& s : c.shields) values.push_back(s.currentValue);
        EXPECT_EQ(values, c.valuesLeft);
    }
}

TEST_F(ShieldTest, TextForms) {
    auto fresh = permanent(5);
    // The numbers are current value and maximum; "universal" stands for a missing filter.
    EXPECT_EQ(fresh.toString(), "Shield(" + fresh.id + ": 5/5 permanent [universal])");
    auto filtered = ShieldInstance::createDecayingShield(4, 1, {.manifestFilter = {{"fire", "frost"}}}, ids);
    filtered.absorb(1);
    // The absorbed point lowers the current value to 3, while the maximum keeps the starting 4.
    // Filter entries are joined with a plus sign.
    EXPECT_EQ(filtered.toString(), "Shield(" + filtered.id + ": 3/4 decaying [fire+frost])");
    EXPECT_EQ(toString(ShieldType::timed), "ShieldType.timed");
}

TEST_F(ShieldTest, FogCopySharesNoCollection) {
    auto shield = permanent(5, {.manifestFilter = {{"fire"}}, .grantedStats = {{"atk", 2}}});
    auto copy = shield.copyForFog();
    // Equality is checked before the edits below. They then change a list, a map and a plain value
    // in the copy, and the original must keep its own.
    EXPECT_EQ(copy, shield);
    copy.manifestFilter->push_back("frost");
    copy.grantedStats["atk"] = 7;
    copy.absorb(2);
    EXPECT_EQ(shield.manifestFilter->size(), 1u);
    EXPECT_EQ(shield.grantedStats.at("atk"), 2);
    EXPECT_EQ(shield.currentValue, 5);
}

TEST_F(ShieldTest, JsonWritesNullsForAbsentValuesAndRoundTrips) {
    auto bare = timed(6, std::nullopt);
    // Comparing the raw text also fixes the order of the keys. Absent optionals are written as
    // null, while the grants, all empty here, are left out altogether.
    EXPECT_EQ(bare.toJson().dump(),
              R"({"id":")" + bare.id +
                  R"(","type":"timed","currentValue":6,"maxValue":6,"remainingDuration":null,)"
                  R"("manifestFilter":null,"appliedBattlePhase":1,"sourceCardId":null,"displayName":null})");
    EXPECT_EQ(ShieldInstance::fromJson(bare.toJson()), bare);

    auto full = ShieldInstance::createTimedShield(
        8, 3, 2,
        {.displayName = "Aegis",
         .sourceCardId = "c1",
         .manifestFilter = {{"fire"}},
         .grantedStats = {{"def", 1}, {"atk", 2}},
         .grantedManifestAtk = {{"fire", 1}},
         .grantedManifestDef = {{"frost", 2}},
         .grantedAbilities = {"taunt"}},
        ids);
    Json json = full.toJson();
    // The order of insertion is kept: def was given first and stays ahead of atk, which sorting by
    // name would reverse.
    EXPECT_EQ(json["grantedStats"].dump(), R"({"def":1,"atk":2})");
    // Going through text and the parser checks the written form too, not just the Json object in
    // memory.
    auto back = ShieldInstance::fromJson(parseJson(json.dump()));
    EXPECT_EQ(back, full);
    EXPECT_EQ(back.toJson(), json);

    struct Case {
        const char* json;
        const char* path;
    };
    // The error path must name the faulty field, whether its value is unknown, it is missing, or
    // it has the wrong type, as with a plain string where a list belongs.
    const std::vector<Case> bad = {
        {R"({"id":"s","type":"sturdy","currentValue":1,"maxValue":1,"appliedBattlePhase":1})", "$.type"},
        {R"({"id":"s","type":"timed","maxValue":1,"appliedBattlePhase":1})", "$.currentValue"},
        {R"({"id":"s","type":"timed","currentValue":1,"maxValue":1,"appliedBattlePhase":1,)"
         R"("manifestFilter":"fire"})",
         "$.manifestFilter"},
    };
    for (const auto& c : bad) {
        try {
            ShieldInstance::fromJson(parseJson(c.json));
            // Without this line a call that throws nothing would pass, as the expectation sits in
            // the catch block.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const JsonFormatError& e) {
            EXPECT_EQ(e.path(), c.path);
        }
    }
}

}  // namespace
}  // namespace veyra
