#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/ordered.h"

namespace veyra {

// A card's animation settings, read from the "vfx_config" object of its
// definition. Effect and sound ids name entries of the effect catalogue (the
// sounds are carried, never played); durations are milliseconds before the
// animation speed scales them. Read anew wherever they are used; readers throw
// JsonFormatError naming the key for a value of the wrong kind.

// The casting and level-up parts share one layout and one writer.
struct CastingAnimation {
    static constexpr std::int64_t kDefaultDurationMs = 300;
    std::string vfxId{};
    std::optional<std::string> sfxId{};
    std::int64_t durationMs = kDefaultDurationMs;

    static CastingAnimation fromJson(const JsonReader& json);
    Json toJson() const;
    friend bool operator==(const CastingAnimation&, const CastingAnimation&) = default;
};

struct ProjectileAnimation {
    static constexpr double kDefaultSpeed = 500.0;
    std::string vfxId{};
    std::optional<std::string> sfxId{};
    double speed = kDefaultSpeed;
    std::optional<double> arcHeight{};
    bool homing = false;

    static ProjectileAnimation fromJson(const JsonReader& json);
    Json toJson() const;
    friend bool operator==(const ProjectileAnimation&, const ProjectileAnimation&) = default;
};

struct ImpactAnimation {
    static constexpr double kDefaultFlashIntensity = 0.3;
    static constexpr std::int64_t kDefaultDurationMs = 400;
    std::string vfxId{};
    std::optional<std::string> sfxId{};
    bool screenShake = false;
    // ARGB.
    std::optional<std::uint32_t> screenFlash{};
    double screenFlashIntensity = kDefaultFlashIntensity;
    std::int64_t durationMs = kDefaultDurationMs;

    static ImpactAnimation fromJson(const JsonReader& json);
    Json toJson() const;
    friend bool operator==(const ImpactAnimation&, const ImpactAnimation&) = default;
};

struct SummonAnimation {
    static constexpr std::int64_t kDefaultDurationMs = 600;
    static constexpr std::int64_t kDefaultSpawnDelayMs = 400;
    std::string vfxId{};
    std::optional<std::string> sfxId{};
    std::int64_t durationMs = kDefaultDurationMs;
    std::int64_t spawnDelayMs = kDefaultSpawnDelayMs;

    static SummonAnimation fromJson(const JsonReader& json);
    Json toJson() const;
    friend bool operator==(const SummonAnimation&, const SummonAnimation&) = default;
};

struct AttackAnimation {
    static constexpr std::int64_t kDefaultDurationMs = 250;
    std::string vfxId{};
    std::optional<std::string> sfxId{};
    std::int64_t durationMs = kDefaultDurationMs;
    // Present: the attack flies; absent: melee.
    std::optional<ProjectileAnimation> projectile{};

    static AttackAnimation fromJson(const JsonReader& json);
    Json toJson() const;
    friend bool operator==(const AttackAnimation&, const AttackAnimation&) = default;
};

struct DeathAnimation {
    static constexpr std::int64_t kDefaultDurationMs = 500;
    std::string vfxId{};
    std::optional<std::string> sfxId{};
    std::int64_t durationMs = kDefaultDurationMs;
    std::optional<std::string> corpseVfxId{};

    static DeathAnimation fromJson(const JsonReader& json);
    Json toJson() const;
    friend bool operator==(const DeathAnimation&, const DeathAnimation&) = default;
};

struct LevelUpAnimation {
    static constexpr std::int64_t kDefaultDurationMs = 600;
    std::string vfxId{};
    std::optional<std::string> sfxId{};
    std::int64_t durationMs = kDefaultDurationMs;

    static LevelUpAnimation fromJson(const JsonReader& json);
    Json toJson() const;
    friend bool operator==(const LevelUpAnimation&, const LevelUpAnimation&) = default;
};

struct AbilityAnimation {
    static constexpr const char* kDefaultTargets = "self";
    static constexpr std::int64_t kDefaultDurationMs = 400;
    std::string vfxId{};
    std::optional<std::string> sfxId{};
    std::string targets = kDefaultTargets;
    std::optional<ProjectileAnimation> projectile{};
    std::optional<ImpactAnimation> impact{};
    std::int64_t durationMs = kDefaultDurationMs;

    static AbilityAnimation fromJson(const JsonReader& json);
    Json toJson() const;
    friend bool operator==(const AbilityAnimation&, const AbilityAnimation&) = default;
};

struct CardAnimationConfig {
    std::optional<CastingAnimation> casting{};
    std::optional<ProjectileAnimation> projectile{};
    std::optional<ImpactAnimation> impact{};
    std::optional<SummonAnimation> summon{};
    std::optional<AttackAnimation> attack{};
    std::optional<DeathAnimation> death{};
    std::optional<LevelUpAnimation> levelUp{};
    std::optional<std::string> statusVfx{};
    std::optional<std::string> statusSfx{};
    // By ability name, in the order of the card file.
    OrderedMap<std::string, AbilityAnimation> ability{};

    // Every part absent; shared by all cards without settings.
    static const CardAnimationConfig& empty();

    // Picks the layout: nested when any of "casting", "summon", "attack",
    // "death" is a key (whatever its value), or "projectile" / "impact" holds
    // an object; flat otherwise. Absent or empty gives the empty configuration.
    static CardAnimationConfig fromJson(const std::optional<Json>& vfxConfig);
    static CardAnimationConfig fromNestedJson(const Json& vfxConfig);
    static CardAnimationConfig fromFlatJson(const Json& vfxConfig);
    // Always the nested layout.
    Json toJson() const;

    friend bool operator==(const CardAnimationConfig&, const CardAnimationConfig&) = default;
};

// The "screen_flash" reading: "#" removed once, six hex digits get an opaque
// alpha, eight carry their own; any other length or a non-text gives nothing.
// Six or eight characters that are not hexadecimal throw JsonFormatError.
std::optional<std::uint32_t> readScreenFlash(const JsonReader& json, std::string_view key);

}  // namespace veyra
