/*
 * Checks the JSON form of effects, layers, colours, particles, screen settings and sounds:
 * defaults, errors, conversions and writing back. Most tests parse a short text, build a record
 * with fromJson and compare its fields. Reading is strict for plain fields, where a wrong kind
 * throws with the key path, but lenient for enumerations and lists, where odd values fall back or
 * are skipped. The last test closes the circle by writing records with toJson and reading them
 * back as equal values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedback/vfx_definition.h"

namespace veyra {
namespace {

// No path is passed here, so these helpers suit tests that compare values; the error test calls
// fromJson itself with a starting path.
VfxDefinition readDefinition(const std::string& text) { return VfxDefinition::fromJson(parseJson(text)); }
VfxLayer readLayer(const std::string& text) { return VfxLayer::fromJson(parseJson(text)); }

TEST(VfxDefinitionTest, EmptyObjectsReadAsTheDefaults) {
    const VfxDefinition d = readDefinition("{}");
    EXPECT_EQ(d.id, "unknown");
    EXPECT_EQ(d.name, "Unknown Effect");
    EXPECT_FALSE(d.description.has_value());
    EXPECT_TRUE(d.tags.empty());
    EXPECT_TRUE(d.layers.empty());
    EXPECT_EQ(d.totalDuration, 1.0);
    EXPECT_FALSE(d.requiresSource);
    EXPECT_TRUE(d.requiresTarget);
    EXPECT_FALSE(d.isAreaEffect);
    // With no layers to measure, the playing time is the stated total, 1.0 by default.
    EXPECT_EQ(d.calculatedDuration(), 1.0);

    // Every record read from {} (or all-null keys) equals its default-built value.
    EXPECT_EQ(readLayer("{}"), VfxLayer{});
    // An explicit null counts as a missing key, also for the nested particles and screen records,
    // which stay unset instead of becoming default-built ones.
    EXPECT_EQ(readLayer(R"({"id": null, "blend": null, "duration": null, "particles": null, "screen": null})"),
              VfxLayer{});
    EXPECT_EQ(VfxParticleConfig::fromJson(Json::object()), VfxParticleConfig{});
    EXPECT_EQ(VfxScreenConfig::fromJson(Json::object()), VfxScreenConfig{});
    EXPECT_EQ(SfxDefinition::fromJson(Json::object()), SfxDefinition{});
    EXPECT_EQ(SfxDefinition{}.name, "Unknown Sound");
    // A colour stop without a colour is opaque white.
    EXPECT_EQ(VfxColor::fromJson(Json::object()).color, 0xFFFFFFFFu);
}

// Each message is the caller's path, the keys and indices below it, and then the reason. The
// starting path "$.effects[2]" stands for an entry inside a file, so the test also shows that the
// prefix is carried down to the deepest field.
TEST(VfxDefinitionTest, WrongKindsFailNamingTheKeyPath) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Integer fields reject 10.0 although it is a whole number. For colours, a bare text fails at
    // colors[0], while the object form adds the key and fails at colors[0].color.
    const std::vector<Case> cases = {
        {R"({"id": 5})", "$.effects[2].id: expected string, got integer"},
        {R"({"total_duration": "1"})", "$.effects[2].total_duration: expected number, got string"},
        {R"({"requires_source": 1})", "$.effects[2].requires_source: expected boolean, got integer"},
        {R"({"tags": ["a", 1]})", "$.effects[2].tags[1]: expected string, got integer"},
        {R"({"layers": [{}, {"particles": {"count": 10.0}}]})",
         "$.effects[2].layers[1].particles.count: expected integer, got real"},
        {R"({"layers": [{"loop_count": 2.5}]})", "$.effects[2].layers[0].loop_count: expected integer, got real"},
        {R"({"layers": [{"frame_count": 3.0}]})", "$.effects[2].layers[0].frame_count: expected integer, got real"},
        {R"({"layers": [{"particles": []}]})", "$.effects[2].layers[0].particles: expected object, got array"},
        {R"({"layers": [{"screen": "flash"}]})", "$.effects[2].layers[0].screen: expected object, got string"},
        {R"({"layers": [{"screen": {"flash_color": 255}}]})",
         "$.effects[2].layers[0].screen.flash_color: expected string, got integer"},
        {R"({"layers": [{"screen": {"vignette_color": "#GG0000"}}]})",
         "$.effects[2].layers[0].screen.vignette_color: invalid hexadecimal colour \"#GG0000\""},
        {R"({"layers": [{"colors": [{"color": ""}]}]})",
         "$.effects[2].layers[0].colors[0].color: invalid hexadecimal colour \"\""},
        {R"({"layers": [{"colors": ["#", "#FF0000"]}]})",
         "$.effects[2].layers[0].colors[0]: invalid hexadecimal colour \"#\""},
        {R"({"layers": [{"sfx_id": false}]})", "$.effects[2].layers[0].sfx_id: expected string, got boolean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            VfxDefinition::fromJson(parseJson(c.text), "$.effects[2]");
            // Reached only when nothing was thrown; without it a case that reads successfully
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const JsonFormatError& e) {
            // The whole message is compared, so a change to the wording or to the way paths are
            // built shows up here.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Sound fields follow the same rules.
    EXPECT_THROW(SfxDefinition::fromJson(parseJson(R"({"volume": "loud"})")), JsonFormatError);
}

// The kind of the JSON number decides, not its value: speed accepts both 100 and 100.0, while
// count accepts 12 but throws on 10.0.
TEST(VfxDefinitionTest, IntegerFieldsTakeOnlyIntegersWhileRealFieldsTakeAnyNumber) {
    const auto p = VfxParticleConfig::fromJson(parseJson(R"({"count": 12, "speed": 100, "size": 7.5})"));
    EXPECT_EQ(p.count, 12);
    EXPECT_EQ(p.speed, 100.0);
    EXPECT_EQ(VfxParticleConfig::fromJson(parseJson(R"({"speed": 100.0})")).speed, 100.0);
    EXPECT_EQ(p.size, 7.5);
    EXPECT_THROW(VfxParticleConfig::fromJson(parseJson(R"({"count": 10.0})")), JsonFormatError);
}

// Enumerations never throw in these cases: an unknown name, a number or null gives the field's
// fallback. Matching is case-sensitive, so "Fire" reads as custom.
TEST(VfxDefinitionTest, EnumerationsMatchExactNamesAndOtherwiseFallBack) {
    const VfxLayer l = readLayer(
        R"({"category": "beam", "style": "Fire", "motion": 3, "blend": null, "easing": "easeInOut",
            "particles": {"emit_shape": "hexagon"}})");
    EXPECT_EQ(l.category, VfxCategory::beam);
    EXPECT_EQ(l.style, VfxStyle::custom);
    EXPECT_EQ(l.motion, VfxMotion::none);
    // Additive is the default blend, so null behaves as if the key were absent.
    EXPECT_EQ(l.blend, VfxBlend::additive);
    EXPECT_EQ(l.easing, VfxEasing::easeInOut);
    EXPECT_EQ(l.particles->emitShape, VfxShape::point);
    EXPECT_EQ(readLayer(R"({"style": "void_energy"})").style, VfxStyle::void_energy);
    EXPECT_EQ(SfxDefinition::fromJson(parseJson(R"({"category": "voice"})")).category, SfxCategory::voice);

    // Text forms: type name, a point, value name.
    EXPECT_EQ(toString(VfxStyle::void_energy), "VfxStyle.void_energy");
    EXPECT_EQ(toString(VfxStyle::custom), "VfxStyle.custom");
    EXPECT_EQ(toString(VfxEasing::easeOut), "VfxEasing.easeOut");
    EXPECT_EQ(toString(VfxCategory::projectile), "VfxCategory.projectile");
    EXPECT_EQ(toString(VfxShape::spiral), "VfxShape.spiral");
    EXPECT_EQ(toString(VfxMotion::wave), "VfxMotion.wave");
    EXPECT_EQ(toString(VfxBlend::overlay), "VfxBlend.overlay");
    EXPECT_EQ(toString(SfxCategory::ui), "SfxCategory.ui");
}

TEST(VfxDefinitionTest, ReadsColoursFromTextsIntegersAndSkipsOtherStops) {
    struct Case {
        std::string text;
        ArgbColor expected;
    };
    // Every '#' is dropped wherever it stands, so "FF#4444" reads as FF4444. Exactly six digits
    // gain an opaque alpha; other lengths are taken as a plain number, so "#F00" becomes
    // 0x00000F00 and not a short form of red.
    const std::vector<Case> hex = {
        {"#FF4444", 0xFFFF4444u}, {"FFFF4444", 0xFFFF4444u}, {"#80FF0000", 0x80FF0000u},
        {"#ff4b0082", 0xFF4B0082u}, {"#F00", 0x00000F00u},   {"FF#4444", 0xFFFF4444u},
    };
    for (const auto& c : hex) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VfxColor::parseHexColor(c.text), c.expected);
    }
    // Nothing is left to read in the first two; the next three hold a character that is not a
    // hexadecimal digit. The last has 17 digits, 68 bits, which is more than a 64-bit number can
    // hold.
    for (const char* bad : {"", "#", "#12345G", "0x123456", "#FF 444", "11112222333344445"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(VfxColor::parseHexColor(bad), std::invalid_argument);
    }

    // Bare entries that are neither text nor object, here 7 and null, are skipped, so nine entries
    // give seven stops. Integers keep their low 32 bits: 4294901760 is 0xFFFF0000, and 4294967296,
    // which is 2 to the power 32, becomes 0. A colour that is a boolean or a real gives white.
    const VfxLayer l = readLayer(R"({"colors": ["#4B0082", {"color": "#FF8B008B", "position": 0.5}, 7,
                                                {"color": 4294901760}, {"color": true}, {"color": -1},
                                                {"color": 4294967296}, {"color": 1.5}, null]})");
    const std::vector<VfxColor> expected = {{0xFF4B0082u, 0.0}, {0xFF8B008Bu, 0.5}, {0xFFFF0000u, 0.0},
                                            {0xFFFFFFFFu, 0.0}, {0xFFFFFFFFu, 0.0}, {0x00000000u, 0.0},
                                            {0xFFFFFFFFu, 0.0}};
    EXPECT_EQ(l.colors, expected);
    // A text in place of the list gives no stops and no error, even though the text itself is a
    // valid colour.
    EXPECT_TRUE(readLayer(R"({"colors": "#FF0000"})").colors.empty());
}

TEST(VfxDefinitionTest, PlayingTimeAndGradientForms) {
    const VfxDefinition twoLayers = readDefinition(
        R"({"total_duration": 5, "layers": [{"delay": 0.2, "duration": 0.4}, {"delay": 0.6, "duration": 0.4, "loop": true}]})");
    // The latest layer end wins over the stated total: 0.2 + 0.4 = 0.6 and 0.6 + 0.4 = 1.0, so the
    // result is 1.0 and not 5. Looping does not lengthen it.
    EXPECT_DOUBLE_EQ(twoLayers.calculatedDuration(), 1.0);
    // When the layers end at 0, the stated total is used instead, as if there were no layers.
    EXPECT_EQ(readDefinition(R"({"total_duration": 2.5, "layers": [{"duration": 0}, {"duration": 0}]})")
                  .calculatedDuration(),
              2.5);
    // Layers that are not objects are skipped; a non-list gives no layers.
    EXPECT_EQ(readDefinition(R"({"layers": [1, {"id": "a"}, "b", {"id": "c"}]})").layers.size(), 2u);
    EXPECT_TRUE(readDefinition(R"({"layers": {"id": "a"}})").layers.empty());

    struct Case {
        std::string colors;
        std::vector<ArgbColor> gradient;
        ArgbColor primary;
    };
    // A gradient needs at least two colours, so a single one fades to itself with alpha 0:
    // 0x80112233 to 0x00112233. No colours give white fading out. With several, list order is kept
    // and positions play no part.
    const std::vector<Case> cases = {
        {"[]", {0xFFFFFFFFu, 0x00FFFFFFu}, 0xFFFFFFFFu},
        {R"(["FF44FF44"])", {0xFF44FF44u, 0x0044FF44u}, 0xFF44FF44u},
        {R"(["#80112233"])", {0x80112233u, 0x00112233u}, 0x80112233u},
        {R"(["#111111", {"color": "#222222", "position": 0.9}, "#333333"])",
         {0xFF111111u, 0xFF222222u, 0xFF333333u},
         0xFF111111u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colors);
        const VfxLayer l = readLayer(R"({"colors": )" + c.colors + "}");
        EXPECT_EQ(l.gradientColors(), c.gradient);
        EXPECT_EQ(l.primaryColor(), c.primary);
    }
}

// The text sets each optional layer field, so the key list below covers the full layer record.
// Numbers are given as integers where the field is real, to show the written form.
TEST(VfxDefinitionTest, WritesKeysInFieldOrderAndReadsBackTheSameValues) {
    const std::string text = R"({"id": "x", "name": "X", "description": "d", "tags": ["t"],
        "layers": [{"id": "l", "category": "projectile", "style": "void_energy", "motion": "arc", "blend": "screen",
                    "easing": "back", "delay": 0.25, "duration": 2, "loop": true, "loop_count": 3,
                    "colors": ["#4B0082", {"color": 16711680, "position": 1}], "opacity": 0.5, "scale": 2,
                    "rotation": -45, "sprite_sheet": "s.png", "frame_count": 4, "frame_rate": 12,
                    "particles": {"count": 5, "emit_shape": "ring"},
                    "screen": {"flash": true, "flash_color": "#80FF0000"},
                    "projectile_speed": 400, "projectile_arc": 20, "projectile_homing": false,
                    "projectile_rotation": 90, "impact_radius": 30, "impact_grow": true, "aura_radius": 25,
                    "aura_rotation": 10, "aura_pulse": 2, "sfx_id": "boom"}],
        "total_duration": 3, "requires_source": true, "requires_target": false, "is_area_effect": true})";
    const VfxDefinition d = readDefinition(text);
    const Json written = d.toJson();

    std::vector<std::string> keys;
    for (const auto& [k, v] : written.items()) keys.push_back(k);
    // This order is not alphabetical, so the check also needs a Json object that keeps keys as
    // they were inserted.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "description", "tags", "layers", "total_duration",
                                              "requires_source", "requires_target", "is_area_effect"}));
    keys.clear();
    for (const auto& [k, v] : written["layers"][0].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "id", "category", "style", "motion", "blend", "easing", "delay", "duration", "loop",
                        "loop_count", "colors", "opacity", "scale", "rotation", "sprite_sheet", "frame_count",
                        "frame_rate", "particles", "screen", "projectile_speed", "projectile_arc",
                        "projectile_homing", "projectile_rotation", "impact_radius", "impact_grow", "aura_radius",
                        "aura_rotation", "aura_pulse", "sfx_id"}));
    // Colours are written with eight lowercase digits, alpha first. The integer 16711680 is
    // 0x00FF0000, so its alpha stays 0 and is not raised to opaque.
    EXPECT_EQ(written["layers"][0]["colors"].dump(),
              R"([{"color":"#ff4b0082","position":0.0},{"color":"#00ff0000","position":1.0}])");
    // A real field is written as a real even when read from the integer 2, while frame_count stays
    // an integer.
    EXPECT_EQ(written["layers"][0]["duration"].dump(), "2.0");
    EXPECT_EQ(written["layers"][0]["frame_count"].dump(), "4");
    // Only two particle keys were given, yet all of them are written, filled in with defaults.
    EXPECT_EQ(written["layers"][0]["particles"].size(), 18u);
    EXPECT_EQ(written["layers"][0]["particles"]["count"].dump(), "5");
    // flash_color appears because it was set; vignette_color was not, and its key is left out
    // rather than written as null.
    EXPECT_EQ(written["layers"][0]["screen"].dump(),
              R"({"flash":true,"flash_color":"#80ff0000","flash_intensity":0.3,"flash_duration":0.1,)"
              R"("shake":false,"shake_intensity":5.0,"shake_duration":0.2,"shake_frequency":30.0,)"
              R"("vignette":false,"vignette_intensity":0.5,"chromatic":false,"chromatic_intensity":0.02})");
    EXPECT_EQ(VfxDefinition::fromJson(written), d);

    // A bare layer writes only the fourteen keys that are always present.
    EXPECT_EQ(VfxLayer{}.toJson().size(), 14u);
    // An unset description is omitted altogether, so readers see a missing key and not null.
    EXPECT_FALSE(VfxDefinition{}.toJson().contains("description"));

    SfxDefinition s;
    s.id = "hit";
    s.category = SfxCategory::ui;
    const Json sound = s.toJson();
    EXPECT_EQ(sound.dump(),
              R"({"id":"hit","name":"Unknown Sound","category":"ui","asset_path":"","volume":1.0,"pitch":1.0,)"
              R"("pitch_variance":0.0,"loop":false,"fade_in":0.0,"fade_out":0.0,"positional":false,)"
              R"("max_distance":500.0,"rolloff":1.0})");
    EXPECT_EQ(SfxDefinition::fromJson(sound), s);
}

}  // namespace
}  // namespace veyra
