/*
 * Pins down how a buff or debuff record counts stacks and turns, scales its modifiers, prints
 * itself, is copied and travels through JSON. Most tests start from makeBuff, change the few
 * fields they care about and compare the result with a table of cases. The JSON tests go from
 * record to text and back, then feed damaged input to the reader and check which key the error
 * names. Key order and exact text are part of what is tested, so reordering fields in the writer
 * breaks these tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <vector>

#include "base/clock.h"
#include "base/id_generator.h"
#include "model/unit/buff_debuff.h"

namespace veyra {
namespace {

// The one duration goes into both the remaining and the maximum field, so a record starts at full
// length, or with neither set when no value is given. Fields not named here keep their defaults,
// such as the single stack that the JSON and duration tests count on.
BuffDebuffInstance makeBuff(DurationMode mode, std::optional<std::int64_t> remaining = std::nullopt) {
    return BuffDebuffInstance{
        .id = "bd_test",
        .type = BuffDebuffType::debuff,
        .category = BuffDebuffCategory::curse,
        .name = "Cursed",
        .sourceName = "Witch",
        .durationMode = mode,
        .remainingDuration = remaining,
        .maxDuration = remaining,
        .appliedTurn = 4,
        .appliedBattlePhase = 4,
    };
}

TEST(BuffDebuffTest, AddStacksRespectsMaxStacks) {
    struct Case {
        std::int64_t stacks;
        std::optional<std::int64_t> maxStacks;
        std::int64_t add;
        bool changed;
        std::int64_t after;
    };
    // The total is cut off at the maximum: 4 + 2 with a maximum of 5 gives 5. Zero and negative
    // amounts change nothing, so addStacks cannot be used to take stacks away.
    const std::vector<Case> cases = {
        {1, std::nullopt, 2, true, 3},
        {3, 3, 1, false, 3},
        {4, 5, 2, true, 5},
        {1, std::nullopt, 0, false, 1},
        {2, 5, -1, false, 2},
        {1, 0, 1, false, 1},  // a ceiling below 1 holds at one stack
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stacks << " + " << c.add);
        auto buff = makeBuff(DurationMode::permanent);
        buff.stacks = c.stacks;
        buff.maxStacks = c.maxStacks;
        // The answer tells whether the count moved, not whether the whole amount fitted: 4 + 2
        // under a maximum of 5 is true although one stack is lost.
        EXPECT_EQ(buff.addStacks(c.add), c.changed);
        EXPECT_EQ(buff.stacks, c.after);
    }
}

TEST(BuffDebuffTest, EffectiveModifiersMultiplyByStacksInOrder) {
    auto buff = makeBuff(DurationMode::permanent);
    buff.stacks = 2;
    buff.statModifiers = {{"def", -1}, {"atk", 3}};
    buff.manifestAtkModifiers = {{"fire", 2}};
    buff.manifestDefModifiers = {{"frost", -4}};
    // Each value is multiplied by the stack count when it is read, sign included: def -1 with 2
    // stacks gives -2.
    EXPECT_EQ(buff.getEffectiveStatModifiers(), (StatModifierMap{{"def", -2}, {"atk", 6}}));
    EXPECT_EQ(buff.getEffectiveManifestAtkModifiers(), (StatModifierMap{{"fire", 4}}));
    EXPECT_EQ(buff.getEffectiveManifestDefModifiers(), (StatModifierMap{{"frost", -8}}));
    // The stored value must stay the amount for one stack, or a second read would multiply it
    // again.
    EXPECT_EQ(buff.statModifiers.at("atk"), 3);
}

TEST(BuffDebuffTest, TickTurnCountsOnlyTurnBasedAndStackingModes) {
    struct Case {
        DurationMode mode;
        std::optional<std::int64_t> remaining;
        std::vector<bool> answers;
        std::optional<std::int64_t> after;
    };
    // True comes back just once, on the tick that reaches zero: 2 goes to 1 (false), to 0 (true)
    // and then stays at 0 (false). A missing or negative duration never runs out this way, and the
    // other modes keep their number untouched, even at 1.
    const std::vector<Case> cases = {
        {DurationMode::turnBased, 2, {false, true, false}, 0},
        {DurationMode::stacking, 1, {true, false}, 0},
        {DurationMode::turnBased, std::nullopt, {false}, std::nullopt},
        {DurationMode::turnBased, -1, {false}, -1},
        {DurationMode::battleBased, 1, {false, false}, 1},
        {DurationMode::permanent, 1, {false}, 1},
        {DurationMode::endOfTurn, 1, {false, false}, 1},
        {DurationMode::untilAction, 1, {false, false}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.mode));
        auto buff = makeBuff(c.mode, c.remaining);
        // The ticks run on one record, so each answer depends on the ticks before it.
        for (bool expected : c.answers) EXPECT_EQ(buff.tickTurn(), expected);
        EXPECT_EQ(buff.remainingDuration, c.after);
    }
}

TEST(BuffDebuffTest, RefreshRestoresMaxDuration) {
    auto buff = makeBuff(DurationMode::turnBased, 3);
    buff.tickTurn();
    buff.refreshDuration();
    EXPECT_EQ(buff.remainingDuration, 3);
    // Without a maximum there is nothing to restore, so the refresh keeps the 2 left by the tick
    // instead of clearing it.
    buff.maxDuration.reset();
    buff.tickTurn();
    buff.refreshDuration();
    EXPECT_EQ(buff.remainingDuration, 2);
}

TEST(BuffDebuffTest, DurationDisplayAndTextForm) {
    struct Case {
        DurationMode mode;
        std::optional<std::int64_t> remaining;
        std::int64_t stacks;
        const char* display;
        const char* text;
    };
    // The number is shown for the turn, stacking and battle modes, with a question mark when it is
    // unset; the end-of-turn and action modes ignore it. The stack count appears in the text only
    // above one. A permanent effect has a display sign, but its text form leaves the brackets out
    // altogether.
    const std::vector<Case> cases = {
        {DurationMode::turnBased, 1, 2, "1T", "BuffDebuff(Cursed x2 (1T))"},
        {DurationMode::stacking, 3, 1, "3T", "BuffDebuff(Cursed (3T))"},
        {DurationMode::turnBased, std::nullopt, 1, "?T", "BuffDebuff(Cursed (?T))"},
        {DurationMode::battleBased, 2, 1, "2B", "BuffDebuff(Cursed (2B))"},
        {DurationMode::battleBased, std::nullopt, 1, "?B", "BuffDebuff(Cursed (?B))"},
        {DurationMode::permanent, std::nullopt, 3, "∞", "BuffDebuff(Cursed x3)"},
        {DurationMode::endOfTurn, 1, 1, "EOT", "BuffDebuff(Cursed (EOT))"},
        {DurationMode::untilAction, 1, 1, "Act", "BuffDebuff(Cursed (Act))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto buff = makeBuff(c.mode, c.remaining);
        buff.stacks = c.stacks;
        EXPECT_EQ(buff.durationDisplay(), c.display);
        EXPECT_EQ(buff.toString(), c.text);
    }
    // These texts carry the enum's name in front, while JSON holds the bare value such as
    // "turnBased", so toString cannot stand in for the JSON spelling.
    EXPECT_EQ(toString(DurationMode::turnBased), "DurationMode.turnBased");
    EXPECT_EQ(toString(BuffDebuffCategory::curse), "BuffDebuffCategory.curse");
    EXPECT_EQ(toString(BuffDebuffType::debuff), "BuffDebuffType.debuff");
}

TEST(BuffDebuffTest, ParseDurationModeAcceptsBothSpellingsOfEveryMode) {
    // Matching is exact, including case, so "Battle_Based" is refused. Unknown or empty text gives
    // no mode rather than a default, and the JSON reader reports an unknown mode as an error.
    const std::vector<std::pair<const char*, std::optional<DurationMode>>> cases = {
        {"permanent", DurationMode::permanent},       {"turnBased", DurationMode::turnBased},
        {"turn_based", DurationMode::turnBased},      {"battleBased", DurationMode::battleBased},
        {"battle_based", DurationMode::battleBased},  {"endOfTurn", DurationMode::endOfTurn},
        {"end_of_turn", DurationMode::endOfTurn},     {"untilAction", DurationMode::untilAction},
        {"until_action", DurationMode::untilAction},  {"stacking", DurationMode::stacking},
        {"Battle_Based", std::nullopt},               {"", std::nullopt},
        {"end_of_cycle", std::nullopt},
    };
    for (const auto& [text, mode] : cases) EXPECT_EQ(parseDurationMode(text), mode) << text;
}

TEST(BuffDebuffTest, FogCopySharesNothingAndIsVisible) {
    auto buff = makeBuff(DurationMode::turnBased, 2);
    buff.statModifiers = {{"atk", 1}};
    buff.grantedAbilities = {"flying"};
    buff.visibleToEnemy = false;
    auto copy = buff.copyForFog();
    EXPECT_TRUE(copy.visibleToEnemy);
    // Once the flag is put back the two records are equal, which shows that visibility is the one
    // thing copyForFog changes here.
    copy.visibleToEnemy = false;
    EXPECT_EQ(copy, buff);
    // Changing a map, a list and the duration in the copy must leave the original alone, or a
    // change to what the enemy sees would alter the real effect.
    copy.statModifiers["atk"] = 9;
    copy.grantedAbilities.push_back("stealth");
    copy.tickTurn();
    EXPECT_EQ(buff.statModifiers.at("atk"), 1);
    EXPECT_EQ(buff.grantedAbilities.size(), 1u);
    EXPECT_EQ(buff.remainingDuration, 2);
}

TEST(BuffDebuffTest, IdsKeepTheirShapeAndStayUniqueOnAFrozenClock) {
    // The clock never moves, so the second id can differ only if the generator itself sees to it.
    // In the first id the reading is split before its last three digits: 1700000000123 and 456.
    FakeClock clock(1'700'000'000'123'456);
    IdGenerator ids(clock);
    auto first = generateBuffDebuffId(ids);
    auto second = generateBuffDebuffId(ids);
    EXPECT_EQ(first, "bd_1700000000123_456");
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::regex_match(second, std::regex(R"(bd_\d+_\d+)"))) << second;
    // Building a record draws no id from anywhere: ids come from the match's generator.
    EXPECT_EQ(BuffDebuffInstance{}.id, "");
}

TEST(BuffDebuffJsonTest, MinimalInstanceWritesOnlyTheElevenAlwaysKeys) {
    auto buff = makeBuff(DurationMode::battleBased);
    buff.maxDuration.reset();
    // The writer is expected to put true under visibleToEnemy even though the field is false, so
    // this flag cannot be recovered from the JSON.
    buff.visibleToEnemy = false;
    Json json = buff.toJson();
    std::vector<std::string> keys;
    // Keys are gathered in the order they were written and compared as a list, so a key in the
    // wrong place fails just like a missing one.
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    const std::vector<std::string> expected = {"id",     "type",           "category",      "name",
                                               "sourceName", "durationMode", "stacks",        "canBeDispelled",
                                               "visibleToEnemy", "appliedTurn", "appliedBattlePhase"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(json.dump(),
              R"({"id":"bd_test","type":"debuff","category":"curse","name":"Cursed","sourceName":"Witch",)"
              R"("durationMode":"battleBased","stacks":1,"canBeDispelled":true,"visibleToEnemy":true,)"
              R"("appliedTurn":4,"appliedBattlePhase":4})");
}

TEST(BuffDebuffJsonTest, FullInstanceRoundTripsWithKeysInFieldOrder) {
    // The optional fields are filled so that their keys appear. The modifiers put "speed" before
    // "atk", so sorting by name anywhere on the way would show up in the text checked below.
    // Visibility keeps its default, which the round trip needs because the writer puts out true.
    BuffDebuffInstance buff{
        .id = "bd_1_2",
        .type = BuffDebuffType::buff,
        .category = BuffDebuffCategory::magical,
        .name = "Blessed",
        .description = "Shines",
        .sourceCardId = "aura:priest",
        .sourceName = "Priest",
        .iconId = "icon_bless",
        .durationMode = DurationMode::stacking,
        .remainingDuration = 2,
        .maxDuration = 3,
        .stacks = 2,
        .maxStacks = 4,
        .canBeDispelled = false,
        .statModifiers = {{"speed", 1}, {"atk", 2}},
        .manifestAtkModifiers = {{"holy", 3}},
        .manifestDefModifiers = {{"shadow", 1}},
        .grantedAbilities = {"flying", "taunt"},
        .removedAbilities = {"stealth"},
        .dotDamage = 1,
        .dotManifest = "holy",
        .combatCondition = CombatCondition{.targetKarma = "chaos", .targetMaxHpPercent = 0.5},
        .appliedTurn = 7,
        .appliedBattlePhase = 6,
        .applyVfxId = "a",
        .tickVfxId = "t",
        .expireVfxId = "e",
    };
    Json json = buff.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    const std::vector<std::string> expected = {
        "id",        "type",        "category",       "name",           "description",
        "sourceCardId", "sourceName", "iconId",       "durationMode",   "remainingDuration",
        "maxDuration", "stacks",    "maxStacks",      "canBeDispelled", "statModifiers",
        "manifestAtkModifiers", "manifestDefModifiers", "grantedAbilities", "removedAbilities", "dotDamage",
        "dotManifest", "visibleToEnemy", "combatCondition", "appliedTurn", "appliedBattlePhase",
        "applyVfxId", "tickVfxId",  "expireVfxId"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(json["statModifiers"].dump(), R"({"speed":1,"atk":2})");
    // The nested condition has its own key style with underscores, unlike the keys of the record
    // around it.
    EXPECT_EQ(json["combatCondition"].dump(), R"({"target_karma":"chaos","target_max_hp_percent":0.5})");
    // Going through text and the parser, not just the Json object, also covers what parsing does
    // to key order and numbers.
    auto back = BuffDebuffInstance::fromJson(parseJson(json.dump()));
    EXPECT_EQ(back, buff);
    EXPECT_EQ(back.toJson(), json);
}

TEST(BuffDebuffJsonTest, ReaderDefaultsAndErrors) {
    // This holds just the required keys, so the checks below show the defaults. The reader takes
    // "turn_based" as well, though the writer uses "turnBased", and drops the fraction of a
    // whole-number field: 2.9 becomes 2.
    const char* minimal =
        R"({"id":"x","type":"buff","category":"poison","name":"n","sourceName":"s",)"
        R"("durationMode":"turn_based","appliedTurn":2.9,"appliedBattlePhase":1})";
    auto buff = BuffDebuffInstance::fromJson(parseJson(minimal));
    EXPECT_EQ(buff.durationMode, DurationMode::turnBased);
    EXPECT_EQ(buff.stacks, 1);
    EXPECT_TRUE(buff.canBeDispelled);
    EXPECT_EQ(buff.appliedTurn, 2);
    EXPECT_FALSE(buff.remainingDuration);

    struct Case {
        const char* patch;
        const char* path;
        const char* message;
    };
    // Each patch spoils one key, and the error path must lead to the exact spot, down to the entry
    // inside a map, as in "$.statModifiers.atk". Where the message is null only the path is
    // compared, which leaves the wording free.
    const std::vector<Case> cases = {
        {R"({"id":null})", "$.id", "$.id: missing required key"},
        {R"({"type":"boon"})", "$.type", R"($.type: unknown BuffDebuffType "boon")"},
        {R"({"category":"fire"})", "$.category", R"($.category: unknown BuffDebuffCategory "fire")"},
        {R"({"durationMode":"forever"})", "$.durationMode", R"($.durationMode: unknown DurationMode "forever")"},
        {R"({"stacks":"2"})", "$.stacks", nullptr},
        {R"({"statModifiers":{"atk":"1"}})", "$.statModifiers.atk", nullptr},
        {R"({"combatCondition":{"target_karma":3}})", "$.combatCondition.target_karma", nullptr},
        {R"({"combatCondition":[]})", "$.combatCondition", nullptr},
        {R"({"appliedBattlePhase":null})", "$.appliedBattlePhase", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patch);
        // The text is parsed anew for each case because the patch changes the object in place, and
        // earlier damage would otherwise carry over.
        Json json = parseJson(minimal);
        // In a merge patch null removes the key, so the null cases test a missing key, not a key
        // that holds null.
        json.merge_patch(parseJson(c.patch));
        try {
            BuffDebuffInstance::fromJson(json);
            // Without this a reader that accepts the bad input would pass unnoticed, since the
            // checks sit in the catch block.
            ADD_FAILURE() << "no error";
        } catch (const JsonFormatError& e) {
            EXPECT_EQ(e.path(), c.path);
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

}  // namespace
}  // namespace veyra
