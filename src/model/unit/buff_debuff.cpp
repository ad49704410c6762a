/*
 * Handles the life of one buff or debuff: stacking, counting down, scaling its modifiers, and
 * turning it into text or JSON. Modifiers are stored per stack and multiplied only when asked for,
 * so addStacks changes the effective values without touching the maps. tickTurn reports when time
 * runs out but removes nothing; acting on that is left to the caller. toJson and fromJson share
 * their key names, so a renamed key has to change in both.
 */
#include "model/unit/buff_debuff.h"

#include <string_view>

#include "base/numeric.h"

namespace veyra {

namespace {

constexpr std::string_view kInfinity = "∞";
constexpr std::string_view kUnknownDuration = "?";
constexpr std::string_view kEndOfTurn = "EOT";
constexpr std::string_view kUntilAction = "Act";

// A modifier of -3 at 2 stacks gives -6; the stored map keeps the -3.
StatModifierMap timesStacks(const StatModifierMap& perStack, std::int64_t stacks) {
    StatModifierMap out;
    for (const auto& [key, value] : perStack) out[key] = value * stacks;
    return out;
}

std::string countOrUnknown(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string(kUnknownDuration);
}

template <class T>
void putIfSet(Json& out, const char* key, const std::optional<T>& value) {
    // Tests presence, not value: a set 0 is written, while an unset field leaves its key out
    // altogether.
    if (value) out[key] = *value;
}

}  // namespace

std::string generateBuffDebuffId(IdGenerator& ids) { return ids.buffId(); }

StatModifierMap BuffDebuffInstance::getEffectiveStatModifiers() const { return timesStacks(statModifiers, stacks); }

StatModifierMap BuffDebuffInstance::getEffectiveManifestAtkModifiers() const {
    return timesStacks(manifestAtkModifiers, stacks);
}

StatModifierMap BuffDebuffInstance::getEffectiveManifestDefModifiers() const {
    return timesStacks(manifestDefModifiers, stacks);
}

bool BuffDebuffInstance::addStacks(std::int64_t count) {
    if (count < 1) return false;
    if (!maxStacks) {
        stacks += count;
        return true;
    }
    // With 2 stacks, a ceiling of 3 and a count of 5, 7 is cut to 3 and the call answers true;
    // repeated, 8 is cut to 3 again and it answers false.
    std::int64_t next = clampSafe(stacks + count, 1, *maxStacks);
    // Also keeps a stack count already above the ceiling from being lowered, as fromJson does not
    // hold stacks to maxStacks.
    if (next <= stacks) return false;
    stacks = next;
    return true;
}

void BuffDebuffInstance::refreshDuration() {
    // Without a maxDuration the remaining time stays as it is, rather than being cleared.
    if (maxDuration) remainingDuration = maxDuration;
}

bool BuffDebuffInstance::tickTurn() {
    // Battle-based, end-of-turn and until-action instances are not counted down here, even when
    // they carry a remainingDuration.
    if (durationMode != DurationMode::turnBased && durationMode != DurationMode::stacking) return false;
    // An instance at 0 stops here, so expiry is reported once: from 2, successive calls answer
    // false, true, then false.
    if (!remainingDuration || *remainingDuration <= 0) return false;
    *remainingDuration -= 1;
    return *remainingDuration == 0;
}

std::string BuffDebuffInstance::durationDisplay() const {
    switch (durationMode) {
        case DurationMode::permanent: return std::string(kInfinity);
        case DurationMode::turnBased:
        case DurationMode::stacking: return countOrUnknown(remainingDuration) + "T";
        case DurationMode::battleBased: return countOrUnknown(remainingDuration) + "B";
        case DurationMode::endOfTurn: return std::string(kEndOfTurn);
        case DurationMode::untilAction: return std::string(kUntilAction);
    }
    return std::string(kInfinity);
}

BuffDebuffInstance BuffDebuffInstance::copyForFog() const {
    // A full copy, so its stacks and remaining time stay as they were when it was taken, whatever
    // later happens to the live instance.
    BuffDebuffInstance copy = *this;
    copy.visibleToEnemy = true;
    return copy;
}

std::string BuffDebuffInstance::toString() const {
    std::string out = "BuffDebuff(" + name;
    // A single stack shows no count, and a permanent effect no duration.
    if (stacks >= 2) out += " x" + std::to_string(stacks);
    if (durationMode != DurationMode::permanent) out += " (" + durationDisplay() + ")";
    return out + ")";
}

Json BuffDebuffInstance::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["type"] = valueName(type);
    out["category"] = valueName(category);
    out["name"] = name;
    putIfSet(out, "description", description);
    putIfSet(out, "sourceCardId", sourceCardId);
    out["sourceName"] = sourceName;
    putIfSet(out, "iconId", iconId);
    // Written in camelCase even if the mode was read from a snake-case spelling.
    out["durationMode"] = valueName(durationMode);
    putIfSet(out, "remainingDuration", remainingDuration);
    putIfSet(out, "maxDuration", maxDuration);
    out["stacks"] = stacks;
    putIfSet(out, "maxStacks", maxStacks);
    out["canBeDispelled"] = canBeDispelled;
    putUnlessEmpty(out, "statModifiers", statModifiers);
    putUnlessEmpty(out, "manifestAtkModifiers", manifestAtkModifiers);
    putUnlessEmpty(out, "manifestDefModifiers", manifestDefModifiers);
    putUnlessEmpty(out, "grantedAbilities", grantedAbilities);
    putUnlessEmpty(out, "removedAbilities", removedAbilities);
    putIfSet(out, "dotDamage", dotDamage);
    putIfSet(out, "dotManifest", dotManifest);
    // Every instance may be seen by the opponent.
    out["visibleToEnemy"] = true;
    if (combatCondition) out["combatCondition"] = combatCondition->toJson();
    out["appliedTurn"] = appliedTurn;
    out["appliedBattlePhase"] = appliedBattlePhase;
    putIfSet(out, "applyVfxId", applyVfxId);
    putIfSet(out, "tickVfxId", tickVfxId);
    putIfSet(out, "expireVfxId", expireVfxId);
    return out;
}

