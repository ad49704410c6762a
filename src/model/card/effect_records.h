#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/ordered.h"

namespace veyra {

// A structured cost of an effect ("cost_config").
struct EffectCost {
    std::string type{};
    std::int64_t amount = 1;
    bool isCost = true;  // false: a consequence rather than a cost to pay
    std::optional<Json> params{};  // a JSON object, carried unchanged

    static EffectCost fromJson(const Json& json);
    static EffectCost fromJson(const JsonReader& reader);
    Json toJson() const;
};

// A structured condition of an effect ("effect_condition").
struct EffectCondition {
    std::string type{};
    Json params = Json::object();  // carried unchanged
    std::optional<std::string> description{};

    static EffectCondition fromJson(const Json& json);
    static EffectCondition fromJson(const JsonReader& reader);
    Json toJson() const;
};

// A stat modification template of an effect ("stat_mods").
struct StatModTemplate {
    OrderedMap<std::string, std::int64_t> statChanges{};  // whole numbers only
    std::string durationType = "turn_based";
    std::optional<std::int64_t> durationValue{};
    bool stackable = false;
    std::string stackType = "replace";
    std::optional<std::int64_t> maxStacks{};
    std::optional<std::string> category{};
    std::optional<std::string> displayName{};
    std::optional<std::string> iconId{};

    static StatModTemplate fromJson(const Json& json);
    static StatModTemplate fromJson(const JsonReader& reader);
    Json toJson() const;
};

// A value that depends on a condition (elements of "conditional_values").
// The three values are any JSON, carried unchanged.
struct ConditionalValue {
    std::optional<Json> condition{};
    std::optional<Json> value{};
    std::optional<Json> elseValue{};
    std::optional<std::string> description{};

    static ConditionalValue fromJson(const Json& json);
    static ConditionalValue fromJson(const JsonReader& reader);
    Json toJson() const;
};

}  // namespace veyra
