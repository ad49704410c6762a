#pragma once

#include <iosfwd>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace veyra {

// The AI groups roles and movement styles by their position: keep the order.
enum class AIRole { attacker, defender, support, control, finisher, utility, equipment, consumable };
enum class AIMovementStyle { aggressive, defensive, cautious, flanking, stationary };
enum class AICastTiming { early, midgame, late, emergency, reactive, proactive, any };
enum class AITargetPreference { any, champion, castle, unit, building, allyUnit, allyChampion };

inline constexpr std::array<AIRole, 8> kAIRoleValues = {
    AIRole::attacker, AIRole::defender, AIRole::support,   AIRole::control,
    AIRole::finisher, AIRole::utility,  AIRole::equipment, AIRole::consumable,
};
inline constexpr std::array<AIMovementStyle, 5> kAIMovementStyleValues = {
    AIMovementStyle::aggressive, AIMovementStyle::defensive, AIMovementStyle::cautious,
    AIMovementStyle::flanking,   AIMovementStyle::stationary,
};
inline constexpr std::array<AICastTiming, 7> kAICastTimingValues = {
    AICastTiming::early,    AICastTiming::midgame,   AICastTiming::late, AICastTiming::emergency,
    AICastTiming::reactive, AICastTiming::proactive, AICastTiming::any,
};
inline constexpr std::array<AITargetPreference, 7> kAITargetPreferenceValues = {
    AITargetPreference::any,      AITargetPreference::champion, AITargetPreference::castle,
    AITargetPreference::unit,     AITargetPreference::building, AITargetPreference::allyUnit,
    AITargetPreference::allyChampion,
};

// Value names ("finisher") and text forms ("AIRole.finisher").
std::string_view valueName(AIRole value);
std::string_view valueName(AIMovementStyle value);
std::string_view valueName(AICastTiming value);
std::string_view valueName(AITargetPreference value);
std::string toString(AIRole value);
std::string toString(AIMovementStyle value);
std::string toString(AICastTiming value);
std::string toString(AITargetPreference value);
// The text form, so that test failures and streams show names, not numbers.
std::ostream& operator<<(std::ostream& out, AIRole value);
std::ostream& operator<<(std::ostream& out, AIMovementStyle value);
std::ostream& operator<<(std::ostream& out, AICastTiming value);
std::ostream& operator<<(std::ostream& out, AITargetPreference value);

// Lenient parsing of hint texts: the value whose name equals the text exactly
// (case and blanks included), else the enumeration's default.
struct AIRoleExtension {
    static AIRole fromString(std::string_view text);  // default attacker
};
struct AIMovementStyleExtension {
    static AIMovementStyle fromString(std::string_view text);  // default aggressive
};
struct AICastTimingExtension {
    static AICastTiming fromString(std::string_view text);  // default any
};

// The target-preference vocabulary of card data, compared in lower case:
// "champion"/"king", "castle", "unit", "building", "ally_unit",
// "ally_champion"/"ally_king"; anything else is `any`.
AITargetPreference targetPreferenceFromText(std::string_view text);

// Conditions that must hold before the AI plays a card ("conditions").
struct AIConditions {
    std::optional<std::int64_t> minEnemiesNearby{};
    std::optional<double> maxFriendlyHpPercent{};
    std::optional<double> enemyKingHpPercentBelow{};  // a fraction of 1
    std::optional<bool> hasAllyInRange{};
    std::optional<double> ownHpPercentBelow{};
    std::optional<std::int64_t> minFlow{};
    std::optional<std::int64_t> minAllies{};
    std::optional<std::int64_t> maxAllies{};

    static AIConditions fromJson(const Json& json);
    static AIConditions fromJson(const JsonReader& reader);
    Json toJson() const;
};

// Hints for an item card ("item_ai").
struct AIItemConfig {
    std::optional<std::vector<std::string>> equipPriorityTargets{};
    std::optional<Json> useWhen{};  // a JSON object, carried unchanged
    std::optional<bool> holdForCombat{};
    std::optional<bool> protectItem{};
    std::optional<std::int64_t> activatePriority{};

    static AIItemConfig fromJson(const Json& json);
    static AIItemConfig fromJson(const JsonReader& reader);
    Json toJson() const;
};

// Hints for the AI opponents ("ai_tags"). The hint enumerations are held as
// the texts of the card data and parsed on demand.
struct AITags {
    std::optional<std::string> role{};
    std::optional<std::int64_t> priority{};
    std::optional<std::vector<std::string>> targetPreference{};  // in order of preference
    std::optional<std::string> movement{};
    std::optional<std::int64_t> threatLevel{};
    std::optional<bool> mustRemove{};
    std::optional<std::vector<std::string>> synergies{};
    std::optional<std::string> comboWith{};
    std::optional<std::string> castTiming{};
    std::optional<AIConditions> conditions{};
    std::optional<std::int64_t> setPriority{};
    std::optional<Json> activationConditions{};  // a JSON object, carried unchanged
    std::optional<AIItemConfig> itemAi{};

    AIRole roleEnum() const;
    AIMovementStyle movementEnum() const;
    AICastTiming castTimingEnum() const;
    // `targetPreference` through the vocabulary, in order; empty when absent.
    std::vector<AITargetPreference> targetPreferenceEnums() const;

    static AITags fromJson(const Json& json);
    static AITags fromJson(const JsonReader& reader);
    Json toJson() const;
};

}  // namespace veyra
