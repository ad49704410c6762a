/*
 * Converts effects, layers, colours and sounds between JSON and the structs, and derives a few
 * values such as gradient colours and playing time. Reading an effect goes down through its layers
 * to their colours, particles and screen settings, and passes the JSON path along so that an error
 * can name the exact key. Fallback values come from default-constructed structs, so changing a
 * default member value in the header also changes how existing files are read. Enumerations go
 * through one name table each, used for both reading and writing.
 */
#include "feedback/vfx_definition.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace veyra {

namespace {

// Names of an enumeration, where names[i] belongs to the enumerator with value i, so the order
// must follow the enum declaration. N must equal the number of enumerators: a smaller one makes
// the last values write as empty text, and a larger one leaves null pointers at the end that
// readEnum would compare with. E isn't used inside; it ties a table to its enum so that the wrong
// table doesn't compile.
template <class E, std::size_t N>
struct EnumTable {
    const char* typeName;
    std::array<const char*, N> names;
};

constexpr EnumTable<VfxCategory, 6> kCategories{"VfxCategory",
                                               {"projectile", "impact", "aura", "trail", "screen", "beam"}};
// The position is the value: "void_energy" is at index 8 here and is the ninth enumerator of
// VfxStyle. A new style has to go to the same place in both lists, and the 28 has to grow with
// them.
constexpr EnumTable<VfxStyle, 28> kStyles{
    "VfxStyle",
    {"fire",  "ice",    "lightning", "holy",  "shadow",  "arcane", "nature", "blood",     "void_energy", "slash",
     "stab",  "crush",  "arrow",     "explosion", "sparkle", "smoke", "mist", "ripple",   "shatter",     "heal",
     "buff",  "debuff", "targeting", "power", "dust",    "trail",  "beacon", "custom"}};
constexpr EnumTable<VfxShape, 9> kShapes{
    "VfxShape", {"point", "circle", "ring", "cone", "line", "rectangle", "cross", "star", "spiral"}};
constexpr EnumTable<VfxMotion, 10> kMotions{
    "VfxMotion", {"none", "linear", "arc", "homing", "spiral", "bounce", "scatter", "orbit", "pulse", "wave"}};
constexpr EnumTable<VfxBlend, 5> kBlends{"VfxBlend", {"normal", "additive", "multiply", "screen", "overlay"}};
constexpr EnumTable<VfxEasing, 7> kEasings{
    "VfxEasing", {"linear", "easeIn", "easeOut", "easeInOut", "bounce", "elastic", "back"}};
constexpr EnumTable<SfxCategory, 6> kSfxCategories{"SfxCategory",
                                                  {"cast", "projectile", "impact", "ambient", "voice", "ui"}};

template <class E, std::size_t N>
std::string_view nameIn(const EnumTable<E, N>& table, E value) {
    // A negative value turns into a very large index here, so the single comparison below covers
    // both ends of the range.
    const auto index = static_cast<std::size_t>(value);
    return index < N ? table.names[index] : "";
}

template <class E, std::size_t N>
std::string textIn(const EnumTable<E, N>& table, E value) {
    // A value outside the table gives the type name and the point alone, such as "VfxStyle.".
    return std::string(table.typeName) + "." + std::string(nameIn(table, value));
}

// Enumeration fields never fail: the first value whose name equals the text
// (case matters), else the default, also for null and other kinds.
template <class E, std::size_t N>
E readEnum(const EnumTable<E, N>& table, const JsonReader& reader, std::string_view key, E def) {
    const Json value = reader.getAny(key);
    if (!value.is_string()) return def;
    // The reference points into value, which therefore has to be a local that lives until the loop
    // ends.
    const auto& text = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
        // The index is cast straight to the enumerator, which is right only while table and enum
        // have the same order.
        if (text == table.names[i]) return static_cast<E>(i);
    }
    return def;
}

ArgbColor parseColorAt(const std::string& text, const std::string& path) {
    try {
        return VfxColor::parseHexColor(text);
    } catch (const std::invalid_argument& e) {
        // parseHexColor knows only the text, so its error is turned into one that also carries the
        // JSON path.
        throw JsonFormatError(path, e.what());
    }
}

std::optional<ArgbColor> readOptionalHex(const JsonReader& reader, std::string_view key) {
    auto text = reader.optString(key);
    // A missing colour stays unset instead of becoming a default one, so toJson can leave the key
    // out again.
    if (!text) return std::nullopt;
    return parseColorAt(*text, reader.pathOf(key));
}

