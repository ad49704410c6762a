// Built-in battle-ability effects: casting auras, heals, damage, buffs,
// freezes, drain and area effects.

#include "feedback/vfx_builtin_builders.h"
#include "feedback/vfx_database.h"

namespace veyra {

namespace {

using namespace builtin;
using C = VfxCategory;
using S = VfxStyle;
using E = VfxShape;

// Emitters of this group all start at angle 0.
VfxParticleConfig emitter(std::int64_t count, double lifetime, double speed, double speedVariance, double size,
                          double sizeOverLife, double rotation, double gravity, double fadeOut, VfxShape shape,
                          double radius, double spread) {
    // Inserts the fixed angle 0 between radius and spread, so a call ending in E::point, 0, 20
    // passes on radius 0, angle 0 and spread 20. The arguments are positional and most are
    // doubles, so two swapped values still compile; check the order against the parameter list
    // when editing a call.
    return particles(count, lifetime, speed, speedVariance, size, sizeOverLife, rotation, gravity, fadeOut, shape,
                     radius, 0, spread);
}

}  // namespace

// Each store call takes one complete effect: id, texts, tags, an anchor such as none, source or
// area, and the list of layers. The two numbers after a layer's style are its start and its length
// on a time scale shared by the whole effect, so a start of 0.3 and a length of 0.5 end at 0.8.
// Starts are written by hand, so changing one layer's length means checking the starts of the
// layers that follow it. Members in the braces must keep the order in which their struct declares
// them, or the code does not compile.
void VfxDatabase::registerBattleAbilityEffects() {
    // Casting auras.
    store(effect("ability_cast_white", "Holy Cast", "Holy casting aura for white karma abilities",
                 {"ability", "cast", "white", "caster"}, none,
                 {layer("cast_glow", C::aura, S::holy, 0, 0.5, 0.8, {0xFFFFD700, 0xFFFFFFFF},
                        {.auraRadius = 28, .auraPulse = 4},
                        {.particles = emitter(10, 0.4, 40, 20, 4, 0.5, 0, -30, 0.3, E::ring, 20, 360)})}));
    // Mirrors the white cast in timing and aura radius, but its particles leave from one point
    // (circle, radius 0) with gravity 20, where the white ones start on a ring of radius 20 with
    // gravity -30. The opposite signs make the two drift in opposite directions.
    store(effect("ability_cast_black", "Shadow Cast", "Shadow casting aura for black karma abilities",
                 {"ability", "cast", "black", "caster"}, none,
                 {layer("cast_shadow", C::aura, S::shadow, 0, 0.5, 0.8, {0xFF4B0082, 0xFF8B008B},
                        {.auraRadius = 28, .auraPulse = 3},
                        {.particles = emitter(12, 0.4, 50, 20, 5, 0.5, 0, 20, 0.3, E::circle, 0, 360)})}));
    // Carries no particles; the aura alone makes the effect, with a slightly smaller radius of 26
    // and a stronger pulse of 5 than the other two casts.
    store(effect("ability_cast_neutral", "Arcane Cast", "Arcane casting aura for neutral abilities",
                 {"ability", "cast", "neutral", "caster"}, none,
                 {layer("cast_arcane", C::aura, S::arcane, 0, 0.5, 0.75, {0xFF8844FF, 0xFF4488FF},
                        {.auraRadius = 26, .auraPulse = 5})}));

    // Heals.
    store(effect("ability_heal_small", "Small Heal", "Small healing burst effect", {"ability", "heal", "target", "small"},
                 none,
                 {layer("heal_glow", C::impact, S::heal, 0, 0.5, 1, {0xFF44FF44, 0xFF88FF88},
                        {.impactRadius = 25, .impactGrow = true},
                        {.particles = emitter(12, 0.6, 60, 20, 4, 0.5, 0, -40, 0.3, E::ring, 12, 360)})}));
    // The small heal scaled up: radius 35 instead of 25, 20 particles instead of 12 and a length
    // of 0.7 instead of 0.5. The particle lifetime of 0.8 is longer than the layer itself, as it
    // is in the small heal with 0.6 against 0.5.
    store(effect("ability_heal_large", "Large Heal", "Large healing burst effect", {"ability", "heal", "target", "large"},
                 none,
                 {layer("heal_burst", C::impact, S::heal, 0, 0.7, 1, {0xFF44FF44, 0xFFFFD700, 0xFFFFFFFF},
                        {.impactRadius = 35, .impactGrow = true},
                        {.particles = emitter(20, 0.8, 80, 20, 5, 0.5, 0, -50, 0.3, E::ring, 18, 360)})}));
    // The impact begins at 0.3 while the beam still runs until 0.5, so the two overlap for 0.2 and
    // the target reacts before the beam fades. The impact ends the effect at 0.8.
    store(effect("ability_heal_beam", "Heal Beam", "Healing beam from caster to target",
                 {"ability", "heal", "beam", "targeted"}, source,
                 {layer("heal_beam", C::beam, S::holy, 0, 0.5, 0.7, {0xFF44FF44, 0xFFFFD700}),
                  layer("heal_impact", C::impact, S::heal, 0.3, 0.5, 1, {0xFF44FF44, 0xFF88FF88},
                        {.impactRadius = 28, .impactGrow = true},
                        {.particles = emitter(15, 0.6, 70, 20, 4, 0.5, 0, -35, 0.3, E::ring, 15, 360)})}));
    // Unlike the beam, the orb has to arrive first: it runs from 0 to 0.4 and the impact starts at
    // exactly 0.4. Change both numbers together, or the burst comes before or after the arrival.
    // The impact layer repeats the one of the heal beam apart from its start.
    store(effect("ability_heal_projectile", "Heal Orb", "Healing orb projectile from caster to target",
                 {"ability", "heal", "projectile", "targeted"}, source,
                 {layer("heal_orb", C::projectile, S::heal, 0, 0.4, 1, {0xFF44FF44, 0xFFFFD700},
                        {.projectileSpeed = 400, .projectileArc = 30},
                        {.particles = emitter(6, 0.25, 30, 20, 3, 0.5, 0, 0, 0.5, E::point, 0, 20)}),
                  layer("heal_impact", C::impact, S::heal, 0.4, 0.5, 1, {0xFF44FF44, 0xFF88FF88},
                        {.impactRadius = 28, .impactGrow = true},
                        {.particles = emitter(15, 0.6, 70, 20, 4, 0.5, 0, -35, 0.3, E::ring, 15, 360)})}));

    // Buff and debuff marks.
    store(effect("ability_buff", "Buff Applied", "Positive buff applied effect", {"ability", "buff", "target"}, none,
                 {layer("buff_glow", C::aura, S::holy, 0, 0.6, 0.7, {0xFF44AAFF, 0xFFFFFFFF},
                        {.auraRadius = 22, .auraPulse = 3}),
                  layer("buff_particles", C::impact, S::power, 0.2, 0.5, 1, {0xFF44AAFF, 0xFF88CCFF},
                        {.impactRadius = 15},
                        {.particles = emitter(10, 0.5, 60, 20, 4, 0.5, 0, -60, 0.3, E::circle, 0, 360)})}));
    // Built like the buff mark, with an aura from 0 to 0.6 and particles from 0.2 to 0.7, so the
    // particles outlast the aura by 0.1. Gravity is 40 here and -60 there, which sends the
    // particles of the two marks in opposite directions.
    store(effect("ability_debuff", "Debuff Applied", "Negative debuff applied effect", {"ability", "debuff", "target"},
                 none,
                 {layer("debuff_aura", C::aura, S::shadow, 0, 0.6, 0.6, {0xFFFF4444, 0xFF880000},
                        {.auraRadius = 22, .auraPulse = 4}),
                  layer("debuff_particles", C::impact, S::shadow, 0.2, 0.5, 1, {0xFFFF4444, 0xFF440000},
                        {.impactRadius = 15},
                        {.particles = emitter(10, 0.5, 40, 20, 4, 0.5, 0, 40, 0.3, E::circle, 0, 360)})}));

    // Freezes.
    store(effect("freeze_projectile", "Freeze Projectile", "Ice shard projectile that freezes the target",
                 {"ability", "debuff", "freeze", "ice", "projectile"}, source,
                 {layer("cast_frost", C::aura, S::ice, 0, 0.3, 0.6, {0xFF00BFFF, 0xFFADD8E6},
                        {.auraRadius = 18, .auraPulse = 2}, {.sfxId = "ice_cast"}),
                  layer("ice_shard", C::projectile, S::ice, 0.15, 0.4, 1, {0xFF00BFFF, 0xFFE0FFFF, 0xFFFFFFFF},
                        {.projectileSpeed = 450, .projectileRotation = 720},
                        {.sfxId = "ice_whoosh",
                         .particles = emitter(8, 0.3, 60, 20, 4, 0.5, 0, 0, 0.3, E::cone, 0, 40)}),
                  layer("freeze_burst", C::impact, S::ice, 0.5, 0.5, 0.9, {0xFF00BFFF, 0xFFADD8E6, 0xFFFFFFFF},
                        {.impactRadius = 30, .impactGrow = true}),
                  layer("freeze_crystals", C::impact, S::ice, 0.55, 0.6, 1, {0xFF87CEEB, 0xFFE0FFFF},
                        {.impactRadius = 22},
                        {.sfxId = "ice_shatter",
                         .particles = emitter(18, 0.8, 60, 20, 5, 0.5, 360, -15, 0.3, E::circle, 0, 360)}),
                  layer("freeze_aura", C::aura, S::ice, 0.6, 1, 0.5, {0xFF00CED1, 0xFF87CEEB},
                        {.auraRadius = 26, .auraPulse = 3})}));
    // Holds the last three layers of the projectile version, moved to the front because no shard
    // has to fly: burst from 0, crystals from 0.1 and aura from 0.3, ending at 1.1. Sizes and
    // times are tuned separately, with a burst radius of 28 against 30 for example, so a change to
    // one effect does not carry over to the other. The single sound id sits on the aura layer.
    store(effect("freeze_apply", "Freeze Applied", "Ice freeze debuff applied effect (impact only)",
                 {"ability", "debuff", "freeze", "ice", "target"}, none,
                 {layer("freeze_burst", C::impact, S::ice, 0, 0.5, 0.8, {0xFF00BFFF, 0xFFADD8E6, 0xFFFFFFFF},
                        {.impactRadius = 28, .impactGrow = true}),
                  layer("freeze_crystals", C::impact, S::ice, 0.1, 0.6, 1, {0xFF87CEEB, 0xFFE0FFFF},
                        {.impactRadius = 20},
                        {.particles = emitter(15, 0.7, 50, 20, 5, 0.5, 360, -20, 0.3, E::circle, 0, 360)}),
                  layer("freeze_aura", C::aura, S::ice, 0.3, 0.8, 0.5, {0xFF00CED1, 0xFF87CEEB},
                        {.auraRadius = 24, .auraPulse = 2}, {.sfxId = "ice_freeze"})}));

    // Damage.
    store(effect("ability_damage_small", "Small Damage", "Small damage burst effect",
                 {"ability", "damage", "target", "small"}, none,
                 {layer("damage_burst", C::impact, S::fire, 0, 0.4, 1, {0xFFFF4444, 0xFFFF8800},
                        {.impactRadius = 22, .impactGrow = true},
                        {.particles = emitter(10, 0.4, 80, 20, 4, 0.5, 0, 30, 0.3, E::circle, 0, 360)})}));
    // The screen settings turn the flash off, which is why the colour is std::nullopt, and turn
    // the shake on. The small damage effect has no screen settings at all.
    store(effect("ability_damage_large", "Large Damage", "Large damage burst effect",
                 {"ability", "damage", "target", "large"}, none,
                 {layer("damage_explosion", C::impact, S::fire, 0, 0.6, 1, {0xFFFF4444, 0xFFFF6600, 0xFFFFAA00},
                        {.impactRadius = 35, .impactGrow = true},
                        {.particles = emitter(20, 0.6, 120, 20, 5, 0.5, 0, 40, 0.3, E::circle, 0, 360),
                         .screen = screen(false, std::nullopt, 0.3, 0.1, true, 4, 0.15)})}));
    // Follows the pattern of the heal beam: the impact starts at 0.25, before the beam ends at
    // 0.4, and runs until 0.65.
    store(effect("ability_damage_beam", "Damage Beam", "Damaging beam from caster to target",
                 {"ability", "damage", "beam", "targeted"}, source,
                 {layer("damage_beam", C::beam, S::fire, 0, 0.4, 0.8, {0xFFFF4444, 0xFFFF8800}),
                  layer("damage_impact", C::impact, S::fire, 0.25, 0.4, 1, {0xFFFF4444, 0xFFFF6600},
                        {.impactRadius = 25, .impactGrow = true},
                        {.particles = emitter(12, 0.5, 90, 20, 4, 0.5, 0, 35, 0.3, E::ring, 12, 360)})}));
    // The bolt flies from 0 to 0.35 and the impact starts at that same 0.35, ending at 0.75. As
    // with the heal orb, the two values belong together.
    store(effect("ability_damage_projectile", "Damage Bolt", "Damaging bolt projectile from caster to target",
                 {"ability", "damage", "projectile", "targeted"}, source,
                 {layer("damage_bolt", C::projectile, S::fire, 0, 0.35, 1, {0xFFFF4444, 0xFFFF8800},
                        {.projectileSpeed = 500, .projectileRotation = 360},
                        {.particles = emitter(6, 0.2, 40, 20, 3, 0.5, 0, 0, 0.4, E::point, 0, 25)}),
                  layer("damage_impact", C::impact, S::fire, 0.35, 0.4, 1, {0xFFFF4444, 0xFFFF6600},
                        {.impactRadius = 25, .impactGrow = true},
                        {.particles = emitter(14, 0.5, 100, 20, 4, 0.5, 0, 40, 0.3, E::ring, 12, 360)})}));

    // Drain and area effects.
    store(effect("ability_drain", "Life Drain", "Drains life from target to caster",
                 {"ability", "drain", "damage", "heal", "targeted"}, source,
                 {layer("drain_damage", C::impact, S::shadow, 0, 0.3, 1, {0xFFFF4444, 0xFF880044},
                        {.impactRadius = 22, .impactGrow = true}),
                  layer("life_stream", C::beam, S::heal, 0.2, 0.5, 0.7, {0xFF44FF44, 0xFFFF4488}),
                  layer("drain_heal", C::impact, S::heal, 0.5, 0.4, 1, {0xFF44FF44, 0xFF88FF88},
                        {.impactRadius = 20, .impactGrow = true},
                        {.particles = emitter(10, 0.5, 50, 20, 4, 0.5, 0, -40, 0.3, E::ring, 10, 360)})}));
    // The shockwave runs from 0 to 0.5 and the ring from 0.2 to 0.6, with the ring's radius of 55
    // just inside the wave's 60. Of the ability effects, this one alone sets both a screen flash,
    // tinted red, and a shake; they hang on the second layer, not on the shockwave.
    store(effect("ability_aoe_damage", "AOE Damage", "Area of effect damage burst", {"ability", "damage", "aoe", "area"},
                 area,
                 {layer("aoe_shockwave", C::impact, S::fire, 0, 0.5, 0.8, {0xFFFF4444, 0xFFFF6600},
                        {.impactRadius = 60, .impactGrow = true}),
                  layer("aoe_ring", C::aura, S::fire, 0.2, 0.4, 0.6, {0xFFFF8800, 0xFFFFAA00},
                        {.auraRadius = 55, .auraPulse = 2},
                        {.particles = emitter(25, 0.6, 100, 40, 5, 0.5, 0, 30, 0.3, E::circle, 0, 360),
                         .screen = screen(true, 0xFFFF4444, 0.3, 0.1, true, 6, 0.25)})}));
    // Shares the two-layer build of the area damage, but has no screen settings. Its particles
    // start within a circle of radius 40, inside the aura's 50, instead of at the centre, so they
    // are spread over the healed area from the beginning. The wave ends at 0.6 and the aura at
    // 0.8.
    store(effect("ability_aoe_heal", "AOE Heal", "Area of effect healing burst", {"ability", "heal", "aoe", "area"}, area,
                 {layer("aoe_heal_wave", C::impact, S::heal, 0, 0.6, 0.7, {0xFF44FF44, 0xFF88FF88},
                        {.impactRadius = 55, .impactGrow = true}),
                  layer("aoe_heal_particles", C::aura, S::heal, 0.2, 0.6, 0.6, {0xFF44FF44, 0xFFFFD700},
                        {.auraRadius = 50, .auraPulse = 2},
                        {.particles = emitter(30, 0.8, 60, 20, 5, 0.5, 0, -50, 0.3, E::circle, 40, 360)})}));
}

}  // namespace veyra
