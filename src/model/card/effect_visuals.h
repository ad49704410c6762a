#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/ordered.h"

namespace veyra {

// Visual effect of a card effect ("vfx").
struct EffectVFXConfig {
    std::string vfxId{};
    std::int64_t durationMs = 0;  // required in card data
    std::string spawnPoint = "target";
    double scale = 1.0;
    std::optional<OrderedMap<std::string, double>> customPosition{};
    std::int64_t delayMs = 0;
    bool followTarget = false;
    std::optional<Json> params{};  // a JSON object, carried unchanged

    static EffectVFXConfig fromJson(const Json& json);
    static EffectVFXConfig fromJson(const JsonReader& reader);
    Json toJson() const;
};

// Sound of a card effect ("sfx"); carried with the effect, never played here.
struct EffectSFXConfig {
    std::string sfxId{};
    double volume = 0.8;
    std::int64_t delayMs = 0;
    bool randomPitch = false;
    double pitchVariance = 0.1;
    std::optional<double> pitch{};
    bool positional = true;

    static EffectSFXConfig fromJson(const Json& json);
    static EffectSFXConfig fromJson(const JsonReader& reader);
    Json toJson() const;
};

// Projectile of a card effect ("projectile").
struct ProjectileConfig {
    std::string type{};
    std::int64_t travelSpeed = 1000;
    std::optional<std::string> trailVfxId{};
    bool homing = false;
    double homingStrength = 0.5;
    std::int64_t arcHeight = 0;
    std::optional<std::string> impactVfxId{};
    std::optional<std::string> impactSfxId{};
    std::optional<std::string> spriteId{};
    double scale = 1.0;
    std::string rotation = "face_direction";
    std::optional<std::int64_t> spinSpeed{};
    bool piercing = false;
    std::optional<std::int64_t> maxPierce{};

    static ProjectileConfig fromJson(const Json& json);
    static ProjectileConfig fromJson(const JsonReader& reader);
    Json toJson() const;
};

// Visuals of a battle ability ("abilityVfxConfig").
struct AbilityVFXConfig {
    std::optional<std::string> castEffectId{};
    std::optional<std::string> targetEffectId{};
    bool useProjectile = false;
    std::optional<std::int64_t> delayMs{};
    std::optional<double> scale{};
    std::optional<std::string> colorTint{};

    // Settings for the visual-effect controller: the present optional values
    // and "useProjectile" always.
    Json toVfxConfigMap() const;

    static AbilityVFXConfig fromJson(const Json& json);
    static AbilityVFXConfig fromJson(const JsonReader& reader);
    Json toJson() const;
};

}  // namespace veyra
