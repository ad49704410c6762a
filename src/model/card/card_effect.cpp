#include "model/card/card_effect.h"

#include <charconv>

#include "model/card/record_json.h"

namespace veyra {

namespace {

// A decimal whole number with an optional sign, blanks around it allowed.
std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> CardEffect::effectiveIntValue() const {
    if (intValue) return intValue;
    if (!value) return std::nullopt;
    if (value->is_number_integer()) {
        if (value->is_number_unsigned()) {
            auto u = value->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        }
        return value->get<std::int64_t>();
    }
    if (value->is_string()) return parseWholeNumber(value->get_ref<const std::string&>());
    return std::nullopt;
}

CardEffect CardEffect::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

CardEffect CardEffect::fromJson(const JsonReader& r) {
    CardEffect e;
    e.trigger = r.requireString("trigger");
    e.effect = r.requireString("effect");
    e.description = r.getString("description", "");
    e.target = r.optString("target");
    e.radius = optAny(r, "radius");
    e.value = optAny(r, "value");
    e.intValue = r.optInt("int_value");
    e.valueMap = r.optObject("value_map");
    e.statMods = optRecord<StatModTemplate>(r, "stat_mods");
    e.conditionalValues = optRecordList<ConditionalValue>(r, "conditional_values");
    e.condition = optAny(r, "condition");
    e.effectCondition = optRecord<EffectCondition>(r, "effect_condition");
    e.phaseCondition = r.optString("phase_condition");
    e.duration = r.optString("duration");
    e.frequency = r.optString("frequency");
    e.maxStacks = r.optInt("max_stacks");
    e.cost = optAny(r, "cost");
    e.costConfig = optRecord<EffectCost>(r, "cost_config");
    e.vfx = optRecord<EffectVFXConfig>(r, "vfx");
    e.sfx = optRecord<EffectSFXConfig>(r, "sfx");
    e.projectile = optRecord<ProjectileConfig>(r, "projectile");
    e.abilityVfxConfig = optRecord<AbilityVFXConfig>(r, "abilityVfxConfig");
    e.chainedEffects = optRecordList<CardEffect>(r, "chained_effects");
    e.chainCondition = r.optString("chain_condition");
    e.tags = r.optStringList("tags");
    e.iconId = r.optString("icon_id");
    e.devNotes = r.optString("dev_notes");
    e.abilities = r.optStringList("abilities");
    e.stat = r.optString("stat");
    return e;
}

Json CardEffect::toJson() const {
    Json out = Json::object();
    out["trigger"] = trigger;
    out["effect"] = effect;
    out["description"] = description;
    putOptional(out, "target", target);
    putOptional(out, "radius", radius);
    putOptional(out, "value", value);
    putOptional(out, "int_value", intValue);
    putOptional(out, "value_map", valueMap);
    putRecord(out, "stat_mods", statMods);
    putRecordList(out, "conditional_values", conditionalValues);
    putOptional(out, "condition", condition);
    putRecord(out, "effect_condition", effectCondition);
    putOptional(out, "phase_condition", phaseCondition);
    putOptional(out, "duration", duration);
    putOptional(out, "frequency", frequency);
    putOptional(out, "max_stacks", maxStacks);
    putOptional(out, "cost", cost);
    putRecord(out, "cost_config", costConfig);
    putRecord(out, "vfx", vfx);
    putRecord(out, "sfx", sfx);
    putRecord(out, "projectile", projectile);
    putRecord(out, "abilityVfxConfig", abilityVfxConfig);
    putRecordList(out, "chained_effects", chainedEffects);
    putOptional(out, "chain_condition", chainCondition);
    putOptional(out, "tags", tags);
    putOptional(out, "icon_id", iconId);
    putOptional(out, "dev_notes", devNotes);
    putOptional(out, "abilities", abilities);
    putOptional(out, "stat", stat);
    return out;
}

}  // namespace veyra
