// Built-in attack effects (one per attack type) and socket-trigger effects.

#include "feedback/vfx_builtin_builders.h"
#include "feedback/vfx_database.h"

namespace veyra {

namespace {

using namespace builtin;
using C = VfxCategory;
using S = VfxStyle;
using E = VfxShape;

// Takes its values in the order of particles, except that the angle is fixed at 0 and left out.
// The direction is thus the same for each burst here, and spread alone sets how wide it opens: 60
// for the fire attack, 360 for a full circle.
VfxParticleConfig burst(std::int64_t count, double lifetime, double speed, double speedVariance, double size,
                        double sizeOverLife, double rotation, double gravity, double fadeOut, VfxShape shape,
                        double radius, double spread) {
    return particles(count, lifetime, speed, speedVariance, size, sizeOverLife, rotation, gravity, fadeOut, shape,
                     radius, 0, spread);
}

// A white flash or none, without shake.
VfxScreenConfig flashOnly(bool flash, std::optional<ArgbColor> color, double intensity, double duration) {
    // The false switches the shake off; the two numbers after it are there because the arguments
    // are positional. The colour is the caller's choice, such as gold 0xFFFFD700 for the white
    // socket.
    return screen(flash, color, intensity, duration, false, 5, 0.2);
}

}  // namespace

// The attacks pass nullptr as their description, so effect has to accept a null text there. The
// melee and magic types at the top are single layers starting at 0; the ranged types and the melee
// strike combine two layers, whose starts must be kept in step by hand.
void VfxDatabase::registerAttackEffects() {
    store(effect("attack_slash", "Slash Attack", nullptr, {"attack", "slash", "melee"}, none,
                 {layer("slash_arc", C::impact, S::slash, 0, 0.25, 1, {0xFFCCCCCC},
                        {.rotation = -45, .impactRadius = 30}, {.sfxId = "slash_swing"})}));
    // The shortest and smallest of the three plain melee hits: length 0.2 and radius 15, against
    // 0.25 and 30 for the slash.
    store(effect("attack_stab", "Stab Attack", nullptr, {"attack", "stab", "melee"}, none,
                 {layer("stab_thrust", C::impact, S::stab, 0, 0.2, 1, {0xFFCCCCCC}, {.impactRadius = 15},
                        {.sfxId = "stab_thrust"})}));
    // The only attack with screen settings: the flash is off, so it needs no colour, and the shake
    // is on.
    store(effect("attack_crush", "Crush Attack", nullptr, {"attack", "crush", "melee"}, none,
                 {layer("crush_impact", C::impact, S::crush, 0, 0.3, 1, {0xFF8B4513},
                        {.impactRadius = 35, .impactGrow = true},
                        {.sfxId = "crush_hit", .screen = screen(false, std::nullopt, 0.3, 0.1, true, 4, 0.15)})}));
    // The particles leave from one point within a spread of 60 and with gravity -50, so they form
    // a directed plume. The ice attack uses 360 and gravity 30, which scatters its shards all
    // around.
    store(effect("attack_fire", "Fire Attack", nullptr, {"attack", "fire", "magic"}, none,
                 {layer("fire_burst", C::impact, S::fire, 0, 0.4, 1, {0xFFFF4500, 0xFFFFD700, 0xFFFF0000},
                        {.impactRadius = 30, .impactGrow = true},
                        {.sfxId = "fire_burst",
                         .particles = burst(15, 0.4, 100, 20, 8, 0.5, 0, -50, 0.3, E::point, 0, 60)})}));
    // The particle lifetime of 0.5 is longer than the layer's 0.35. The rotation of 180 is the
    // only non-zero one among the bursts here.
    store(effect("attack_ice", "Ice Attack", nullptr, {"attack", "ice", "magic"}, none,
                 {layer("ice_shards", C::impact, S::ice, 0, 0.35, 1, {0xFF00BFFF, 0xFFADD8E6, 0xFFFFFFFF},
                        {.impactRadius = 28},
                        {.sfxId = "ice_crack",
                         .particles = burst(12, 0.5, 80, 20, 6, 0.5, 180, 30, 0.3, E::point, 0, 360)})}));
    // Ranged types: the impact starts as the projectile arrives.
    store(effect("attack_arrow", "Arrow Attack", nullptr, {"attack", "arrow", "ranged"}, source,
                 {layer("arrow_projectile", C::projectile, S::arrow, 0, 0.3, 1, {0xFF8B4513},
                        {.projectileSpeed = 600, .projectileArc = 20}, {.sfxId = "arrow_whoosh"}),
                  layer("arrow_hit", C::impact, S::stab, 0.3, 0.15, 1, {0xFFCCCCCC}, {.impactRadius = 10},
                        {.sfxId = "arrow_hit"})}));
    // A slower and flatter variant of the arrow attack, with speed 550 and arc 15 against 600 and
    // 20. The flight takes 0.35, so the impact starts at 0.35 and ends at 0.55.
    store(effect("attack_ranged_arrow", "Ranged Arrow", nullptr, {"attack", "arrow", "ranged", "projectile"}, source,
                 {layer("arrow_projectile", C::projectile, S::arrow, 0, 0.35, 1, {0xFF8B4513, 0xFFD4A574},
                        {.projectileSpeed = 550, .projectileArc = 15}, {.sfxId = "arrow_whoosh"}),
                  layer("arrow_impact", C::impact, S::stab, 0.35, 0.2, 1, {0xFFCCCCCC},
                        {.impactRadius = 12, .impactGrow = true}, {.sfxId = "arrow_hit"})}));
    // The bolt has its own small trail of 6 particles, separate from the 12 of the impact. The
    // flight ends at 0.4, where the impact starts; the effect is over at 0.7.
    store(effect("attack_magic_bolt", "Magic Bolt", nullptr, {"attack", "magic", "ranged", "projectile"}, source,
                 {layer("magic_projectile", C::projectile, S::arcane, 0, 0.4, 1, {0xFF8844FF, 0xFFCC88FF},
                        {.projectileSpeed = 450, .projectileRotation = 360},
                        {.particles = burst(6, 0.25, 40, 20, 3, 0.5, 0, 0, 0.4, E::point, 0, 20)}),
                  layer("magic_impact", C::impact, S::arcane, 0.4, 0.3, 1, {0xFF8844FF, 0xFFCC88FF},
                        {.impactRadius = 25, .impactGrow = true},
                        {.particles = burst(12, 0.4, 80, 20, 4, 0.5, 0, -20, 0.3, E::circle, 0, 360)})}));
    // No projectile travels here, so the impact need not wait for an arrival: it starts at 0.15,
    // while the swing still runs until 0.2, and both are done by 0.3. Neither layer has a sound
    // id.
    store(effect("attack_melee_strike", "Melee Strike", nullptr, {"attack", "melee", "physical"}, source,
                 {layer("strike_swing", C::impact, S::slash, 0, 0.2, 1, {0xFFCCCCCC, 0xFFFFFFFF},
                        {.rotation = -30, .impactRadius = 28, .impactGrow = true}),
                  layer("strike_impact", C::impact, S::explosion, 0.15, 0.15, 1, {0xFFFFAA44, 0xFFFF6600},
                        {.impactRadius = 15, .impactGrow = true})}));
}

// The three coloured triggers open with a flip flash of length 0.2 and start their second layer
// before it ends, at 0.15 for white and black and at 0.1 for neutral, so that no gap shows between
// the two.
void VfxDatabase::registerSocketTriggerEffects() {
    store(effect("socket_trigger_white", "White Socket Trigger", "Holy trap card activation",
                 {"socket", "trigger", "white"}, none,
                 {layer("flip_flash", C::impact, S::holy, 0, 0.2, 1, {0xFFFFFFFF, 0xFFFFD700},
                        {.impactRadius = 25, .impactGrow = true},
                        {.screen = flashOnly(true, 0xFFFFD700, 0.3, 0.1)}),
                  layer("radiant_burst", C::impact, S::holy, 0.15, 0.5, 1, {0xFFFFD700, 0xFFFFFFE0},
                        {.impactRadius = 45, .impactGrow = true},
                        {.particles = burst(16, 0.6, 120, 20, 5, 0.5, 0, -20, 0.3, E::ring, 0, 360)})}));
    // Timed like the white trigger, ending at 0.65, but the second burst does not set impactGrow.
    // Its particles have twice the speed variance, 40 against 20, and gravity of the opposite
    // sign.
    store(effect("socket_trigger_black", "Black Socket Trigger", "Shadow trap card activation",
                 {"socket", "trigger", "black"}, none,
                 {layer("flip_flash", C::impact, S::shadow, 0, 0.2, 1, {0xFF4B0082, 0xFF8B008B},
                        {.impactRadius = 25, .impactGrow = true},
                        {.screen = flashOnly(true, 0xFF4B0082, 0.25, 0.1)}),
                  layer("shadow_burst", C::impact, S::shadow, 0.15, 0.5, 1, {0xFF4B0082, 0xFF000000},
                        {.impactRadius = 45},
                        {.particles = burst(20, 0.5, 100, 40, 6, 0.5, 0, 30, 0.3, E::circle, 0, 360)})}));
    // Uses an aura in place of the second impact and has neither a screen flash nor particles. The
    // aura runs from 0.1 to 0.7.
    store(effect("socket_trigger_neutral", "Neutral Socket Trigger", "Arcane trap card activation",
                 {"socket", "trigger", "neutral"}, none,
                 {layer("flip_flash", C::impact, S::arcane, 0, 0.2, 1, {0xFF8844FF, 0xFF4488FF},
                        {.impactRadius = 25, .impactGrow = true}),
                  layer("arcane_ripple", C::aura, S::arcane, 0.1, 0.6, 0.7, {0xFF8844FF, 0xFF4488FF},
                        {.auraRadius = 50, .auraPulse = 3})}));
    // Names no colour in its tags and consists of one layer, with a weaker and shorter screen
    // flash (0.2 for 0.08) than the white trigger's 0.3 for 0.1.
    store(effect("socket_trigger", "Socket Trigger", "Generic trap card activation", {"socket", "trigger"}, none,
                 {layer("activate_flash", C::impact, S::arcane, 0, 0.3, 1, {0xFFCC44FF, 0xFF8844FF},
                        {.impactRadius = 35, .impactGrow = true},
                        {.screen = flashOnly(true, 0xFF8844FF, 0.2, 0.08)})}));
    // Registered with the socket triggers although its tags name ability and attack. The flash
    // runs from 0 to 0.15 and the gleam from 0.1 to 0.3, making this a very short effect. Its
    // burst is the only one here with a sizeOverLife of 0; the others use 0.5.
    store(effect("execute_gleam", "Execute Gleam", "Red gleam when execute bonus activates",
                 {"ability", "execute", "finisher", "attack"}, none,
                 {layer("execute_flash", C::impact, S::explosion, 0, 0.15, 1, {0xFFFF4444, 0xFFFF0000},
                        {.impactRadius = 20, .impactGrow = true},
                        {.screen = flashOnly(true, 0xFFFF0000, 0.2, 0.05)}),
                  layer("eye_gleam", C::impact, S::fire, 0.1, 0.2, 1, {0xFFFF0000, 0xFFCC0000}, {.impactRadius = 12},
                        {.particles = burst(8, 0.25, 80, 20, 4, 0, 0, 0, 0.3, E::circle, 0, 360)})}));
}

}  // namespace veyra
