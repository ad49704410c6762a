/*
 * Pins how AI hints in a card's JSON become enumeration values and how those values turn back into
 * names. Hint text goes through AITags::fromJson and is decoded by the enum accessors, where an
 * unknown word yields a default instead of an error. Single hints must match exactly, while target
 * preferences ignore case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/card/ai_tags.h"

namespace veyra {
namespace {

struct HintCase {
    const char* tagsJson;
    AIRole role;
    AIMovementStyle movement;
    AICastTiming timing;
};

TEST(AITagsTest, HintTextsParseExactlyOrFallBackToTheDefault) {
    // Near misses count as unknown: "Finisher", "stationary " with its trailing space and the
    // toString form "AIRole.support" all give the default, the same as an absent key in "{}".
    const std::vector<HintCase> cases = {
        {"{}", AIRole::attacker, AIMovementStyle::aggressive, AICastTiming::any},
        {R"({"role": "finisher", "movement": "stationary", "cast_timing": "emergency"})", AIRole::finisher,
         AIMovementStyle::stationary, AICastTiming::emergency},
        {R"({"role": "Finisher", "movement": "stationary ", "cast_timing": ""})", AIRole::attacker,
         AIMovementStyle::aggressive, AICastTiming::any},
        {R"({"role": "consumable", "movement": "flanking", "cast_timing": "early"})", AIRole::consumable,
         AIMovementStyle::flanking, AICastTiming::early},
        {R"({"role": "AIRole.support", "movement": "teleport", "cast_timing": "ANY"})", AIRole::attacker,
         AIMovementStyle::aggressive, AICastTiming::any},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tagsJson);
        const AITags tags = AITags::fromJson(Json::parse(c.tagsJson));
        EXPECT_EQ(tags.roleEnum(), c.role);
        EXPECT_EQ(tags.movementEnum(), c.movement);
        EXPECT_EQ(tags.castTimingEnum(), c.timing);
    }
}

TEST(AITagsTest, EveryValueNameParsesBackToItself) {
    // These loops reach only the values listed in the three arrays, so a new enumerator must be
    // listed there to be covered.
    for (AIRole v : kAIRoleValues) EXPECT_EQ(AIRoleExtension::fromString(valueName(v)), v);
    for (AIMovementStyle v : kAIMovementStyleValues) EXPECT_EQ(AIMovementStyleExtension::fromString(valueName(v)), v);
    for (AICastTiming v : kAICastTimingValues) EXPECT_EQ(AICastTimingExtension::fromString(valueName(v)), v);
}

TEST(AITagsTest, TextFormsNameTheEnumerationAndValue) {
    EXPECT_EQ(toString(AIRole::attacker), "AIRole.attacker");
    EXPECT_EQ(toString(AIMovementStyle::stationary), "AIMovementStyle.stationary");
    EXPECT_EQ(toString(AICastTiming::midgame), "AICastTiming.midgame");
    EXPECT_EQ(toString(AITargetPreference::allyChampion), "AITargetPreference.allyChampion");
    // The AI groups roles and movement styles by position.
    EXPECT_EQ(static_cast<int>(AIRole::consumable), 7);
    // Inserting or reordering enumerators ahead of these two shifts their numbers and breaks the
    // grouping.
    EXPECT_EQ(static_cast<int>(AIMovementStyle::stationary), 4);
}

TEST(AITagsTest, TargetPreferencesUseTheCardVocabularyInLowerCase) {
    const AITags tags = AITags::fromJson(Json::parse(
        R"({"target_preference": ["KING", "ally_king", "dragons", "Champion", "castle", "unit", "Building",
                                  "ally_unit", "ALLY_CHAMPION", "ally unit"]})"));
    // One result comes out per entry, in input order with duplicates kept. Unknown words such as
    // "dragons" or "ally unit" become any and are not dropped; "KING" becomes champion.
    const std::vector<AITargetPreference> expected = {
        AITargetPreference::champion, AITargetPreference::allyChampion, AITargetPreference::any,
        AITargetPreference::champion, AITargetPreference::castle,       AITargetPreference::unit,
        AITargetPreference::building, AITargetPreference::allyUnit,     AITargetPreference::allyChampion,
        AITargetPreference::any,
    };
    EXPECT_EQ(tags.targetPreferenceEnums(), expected);
    // An absent list gives no preferences at all, not a single any.
    EXPECT_TRUE(AITags{}.targetPreferenceEnums().empty());
}

}  // namespace
}  // namespace veyra