std::vector<VfxColor> readColors(const JsonReader& reader) {
    std::vector<VfxColor> out;
    const Json list = reader.getAny("colors");
    if (!list.is_array()) return out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& element = list[i];
        // The index counts the elements of the JSON list, including skipped ones: in [5, "#zz"]
        // the error names colors[1].
        const std::string path = reader.pathOf("colors") + "[" + std::to_string(i) + "]";
        // A plain string is short for a stop at position 0.0, so several strings in a row all
        // share that position. Elements that are neither object nor string are skipped without an
        // error.
        if (element.is_object()) out.push_back(VfxColor::fromJson(element, path));
        else if (element.is_string()) out.push_back({parseColorAt(element.get<std::string>(), path), 0.0});
    }
    return out;
}

template <class T>
void putIf(Json& out, const char* key, const std::optional<T>& value) {
    // The test is on the optional and not on its content, so a stored false or 0 is still written.
    if (value) out[key] = *value;
}

}  // namespace

// The views returned by this group point to string literals, so they stay valid for the whole run.
// A value outside its enumeration gives an empty view.
std::string_view vfxName(VfxCategory value) { return nameIn(kCategories, value); }
std::string_view vfxName(VfxStyle value) { return nameIn(kStyles, value); }
std::string_view vfxName(VfxShape value) { return nameIn(kShapes, value); }
std::string_view vfxName(VfxMotion value) { return nameIn(kMotions, value); }
std::string_view vfxName(VfxBlend value) { return nameIn(kBlends, value); }
std::string_view vfxName(VfxEasing value) { return nameIn(kEasings, value); }
std::string_view vfxName(SfxCategory value) { return nameIn(kSfxCategories, value); }

std::string toString(VfxCategory value) { return textIn(kCategories, value); }
std::string toString(VfxStyle value) { return textIn(kStyles, value); }
std::string toString(VfxShape value) { return textIn(kShapes, value); }
std::string toString(VfxMotion value) { return textIn(kMotions, value); }
std::string toString(VfxBlend value) { return textIn(kBlends, value); }
std::string toString(VfxEasing value) { return textIn(kEasings, value); }
std::string toString(SfxCategory value) { return textIn(kSfxCategories, value); }

// --- VfxColor ---

ArgbColor VfxColor::parseHexColor(std::string_view text) {
    std::string digits(text);
    // The '#' is removed wherever it stands, so "12#3456" reads as "123456". A second one stays
    // and is rejected by the digit loop.
    if (auto hash = digits.find('#'); hash != std::string::npos) digits.erase(hash, 1);
    // Without the added alpha a six-digit colour would be fully transparent: "FF8000" becomes
    // "FFFF8000" and so 0xFFFF8000.
    if (digits.size() == 6) digits = "FF" + digits;
    const auto invalid = [&] {
        return std::invalid_argument("invalid hexadecimal colour \"" + std::string(text) + "\"");
    };
    // Sixteen digits are exactly 64 bits, so the shifts below can't push a digit out of value.
    if (digits.empty() || digits.size() > 16) throw invalid();
    std::uint64_t value = 0;
    for (char c : digits) {
        int nibble;
        if (c >= '0' && c <= '9') nibble = c - '0';
        else if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
        else throw invalid();
        // Each digit moves the earlier ones up by four bits: "1F" gives 1, then 16 + 15 = 31.
        value = (value << 4) | static_cast<std::uint64_t>(nibble);
    }
    // With more than eight digits only the last eight count: "1234567890" gives 0x34567890.
    return static_cast<ArgbColor>(value & 0xFFFFFFFFu);
}

std::string VfxColor::formatHexColor(ArgbColor color) {
    // Room for '#', eight digits and the terminating zero.
    char buffer[10];
    // The padding to eight digits keeps a zero alpha through a round trip: 0x00000F00 is written
    // as "#00000f00", which parseHexColor reads back unchanged. With six digits it would come back
    // opaque.
    std::snprintf(buffer, sizeof buffer, "#%08x", static_cast<unsigned>(color));
    return buffer;
}

VfxColor VfxColor::fromJson(const Json& json, const std::string& path) {
    const JsonReader reader(json, path);
    VfxColor out;
    const Json color = reader.getAny("color");
    if (color.is_string()) {
        out.color = parseColorAt(color.get<std::string>(), reader.pathOf("color"));
    } else if (color.is_number_unsigned()) {
        out.color = static_cast<ArgbColor>(color.get<std::uint64_t>() & 0xFFFFFFFFu);
    } else if (color.is_number_integer()) {
        // A negative number is taken as its two's complement bits, so -65536 gives 0xFFFF0000, an
        // opaque red.
        out.color = static_cast<ArgbColor>(static_cast<std::uint64_t>(color.get<std::int64_t>()) & 0xFFFFFFFFu);
    }
    out.position = reader.getDouble("position", 0.0);
    return out;
}