BuffDebuffInstance BuffDebuffInstance::fromJson(const JsonReader& reader) {
    // Read ahead of the initializer, where it is tested and then converted; when there is no child
    // the instance has no condition.
    auto condition = reader.child("combatCondition");
    // Designated initializers must follow the declaration order of the struct, so a new field goes
    // in the same place here. The require calls are for fields a record must have; stacks falls
    // back to 1 and both flags to true.
    return BuffDebuffInstance{
        .id = reader.requireString("id"),
        .type = requireEnum(reader, "type", &parseBuffDebuffType, "BuffDebuffType"),
        .category = requireEnum(reader, "category", &parseBuffDebuffCategory, "BuffDebuffCategory"),
        .name = reader.requireString("name"),
        .description = reader.optString("description"),
        .sourceCardId = reader.optString("sourceCardId"),
        .sourceName = reader.requireString("sourceName"),
        .iconId = reader.optString("iconId"),
        .durationMode = requireEnum(reader, "durationMode", &parseDurationMode, "DurationMode"),
        .remainingDuration = reader.optInt("remainingDuration"),
        .maxDuration = reader.optInt("maxDuration"),
        .stacks = reader.getInt("stacks", 1),
        .maxStacks = reader.optInt("maxStacks"),
        .canBeDispelled = reader.getBool("canBeDispelled", true),
        .statModifiers = reader.getIntMap("statModifiers"),
        .manifestAtkModifiers = reader.getIntMap("manifestAtkModifiers"),
        .manifestDefModifiers = reader.getIntMap("manifestDefModifiers"),
        .grantedAbilities = reader.getStringList("grantedAbilities"),
        .removedAbilities = reader.getStringList("removedAbilities"),
        .dotDamage = reader.optInt("dotDamage"),
        .dotManifest = reader.optString("dotManifest"),
        .visibleToEnemy = reader.getBool("visibleToEnemy", true),
        .combatCondition = condition ? std::optional(CombatCondition::fromJson(*condition)) : std::nullopt,
        .appliedTurn = reader.requireInt("appliedTurn"),
        .appliedBattlePhase = reader.requireInt("appliedBattlePhase"),
        .applyVfxId = reader.optString("applyVfxId"),
        .tickVfxId = reader.optString("tickVfxId"),
        .expireVfxId = reader.optString("expireVfxId"),
    };
}

BuffDebuffInstance BuffDebuffInstance::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

}  // namespace veyra
