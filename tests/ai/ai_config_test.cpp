/*
 * Checks the AI's configuration values, the stance read from a strategy's text and the printed
 * names of the enumerations. Configurations are compared whole, so a change in one compared field
 * shows. Each test builds its own objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_config.h"
#include "ai/ai_personality.h"

namespace veyra {
namespace {

TEST(AIConfigTest, FixedAndPersonalityConfigurations) {
    EXPECT_EQ(AIConfig::idle(), (AIConfig{AIMode::skip, 0, false, 2}));
    EXPECT_EQ(AIConfig::basic(), (AIConfig{AIMode::basic, 600, true, 2}));

    AIPersonality p = AIPersonality::defaultPersonality();
    EXPECT_EQ(p.toAIConfig(), (AIConfig{AIMode::basic, 500, true, 2}));
    // Set together, these two changes raise the last field from 2 to 3; the mode, 500 and true
    // stay as in the check above.
    p.economy.preferCheapUnits = true;
    p.strategy.aggressionLevel = 0.9;
    EXPECT_EQ(p.toAIConfig(), (AIConfig{AIMode::basic, 500, true, 3}));
}

TEST(AIConfigTest, PreferredStanceNamesAStanceInAnyCase) {
    struct Case {
        std::string text;
        StrategicStance stance;
    };
    using S = StrategicStance;
    // The whole text must match, in any letter case: the leading space in " aggressive" is not
    // trimmed, and unmatched text, even empty, gives advancing.
    const std::vector<Case> cases = {
        {"aggressive", S::aggressive}, {"Aggressive", S::aggressive}, {"DEFENSIVE", S::defensive},
        {"defensive", S::defensive},   {"adaptive", S::advancing},    {"advancing", S::advancing},
        {"balanced", S::advancing},    {" aggressive", S::advancing}, {"", S::advancing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        StrategyConfig strategy;
        strategy.preferredStance = c.text;
        EXPECT_EQ(strategy.preferredStanceEnum(), c.stance);
    }
}

// toString puts the type's name before the value, while valueName gives the value alone.
TEST(AIConfigTest, EnumerationTextForms) {
    EXPECT_EQ(toString(AIMode::skip), "AIMode.skip");
    EXPECT_EQ(toString(AIMode::passive), "AIMode.passive");
    EXPECT_EQ(toString(AIMode::random), "AIMode.random");
    EXPECT_EQ(toString(AIMode::basic), "AIMode.basic");
    EXPECT_EQ(valueName(AIMode::basic), "basic");
    EXPECT_EQ(toString(StrategicStance::defensive), "StrategicStance.defensive");
    EXPECT_EQ(toString(StrategicStance::advancing), "StrategicStance.advancing");
    EXPECT_EQ(toString(StrategicStance::aggressive), "StrategicStance.aggressive");
}

}  // namespace
}  // namespace veyra
