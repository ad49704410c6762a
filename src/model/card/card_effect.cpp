/*
 * Reads and writes one effect entry of a card and answers questions about its damage and value.
 * Both fromJson overloads end in readEffect at level 0; it calls readChainedEffects, which calls
 * readEffect again one level deeper for each chained entry, so the nesting count travels down as
 * an argument. The target text is turned into a kind during reading, and the blast tests combine
 * that kind with the effect text.
 */
#include "model/card/card_effect.h"

#include "base/text.h"
#include "model/card/record_json.h"

namespace veyra {


bool CardEffect::dealsSpellDamage() const {
    return effect == "damage" || effect == "damage_all_enemies" || effect == "damage_all_visible_enemies";
}

// Also true for a blast limited to sight, so a caller must ask blastsEnemiesInSight to tell the
// two apart. Either text or target is enough: "damage" aimed at allVisibleEnemies is true for both
// tests.
bool CardEffect::blastsEveryEnemy() const {
    return effect == "damage_all_enemies" || kind() == TargetKind::allEnemies || blastsEnemiesInSight();
}

bool CardEffect::blastsEnemiesInSight() const {
    return effect == "damage_all_visible_enemies" || kind() == TargetKind::allVisibleEnemies;
}

std::optional<std::int64_t> CardEffect::effectiveIntValue() const {
    // Presence decides, not size: an `intValue` of 0 wins over a `value` of 3.
    if (intValue) return intValue;
    if (!value) return std::nullopt;
    if (auto n = jsonStrictInteger(*value)) return n;
    if (value->is_string()) return parseWholeNumber(value->get_ref<const std::string&>());
    return std::nullopt;
}

CardEffect CardEffect::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

namespace {

// `level` counts the "chained_effects" lists above this effect.
CardEffect readEffect(const JsonReader& r, std::size_t level);

std::optional<std::vector<CardEffect>> readChainedEffects(const JsonReader& r, std::size_t level) {
    return r.optObjectList("chained_effects", [level](const JsonReader& chained) {
        // A card's own effect has level 0 and its chained entries level 1. An effect at level 16
        // can still be read, but an entry in its own chained list arrives here with `level` 16 and
        // is refused before any recursion.
        if (level >= CardEffect::kMaxChainDepth) {
            throw JsonFormatError(chained.path(), "chained_effects nested deeper than " +
                                                      std::to_string(CardEffect::kMaxChainDepth) + " levels");
        }
        return readEffect(chained, level + 1);
    });
}

CardEffect readEffect(const JsonReader& r, std::size_t level) {
    CardEffect e;
    e.trigger = r.requireString("trigger");
    e.effect = r.requireString("effect");
    e.description = r.getString("description", "");
    e.target = r.optString("target");
    // Must follow the line that reads `target`; parsed earlier, it would see an absent text.
    e.targetKind = parseTargetKind(e.target);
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
    e.chainedEffects = readChainedEffects(r, level);
    e.chainCondition = r.optString("chain_condition");
    e.tags = r.optStringList("tags");
    e.iconId = r.optString("icon_id");
    e.devNotes = r.optString("dev_notes");
    e.abilities = r.optStringList("abilities");
    e.stat = r.optString("stat");
    return e;
}

}  // namespace

CardEffect CardEffect::fromJson(const JsonReader& r) { return readEffect(r, 0); }

// `targetKind` is not written, since reading derives it again from "target". Chained effects come
// out through the same record helper as the other lists.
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
