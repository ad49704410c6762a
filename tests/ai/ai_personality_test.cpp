/*
 * Checks how an AI personality record is read from JSON, filled with defaults, refused with an
 * exact error message and written back. Most tests build their input as text: a set of empty
 * required sections is joined with extra keys, parsed, and handed to AIPersonality::fromJson, and
 * the result is compared with literal values or with a record built by hand. Refusals go through a
 * helper that turns the thrown JsonFormatError into its message, so the path and wording are part
 * of what is pinned. Writing is tested with a FakeClock, since toJson puts the current time into
 * the record. TimingConfig is tested directly, without any JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "services/local_timestamp.h"

namespace veyra {
namespace {

// The seven sections a file must have, each empty, as a fragment without the outer braces so that
// more keys can be joined to it. "territory" is not among them, because the reader accepts a file
// without it.
const char* const kSections = R"("strategy": {}, "targeting": {}, "positioning": {}, "economy": {},
    "cardPreferences": {}, "riskTolerance": {}, "timing": {})";

// A personality object with empty required sections, `extra` keys added and
// `sections` in place of the sections when given.
Json personalityJson(const std::string& extra, const std::string& sections = kSections) {
    // The sections go first and `extra` after a comma. With `"id": "p"` the text ends in
    // `"timing": {}, "id": "p"}`. An empty `extra` adds no comma, which would otherwise dangle
    // before the closing brace and spoil the JSON.
    std::string text = "{" + sections;
    if (!extra.empty()) text += ", " + extra;
    return parseJson(text + "}");
}

// For input that should be accepted: a JsonFormatError is not caught here and ends the calling
// test.
AIPersonality readPersonality(const std::string& extra) { return AIPersonality::fromJson(personalityJson(extra)); }

// Turns a refusal into a string, so that a test can compare the whole message, path included. When
// reading succeeds it returns "no error", so an expected refusal that does not happen shows up as
// a plain mismatch. Exceptions of other kinds pass through.
std::string readError(const Json& json) {
    try {
        AIPersonality::fromJson(json);
    } catch (const JsonFormatError& e) {
        return e.what();
    }
    return "no error";
}

// The input has no character at all, so the name that comes back is the fallback of whichever
// reader ran, and that tells the two apart. A version that is absent, null, 1 or negative goes to
// the version 1 reader; 2 and the higher 7 go to the version 2 reader.
TEST(AIPersonalityTest, ChoosesTheReaderByVersion) {
    struct Case {
        std::string extra;
        std::string characterName;  // the id for version 1, "Unknown" for version 2
    };
    const std::vector<Case> cases = {
        {R"("id": "p")", "p"},
        {R"("id": "p", "version": null)", "p"},
        {R"("id": "p", "version": 1)", "p"},
        {R"("id": "p", "version": -4)", "p"},
        {R"("id": "p", "version": 2)", "Unknown"},
        {R"("id": "p", "version": 7)", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(readPersonality(c.extra).character.name, c.characterName);
    }
    // The version is not converted: the string "2" and the real 2.0 are both refused, although
    // each looks like a valid number.
    EXPECT_EQ(readError(personalityJson(R"("id": "p", "version": "2")")), "$.version: expected integer, got string");
    EXPECT_EQ(readError(personalityJson(R"("id": "p", "version": 2.0)")), "$.version: expected integer, got real");
    // An array at the root is refused for its kind, but a null root gets past that check and fails
    // at the id. The same message shows that the id is asked for before the sections, which are
    // missing there too.
    EXPECT_EQ(readError(parseJson("[]")), "$: expected object, got array");
    EXPECT_EQ(readError(Json()), "$.id: missing required key");
}

// Version 1 files have no character or meta of their own, so both are worked out from the id,
// while name and description become the character's name and short biography.
TEST(AIPersonalityTest, VersionOneInfersCharacterAndMetaFromTheId) {
    struct Case {
        std::string id;
        CharacterArchetype archetype;
        std::int64_t difficulty;
        std::vector<std::string> tags;
    };
    using A = CharacterArchetype;
    // The id must match exactly. "King_hunter" differs from "king_hunter" in one capital and gets
    // the fallback of an unknown id: coolStrategist, difficulty 3 and no tags.
    const std::vector<Case> cases = {
        {"aggressive_rush", A::hotBloodedAttacker, 2, {"rush", "early_game", "high_risk"}},
        {"balanced_standard", A::coolStrategist, 3, {"balanced", "adaptive", "beginner_friendly"}},
        {"castle_siege", A::patientSiegeMaster, 4, {"siege", "late_game", "patient"}},
        {"defensive_turtle", A::stoicGuardian, 3, {"defensive", "safe", "counter"}},
        {"king_hunter", A::coldAssassin, 4, {"assassin", "focused", "finisher"}},
        {"King_hunter", A::coolStrategist, 3, {}},
        {"arcana_13_death", A::coolStrategist, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const AIPersonality p = readPersonality(R"("id": ")" + c.id + R"(", "name": "Old Name", "description": "Old text.")");
        EXPECT_EQ(p.character.name, "Old Name");
        EXPECT_EQ(p.character.title, "");
        EXPECT_EQ(p.character.archetype, c.archetype);
        EXPECT_EQ(p.character.lore.shortBio, "Old text.");
        EXPECT_EQ(p.meta.difficulty, c.difficulty);
        EXPECT_EQ(p.meta.tags, c.tags);
    }

    // Without name and description; a character or meta in a version-1 file is ignored.
    const AIPersonality bare =
        readPersonality(R"("id": "aggressive_rush", "author": "mira", "enabled": false, "createdAt": "2020-01-01T00:00:00.000",
                           "character": {"name": "Ignored"}, "meta": {"difficulty": 5})");
    // The expected record starts from the defaults and sets just what the input should change, so
    // the comparison at the end also catches a value leaking in from the ignored character or
    // meta. With no name in the input, the id serves as the character's name.
    AIPersonality expected;
    expected.id = "aggressive_rush";
    expected.author = "mira";
    expected.enabled = false;
    expected.character.name = "aggressive_rush";
    expected.character.archetype = CharacterArchetype::hotBloodedAttacker;
    expected.meta.difficulty = 2;
    expected.meta.tags = {"rush", "early_game", "high_risk"};
    EXPECT_EQ(bare, expected);
}

TEST(AIPersonalityTest, EmptySectionsGiveEveryDefaultAndTheWriterKeepsKeyOrder) {
    const AIPersonality p = readPersonality(R"("version": 2, "id": "plain")");
    AIPersonality expected;
    expected.id = "plain";
    EXPECT_EQ(p, expected);

    // The fake clock stands still unless it is advanced, so the time computed here is the same one
    // the writer puts into createdAt and updatedAt.
    const FakeClock clock;
    const std::string now = localIsoTimestamp(clock.nowMicros());
    const std::string text = p.toJson(clock).dump();
    // Comparing text rather than Json values also pins the key order and the difference between
    // 1.0 and 3. The character's part comes from its own writer, so a change of its layout does
    // not break this test. Note that territory is written although the input had none, and that
    // each king key repeats its champion counterpart.
    const std::string expectedText =
        R"({"id":"plain","version":2,"author":"system","enabled":true,"createdAt":")" + now +
        R"(","updatedAt":")" + now + R"(","character":)" + AICharacter{}.toJson().dump() +
        R"(,"meta":{"difficulty":3,"recommendedFor":[],"counters":[],"counteredBy":[],"tags":[],)"
        R"("unlockCondition":null,"isUnlocked":true,"storyChapter":null},)"
        R"("strategy":{"aggressionLevel":0.5,"retreatHealthThreshold":0.3,"structureHealthThreshold":0.5,)"
        R"("preferredStance":"adaptive","adaptiveStance":true},)"
        R"("targeting":{"championPriority":1.0,"kingPriority":1.0,"castlePriority":1.0,"unitPriority":1.0,)"
        R"("lowHpBonus":1.2,"highThreatBonus":1.2,"killSecureBonus":1.2},)"
        R"("positioning":{"forwardBias":1.0,"flankingBonus":0.8,"clusterPenalty":0.5,)"
        R"("championProximityWeight":1.2,"kingProximityWeight":1.2,"safetyWeight":1.0},)"
        R"("economy":{"flowEfficiencyTarget":0.85,"saveForBigUnits":false,"maxFlowToHold":3,"preferCheapUnits":false},)"
        R"("cardPreferences":{"unitPriority":1.0,"spellPriority":1.0,"trapPriority":1.0,"preferredRoles":[],"avoidedRoles":[]},)"
        R"("riskTolerance":{"suicideAttackThreshold":0.35,"tradeWillingness":1.0,"counterAttackTolerance":0.5},)"
        R"("timing":{"earlyGameAggression":0.9,"midGameAggression":1.0,"lateGameAggression":1.1,"turnThresholds":[3,7]},)"
        R"("territory":{"territoryWeight":1.0,"visionWeight":1.0,"antiTurtleWeight":1.0,"centerControlWeight":1.5,)"
        R"("earlyDeploymentUrgency":1.0,"minDeploymentRatio":0.3}})";
    EXPECT_EQ(text, expectedText);
}

TEST(AIPersonalityTest, ReadsTheOlderAliasesOnlyWhenTheMainKeyIsAbsent) {
    struct Case {
        std::string targeting;
        std::string positioning;
        double champion;
        double proximity;
    };
    // In the second row both spellings are present and the champion keys win, giving 1.5 and 0.25.
    // In the third a null championPriority counts as absent, so the king value 4 is taken, while
    // the empty positioning falls back to the default 1.2.
    const std::vector<Case> cases = {
        {R"({"kingPriority": 2.5})", R"({"kingProximityWeight": 3})", 2.5, 3.0},
        {R"({"kingPriority": 2.5, "championPriority": 1.5})", R"({"championProximityWeight": 0.25, "kingProximityWeight": 9})", 1.5, 0.25},
        {R"({"championPriority": null, "kingPriority": 4})", R"({})", 4.0, 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targeting);
        // The sections are spelled out in full here because targeting and positioning need bodies,
        // and appending them to kSections would give the object the same key twice.
        const std::string sections = R"("strategy": {}, "targeting": )" + c.targeting + R"(, "positioning": )" +
                                     c.positioning + R"(, "economy": {}, "cardPreferences": {}, "riskTolerance": {}, "timing": {})";
        const AIPersonality p = AIPersonality::fromJson(personalityJson(R"("id": "a", "version": 2)", sections));
        EXPECT_EQ(p.targeting.championPriority, c.champion);
        EXPECT_EQ(p.positioning.championProximityWeight, c.proximity);
        // The writer puts the value in force under the king keys, not the one that was read from
        // them: in the second row 2.5 goes in and 1.5 comes out.
        const Json written = p.toJson();
        EXPECT_EQ(written["targeting"]["kingPriority"], c.champion);
        EXPECT_EQ(written["positioning"]["kingProximityWeight"], c.proximity);
    }
}

TEST(AIPersonalityTest, RefusesMissingOrMistypedRequiredParts) {
    const std::vector<std::string> required = {"strategy", "targeting", "positioning", "economy",
                                               "cardPreferences", "riskTolerance", "timing"};
    // Both readers must refuse the same things, so each required section is tried under version 2
    // and version 1.
    for (const auto& version : {std::string(R"("version": 2)"), std::string(R"("version": 1)")}) {
        for (const auto& key : required) {
            SCOPED_TRACE(version + " " + key);
            Json json = personalityJson(R"("id": "p", )" + version);
            // The one document passes through three states: key gone, key null, key of the wrong
            // kind. The first two must give the same message; an array, even an empty one, is
            // reported as a wrong kind instead.
            json.erase(key);
            EXPECT_EQ(readError(json), "$." + key + ": missing required key");
            json[key] = nullptr;
            EXPECT_EQ(readError(json), "$." + key + ": missing required key");
            json[key] = Json::array();
            EXPECT_EQ(readError(json), "$." + key + ": expected object, got array");
        }
    }
    struct Case {
        std::string extra;
        std::string error;
    };
    // The sections are valid in these rows, so the fault named is the one in the extra keys. The
    // last row has no version and therefore reaches the version 1 reader, the one that takes a
    // top-level name.
    const std::vector<Case> cases = {
        {R"("version": 2)", "$.id: missing required key"},
        {R"("version": 2, "id": null)", "$.id: missing required key"},
        {R"("version": 2, "id": 12)", "$.id: expected string, got integer"},
        {R"("version": 2, "id": "p", "updatedAt": 5)", "$.updatedAt: expected string, got integer"},
        {R"("version": 2, "id": "p", "enabled": "yes")", "$.enabled: expected boolean, got string"},
        {R"("version": 2, "id": "p", "territory": 1)", "$.territory: expected object, got integer"},
        {R"("version": 2, "id": "p", "character": {"archetype": true})", "$.character.archetype: expected string, got boolean"},
        {R"("version": 2, "id": "p", "meta": {"difficulty": 2.0})", "$.meta.difficulty: expected integer, got real"},
        {R"("version": 2, "id": "p", "meta": {"storyChapter": 1.0})", "$.meta.storyChapter: expected integer, got real"},
        {R"("id": "p", "name": 4)", "$.name: expected string, got integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(readError(personalityJson(c.extra)), c.error);
    }
}

TEST(AIPersonalityTest, SectionValuesMustHaveTheirKinds) {
    struct Case {
        std::string section;
        std::string body;
        std::string error;
    };
    // Array positions in the paths count from zero, so the 7.0 in [3, 7.0] is reported at [1]. The
    // third threshold is checked as well, though the split into phases uses two. A bad alias is
    // reported under the key that was written, kingPriority, not under the champion key it stands
    // in for.
    const std::vector<Case> cases = {
        {"economy", R"({"maxFlowToHold": 3.0})", "$.economy.maxFlowToHold: expected integer, got real"},
        {"economy", R"({"saveForBigUnits": 1})", "$.economy.saveForBigUnits: expected boolean, got integer"},
        {"timing", R"({"turnThresholds": [3, 7.0]})", "$.timing.turnThresholds[1]: expected integer, got real"},
        {"timing", R"({"turnThresholds": [3, 7, 9.5]})", "$.timing.turnThresholds[2]: expected integer, got real"},
        {"timing", R"({"turnThresholds": 3})", "$.timing.turnThresholds: expected array, got integer"},
        {"strategy", R"({"aggressionLevel": "high"})", "$.strategy.aggressionLevel: expected number, got string"},
        {"strategy", R"({"preferredStance": 1})", "$.strategy.preferredStance: expected string, got integer"},
        {"targeting", R"({"kingPriority": "x"})", "$.targeting.kingPriority: expected number, got string"},
        {"cardPreferences", R"({"preferredRoles": "attacker"})", "$.cardPreferences.preferredRoles: expected array, got string"},
        {"territory", R"({"visionWeight": [1]})", "$.territory.visionWeight: expected number, got array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section + " " + c.body);
        Json json = personalityJson(R"("id": "p", "version": 2)");
        // Assigning replaces the empty section of that name, or adds the section in the case of
        // territory, which kSections lacks.
        json[c.section] = parseJson(c.body);
        EXPECT_EQ(readError(json), c.error);
    }
    // Integers widen into reals.
    EXPECT_EQ(readPersonality(R"("id": "p", "version": 2, "territory": {"centerControlWeight": 2})").territory.centerControlWeight, 2.0);
}

TEST(AIPersonalityTest, RoleListsAreKeptAsWrittenAndMatchExactNames) {
    const std::string sections = R"("strategy": {}, "targeting": {}, "positioning": {}, "economy": {},
        "cardPreferences": {"preferredRoles": ["Support", 3, "finisher", null, "finisher"], "avoidedRoles": ["finisher", {"x": 1}]},
        "riskTolerance": {}, "timing": {})";
    const AIPersonality p = AIPersonality::fromJson(personalityJson(R"("id": "p", "version": 2)", sections));
    const auto& prefs = p.cardPreferences;
    // "Support" with a capital does not match the support role. A role may stand in both lists at
    // once, as finisher does, and then both questions answer yes.
    EXPECT_FALSE(prefs.isPreferredRole(AIRole::support));
    EXPECT_TRUE(prefs.isPreferredRole(AIRole::finisher));
    EXPECT_TRUE(prefs.isAvoidedRole(AIRole::finisher));
    EXPECT_FALSE(prefs.isPreferredRole(AIRole::attacker));
    EXPECT_FALSE(prefs.isAvoidedRole(AIRole::support));
    // Held by value, because the object returned by toJson is gone at the end of this statement.
    // Entries that name no role, such as 3, null and an object, must survive writing, as must the
    // repeated "finisher".
    const Json written = p.toJson()["cardPreferences"];
    EXPECT_EQ(written["preferredRoles"].dump(), R"(["Support",3,"finisher",null,"finisher"])");
    EXPECT_EQ(written["avoidedRoles"].dump(), R"(["finisher",{"x":1}])");
}

TEST(TimingConfigTest, SplitsTurnsAtTheFirstTwoThresholds) {
    struct Case {
        std::vector<std::int64_t> thresholds;
        std::int64_t turn;
        AITimingPhase phase;
        double aggression;
    };
    using P = AITimingPhase;
    // With {3, 7}, turns up to 3 are early, 4 to 7 mid and 8 onwards late. Fewer than two
    // thresholds make every listed turn mid. The first threshold is tested before the second, so
    // {7, 3} calls turn 5 early and has no mid phase, and neither has {4, 4}. A third entry is
    // ignored: {2, 4, 1} puts turn 3 in mid.
    const std::vector<Case> cases = {
        {{3, 7}, 1, P::early, 0.9},  {{3, 7}, 3, P::early, 0.9}, {{3, 7}, 4, P::mid, 1.0},
        {{3, 7}, 7, P::mid, 1.0},    {{3, 7}, 8, P::late, 1.1},  {{3, 7}, 0, P::early, 0.9},
        {{5}, 1, P::mid, 1.0},       {{5}, 9, P::mid, 1.0},      {{}, 1, P::mid, 1.0},
        {{7, 3}, 5, P::early, 0.9},  {{7, 3}, 7, P::early, 0.9}, {{7, 3}, 8, P::late, 1.1},
        {{4, 4}, 4, P::early, 0.9},  {{4, 4}, 5, P::late, 1.1},  {{2, 4, 1}, 3, P::mid, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.thresholds) + " turn " + std::to_string(c.turn));
        TimingConfig timing;
        timing.turnThresholds = c.thresholds;
        EXPECT_EQ(timing.getPhaseForTurn(c.turn), c.phase);
        EXPECT_EQ(timing.getAggressionForTurn(c.turn), c.aggression);
    }
}

TEST(AIPersonalityTest, WritingAndReadingBackKeepsEveryValue) {
    AIPersonality p;
    p.id = "arcana_99_test";
    p.author = "tester";
    p.enabled = false;
    p.createdAt = "2026-01-02T03:04:05.678";
    p.character.name = "Wren";
    p.character.title = "The Lantern";
    p.character.archetype = CharacterArchetype::patientSiegeMaster;
    p.character.personality.traits = {"patient"};
    p.meta.difficulty = 4;
    p.meta.storyChapter = 2;
    p.meta.unlockCondition = "win_once";
    // These brace lists fill the fields in the order they are declared, so swapping two fields of
    // the same type would compile and silently move the values. Targeting and positioning have one
    // value fewer than their written form, since the king keys are not stored separately.
    p.strategy = {0.7, 0.15, 0.65, "Defensive", false};
    p.targeting = {2.1, 0.4, 0.6, 1.7, 1.3, 1.9};
    p.positioning = {1.6, 1.45, 0.1, 2.2, 0.55};
    p.economy = {0.95, true, 6, true};
    p.cardPreferences = {0.8, 1.6, 1.1, {"control", 7}, {"defender"}};
    p.riskTolerance = {0.7, 1.25, 0.2};
    p.timing = {0.5, 1.05, 1.6, {9, 4, 12}};
    p.territory = {1.3, 0.6, 0.2, 1.8, 0.75, 0.45};

    FakeClock clock;
    const Json written = p.toJson(clock);
    EXPECT_EQ(written["createdAt"], "2026-01-02T03:04:05.678");
    // Read back twice, once from the Json in memory and once through text, so that a real number
    // losing digits in dump would show up too.
    EXPECT_EQ(AIPersonality::fromJson(written), p);
    EXPECT_EQ(AIPersonality::fromJson(parseJson(written.dump())), p);

    // Without a creation time the record comes back with the writing time.
    p.createdAt.reset();
    // Moves the clock by a little over a second, so the time filled in differs from that of the
    // first write.
    clock.advanceMicros(1'234'567);
    const AIPersonality back = AIPersonality::fromJson(p.toJson(clock));
    EXPECT_EQ(back.createdAt, localIsoTimestamp(clock.nowMicros()));
    AIPersonality expected = p;
    // The time was checked just above; taking it over lets the next comparison cover all the other
    // fields.
    expected.createdAt = back.createdAt;
    EXPECT_EQ(back, expected);

    // A version-1 record is written in version 2 and read back unchanged.
    const AIPersonality old = readPersonality(R"("id": "castle_siege", "name": "Siege")");
    // Just the character is compared: the old record has no creation time, and writing gives it
    // one, so the whole records would differ.
    EXPECT_EQ(AIPersonality::fromJson(old.toJson(clock)).character, old.character);
}

TEST(AIPersonalityTest, TheBuiltInPersonalityIsBalanced) {
    const AIPersonality p = AIPersonality::defaultPersonality();
    EXPECT_EQ(p.toString(), "AIPersonality(default: Default, The Balanced)");
    EXPECT_EQ(p.author, "system");
    EXPECT_TRUE(p.enabled);
    EXPECT_FALSE(p.createdAt.has_value());
    EXPECT_EQ(p.character.archetype, CharacterArchetype::coolStrategist);
    EXPECT_EQ(p.character.lore.shortBio, "Fallback balanced personality");
    EXPECT_EQ(p.character.lore.backstory, "");
    EXPECT_EQ(p.character.lore.faction, "neutral");
    EXPECT_EQ(p.meta, AIPersonalityMeta{});
    // An otherwise empty file with the same id must agree with the built-in personality in these
    // three sections, so a default changed in one place alone is noticed.
    AIPersonality plain = AIPersonality::fromJson(personalityJson(R"("id": "default", "version": 2)"));
    EXPECT_EQ(plain.strategy, p.strategy);
    EXPECT_EQ(plain.territory, p.territory);
    EXPECT_EQ(plain.timing, p.timing);
}

}  // namespace
}  // namespace veyra
