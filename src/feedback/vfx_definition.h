#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace veyra {

// The description of a visual effect (timed layers with colours, an optional
// particle emitter and an optional full-screen reaction) and of a sound
// (catalogued only: the game plays no audio). Times are seconds, angles
// degrees, sizes logical pixels of the board view, opacities 0 to 1. Colours
// are 32-bit ARGB values (alpha in the top byte); QColor is only made from
// them where something is painted.

enum class VfxCategory { projectile, impact, aura, trail, screen, beam };
enum class VfxStyle {
    fire, ice, lightning, holy, shadow, arcane, nature, blood, void_energy, slash, stab, crush, arrow, explosion,
    sparkle, smoke, mist, ripple, shatter, heal, buff, debuff, targeting, power, dust, trail, beacon, custom
};
enum class VfxShape { point, circle, ring, cone, line, rectangle, cross, star, spiral };
enum class VfxMotion { none, linear, arc, homing, spiral, bounce, scatter, orbit, pulse, wave };
enum class VfxBlend { normal, additive, multiply, screen, overlay };
enum class VfxEasing { linear, easeIn, easeOut, easeInOut, bounce, elastic, back };
enum class SfxCategory { cast, projectile, impact, ambient, voice, ui };

// The JSON spelling of a value ("void_energy", "easeOut").
std::string_view vfxName(VfxCategory value);
std::string_view vfxName(VfxStyle value);
std::string_view vfxName(VfxShape value);
std::string_view vfxName(VfxMotion value);
std::string_view vfxName(VfxBlend value);
std::string_view vfxName(VfxEasing value);
std::string_view vfxName(SfxCategory value);

// The text form: the enumeration's name, a point and the value name
// ("VfxStyle.void_energy").
std::string toString(VfxCategory value);
std::string toString(VfxStyle value);
std::string toString(VfxShape value);
std::string toString(VfxMotion value);
std::string toString(VfxBlend value);
std::string toString(VfxEasing value);
std::string toString(SfxCategory value);

using ArgbColor = std::uint32_t;

// Bits 24-31 set to 0: the same colour, fully transparent.
constexpr ArgbColor withZeroAlpha(ArgbColor color) { return color & 0x00FFFFFFu; }

struct VfxColor {
    ArgbColor color = 0xFFFFFFFFu;
    double position = 0.0;

    // "color": a hexadecimal text (parseHexColor), or a JSON integer taken as
    // ARGB (its low 32 bits); anything else gives white.
    static VfxColor fromJson(const Json& json, const std::string& path = "$");
    Json toJson() const;

    // Removes the first '#'; six digits left get an opaque "FF" in front;
    // the rest is read as a hexadecimal integer (3 digits are not expanded:
    // "#F00" is 0x00000F00). Throws std::invalid_argument for an empty or
    // non-hexadecimal text, or more than 16 digits.
    static ArgbColor parseHexColor(std::string_view text);
    // "#" and eight lower-case hexadecimal digits.
    static std::string formatHexColor(ArgbColor color);

    friend bool operator==(const VfxColor&, const VfxColor&) = default;
};

struct VfxParticleConfig {
    std::int64_t count = 10;
    double lifetime = 1.0;
    double lifetimeVariance = 0.2;
    double speed = 100;
    double speedVariance = 20;
    double size = 8;
    double sizeVariance = 2;
    double sizeOverLife = 0.5;
    double rotation = 0;
    double rotationVariance = 0;
    double gravity = 0;
    double drag = 0;
    double fadeIn = 0.1;
    double fadeOut = 0.3;
    VfxShape emitShape = VfxShape::point;
    double emitRadius = 0;
    double emitAngle = 0;
    double emitSpread = 360;

    static VfxParticleConfig fromJson(const Json& json, const std::string& path = "$");
    Json toJson() const;
    friend bool operator==(const VfxParticleConfig&, const VfxParticleConfig&) = default;
};

