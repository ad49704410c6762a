#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_character.h"
#include "ai/ai_config.h"
#include "ai/ai_personality_configs.h"
#include "base/clock.h"
#include "base/json.h"

namespace veyra {

// One computer opponent: the character the screens show and the weights the
// AI's rules read. Read from a personality file (current version 2, or the
// older flat version 1, converted on reading); written in version 2.
struct AIPersonality {
    static constexpr std::int64_t kCurrentVersion = 2;

    std::string id{};
    std::string author = "system";
    bool enabled = true;
    std::optional<std::string> createdAt{};  // as the file gives it
    AICharacter character{};
    AIPersonalityMeta meta{};
    StrategyConfig strategy{};
    TargetingConfig targeting{};
    PositioningConfig positioning{};
    EconomyConfig economy{};
    CardPreferencesConfig cardPreferences{};
    RiskToleranceConfig riskTolerance{};
    TimingConfig timing{};
    TerritoryConfig territory{};

    // Throws JsonFormatError (naming the key path) for a file that cannot be
    // read: not an object, no "id", a required section missing, null or not an
    // object, or a value of the wrong kind.
    static AIPersonality fromJson(const Json& json);
    // The older flat form: "name" and "description" in place of a character,
    // the character's archetype and the meta inferred from the id.
    static AIPersonality fromJsonV1(const JsonReader& reader);
    static CharacterArchetype inferArchetype(const std::string& id);
    static std::int64_t inferDifficulty(const std::string& id);
    static std::vector<std::string> inferTags(const std::string& id);

    // Version 2, keys in file order. "updatedAt" (and "createdAt" when the
    // record has none) is the clock's local time.
    Json toJson(const Clock& clock = Clock::system()) const;

    // The built-in balanced personality used wherever none is at hand.
    static AIPersonality defaultPersonality();

    // "AIPersonality(<id>: <full name>)".
    std::string toString() const;

    // The controller settings that a personality implies; the rules read the
    // remaining values from the personality itself.
    AIConfig toAIConfig() const;

    bool operator==(const AIPersonality&) const = default;
};

// Personalities are loaded once and shared read-only.
using AIPersonalityPtr = std::shared_ptr<const AIPersonality>;

}  // namespace veyra
