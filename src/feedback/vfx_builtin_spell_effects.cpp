// Built-in fallback, spell, summon and combat-feedback effects.

#include "feedback/vfx_builtin_builders.h"
#include "feedback/vfx_database.h"

namespace veyra {

namespace {
using namespace builtin;
using C = VfxCategory;
using S = VfxStyle;
using E = VfxShape;
}  // namespace

// Each row here is a single layer that starts at once. The second colour repeats the first with
// alpha 00, and layer() puts both stops at position 0. Only these rows go in through
// storeIfAbsent; the other methods below use store.
void VfxDatabase::registerDefaultEffects() {
    // A file definition of these ids is kept: they only fill a gap.
    storeIfAbsent(effect("default_damage", "Default Damage", nullptr, {}, none,
                         {layer("flash", C::impact, S::explosion, 0, 0.3, 1.0, {0xFFFF4444, 0x00FF4444},
                                {.impactRadius = 20, .impactGrow = true})}));
    storeIfAbsent(effect("default_heal", "Default Heal", nullptr, {}, none,
                         {layer("glow", C::aura, S::heal, 0, 0.5, 1.0, {0xFF44FF44, 0x0044FF44},
                                {.auraRadius = 25, .auraPulse = 2})}));
    // The source flag sets requiresSource, which makes VfxController::playAbilitySequence hand
    // over the caster's cell. Without it the bolt would be played with a target cell only.
    storeIfAbsent(effect("default_projectile", "Default Projectile", nullptr, {}, source,
                         {layer("bolt", C::projectile, S::arcane, 0, 0.4, 1.0, {0xFF8844FF, 0x008844FF},
                                {.projectileSpeed = 400})}));
}

// The layers are timed to meet: aura from 0 to 0.3 s, projectile from 0.2 to 0.6 and impact from
// 0.6 to 1.0, so the hit starts as the flight ends. Changing one delay or duration means moving
// the others. The impact's screen record waits for its layer, so 0.6 s becomes a 600 ms timer in
// the controller. Its shake flag is false although a shake intensity and duration are filled in.
void VfxDatabase::registerDarkBoltEffect() {
    VfxLayer castAura = layer("cast_aura", C::aura, S::shadow, 0, 0.3, 1.0, {}, {.auraRadius = 30, .auraPulse = 4},
                              {.sfxId = "dark_cast"});
    // Set by hand because layer() gives every colour position 0.0, while this aura has stops at 0,
    // 0.5 and 1. This must come before the effect() call, which copies castAura into the layer
    // list.
    castAura.colors = {{0xFF4B0082, 0.0}, {0xFF8B008B, 0.5}, {0xFF000000, 1.0}};
    store(effect(
        "dark_bolt", "Dark Bolt", "Shadow energy projectile", {"spell", "black", "damage", "projectile"}, source,
        {castAura,
         layer("projectile", C::projectile, S::shadow, 0.2, 0.4, 1.0, {0xFF4B0082, 0xFF8B008B},
               {.motion = VfxMotion::linear, .projectileSpeed = 500, .projectileRotation = 720},
               {.sfxId = "dark_projectile", .particles = particles(8, 0.3, 50, 20, 4, 0.5, 0, 0, 0.5, E::point, 0, 0, 30)}),
         layer("impact", C::impact, S::shadow, 0.6, 0.4, 1.0, {0xFF4B0082, 0xFF000000},
               {.impactRadius = 35, .impactGrow = true},
               {.sfxId = "dark_impact",
                .particles = particles(20, 0.5, 150, 50, 6, 0, 0, 50, 0.3, E::circle, 0, 0, 360),
                .screen = screen(true, 0xFF4B0082, 0.2, 0.1, false, 5, 0.2)})}));
}

// Glow from 0 to 0.4 s, beam from 0.3 to 0.8, burst from 0.5 to 1.1: each layer starts before the
// previous one ends, so there is no gap. The beam's empty braces are a default Shape, needed to
// reach the Extras argument behind it.
void VfxDatabase::registerHolyLightEffect() {
    store(effect("holy_light", "Holy Light", "Divine healing beam", {"spell", "white", "heal", "beam"}, source,
                 {layer("cast_glow", C::aura, S::holy, 0, 0.4, 1.0, {0xFFFFD700, 0xFFFFFFFF}, {.auraRadius = 25}),
                  layer("beam", C::beam, S::holy, 0.3, 0.5, 0.8, {0xFFFFD700, 0xFFFFFFE0}, {}, {.sfxId = "holy_beam"}),
                  layer("heal_burst", C::impact, S::heal, 0.5, 0.6, 1.0, {0xFF44FF44, 0xFFFFD700},
                        {.impactRadius = 30, .impactGrow = true},
                        {.sfxId = "heal_sparkle",
                         .particles = particles(15, 0.8, 80, 20, 5, 0.5, 0, -30, 0.3, E::ring, 15, 0, 360)})}));
}

// The area flag is set without source, so playAbilitySequence plays this at the target cell alone.
// The charge runs from 0 to 0.5 s, the explosion from 0.5 to 1.1 and the mist from 0.8 to 2.3.
// Designated initializers must follow the declaration order of Shape and Extras: scale before
// auraRadius, sfxId before particles, particles before screen.
void VfxDatabase::registerShadowNovaEffect() {
    store(effect(
        "shadow_nova", "Shadow Nova", "Area shadow explosion", {"spell", "black", "damage", "aoe"}, area,
        {layer("charge", C::aura, S::shadow, 0, 0.5, 1.0, {0xFF4B0082}, {.scale = 0.5, .auraRadius = 50},
               {.sfxId = "shadow_charge",
                .particles = particles(30, 0.5, 100, 20, 8, 0.5, 0, 0, 0.3, E::point, 60, 180, 360)}),
         layer("explosion", C::impact, S::shadow, 0.5, 0.6, 1.0, {0xFF4B0082, 0xFF8B008B, 0xFF000000},
               {.impactRadius = 80, .impactGrow = true},
               {.sfxId = "shadow_explosion",
                .particles = particles(50, 0.7, 200, 80, 8, 0.2, 0, 0, 0.3, E::circle, 0, 0, 360),
                .screen = screen(true, 0xFF4B0082, 0.4, 0.15, true, 8, 0.3)}),
         layer("mist", C::aura, S::mist, 0.8, 1.5, 0.4, {0x444B0082}, {.auraRadius = 70})}));
}

// The summons ask for no source, which fits playSummon: it sends a target cell and a suit, never a
// start cell.
void VfxDatabase::registerSummonEffects() {
    store(effect("summon_white", "Holy Summon", nullptr, {"summon", "white"}, none,
                 {layer("light_pillar", C::impact, S::holy, 0, 0.8, 1.0, {0xFFFFD700, 0xFFFFFFFF},
                        {.impactRadius = 40, .impactGrow = true},
                        {.sfxId = "summon_holy",
                         .particles = particles(20, 0.6, 60, 20, 8, 0.5, 0, -40, 0.3, E::ring, 0, 0, 360)})}));
    // impactGrow is left out, so the layer gets an empty optional, which is not the same as false.
    // The particles use angle 270 with spread 45, where the white summon spreads over 360.
    store(effect("summon_black", "Dark Summon", nullptr, {"summon", "black"}, none,
                 {layer("shadow_rise", C::impact, S::shadow, 0, 0.8, 1.0, {0xFF4B0082, 0xFF000000},
                        {.impactRadius = 40},
                        {.sfxId = "summon_dark",
                         .particles = particles(25, 0.7, 40, 20, 8, 0.5, 0, -20, 0.3, E::point, 0, 270, 45)})}));
    store(effect("summon_neutral", "Neutral Summon", nullptr, {"summon", "neutral"}, none,
                 {layer("portal", C::impact, S::arcane, 0, 0.6, 1.0, {0xFF8844FF, 0xFF4488FF},
                        {.impactRadius = 35, .impactGrow = true}, {.sfxId = "summon_arcane"})}));
}

void VfxDatabase::registerCombatFeedbackEffects() {
    store(effect("target_indicator", "Target Indicator", nullptr, {"combat", "indicator", "targeting"}, none,
                 {layer("crosshair", C::aura, S::targeting, 0, 0.5, 0.9, {0xFFFF4444, 0xFFFF0000},
                        {.auraRadius = 20, .auraPulse = 6})}));
    store(effect("attack_windup", "Attack Windup", nullptr, {"combat", "windup", "charging"}, none,
                 {layer("charge_aura", C::aura, S::power, 0, 0.4, 0.7, {0xFFFFAA00, 0xFFFF6600},
                        {.auraRadius = 22, .auraPulse = 8},
                        {.particles = particles(8, 0.3, 60, 20, 3, 0.5, 0, 0, 0.3, E::point, 25, 180, 360)})}));
    // playDamageReceived names this id as a literal, so both must change together. The layer has
    // no delay, so its screen record is emitted inside playEffect itself. Flash is off and has no
    // colour; only the shake is switched on.
    store(effect("damage_received", "Damage Received", nullptr, {"combat", "damage", "hit"}, none,
                 {layer("hit_flash", C::impact, S::explosion, 0, 0.25, 1.0, {0xFFFF4444, 0xFFFFFFFF},
                        {.impactRadius = 18, .impactGrow = true},
                        {.screen = screen(false, std::nullopt, 0.3, 0.1, true, 3, 0.12)})}));
    // The second colour is black with alpha 00, not the first colour made transparent as in the
    // default effects.
    store(effect("movement_step", "Movement Step", nullptr, {"movement", "step", "dust"}, none,
                 {layer("dust", C::impact, S::dust, 0, 0.3, 0.5, {0xFF8B7355, 0x00000000},
                        {.impactRadius = 8, .impactGrow = true})}));
    store(effect("movement_trail", "Movement Trail", nullptr, {"movement", "trail"}, none,
                 {layer("trail", C::aura, S::trail, 0, 0.4, 0.4, {0xFF44AAFF, 0x00000000}, {.auraRadius = 10})}));
    // At 0.6 s this layer outlasts the others of the group, which run from 0.25 to 0.5 s.
    store(effect("movement_destination", "Movement Destination", nullptr, {"movement", "destination", "beacon"}, none,
                 {layer("beacon", C::aura, S::beacon, 0, 0.6, 0.6, {0xFF44FF44, 0xFF88FF88},
                        {.auraRadius = 15, .auraPulse = 4})}));
}

}  // namespace veyra
