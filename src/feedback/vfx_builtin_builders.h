#pragma once

// Compact builders for the built-in effect tables. Every value a table does
// not name keeps the record's default; these builders add only the values
// shared by all built-ins.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "feedback/vfx_definition.h"

// The tables name only the keys a row sets; designated initializers leave the
// rest at their defaults on purpose. Only the built-in table files include this.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace veyra::builtin {

// The optional shape keys of a layer, plus the few plain fields some rows set.
struct Shape {
    double rotation = 0;
    double scale = 1;
    VfxMotion motion = VfxMotion::none;
    std::optional<double> projectileSpeed;
    std::optional<double> projectileArc;
    std::optional<double> projectileRotation;
    std::optional<double> impactRadius;
    std::optional<bool> impactGrow;
    std::optional<double> auraRadius;
    std::optional<double> auraPulse;
};

// An emitter row: lifetime variance 0.2, size variance 2, no rotation
// variance or drag, fade-in 0.1.
inline VfxParticleConfig particles(std::int64_t count, double lifetime, double speed, double speedVariance,
                                   double size, double sizeOverLife, double rotation, double gravity,
                                   double fadeOut, VfxShape emitShape, double emitRadius, double emitAngle,
                                   double emitSpread) {
    VfxParticleConfig p;
    p.count = count;
    p.lifetime = lifetime;
    p.speed = speed;
    p.speedVariance = speedVariance;
    p.size = size;
    p.sizeOverLife = sizeOverLife;
    p.rotation = rotation;
    p.gravity = gravity;
    p.fadeOut = fadeOut;
    p.emitShape = emitShape;
    p.emitRadius = emitRadius;
    p.emitAngle = emitAngle;
    p.emitSpread = emitSpread;
    return p;
}

// A screen row: shake frequency 30, no vignette, no colour split.
inline VfxScreenConfig screen(bool flash, std::optional<ArgbColor> flashColor, double flashIntensity,
                              double flashDuration, bool shake, double shakeIntensity, double shakeDuration) {
    VfxScreenConfig s;
    s.flash = flash;
    s.flashColor = flashColor;
    s.flashIntensity = flashIntensity;
    s.flashDuration = flashDuration;
    s.shake = shake;
    s.shakeIntensity = shakeIntensity;
    s.shakeDuration = shakeDuration;
    return s;
}

struct Extras {
    const char* sfxId = nullptr;
    std::optional<VfxParticleConfig> particles;
    std::optional<VfxScreenConfig> screen;
};

// A layer row: blend additive, easing easeOut, no loop; stops at position 0.
inline VfxLayer layer(const char* id, VfxCategory category, VfxStyle style, double delay, double duration,
                      double opacity, std::initializer_list<ArgbColor> colors, Shape shape = {},
                      Extras extras = {}) {
    VfxLayer l;
    l.id = id;
    l.category = category;
    l.style = style;
    l.motion = shape.motion;
    l.delay = delay;
    l.duration = duration;
    for (ArgbColor c : colors) l.colors.push_back({c, 0.0});
    l.opacity = opacity;
    l.scale = shape.scale;
    l.rotation = shape.rotation;
    l.particles = std::move(extras.particles);
    l.screen = std::move(extras.screen);
    l.projectileSpeed = shape.projectileSpeed;
    l.projectileArc = shape.projectileArc;
    l.projectileRotation = shape.projectileRotation;
    l.impactRadius = shape.impactRadius;
    l.impactGrow = shape.impactGrow;
    l.auraRadius = shape.auraRadius;
    l.auraPulse = shape.auraPulse;
    if (extras.sfxId) l.sfxId = extras.sfxId;
    return l;
}

enum Flags { none = 0, source = 1, area = 2 };

// An effect row: total duration 1, requires a target.
inline VfxDefinition effect(const char* id, const char* name, const char* description,
                            std::vector<std::string> tags, int flags, std::vector<VfxLayer> layers) {
    VfxDefinition d;
    d.id = id;
    d.name = name;
    if (description) d.description = description;
    d.tags = std::move(tags);
    d.layers = std::move(layers);
    d.requiresSource = (flags & source) != 0;
    d.isAreaEffect = (flags & area) != 0;
    return d;
}

}  // namespace veyra::builtin
