/*
 * Holds the built-in visual effects of VfxDatabase to two tables. The first lists every built-in
 * in registration order with its layers, flags and playing time, and a test walks it side by side
 * with the database. The second writes one effect per group out in the effect file form and
 * compares it with the registered one. Both tests share a database that is loaded once over a
 * folder that does not exist, so only built-ins are in it. An effect that is added, moved or
 * retimed needs the matching change here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "async/run_task.h"
#include "base/log.h"
#include "feedback/vfx_database.h"
#include "services/directory_asset_bundle.h"

namespace veyra {
namespace {

// The built-ins alone: a bundle over an empty folder.
const VfxDatabase& builtInsOnly() {
    // A function-local static, so the bundle is set up on the first call and reused by later ones.
    // It is held by a bare pointer and never deleted, which keeps it alive until the process ends
    // for the database that was given its address.
    static DirectoryAssetBundle* empty = [] {
        auto* bundle = new DirectoryAssetBundle();
        // Paths under assets/ lead to a folder that is not there, so no effect file can add to the
        // built-ins or replace one, and the exact count of 47 can be checked.
        bundle->mount("assets/", "/nonexistent-veyra-folder");
        return bundle;
    }();
    // Set up after the bundle because the constructor takes that pointer. Both tests get the same
    // object as a const reference, so neither can change through it what the other sees.
    static VfxDatabase* db = [] {
        auto* d = new VfxDatabase(empty);
        // Lives until the lambda returns, so it covers the loading in initialize() and has ended
        // before a test body checks anything.
        LogCapture quiet;
        runTask(d->initialize());
        return d;
    }();
    return *db;
}

// One expected built-in. The test pairs rows and effects by position, so a row in the wrong place
// fails together with those it displaces.
struct Row {
    const char* id;
    const char* name;
    // Layer ids in the order the effect lists them. The whole list is compared, so a swapped,
    // extra or absent layer fails.
    std::vector<std::string> layers;
    // Expected requiresSource. requiresTarget has no column because it is true for the whole
    // table.
    bool source;
    // Expected isAreaEffect, set in three rows: shadow_nova, ability_aoe_damage and
    // ability_aoe_heal. None of them needs a source.
    bool area;
    // Expected calculatedDuration(): the moment the last layer ends, not the sum of the layers.
    // For dark_bolt the layers end at 0 + 0.3, 0.2 + 0.4 and 0.6 + 0.4 seconds, so it plays for
    // 1.0, although the durations add up to 1.1. For shadow_nova the mist decides, with 0.8 + 1.5
    // = 2.3.
    double seconds;
};

// Registration order, with names, layers, flags and playing times.
const std::vector<Row> kBuiltIns = {
    {"default_damage", "Default Damage", {"flash"}, false, false, 0.3},
    {"default_heal", "Default Heal", {"glow"}, false, false, 0.5},
    {"default_projectile", "Default Projectile", {"bolt"}, true, false, 0.4},
    {"dark_bolt", "Dark Bolt", {"cast_aura", "projectile", "impact"}, true, false, 1.0},
    {"holy_light", "Holy Light", {"cast_glow", "beam", "heal_burst"}, true, false, 1.1},
    {"shadow_nova", "Shadow Nova", {"charge", "explosion", "mist"}, false, true, 2.3},
    {"attack_slash", "Slash Attack", {"slash_arc"}, false, false, 0.25},
    {"attack_stab", "Stab Attack", {"stab_thrust"}, false, false, 0.2},
    {"attack_crush", "Crush Attack", {"crush_impact"}, false, false, 0.3},
    {"attack_fire", "Fire Attack", {"fire_burst"}, false, false, 0.4},
    {"attack_ice", "Ice Attack", {"ice_shards"}, false, false, 0.35},
    {"attack_arrow", "Arrow Attack", {"arrow_projectile", "arrow_hit"}, true, false, 0.45},
    {"attack_ranged_arrow", "Ranged Arrow", {"arrow_projectile", "arrow_impact"}, true, false, 0.55},
    {"attack_magic_bolt", "Magic Bolt", {"magic_projectile", "magic_impact"}, true, false, 0.7},
    {"attack_melee_strike", "Melee Strike", {"strike_swing", "strike_impact"}, true, false, 0.3},
    {"summon_white", "Holy Summon", {"light_pillar"}, false, false, 0.8},
    {"summon_black", "Dark Summon", {"shadow_rise"}, false, false, 0.8},
    {"summon_neutral", "Neutral Summon", {"portal"}, false, false, 0.6},
    {"socket_trigger_white", "White Socket Trigger", {"flip_flash", "radiant_burst"}, false, false, 0.65},
    {"socket_trigger_black", "Black Socket Trigger", {"flip_flash", "shadow_burst"}, false, false, 0.65},
    {"socket_trigger_neutral", "Neutral Socket Trigger", {"flip_flash", "arcane_ripple"}, false, false, 0.7},
    {"socket_trigger", "Socket Trigger", {"activate_flash"}, false, false, 0.3},
    {"execute_gleam", "Execute Gleam", {"execute_flash", "eye_gleam"}, false, false, 0.3},
    {"target_indicator", "Target Indicator", {"crosshair"}, false, false, 0.5},
    {"attack_windup", "Attack Windup", {"charge_aura"}, false, false, 0.4},
    {"damage_received", "Damage Received", {"hit_flash"}, false, false, 0.25},
    {"movement_step", "Movement Step", {"dust"}, false, false, 0.3},
    {"movement_trail", "Movement Trail", {"trail"}, false, false, 0.4},
    {"movement_destination", "Movement Destination", {"beacon"}, false, false, 0.6},
    {"ability_cast_white", "Holy Cast", {"cast_glow"}, false, false, 0.5},
    {"ability_cast_black", "Shadow Cast", {"cast_shadow"}, false, false, 0.5},
    {"ability_cast_neutral", "Arcane Cast", {"cast_arcane"}, false, false, 0.5},
    {"ability_heal_small", "Small Heal", {"heal_glow"}, false, false, 0.5},
    {"ability_heal_large", "Large Heal", {"heal_burst"}, false, false, 0.7},
    {"ability_heal_beam", "Heal Beam", {"heal_beam", "heal_impact"}, true, false, 0.8},
    {"ability_heal_projectile", "Heal Orb", {"heal_orb", "heal_impact"}, true, false, 0.9},
    {"ability_buff", "Buff Applied", {"buff_glow", "buff_particles"}, false, false, 0.7},
    {"ability_debuff", "Debuff Applied", {"debuff_aura", "debuff_particles"}, false, false, 0.7},
    {"freeze_projectile", "Freeze Projectile",
     {"cast_frost", "ice_shard", "freeze_burst", "freeze_crystals", "freeze_aura"}, true, false, 1.6},
    {"freeze_apply", "Freeze Applied", {"freeze_burst", "freeze_crystals", "freeze_aura"}, false, false, 1.1},
    {"ability_damage_small", "Small Damage", {"damage_burst"}, false, false, 0.4},
    {"ability_damage_large", "Large Damage", {"damage_explosion"}, false, false, 0.6},
    {"ability_damage_beam", "Damage Beam", {"damage_beam", "damage_impact"}, true, false, 0.65},
    {"ability_damage_projectile", "Damage Bolt", {"damage_bolt", "damage_impact"}, true, false, 0.75},
    {"ability_drain", "Life Drain", {"drain_damage", "life_stream", "drain_heal"}, true, false, 0.9},
    {"ability_aoe_damage", "AOE Damage", {"aoe_shockwave", "aoe_ring"}, false, true, 0.6},
    {"ability_aoe_heal", "AOE Heal", {"aoe_heal_wave", "aoe_heal_particles"}, false, true, 0.8},
};

TEST(VfxBuiltInEffectsTest, AllFortySevenInRegistrationOrderWithTheirShapeAndPlayingTime) {
    const VfxDatabase& db = builtInsOnly();
    // This has to be an ASSERT: the loop moves the iterator once per row without testing for the
    // end, so a database with fewer effects would be read past its last entry.
    ASSERT_EQ(db.allVfx().size(), kBuiltIns.size());
    // Catches a table and a database that shrink or grow together.
    ASSERT_EQ(kBuiltIns.size(), 47u);
    auto it = db.allVfx().begin();
    for (const Row& row : kBuiltIns) {
        SCOPED_TRACE(row.id);
        // The arrow works on the position before the increment, so this row's own effect is read
        // and the iterator is left on the next one. The map's value is itself a pointer, hence the
        // outer star.
        const VfxDefinition& d = *(it++)->second;
        EXPECT_EQ(d.id, row.id);
        EXPECT_EQ(d.name, row.name);
        std::vector<std::string> layers;
        for (const auto& l : d.layers) layers.push_back(l.id);
        EXPECT_EQ(layers, row.layers);
        EXPECT_EQ(d.requiresSource, row.source);
        EXPECT_EQ(d.isAreaEffect, row.area);
        EXPECT_TRUE(d.requiresTarget);
        // totalDuration is not the playing time: it is 1.0 for shadow_nova too, which runs for 2.3
        // seconds.
        EXPECT_EQ(d.totalDuration, 1.0);
        // Delays and durations add up in binary floating point, where a sum such as 0.15 + 0.5
        // need not equal the literal 0.65 bit for bit. Both sides are rounded to whole
        // milliseconds, 650 in that case, so a change of one millisecond still fails.
        EXPECT_EQ(std::llround(d.calculatedDuration() * 1000), std::llround(row.seconds * 1000));
        // No built-in layer departs from these three values, so the table has no columns for them;
        // a looping or differently blended built-in would need one.
        for (const auto& l : d.layers) {
            EXPECT_EQ(l.blend, VfxBlend::additive);
            EXPECT_EQ(l.easing, VfxEasing::easeOut);
            EXPECT_FALSE(l.loop);
        }
    }
}

// One effect of each group, field by field, in the effect file form.
TEST(VfxBuiltInEffectsTest, OneEffectPerGroupMatchesItsTableFieldByField) {
    // The eleven cases cover what a Row leaves out, such as colours, sizes, particles, sounds,
    // screen effects, tags and descriptions. Keys that a case omits take whatever value fromJson()
    // gives them, and the built-in must come out the same; default_damage, for instance, names no
    // delay, tags or particles.
    struct Case {
        const char* id;
        // The effect as a raw string. freeze_apply uses the delimiter j because its description
        // ends in a closing bracket right before the quote, and that pair of characters would end
        // a plain raw string there.
        const char* json;
    };
    // Colours are written alpha first: default_damage goes from opaque #FFFF4444 to the same red
    // at alpha 00. A colour is either a bare string or an object that can carry a position, and
    // dark_bolt's cast_aura uses objects to put its middle colour at 0.5 and its last at 1. Delays
    // count from the start of the effect, so dark_bolt's impact at 0.6 begins just as the
    // projectile ends, at 0.2 + 0.4.
    const std::vector<Case> cases = {
        {"default_damage", R"({"id": "default_damage", "name": "Default Damage", "layers": [
            {"id": "flash", "category": "impact", "style": "explosion", "duration": 0.3,
             "colors": ["#FFFF4444", "#00FF4444"], "impact_radius": 20, "impact_grow": true}]})"},
        {"dark_bolt", R"({"id": "dark_bolt", "name": "Dark Bolt", "description": "Shadow energy projectile",
            "tags": ["spell", "black", "damage", "projectile"], "requires_source": true, "layers": [
            {"id": "cast_aura", "category": "aura", "style": "shadow", "duration": 0.3,
             "colors": [{"color": "#FF4B0082"}, {"color": "#FF8B008B", "position": 0.5}, {"color": "#FF000000", "position": 1}],
             "aura_radius": 30, "aura_pulse": 4, "sfx_id": "dark_cast"},
            {"id": "projectile", "category": "projectile", "style": "shadow", "motion": "linear", "delay": 0.2,
             "duration": 0.4, "colors": ["#FF4B0082", "#FF8B008B"], "projectile_speed": 500,
             "projectile_rotation": 720, "sfx_id": "dark_projectile",
             "particles": {"count": 8, "lifetime": 0.3, "speed": 50, "size": 4, "fade_out": 0.5, "emit_spread": 30}},
            {"id": "impact", "category": "impact", "style": "shadow", "delay": 0.6, "duration": 0.4,
             "colors": ["#FF4B0082", "#FF000000"], "impact_radius": 35, "impact_grow": true, "sfx_id": "dark_impact",
             "particles": {"count": 20, "lifetime": 0.5, "speed": 150, "speed_variance": 50, "size": 6,
                           "size_over_life": 0, "gravity": 50, "emit_shape": "circle"},
             "screen": {"flash": true, "flash_color": "#FF4B0082", "flash_intensity": 0.2}}]})"},
        {"holy_light", R"({"id": "holy_light", "name": "Holy Light", "description": "Divine healing beam",
            "tags": ["spell", "white", "heal", "beam"], "requires_source": true, "layers": [
            {"id": "cast_glow", "category": "aura", "style": "holy", "duration": 0.4,
             "colors": ["#FFFFD700", "#FFFFFFFF"], "aura_radius": 25},
            {"id": "beam", "category": "beam", "style": "holy", "delay": 0.3, "duration": 0.5, "opacity": 0.8,
             "colors": ["#FFFFD700", "#FFFFFFE0"], "sfx_id": "holy_beam"},
            {"id": "heal_burst", "category": "impact", "style": "heal", "delay": 0.5, "duration": 0.6,
             "colors": ["#FF44FF44", "#FFFFD700"], "impact_radius": 30, "impact_grow": true, "sfx_id": "heal_sparkle",
             "particles": {"count": 15, "lifetime": 0.8, "speed": 80, "size": 5, "gravity": -30,
                           "emit_shape": "ring", "emit_radius": 15}}]})"},
        {"shadow_nova", R"({"id": "shadow_nova", "name": "Shadow Nova", "description": "Area shadow explosion",
            "tags": ["spell", "black", "damage", "aoe"], "is_area_effect": true, "layers": [
            {"id": "charge", "category": "aura", "style": "shadow", "duration": 0.5, "scale": 0.5,
             "colors": ["#FF4B0082"], "aura_radius": 50, "sfx_id": "shadow_charge",
             "particles": {"count": 30, "lifetime": 0.5, "emit_radius": 60, "emit_angle": 180}},
            {"id": "explosion", "category": "impact", "style": "shadow", "delay": 0.5, "duration": 0.6,
             "colors": ["#FF4B0082", "#FF8B008B", "#FF000000"], "impact_radius": 80, "impact_grow": true,
             "sfx_id": "shadow_explosion",
             "particles": {"count": 50, "lifetime": 0.7, "speed": 200, "speed_variance": 80, "size_over_life": 0.2,
                           "emit_shape": "circle"},
             "screen": {"flash": true, "flash_color": "#FF4B0082", "flash_intensity": 0.4, "flash_duration": 0.15,
                        "shake": true, "shake_intensity": 8, "shake_duration": 0.3}},
            {"id": "mist", "category": "aura", "style": "mist", "delay": 0.8, "duration": 1.5, "opacity": 0.4,
             "colors": ["#444B0082"], "aura_radius": 70}]})"},
        {"attack_crush", R"({"id": "attack_crush", "name": "Crush Attack", "tags": ["attack", "crush", "melee"],
            "layers": [{"id": "crush_impact", "category": "impact", "style": "crush", "duration": 0.3,
             "colors": ["#FF8B4513"], "impact_radius": 35, "impact_grow": true, "sfx_id": "crush_hit",
             "screen": {"shake": true, "shake_intensity": 4, "shake_duration": 0.15}}]})"},
        {"attack_magic_bolt", R"({"id": "attack_magic_bolt", "name": "Magic Bolt",
            "tags": ["attack", "magic", "ranged", "projectile"], "requires_source": true, "layers": [
            {"id": "magic_projectile", "category": "projectile", "style": "arcane", "duration": 0.4,
             "colors": ["#FF8844FF", "#FFCC88FF"], "projectile_speed": 450, "projectile_rotation": 360,
             "particles": {"count": 6, "lifetime": 0.25, "speed": 40, "size": 3, "fade_out": 0.4, "emit_spread": 20}},
            {"id": "magic_impact", "category": "impact", "style": "arcane", "delay": 0.4, "duration": 0.3,
             "colors": ["#FF8844FF", "#FFCC88FF"], "impact_radius": 25, "impact_grow": true,
             "particles": {"count": 12, "lifetime": 0.4, "speed": 80, "size": 4, "gravity": -20,
                           "emit_shape": "circle"}}]})"},
        {"summon_black", R"({"id": "summon_black", "name": "Dark Summon", "tags": ["summon", "black"], "layers": [
            {"id": "shadow_rise", "category": "impact", "style": "shadow", "duration": 0.8,
             "colors": ["#FF4B0082", "#FF000000"], "impact_radius": 40, "sfx_id": "summon_dark",
             "particles": {"count": 25, "lifetime": 0.7, "speed": 40, "gravity": -20, "emit_angle": 270,
                           "emit_spread": 45}}]})"},
        {"socket_trigger_white", R"({"id": "socket_trigger_white", "name": "White Socket Trigger",
            "description": "Holy trap card activation", "tags": ["socket", "trigger", "white"], "layers": [
            {"id": "flip_flash", "category": "impact", "style": "holy", "duration": 0.2,
             "colors": ["#FFFFFFFF", "#FFFFD700"], "impact_radius": 25, "impact_grow": true,
             "screen": {"flash": true, "flash_color": "#FFFFD700"}},
            {"id": "radiant_burst", "category": "impact", "style": "holy", "delay": 0.15, "duration": 0.5,
             "colors": ["#FFFFD700", "#FFFFFFE0"], "impact_radius": 45, "impact_grow": true,
             "particles": {"count": 16, "lifetime": 0.6, "speed": 120, "size": 5, "gravity": -20,
                           "emit_shape": "ring"}}]})"},
        {"damage_received", R"({"id": "damage_received", "name": "Damage Received",
            "tags": ["combat", "damage", "hit"], "layers": [
            {"id": "hit_flash", "category": "impact", "style": "explosion", "duration": 0.25,
             "colors": ["#FFFF4444", "#FFFFFFFF"], "impact_radius": 18, "impact_grow": true,
             "screen": {"shake": true, "shake_intensity": 3, "shake_duration": 0.12}}]})"},
        {"ability_aoe_damage", R"({"id": "ability_aoe_damage", "name": "AOE Damage",
            "description": "Area of effect damage burst", "tags": ["ability", "damage", "aoe", "area"],
            "is_area_effect": true, "layers": [
            {"id": "aoe_shockwave", "category": "impact", "style": "fire", "duration": 0.5, "opacity": 0.8,
             "colors": ["#FFFF4444", "#FFFF6600"], "impact_radius": 60, "impact_grow": true},
            {"id": "aoe_ring", "category": "aura", "style": "fire", "delay": 0.2, "duration": 0.4, "opacity": 0.6,
             "colors": ["#FFFF8800", "#FFFFAA00"], "aura_radius": 55, "aura_pulse": 2,
             "particles": {"count": 25, "lifetime": 0.6, "speed_variance": 40, "size": 5, "gravity": 30,
                           "emit_shape": "circle"},
             "screen": {"flash": true, "flash_color": "#FFFF4444", "shake": true, "shake_intensity": 6,
                        "shake_duration": 0.25}}]})"},
        {"freeze_apply", R"j({"id": "freeze_apply", "name": "Freeze Applied",
            "description": "Ice freeze debuff applied effect (impact only)",
            "tags": ["ability", "debuff", "freeze", "ice", "target"], "layers": [
            {"id": "freeze_burst", "category": "impact", "style": "ice", "duration": 0.5, "opacity": 0.8,
             "colors": ["#FF00BFFF", "#FFADD8E6", "#FFFFFFFF"], "impact_radius": 28, "impact_grow": true},
            {"id": "freeze_crystals", "category": "impact", "style": "ice", "delay": 0.1, "duration": 0.6,
             "colors": ["#FF87CEEB", "#FFE0FFFF"], "impact_radius": 20,
             "particles": {"count": 15, "lifetime": 0.7, "speed": 50, "size": 5, "rotation": 360, "gravity": -20,
                           "emit_shape": "circle"}},
            {"id": "freeze_aura", "category": "aura", "style": "ice", "delay": 0.3, "duration": 0.8, "opacity": 0.5,
             "colors": ["#FF00CED1", "#FF87CEEB"], "aura_radius": 24, "aura_pulse": 2, "sfx_id": "ice_freeze"}]})j"},
    };
    const VfxDatabase& db = builtInsOnly();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const VfxDefinition expected = VfxDefinition::fromJson(parseJson(c.json));
        // Stops the test when the id is not registered, because the next line dereferences the
        // pointer. As an ASSERT it also skips the cases that remain.
        ASSERT_NE(db.getVfx(c.id), nullptr);
        // Both sides go through toJson() and dump(), so key order and number formatting are
        // produced alike. A mismatch in any field that toJson() writes fails, and the two texts
        // are printed for comparison.
        EXPECT_EQ(db.getVfx(c.id)->toJson().dump(), expected.toJson().dump());
    }
}

}  // namespace
}  // namespace veyra
