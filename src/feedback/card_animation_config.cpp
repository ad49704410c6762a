/*
 * Reads a card's effect settings from JSON and writes them back. CardAnimationConfig::fromJson
 * chooses between two layouts: a nested one with an object per part, and a flat one whose keys,
 * such as "cast_vfx", give only effect and sound names. The nested reader and the writer hand each
 * part to its own fromJson or toJson, while the flat reader fills the parts directly and leaves
 * their other fields at the defaults. Writing produces the nested layout whichever one was read.
 * The readers carry their JSON path along, so that an error can name the place.
 */
#include "feedback/card_animation_config.h"

#include <cstdio>

namespace veyra {

namespace {

const char* const kRootPath = "$.vfx_config";

// A part key that holds anything but an object leaves the part absent.
template <class Part>
std::optional<Part> readPart(const JsonReader& json, std::string_view key) {
    const Json& value = json.json();
    auto it = value.find(std::string(key));
    // Only a missing key or a wrong kind is forgiven. An object goes to the part's own reader, and
    // what that throws reaches the caller.
    if (it == value.end() || !it->is_object()) return std::nullopt;
    return Part::fromJson(JsonReader(*it, json.pathOf(key)));
}

void putCommon(Json& out, const std::string& vfxId, const std::optional<std::string>& sfxId) {
    out["vfx_id"] = vfxId;
    // An absent sound leaves the key out; it is not written as null.
    if (sfxId) out["sfx_id"] = *sfxId;
}

std::string flashText(std::uint32_t argb) {
    // The '#', six digits and the terminator fill the buffer exactly. The mask below keeps the
    // number to six digits and drops the alpha byte, so 0xFFFF8000 is written as "#ff8000".
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(argb & 0xFFFFFFu));
    return buffer;
}

// Writer shared by the casting and level-up parts.
Json castingLayout(const std::string& vfxId, const std::optional<std::string>& sfxId, std::int64_t durationMs) {
    Json out = Json::object();
    putCommon(out, vfxId, sfxId);
    out["duration_ms"] = durationMs;
    return out;
}

}  // namespace

// Gives the colour as ARGB. A missing key, a value that is no string or a text of another length
// means no flash, whereas a text of the right length with a character that is not hexadecimal
// throws.
std::optional<std::uint32_t> readScreenFlash(const JsonReader& json, std::string_view key) {
    const Json& value = json.json();
    auto it = value.find(std::string(key));
    if (it == value.end() || !it->is_string()) return std::nullopt;
    std::string text = it->get<std::string>();
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash, 1);
    // Six digits carry no alpha, so FF makes the colour opaque: "#ff8000" becomes "FFff8000" and
    // is read as 0xFFFF8000.
    if (text.size() == 6) text = "FF" + text;
    else if (text.size() != 8) return std::nullopt;
    std::uint32_t argb = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else throw JsonFormatError(json.pathOf(key), "expected hexadecimal colour, got \"" + it->get<std::string>() + "\"");
        // Each digit moves the earlier ones up by four bits. The length check above leaves exactly
        // eight digits, which fill the 32 bits without losing any.
        argb = (argb << 4) | static_cast<std::uint32_t>(digit);
    }
    return argb;
}

CastingAnimation CastingAnimation::fromJson(const JsonReader& json) {
    CastingAnimation part;
    // The effect id is the one field asked for with requireString, here and in the other parts;
    // the others are optional or have a fallback.
    part.vfxId = json.requireString("vfx_id");
    part.sfxId = json.optString("sfx_id");
    part.durationMs = json.getStrictInt("duration_ms", kDefaultDurationMs);
    return part;
}

Json CastingAnimation::toJson() const { return castingLayout(vfxId, sfxId, durationMs); }

ProjectileAnimation ProjectileAnimation::fromJson(const JsonReader& json) {
    ProjectileAnimation part;
    part.vfxId = json.requireString("vfx_id");
    part.sfxId = json.optString("sfx_id");
    part.speed = json.getDouble("speed", kDefaultSpeed);
    part.arcHeight = json.optDouble("arc_height");
    part.homing = json.getBool("homing", false);
    return part;
}

Json ProjectileAnimation::toJson() const {
    Json out = Json::object();
    putCommon(out, vfxId, sfxId);
    out["speed"] = speed;
    if (arcHeight) out["arc_height"] = *arcHeight;
    // Left out when false, since false is the reader's fallback and the value reads back the same.
    // The speed is written even at its default.
    if (homing) out["homing"] = true;
    return out;
}

ImpactAnimation ImpactAnimation::fromJson(const JsonReader& json) {
    ImpactAnimation part;
    part.vfxId = json.requireString("vfx_id");
    part.sfxId = json.optString("sfx_id");
    part.screenShake = json.getBool("screen_shake", false);
    part.screenFlash = readScreenFlash(json, "screen_flash");
    part.screenFlashIntensity = json.getDouble("screen_flash_intensity", kDefaultFlashIntensity);
    part.durationMs = json.getStrictInt("duration_ms", kDefaultDurationMs);
    return part;
}