Json VfxColor::toJson() const {
    Json out = Json::object();
    out["color"] = formatHexColor(color);
    out["position"] = position;
    return out;
}

// --- VfxParticleConfig ---

VfxParticleConfig VfxParticleConfig::fromJson(const Json& json, const std::string& path) {
    const JsonReader r(json, path);
    // d is never changed: its members are the fallbacks for the keys read into p, which keeps the
    // default values in the struct alone.
    VfxParticleConfig d;
    VfxParticleConfig p;
    p.count = r.getStrictInt("count", d.count);
    p.lifetime = r.getDouble("lifetime", d.lifetime);
    p.lifetimeVariance = r.getDouble("lifetime_variance", d.lifetimeVariance);
    p.speed = r.getDouble("speed", d.speed);
    p.speedVariance = r.getDouble("speed_variance", d.speedVariance);
    p.size = r.getDouble("size", d.size);
    p.sizeVariance = r.getDouble("size_variance", d.sizeVariance);
    p.sizeOverLife = r.getDouble("size_over_life", d.sizeOverLife);
    p.rotation = r.getDouble("rotation", d.rotation);
    p.rotationVariance = r.getDouble("rotation_variance", d.rotationVariance);
    p.gravity = r.getDouble("gravity", d.gravity);
    p.drag = r.getDouble("drag", d.drag);
    p.fadeIn = r.getDouble("fade_in", d.fadeIn);
    p.fadeOut = r.getDouble("fade_out", d.fadeOut);
    p.emitShape = readEnum(kShapes, r, "emit_shape", d.emitShape);
    p.emitRadius = r.getDouble("emit_radius", d.emitRadius);
    p.emitAngle = r.getDouble("emit_angle", d.emitAngle);
    p.emitSpread = r.getDouble("emit_spread", d.emitSpread);
    return p;
}

Json VfxParticleConfig::toJson() const {
    Json out = Json::object();
    out["count"] = count;
    out["lifetime"] = lifetime;
    out["lifetime_variance"] = lifetimeVariance;
    out["speed"] = speed;
    out["speed_variance"] = speedVariance;
    out["size"] = size;
    out["size_variance"] = sizeVariance;
    out["size_over_life"] = sizeOverLife;
    out["rotation"] = rotation;
    out["rotation_variance"] = rotationVariance;
    out["gravity"] = gravity;
    out["drag"] = drag;
    out["fade_in"] = fadeIn;
    out["fade_out"] = fadeOut;
    // Written by name, since readEnum accepts only strings and would turn a number into the
    // default shape.
    out["emit_shape"] = std::string(vfxName(emitShape));
    out["emit_radius"] = emitRadius;
    out["emit_angle"] = emitAngle;
    out["emit_spread"] = emitSpread;
    return out;
}

// --- VfxScreenConfig ---

VfxScreenConfig VfxScreenConfig::fromJson(const Json& json, const std::string& path) {
    const JsonReader r(json, path);
    VfxScreenConfig d;
    VfxScreenConfig s;
    s.flash = r.getBool("flash", d.flash);
    s.flashColor = readOptionalHex(r, "flash_color");
    s.flashIntensity = r.getDouble("flash_intensity", d.flashIntensity);
    s.flashDuration = r.getDouble("flash_duration", d.flashDuration);
    s.shake = r.getBool("shake", d.shake);
    s.shakeIntensity = r.getDouble("shake_intensity", d.shakeIntensity);
    s.shakeDuration = r.getDouble("shake_duration", d.shakeDuration);
    s.shakeFrequency = r.getDouble("shake_frequency", d.shakeFrequency);
    s.vignette = r.getBool("vignette", d.vignette);
    s.vignetteColor = readOptionalHex(r, "vignette_color");
    s.vignetteIntensity = r.getDouble("vignette_intensity", d.vignetteIntensity);
    s.chromatic = r.getBool("chromatic", d.chromatic);
    s.chromaticIntensity = r.getDouble("chromatic_intensity", d.chromaticIntensity);
    return s;
}

