/*
 * Builds a fixed set of VFX definitions from JSON text held in the code, so the benchmarks that
 * use it paint the same effects on each run. Six layer texts are parsed and each yields two
 * definitions, one as written and one with a particle block added.
 */
#pragma once

// The effect load the painting benchmarks share.
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "feedback/vfx_definition.h"

namespace veyra {

// Effect definitions of every category; a third carry particles.
inline std::vector<VfxDefinitionPtr> benchVfxDefinitions() {
    const char* layers[] = {
        R"({"category": "projectile", "easing": "easeInOut", "duration": 1.5, "projectile_arc": 30,
            "projectile_rotation": 90, "colors": [{"color": "#FFFF7043"}, {"color": "#FFFFEB3B"}]})",
        R"({"category": "impact", "duration": 1.5, "impact_grow": true, "colors": [{"color": "#FF42A5F5"}]})",
        R"({"category": "aura", "duration": 2, "loop": true, "aura_pulse": 2, "aura_rotation": 45,
            "colors": [{"color": "#FFAB47BC"}]})",
        R"({"category": "beam", "duration": 1.5, "colors": [{"color": "#FF66BB6A"}]})",
        R"({"category": "trail", "duration": 1.5, "blend": "screen", "colors": [{"color": "#FFFFCA28"}]})",
        R"({"category": "screen", "duration": 1.5, "blend": "normal", "colors": [{"color": "#FFEF5350"}]})",
    };
    const char* particles = R"({"count": 14, "speed": 60, "lifetime": 30, "lifetime_variance": 0,
        "emit_shape": "circle", "emit_radius": 12, "size": 5})";
    // The loop count of 6 must match the number of entries in `layers`; a larger count would read
    // past the array.
    std::vector<VfxDefinitionPtr> out;
    for (int i = 0; i < 6; ++i) {
        Json layer = parseJson(layers[i]);
        Json withParticles = layer;
        withParticles["particles"] = parseJson(particles);
        for (const Json& l : {layer, withParticles}) {
            // The id takes the list's size before the push, so the twelve definitions run from
            // bench_0 to bench_11.
            Json def = {{"id", "bench_" + std::to_string(out.size())}, {"total_duration", 2}, {"layers", {l}}};
            out.push_back(std::make_shared<const VfxDefinition>(VfxDefinition::fromJson(def)));
        }
    }
    return out;
}

}  // namespace veyra
