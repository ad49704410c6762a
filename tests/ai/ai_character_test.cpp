/*
 * Checks how an AI character and its AI metadata are read from JSON and written back. The tests
 * parse literal text or fill an object in code, then compare fields, whole objects or the written
 * form. Refusals are seen through two helpers that turn a JsonFormatError into its message. The
 * tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_character.h"

namespace veyra {
namespace {

// Only JsonFormatError becomes text; another exception leaves the helper and fails the test. The
// result "no error" equals none of the expected messages, so input accepted by mistake fails the
// comparison too.
std::string characterError(const std::string& text) {
    try {
        AICharacter::fromJson(parseJson(text));
    } catch (const JsonFormatError& e) {
        return e.what();
    }
    return "no error";
}

std::string metaError(const std::string& text) {
    try {
        AIPersonalityMeta::fromJson(parseJson(text));
    } catch (const JsonFormatError& e) {
        return e.what();
    }
    return "no error";
}

TEST(AICharacterTest, AbsentAndSparseObjectsGiveTheDefaults) {
    const AICharacter none = AICharacter::fromJson(Json());
    EXPECT_EQ(none.name, "Unknown");
    EXPECT_EQ(none.fullName(), "Unknown");
    EXPECT_EQ(none.archetype, CharacterArchetype::coolStrategist);
    EXPECT_EQ(none.appearance.primaryColor, "#808080");
    EXPECT_EQ(none.appearance.secondaryColor, "#606060");
    EXPECT_EQ(none.appearance.accentColor, "#A0A0A0");
    EXPECT_FALSE(none.appearance.isTemp);
    EXPECT_EQ(none.personality.speechStyle, "neutral");
    EXPECT_EQ(none.lore.faction, "neutral");

    const AICharacter named = AICharacter::fromJson(parseJson(R"({"name": "Orla", "extra": [1, 2]})"));
    // The expected object is the defaults with just the name changed, so one equality shows that
    // the unknown key "extra" is ignored and that no other compared field moved.
    AICharacter expected = none;
    expected.name = "Orla";
    EXPECT_EQ(named, expected);
    EXPECT_EQ(named.title, "");
    EXPECT_EQ(named.gender, "neutral");
    EXPECT_EQ(named.age, "adult");
    EXPECT_EQ(named.fullName(), "Orla");

    expected.title = "The Quiet Flame";
    EXPECT_EQ(expected.fullName(), "Orla, The Quiet Flame");

    // An explicit null counts as an absent key for a string, an object, a nested field and an enum
    // alike. Inside a list it does not: a null at killConfirm[0] is refused below.
    const AICharacter nulls = AICharacter::fromJson(
        parseJson(R"({"name": null, "appearance": null, "lore": {"faction": null}, "archetype": null})"));
    EXPECT_EQ(nulls, none);
}

TEST(AICharacterTest, ArchetypesReadAndWriteTheirIds) {
    struct Case {
        CharacterArchetype value;
        std::string name;
        std::string jsonId;
    };
    using A = CharacterArchetype;
    // Rows must stand in the order of kCharacterArchetypeValues, since the loop compares the two
    // by index.
    const std::vector<Case> cases = {
        {A::hotBloodedAttacker, "hotBloodedAttacker", "hot_blooded_attacker"},
        {A::coolStrategist, "coolStrategist", "cool_strategist"},
        {A::patientSiegeMaster, "patientSiegeMaster", "patient_siege_master"},
        {A::stoicGuardian, "stoicGuardian", "stoic_guardian"},
        {A::coldAssassin, "coldAssassin", "cold_assassin"},
        {A::cunningTrickster, "cunningTrickster", "cunning_trickster"},
        {A::nobleCommander, "nobleCommander", "noble_commander"},
        {A::chaoticWildcard, "chaoticWildcard", "chaotic_wildcard"},
    };
    // This check is fatal because the loop indexes the array by row, and a longer table would read
    // past its end. It also makes an archetype added to the array without a row fail here.
    ASSERT_EQ(cases.size(), kCharacterArchetypeValues.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kCharacterArchetypeValues[i], c.value);
        EXPECT_EQ(valueName(c.value), c.name);
        EXPECT_EQ(CharacterArchetypeJson::toJson(c.value), c.jsonId);
        AICharacter character;
        character.archetype = c.value;
        const Json written = character.toJson();
        EXPECT_EQ(written["archetype"], c.jsonId);
        EXPECT_EQ(AICharacter::fromJson(written).archetype, c.value);
    }
    // Ids match exactly, so other letter case, the C++ name, an unknown word and empty text fall
    // back to coolStrategist without an error. A number in place of the text is an error instead,
    // as the next test shows.
    for (const std::string text : {"Cold_assassin", "COLD_ASSASSIN", "coldAssassin", "berserker", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CharacterArchetypeJson::fromJson(text), A::coolStrategist);
    }
    EXPECT_EQ(CharacterArchetypeJson::fromJson(std::nullopt), A::coolStrategist);
}

TEST(AICharacterTest, WrongKindsNameTheirKeyPath) {
    struct Case {
        std::string json;
        std::string error;
    };
    // Paths start at $, add .key for a member and [index], counted from 0, for a list element. In
    // ["tea", 2] the first element passes, so the message names likes[1].
    const std::vector<Case> cases = {
        {R"({"name": 3})", "$.name: expected string, got integer"},
        {R"({"archetype": 1})", "$.archetype: expected string, got integer"},
        {R"({"appearance": "red"})", "$.appearance: expected object, got string"},
        {R"({"appearance": {"isTemp": "no"}})", "$.appearance.isTemp: expected boolean, got string"},
        {R"({"appearance": {"primaryColor": 8421504}})", "$.appearance.primaryColor: expected string, got integer"},
        {R"({"personality": {"traits": "brave"}})", "$.personality.traits: expected array, got string"},
        {R"({"personality": {"likes": ["tea", 2]}})", "$.personality.likes[1]: expected string, got integer"},
        {R"({"lore": []})", "$.lore: expected object, got array"},
        {R"({"voiceLines": {"killConfirm": [null]}})", "$.voiceLines.killConfirm[0]: expected string, got null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(characterError(c.json), c.error);
    }
    EXPECT_EQ(characterError("[]"), "$: expected object, got array");
}

TEST(AIPersonalityMetaTest, ReadsStrictIntegersAndWritesAbsentValuesAsNull) {
    const AIPersonalityMeta defaults = AIPersonalityMeta::fromJson(parseJson(R"({"tags": ["swift"]})"));
    EXPECT_EQ(defaults.difficulty, 3);
    EXPECT_TRUE(defaults.isUnlocked);
    // Comparing the dumped text fixes the key order as well as the values. Absent optionals are
    // written as null, not left out, and the read-back below relies on null meaning absent.
    EXPECT_EQ(defaults.toJson().dump(),
              R"({"difficulty":3,"recommendedFor":[],"counters":[],"counteredBy":[],"tags":["swift"],)"
              R"("unlockCondition":null,"isUnlocked":true,"storyChapter":null})");
    EXPECT_EQ(AIPersonalityMeta::fromJson(defaults.toJson()), defaults);

    const AIPersonalityMeta full = AIPersonalityMeta::fromJson(parseJson(
        R"({"difficulty": 5, "counters": ["a"], "unlockCondition": "beat_b", "isUnlocked": false, "storyChapter": 4})"));
    EXPECT_EQ(full.unlockCondition, "beat_b");
    EXPECT_EQ(full.storyChapter, 4);
    EXPECT_FALSE(full.isUnlocked);
    EXPECT_EQ(AIPersonalityMeta::fromJson(full.toJson()), full);

    // The JSON kind decides, not the value: 3.0 is refused although it is a whole number, and 1
    // does not pass for true.
    EXPECT_EQ(metaError(R"({"difficulty": 3.0})"), "$.difficulty: expected integer, got real");
    EXPECT_EQ(metaError(R"({"storyChapter": 2.5})"), "$.storyChapter: expected integer, got real");
    EXPECT_EQ(metaError(R"({"isUnlocked": 1})"), "$.isUnlocked: expected boolean, got integer");
    EXPECT_EQ(metaError(R"({"counteredBy": "x"})"), "$.counteredBy: expected array, got string");
}

TEST(AICharacterTest, AFullCharacterSurvivesARoundTrip) {
    AICharacter c;
    c.name = "Senna";
    c.title = "The Veiled";
    c.archetype = CharacterArchetype::cunningTrickster;
    c.gender = "female";
    c.age = "ageless";
    c.appearance = {"assets/ai_portraits/x.jpg", "assets/ai_portraits/x.jpg", "#112233", "#445566", "#778899", true};
    c.personality = {{"sly", "calm"}, {"riddles"}, {"noise"}, "whispering"};
    c.lore = {"A short bio.", "A backstory.", "A motive.", "moon court"};
    c.voiceLines.greeting = {"Hello."};
    c.voiceLines.killConfirm = {"Gone.", "Quiet now."};
    const Json written = c.toJson();
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
    // Vector equality is order-sensitive, so this fixes the order of the written keys. The extra
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "title", "archetype", "gender", "age", "appearance",
                                              "personality", "lore", "voiceLines"}));
    EXPECT_EQ(written["appearance"].dump(),
              R"({"avatarPath":"assets/ai_portraits/x.jpg","portraitPath":"assets/ai_portraits/x.jpg",)"
              R"("primaryColor":"#112233","secondaryColor":"#445566","accentColor":"#778899","isTemp":true})");
    // Just two of the ten lists are filled; the others must still be written, as empty arrays.
    EXPECT_EQ(written["voiceLines"].dump(),
              R"({"greeting":["Hello."],"turnStart":[],"attacking":[],"takingDamage":[],"winning":[],"losing":[],)"
              R"("thinking":[],"taunt":[],"lowHealth":[],"killConfirm":["Gone.","Quiet now."]})");
    EXPECT_EQ(AICharacter::fromJson(written), c);
}

}  // namespace
}  // namespace veyra
