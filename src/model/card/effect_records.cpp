/*
 * Converts four small effect records between JSON and structs: costs, conditions, stat
 * modification templates and conditional values. Each has a reader and a writer that must agree on
 * key names, and defaults are filled in while reading, so they appear explicitly when the record
 * is written again. Kinds and conditions are stored without being interpreted.
 */
#include "model/card/effect_records.h"

#include "model/card/record_json.h"

namespace veyra {

EffectCost EffectCost::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// Unlike the parameters of a condition, these stay optional, so a cost without "params" is kept
// apart from one with an empty object.
EffectCost EffectCost::fromJson(const JsonReader& r) {
    EffectCost c;
    c.type = r.requireString("type");
    c.amount = r.getInt("amount", 1);
    c.isCost = r.getBool("is_cost", true);
    c.params = r.optObject("params");
    return c;
}

Json EffectCost::toJson() const {
    Json out = Json::object();
    out["type"] = type;
    out["amount"] = amount;
    out["is_cost"] = isCost;
    putOptional(out, "params", params);
    return out;
}

EffectCondition EffectCondition::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

EffectCondition EffectCondition::fromJson(const JsonReader& r) {
    EffectCondition c;
    c.type = r.requireString("type");
    // Missing parameters become an empty object, which lets users of the condition look up keys
    // without a presence test. Writing the record back then yields an empty object where the input
    // had none.
    c.params = r.optObject("params").value_or(Json::object());
    c.description = r.optString("description");
    return c;
}

Json EffectCondition::toJson() const {
    Json out = Json::object();
    out["type"] = type;
    out["params"] = params;
    putOptional(out, "description", description);
    return out;
}

StatModTemplate StatModTemplate::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

StatModTemplate StatModTemplate::fromJson(const JsonReader& r) {
    StatModTemplate t;
    // Makes "stat_changes" mandatory, and runs before the map is read so that a missing key is
    // reported as such. An empty map is not rejected here.
    r.requirePresent("stat_changes");
    t.statChanges = readIntegerOnlyMap(r, "stat_changes");
    t.durationType = r.getString("duration_type", "turn_based");
    // Duration and stack limit are read independently of the duration type and the stackable flag;
    // no combination is checked against another.
    t.durationValue = r.optInt("duration_value");
    t.stackable = r.getBool("stackable", false);
    t.stackType = r.getString("stack_type", "replace");
    t.maxStacks = r.optInt("max_stacks");
    t.category = r.optString("category");
    t.displayName = r.optString("display_name");
    t.iconId = r.optString("icon_id");
    return t;
}

Json StatModTemplate::toJson() const {
    Json out = Json::object();
    out["stat_changes"] = mapToJson(statChanges);
    out["duration_type"] = durationType;
    putOptional(out, "duration_value", durationValue);
    out["stackable"] = stackable;
    out["stack_type"] = stackType;
    putOptional(out, "max_stacks", maxStacks);
    putOptional(out, "category", category);
    putOptional(out, "display_name", displayName);
    putOptional(out, "icon_id", iconId);
    return out;
}

ConditionalValue ConditionalValue::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// No key is required, so an empty object gives a record with all four fields absent. The first
// three accept any kind of JSON value, and choosing between value and elseValue is left to the
// caller.
ConditionalValue ConditionalValue::fromJson(const JsonReader& r) {
    ConditionalValue v;
    v.condition = optAny(r, "condition");
    v.value = optAny(r, "value");
    v.elseValue = optAny(r, "else_value");
    v.description = r.optString("description");
    return v;
}

// Uses the same four keys as the reader; the JSON field elseValue is stored under "else_value".
Json ConditionalValue::toJson() const {
    Json out = Json::object();
    putOptional(out, "condition", condition);
    putOptional(out, "value", value);
    putOptional(out, "else_value", elseValue);
    putOptional(out, "description", description);
    return out;
}

}  // namespace veyra