Json VfxScreenConfig::toJson() const {
    Json out = Json::object();
    out["flash"] = flash;
    // The key is left out when there is no colour, which reading turns back into an unset field.
    if (flashColor) out["flash_color"] = VfxColor::formatHexColor(*flashColor);
    out["flash_intensity"] = flashIntensity;
    out["flash_duration"] = flashDuration;
    out["shake"] = shake;
    out["shake_intensity"] = shakeIntensity;
    out["shake_duration"] = shakeDuration;
    out["shake_frequency"] = shakeFrequency;
    out["vignette"] = vignette;
    if (vignetteColor) out["vignette_color"] = VfxColor::formatHexColor(*vignetteColor);
    out["vignette_intensity"] = vignetteIntensity;
    out["chromatic"] = chromatic;
    out["chromatic_intensity"] = chromaticIntensity;
    return out;
}

// --- VfxLayer ---

VfxLayer VfxLayer::fromJson(const Json& json, const std::string& path) {
    const JsonReader r(json, path);
    VfxLayer d;
    VfxLayer l;
    l.id = r.getString("id", d.id);
    l.category = readEnum(kCategories, r, "category", d.category);
    l.style = readEnum(kStyles, r, "style", d.style);
    l.motion = readEnum(kMotions, r, "motion", d.motion);
    l.blend = readEnum(kBlends, r, "blend", d.blend);
    l.easing = readEnum(kEasings, r, "easing", d.easing);
    l.delay = r.getDouble("delay", d.delay);
    l.duration = r.getDouble("duration", d.duration);
    l.loop = r.getBool("loop", d.loop);
    l.loopCount = r.getStrictInt("loop_count", d.loopCount);
    l.colors = readColors(r);
    l.opacity = r.getDouble("opacity", d.opacity);
    l.scale = r.getDouble("scale", d.scale);
    l.rotation = r.getDouble("rotation", d.rotation);
    l.spriteSheet = r.optString("sprite_sheet");
    l.frameCount = r.optStrictInt("frame_count");
    l.frameRate = r.optDouble("frame_rate");
    // When child returns nothing, the optional stays unset. An object without keys isn't the same:
    // VfxParticleConfig then takes its defaults, including a count of 10.
    if (auto particles = r.child("particles")) l.particles = VfxParticleConfig::fromJson(particles->json(), particles->path());
    if (auto screen = r.child("screen")) l.screen = VfxScreenConfig::fromJson(screen->json(), screen->path());
    // The projectile, impact and aura fields are read whatever the category is, so a layer can
    // carry values that belong to another kind of layer.
    l.projectileSpeed = r.optDouble("projectile_speed");
    l.projectileArc = r.optDouble("projectile_arc");
    l.projectileHoming = r.optBool("projectile_homing");
    l.projectileRotation = r.optDouble("projectile_rotation");
    l.impactRadius = r.optDouble("impact_radius");
    l.impactGrow = r.optBool("impact_grow");
    l.auraRadius = r.optDouble("aura_radius");
    l.auraRotation = r.optDouble("aura_rotation");
    l.auraPulse = r.optDouble("aura_pulse");
    l.sfxId = r.optString("sfx_id");
    return l;
}

Json VfxLayer::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["category"] = std::string(vfxName(category));
    out["style"] = std::string(vfxName(style));
    out["motion"] = std::string(vfxName(motion));
    out["blend"] = std::string(vfxName(blend));
    out["easing"] = std::string(vfxName(easing));
    out["delay"] = delay;
    out["duration"] = duration;
    out["loop"] = loop;
    out["loop_count"] = loopCount;
    // The list is written even when empty, and every stop as an object: a stop read from "#FF8000"
    // comes out with color "#ffff8000" and position 0.0.
    Json stops = Json::array();
    for (const auto& c : colors) stops.push_back(c.toJson());
    out["colors"] = std::move(stops);
    out["opacity"] = opacity;
    out["scale"] = scale;
    out["rotation"] = rotation;
    putIf(out, "sprite_sheet", spriteSheet);
    putIf(out, "frame_count", frameCount);
    putIf(out, "frame_rate", frameRate);
    if (particles) out["particles"] = particles->toJson();
    if (screen) out["screen"] = screen->toJson();
    putIf(out, "projectile_speed", projectileSpeed);
    putIf(out, "projectile_arc", projectileArc);
    putIf(out, "projectile_homing", projectileHoming);
    putIf(out, "projectile_rotation", projectileRotation);
    putIf(out, "impact_radius", impactRadius);
    putIf(out, "impact_grow", impactGrow);
    putIf(out, "aura_radius", auraRadius);
    putIf(out, "aura_rotation", auraRotation);
    putIf(out, "aura_pulse", auraPulse);
    putIf(out, "sfx_id", sfxId);
    return out;
}