Json ImpactAnimation::toJson() const {
    Json out = Json::object();
    putCommon(out, vfxId, sfxId);
    if (screenShake) out["screen_shake"] = true;
    if (screenFlash) out["screen_flash"] = flashText(*screenFlash);
    // An exact comparison is enough, as it only asks whether the value is still the default that
    // fromJson falls back to.
    if (screenFlashIntensity != kDefaultFlashIntensity) out["screen_flash_intensity"] = screenFlashIntensity;
    out["duration_ms"] = durationMs;
    return out;
}

SummonAnimation SummonAnimation::fromJson(const JsonReader& json) {
    SummonAnimation part;
    part.vfxId = json.requireString("vfx_id");
    part.sfxId = json.optString("sfx_id");
    part.durationMs = json.getStrictInt("duration_ms", kDefaultDurationMs);
    part.spawnDelayMs = json.getStrictInt("spawn_delay_ms", kDefaultSpawnDelayMs);
    return part;
}

Json SummonAnimation::toJson() const {
    Json out = Json::object();
    putCommon(out, vfxId, sfxId);
    out["duration_ms"] = durationMs;
    out["spawn_delay_ms"] = spawnDelayMs;
    return out;
}

AttackAnimation AttackAnimation::fromJson(const JsonReader& json) {
    AttackAnimation part;
    part.vfxId = json.requireString("vfx_id");
    part.sfxId = json.optString("sfx_id");
    part.durationMs = json.getStrictInt("duration_ms", kDefaultDurationMs);
    // This part decides how the attack plays: with it the hit follows the projectile's flight,
    // without it the hit comes after half of durationMs.
    part.projectile = readPart<ProjectileAnimation>(json, "projectile");
    return part;
}

Json AttackAnimation::toJson() const {
    Json out = Json::object();
    putCommon(out, vfxId, sfxId);
    out["duration_ms"] = durationMs;
    if (projectile) out["projectile"] = projectile->toJson();
    return out;
}

DeathAnimation DeathAnimation::fromJson(const JsonReader& json) {
    DeathAnimation part;
    part.vfxId = json.requireString("vfx_id");
    part.sfxId = json.optString("sfx_id");
    part.durationMs = json.getStrictInt("duration_ms", kDefaultDurationMs);
    // Stays absent when the unit leaves no corpse effect; playDeath plays it only after its
    // callback.
    part.corpseVfxId = json.optString("corpse_vfx_id");
    return part;
}

Json DeathAnimation::toJson() const {
    Json out = Json::object();
    putCommon(out, vfxId, sfxId);
    out["duration_ms"] = durationMs;
    if (corpseVfxId) out["corpse_vfx_id"] = *corpseVfxId;
    return out;
}

LevelUpAnimation LevelUpAnimation::fromJson(const JsonReader& json) {
    LevelUpAnimation part;
    part.vfxId = json.requireString("vfx_id");
    part.sfxId = json.optString("sfx_id");
    part.durationMs = json.getStrictInt("duration_ms", kDefaultDurationMs);
    return part;
}

Json LevelUpAnimation::toJson() const { return castingLayout(vfxId, sfxId, durationMs); }

AbilityAnimation AbilityAnimation::fromJson(const JsonReader& json) {
    AbilityAnimation part;
    part.vfxId = json.requireString("vfx_id");
    part.sfxId = json.optString("sfx_id");
    // The text is kept as read; it is not checked here against a set of permitted values.
    part.targets = json.getString("targets", kDefaultTargets);
    // Uses the same part types as the top level, so an ability can have a projectile and an impact
    // of its own beside those of the card.
    part.projectile = readPart<ProjectileAnimation>(json, "projectile");
    part.impact = readPart<ImpactAnimation>(json, "impact");
    part.durationMs = json.getStrictInt("duration_ms", kDefaultDurationMs);
    return part;
}

Json AbilityAnimation::toJson() const {
    Json out = Json::object();
    putCommon(out, vfxId, sfxId);
    out["targets"] = targets;
    if (projectile) out["projectile"] = projectile->toJson();
    if (impact) out["impact"] = impact->toJson();
    out["duration_ms"] = durationMs;
    return out;
}

const CardAnimationConfig& CardAnimationConfig::empty() {
    // Built on the first call and shared from then on; fromJson returns a copy of it, so a caller
    // can change its result freely.
    static const CardAnimationConfig kEmpty{};
    return kEmpty;
}