struct VfxScreenConfig {
    bool flash = false;
    std::optional<ArgbColor> flashColor;  // absent: a white flash
    double flashIntensity = 0.3;
    double flashDuration = 0.1;
    bool shake = false;
    double shakeIntensity = 5;
    double shakeDuration = 0.2;
    double shakeFrequency = 30;
    bool vignette = false;
    std::optional<ArgbColor> vignetteColor;
    double vignetteIntensity = 0.5;
    bool chromatic = false;
    double chromaticIntensity = 0.02;

    static VfxScreenConfig fromJson(const Json& json, const std::string& path = "$");
    Json toJson() const;
    friend bool operator==(const VfxScreenConfig&, const VfxScreenConfig&) = default;
};

struct VfxLayer {
    std::string id = "layer";
    VfxCategory category = VfxCategory::impact;
    VfxStyle style = VfxStyle::custom;
    VfxMotion motion = VfxMotion::none;
    VfxBlend blend = VfxBlend::additive;
    VfxEasing easing = VfxEasing::easeOut;
    double delay = 0;
    double duration = 1.0;
    bool loop = false;
    std::int64_t loopCount = 0;
    std::vector<VfxColor> colors;
    double opacity = 1.0;
    double scale = 1.0;
    double rotation = 0;
    std::optional<std::string> spriteSheet;
    std::optional<std::int64_t> frameCount;
    std::optional<double> frameRate;
    std::optional<VfxParticleConfig> particles;
    std::optional<VfxScreenConfig> screen;
    std::optional<double> projectileSpeed;
    std::optional<double> projectileArc;
    std::optional<bool> projectileHoming;
    std::optional<double> projectileRotation;
    std::optional<double> impactRadius;
    std::optional<bool> impactGrow;
    std::optional<double> auraRadius;
    std::optional<double> auraRotation;
    std::optional<double> auraPulse;
    std::optional<std::string> sfxId;

    static VfxLayer fromJson(const Json& json, const std::string& path = "$");
    Json toJson() const;

    // The first stop's colour; white without stops.
    ArgbColor primaryColor() const;
    // The stops' colours (positions ignored); one stop gives it and itself at
    // alpha 0; none gives white and white at alpha 0.
    std::vector<ArgbColor> gradientColors() const;

    friend bool operator==(const VfxLayer&, const VfxLayer&) = default;
};

struct VfxDefinition {
    std::string id = "unknown";
    std::string name = "Unknown Effect";
    std::optional<std::string> description;
    std::vector<std::string> tags;
    std::vector<VfxLayer> layers;
    double totalDuration = 1.0;
    bool requiresSource = false;
    bool requiresTarget = true;
    bool isAreaEffect = false;

    // Errors are JsonFormatError naming the key path
    // ("$.effects[2].layers[0].particles.count" with path "$.effects[2]").
    static VfxDefinition fromJson(const Json& json, const std::string& path = "$");
    Json toJson() const;

    // Playing time in seconds: the largest layer delay + duration (a looping
    // layer counts once), or totalDuration when that is not above 0.
    double calculatedDuration() const;

    friend bool operator==(const VfxDefinition&, const VfxDefinition&) = default;
};

// Definitions are immutable once built and shared by the database, playing
// instances and the renderer.
using VfxDefinitionPtr = std::shared_ptr<const VfxDefinition>;

struct SfxDefinition {
    std::string id = "unknown";
    std::string name = "Unknown Sound";
    SfxCategory category = SfxCategory::impact;
    std::string assetPath;
    double volume = 1.0;
    double pitch = 1.0;
    double pitchVariance = 0;
    bool loop = false;
    double fadeIn = 0;
    double fadeOut = 0;
    bool positional = false;
    double maxDistance = 500;
    double rolloff = 1.0;

    static SfxDefinition fromJson(const Json& json, const std::string& path = "$");
    Json toJson() const;
    friend bool operator==(const SfxDefinition&, const SfxDefinition&) = default;
};

}  // namespace veyra