ArgbColor VfxLayer::primaryColor() const { return colors.empty() ? 0xFFFFFFFFu : colors.front().color; }

std::vector<ArgbColor> VfxLayer::gradientColors() const {
    // The result has at least two entries whatever the number of stops: the single stop 0xFFFF8000
    // gives 0xFFFF8000 and 0x00FF8000, a fade to transparent in the same hue.
    if (colors.size() <= 1) {
        const ArgbColor only = primaryColor();
        return {only, withZeroAlpha(only)};
    }
    std::vector<ArgbColor> out;
    out.reserve(colors.size());
    for (const auto& c : colors) out.push_back(c.color);
    return out;
}

// --- VfxDefinition ---

VfxDefinition VfxDefinition::fromJson(const Json& json, const std::string& path) {
    const JsonReader r(json, path);
    VfxDefinition d;
    VfxDefinition v;
    // Effects without an id all get the default one, so in a map keyed by id they replace each
    // other.
    v.id = r.getString("id", d.id);
    v.name = r.getString("name", d.name);
    v.description = r.optString("description");
    v.tags = r.getStringList("tags");
    const Json layers = r.getAny("layers");
    if (layers.is_array()) {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            // Elements that aren't objects are dropped, but the path keeps the index from the
            // file: in [null, {...}] the layer is layers[1] in errors and layers[0] in the result.
            if (!layers[i].is_object()) continue;
            v.layers.push_back(VfxLayer::fromJson(layers[i], r.pathOf("layers") + "[" + std::to_string(i) + "]"));
        }
    }
    v.totalDuration = r.getDouble("total_duration", d.totalDuration);
    v.requiresSource = r.getBool("requires_source", d.requiresSource);
    v.requiresTarget = r.getBool("requires_target", d.requiresTarget);
    v.isAreaEffect = r.getBool("is_area_effect", d.isAreaEffect);
    return v;
}

Json VfxDefinition::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["name"] = name;
    putIf(out, "description", description);
    out["tags"] = tags;
    Json list = Json::array();
    for (const auto& l : layers) list.push_back(l.toJson());
    out["layers"] = std::move(list);
    out["total_duration"] = totalDuration;
    out["requires_source"] = requiresSource;
    out["requires_target"] = requiresTarget;
    out["is_area_effect"] = isAreaEffect;
    return out;
}

double VfxDefinition::calculatedDuration() const {
    // Starting from 0 means that negative sums never count. Layers with delay 0.2 and duration
    // 0.5, and with delay 0.6 and duration 0.3, end at 0.7 and 0.9 and give 0.9.
    double longest = 0;
    for (const auto& l : layers) longest = std::max(longest, l.delay + l.duration);
    return longest > 0 ? longest : totalDuration;
}

// --- SfxDefinition ---

SfxDefinition SfxDefinition::fromJson(const Json& json, const std::string& path) {
    const JsonReader r(json, path);
    SfxDefinition d;
    SfxDefinition s;
    s.id = r.getString("id", d.id);
    s.name = r.getString("name", d.name);
    // An unknown category name falls back to impact without an error, so a misspelling shows only
    // in the loaded value.
    s.category = readEnum(kSfxCategories, r, "category", d.category);
    s.assetPath = r.getString("asset_path", d.assetPath);
    s.volume = r.getDouble("volume", d.volume);
    s.pitch = r.getDouble("pitch", d.pitch);
    s.pitchVariance = r.getDouble("pitch_variance", d.pitchVariance);
    s.loop = r.getBool("loop", d.loop);
    s.fadeIn = r.getDouble("fade_in", d.fadeIn);
    s.fadeOut = r.getDouble("fade_out", d.fadeOut);
    s.positional = r.getBool("positional", d.positional);
    s.maxDistance = r.getDouble("max_distance", d.maxDistance);
    s.rolloff = r.getDouble("rolloff", d.rolloff);
    return s;
}

Json SfxDefinition::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["name"] = name;
    // No field here is optional, so each key is written even when it holds its default, and the
    // output keeps its meaning if a default changes later.
    out["category"] = std::string(vfxName(category));
    out["asset_path"] = assetPath;
    out["volume"] = volume;
    out["pitch"] = pitch;
    out["pitch_variance"] = pitchVariance;
    out["loop"] = loop;
    out["fade_in"] = fadeIn;
    out["fade_out"] = fadeOut;
    out["positional"] = positional;
    out["max_distance"] = maxDistance;
    out["rolloff"] = rolloff;
    return out;
}

}  // namespace veyra