CardAnimationConfig CardAnimationConfig::fromJson(const std::optional<Json>& vfxConfig) {
    // No value, a JSON null and {} all mean a card without animations. An empty array is not among
    // them and throws below.
    if (!vfxConfig || vfxConfig->is_null() || (vfxConfig->is_object() && vfxConfig->empty())) return empty();
    const Json& json = *vfxConfig;
    if (!json.is_object()) throw JsonFormatError(kRootPath, "expected object, got " + jsonKindName(json));
    // The mere presence of one of these keys selects the nested layout, whatever it holds: with
    // "attack": 5 the map is read as nested and the attack part stays absent. Flat keys beside it,
    // such as "cast_vfx", are then not read.
    for (const char* key : {"casting", "summon", "attack", "death"}) {
        if (json.contains(key)) return fromNestedJson(json);
    }
    // These two count only when they hold an object, so {"projectile": "x", "attack_vfx": "y"} is
    // still read as flat.
    for (const char* key : {"projectile", "impact"}) {
        auto it = json.find(key);
        if (it != json.end() && it->is_object()) return fromNestedJson(json);
    }
    return fromFlatJson(json);
}

// A part that throws ends the whole read, so no partly filled configuration is returned. The
// animation orchestrator then falls back to the empty one.
CardAnimationConfig CardAnimationConfig::fromNestedJson(const Json& vfxConfig) {
    JsonReader json(vfxConfig, kRootPath);
    CardAnimationConfig config;
    config.casting = readPart<CastingAnimation>(json, "casting");
    config.projectile = readPart<ProjectileAnimation>(json, "projectile");
    config.impact = readPart<ImpactAnimation>(json, "impact");
    config.summon = readPart<SummonAnimation>(json, "summon");
    config.attack = readPart<AttackAnimation>(json, "attack");
    config.death = readPart<DeathAnimation>(json, "death");
    config.levelUp = readPart<LevelUpAnimation>(json, "level_up");
    config.statusVfx = json.optString("status_vfx");
    config.statusSfx = json.optString("status_sfx");
    auto abilities = vfxConfig.find("ability");
    if (abilities != vfxConfig.end() && abilities->is_object()) {
        JsonReader abilityReader(*abilities, json.pathOf("ability"));
        for (const auto& [name, value] : abilities->items()) {
            // One entry that is no object is skipped and the other abilities are still read, the
            // same leniency as in readPart.
            if (!value.is_object()) continue;
            config.ability.insert_or_assign(name, AbilityAnimation::fromJson(JsonReader(value, abilityReader.pathOf(name))));
        }
    }
    return config;
}

CardAnimationConfig CardAnimationConfig::fromFlatJson(const Json& vfxConfig) {
    JsonReader json(vfxConfig, kRootPath);
    // The "_vfx" key decides whether the part exists; every other field is fixed.
    auto effect = [&](const char* vfxKey, const char* sfxKey) -> std::optional<std::pair<std::string, std::optional<std::string>>> {
        // A sound alone makes no part: {"cast_sfx": "x"} leaves casting absent. Past this check
        // the key exists, so requireString has only its value to judge.
        if (!vfxConfig.contains(vfxKey)) return std::nullopt;
        return std::make_pair(json.requireString(vfxKey), json.optString(sfxKey));
    };
    CardAnimationConfig config;
    // The braces fill members by position, here and below, so the effect id and the sound id must
    // stay the first two members of each part.
    if (auto e = effect("cast_vfx", "cast_sfx")) config.casting = CastingAnimation{e->first, e->second};
    if (auto e = effect("projectile_vfx", "projectile_sfx")) config.projectile = ProjectileAnimation{e->first, e->second};
    if (auto e = effect("impact_vfx", "impact_sfx")) config.impact = ImpactAnimation{e->first, e->second};
    if (auto e = effect("summon_vfx", "summon_sfx")) config.summon = SummonAnimation{e->first, e->second};
    if (auto e = effect("attack_vfx", "attack_sfx")) config.attack = AttackAnimation{e->first, e->second};
    if (auto e = effect("death_vfx", "death_sfx")) config.death = DeathAnimation{e->first, e->second};
    config.statusVfx = json.optString("status_vfx");
    config.statusSfx = json.optString("status_sfx");
    return config;
}

// A flat "cast_vfx": "a" comes out as a "casting" object with "vfx_id": "a" and the default
// duration. That key makes fromJson take the nested path when the result is read again.
Json CardAnimationConfig::toJson() const {
    Json out = Json::object();
    if (casting) out["casting"] = casting->toJson();
    if (projectile) out["projectile"] = projectile->toJson();
    if (impact) out["impact"] = impact->toJson();
    if (summon) out["summon"] = summon->toJson();
    if (attack) out["attack"] = attack->toJson();
    if (death) out["death"] = death->toJson();
    if (levelUp) out["level_up"] = levelUp->toJson();
    if (statusVfx) out["status_vfx"] = *statusVfx;
    if (statusSfx) out["status_sfx"] = *statusSfx;
    // Skipped when there are no abilities, so an empty configuration is written as {}, which
    // fromJson turns back into the empty one.
    if (!ability.empty()) {
        Json abilities = Json::object();
        for (const auto& [name, animation] : ability) abilities[name] = animation.toJson();
        out["ability"] = std::move(abilities);
    }
    return out;
}

}  // namespace veyra
