/*
 * Converts the visual, sound, projectile and ability-visual settings of a card between JSON and
 * plain structs. For each struct the Json overload of fromJson wraps its argument in a JsonReader
 * and hands it to the reader overload, which holds the mapping; toJson writes the same keys back.
 * Fallbacks filled in while reading are written out as ordinary values, so a saved record states
 * them even when the source left them out.
 */
#include "model/card/effect_visuals.h"

#include "model/card/record_json.h"

namespace veyra {

EffectVFXConfig EffectVFXConfig::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// Only vfx_id and duration_ms are required. The fallbacks repeat the member initialisers of the
// struct, so the two must change together, or a config built in code would differ from one read
// from a record with just the required keys.
EffectVFXConfig EffectVFXConfig::fromJson(const JsonReader& r) {
    EffectVFXConfig c;
    c.vfxId = r.requireString("vfx_id");
    c.durationMs = r.requireInt("duration_ms");
    c.spawnPoint = r.getString("spawn_point", "target");
    c.scale = r.getDouble("scale", 1.0);
    c.customPosition = optDoubleMap(r, "custom_position");
    c.delayMs = r.getInt("delay_ms", 0);
    c.followTarget = r.getBool("follow_target", false);
    c.params = r.optObject("params");
    return c;
}

Json EffectVFXConfig::toJson() const {
    Json out = Json::object();
    out["vfx_id"] = vfxId;
    out["duration_ms"] = durationMs;
    out["spawn_point"] = spawnPoint;
    out["scale"] = scale;
    // An absent position is written as null, which optDoubleMap reads back as absent, so a round
    // trip keeps it apart from an empty map.
    putMap(out, "custom_position", customPosition);
    out["delay_ms"] = delayMs;
    out["follow_target"] = followTarget;
    putOptional(out, "params", params);
    return out;
}

EffectSFXConfig EffectSFXConfig::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

EffectSFXConfig EffectSFXConfig::fromJson(const JsonReader& r) {
    EffectSFXConfig c;
    c.sfxId = r.requireString("sfx_id");
    c.volume = r.getDouble("volume", 0.8);
    c.delayMs = r.getInt("delay_ms", 0);
    c.randomPitch = r.getBool("random_pitch", false);
    c.pitchVariance = r.getDouble("pitch_variance", 0.1);
    c.pitch = r.optDouble("pitch");
    c.positional = r.getBool("positional", true);
    return c;
}

Json EffectSFXConfig::toJson() const {
    Json out = Json::object();
    out["sfx_id"] = sfxId;
    out["volume"] = volume;
    out["delay_ms"] = delayMs;
    out["random_pitch"] = randomPitch;
    out["pitch_variance"] = pitchVariance;
    putOptional(out, "pitch", pitch);
    out["positional"] = positional;
    return out;
}

ProjectileConfig ProjectileConfig::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// A record with just a type reads as speed 1000, no homing, no arc and scale 1.0. homing_strength
// and max_pierce are read whatever homing and piercing say, so a value in them does not mean the
// flag is set.
ProjectileConfig ProjectileConfig::fromJson(const JsonReader& r) {
    ProjectileConfig c;
    c.type = r.requireString("type");
    c.travelSpeed = r.getInt("travel_speed", 1000);
    c.trailVfxId = r.optString("trail_vfx_id");
    c.homing = r.getBool("homing", false);
    c.homingStrength = r.getDouble("homing_strength", 0.5);
    c.arcHeight = r.getInt("arc_height", 0);
    c.impactVfxId = r.optString("impact_vfx_id");
    c.impactSfxId = r.optString("impact_sfx_id");
    c.spriteId = r.optString("sprite_id");
    c.scale = r.getDouble("scale", 1.0);
    c.rotation = r.getString("rotation", "face_direction");
    c.spinSpeed = r.optInt("spin_speed");
    c.piercing = r.getBool("piercing", false);
    c.maxPierce = r.optInt("max_pierce");
    return c;
}

Json ProjectileConfig::toJson() const {
    Json out = Json::object();
    out["type"] = type;
    out["travel_speed"] = travelSpeed;
    putOptional(out, "trail_vfx_id", trailVfxId);
    out["homing"] = homing;
    out["homing_strength"] = homingStrength;
    out["arc_height"] = arcHeight;
    putOptional(out, "impact_vfx_id", impactVfxId);
    putOptional(out, "impact_sfx_id", impactSfxId);
    putOptional(out, "sprite_id", spriteId);
    out["scale"] = scale;
    out["rotation"] = rotation;
    putOptional(out, "spin_speed", spinSpeed);
    out["piercing"] = piercing;
    putOptional(out, "max_pierce", maxPierce);
    return out;
}

// Absent values are left out altogether, so a consumer meets a missing key rather than null. With
// only scale set, to 1.5, the result is {"scale": 1.5, "useProjectile": false}.
Json AbilityVFXConfig::toVfxConfigMap() const {
    Json out = Json::object();
    if (castEffectId) out["castEffectId"] = *castEffectId;
    if (targetEffectId) out["targetEffectId"] = *targetEffectId;
    if (delayMs) out["delayMs"] = *delayMs;
    if (scale) out["scale"] = *scale;
    if (colorTint) out["colorTint"] = *colorTint;
    out["useProjectile"] = useProjectile;
    return out;
}

AbilityVFXConfig AbilityVFXConfig::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// The keys are camelCase, unlike the snake_case of the other three records, and none is required.
AbilityVFXConfig AbilityVFXConfig::fromJson(const JsonReader& r) {
    AbilityVFXConfig c;
    c.castEffectId = r.optString("castEffectId");
    c.targetEffectId = r.optString("targetEffectId");
    c.useProjectile = r.getBool("useProjectile", false);
    c.delayMs = r.optInt("delayMs");
    c.scale = r.optDouble("scale");
    c.colorTint = r.optString("colorTint");
    return c;
}

Json AbilityVFXConfig::toJson() const {
    Json out = Json::object();
    putOptional(out, "castEffectId", castEffectId);
    putOptional(out, "targetEffectId", targetEffectId);
    out["useProjectile"] = useProjectile;
    putOptional(out, "delayMs", delayMs);
    putOptional(out, "scale", scale);
    putOptional(out, "colorTint", colorTint);
    return out;
}

}  // namespace veyra
