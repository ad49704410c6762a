/*
 * Converts card statistics between JSON and CardStats, and derives attack settings, per-type maps
 * and level figures from them. Three constant tables pair a name with a field, and the template
 * helpers walk these tables to read keys, write keys and collect positive values, so one table row
 * serves all three jobs. The static assertions tie the table order to the shared name lists at
 * compile time. The derived values are computed from the fields on each call; nothing is cached,
 * so a changed field shows at once.
 */
#include "model/card/card_stats.h"

#include <array>
#include <cctype>

#include "model/card/manifest.h"
#include "model/card/record_json.h"
#include "base/text.h"

namespace veyra {

namespace {

using OptIntField = std::optional<std::int64_t> CardStats::*;

// A row holds a pointer to member rather than a value, so the same constant table works on
// whichever CardStats is passed in. A new row is read, written and collected without further code,
// but its name also has to stand at the same place in the shared name list.
struct NamedField {
    const char* name;  // damage type or effectiveness name
    OptIntField field;
};

// In damage type order; the JSON key is the name + "Atk" / "Def".
constexpr std::array<NamedField, 9> kAtkFields = {{
    {"slash", &CardStats::slashAtk},
    {"stab", &CardStats::stabAtk},
    {"crush", &CardStats::crushAtk},
    {"fire", &CardStats::fireAtk},
    {"shock", &CardStats::shockAtk},
    {"magic", &CardStats::magicAtk},
    {"psychic", &CardStats::psychicAtk},
    {"void", &CardStats::voidAtk},
    {"poison", &CardStats::poisonAtk},
}};

constexpr std::array<NamedField, 9> kDefFields = {{
    {"slash", &CardStats::slashDef},
    {"stab", &CardStats::stabDef},
    {"crush", &CardStats::crushDef},
    {"fire", &CardStats::fireDef},
    {"shock", &CardStats::shockDef},
    {"magic", &CardStats::magicDef},
    {"psychic", &CardStats::psychicDef},
    {"void", &CardStats::voidDef},
    {"poison", &CardStats::poisonDef},
}};

// The JSON key is the name + "Effectiveness".
constexpr std::array<NamedField, 11> kEffectivenessFields = {{
    {"healing", &CardStats::healingEffectiveness},
    {"weapon", &CardStats::weaponEffectiveness},
    {"slash", &CardStats::slashEffectiveness},
    {"stab", &CardStats::stabEffectiveness},
    {"crush", &CardStats::crushEffectiveness},
    {"fire", &CardStats::fireEffectiveness},
    {"shock", &CardStats::shockEffectiveness},
    {"magic", &CardStats::magicEffectiveness},
    {"psychic", &CardStats::psychicEffectiveness},
    {"void", &CardStats::voidEffectiveness},
    {"poison", &CardStats::poisonEffectiveness},
}};

// Compares the names as text, position by position, so a swapped pair fails just as a missing name
// does. It is constexpr because the static assertions below evaluate it while compiling.
template <std::size_t N, std::size_t M>
constexpr bool namesFollow(const std::array<NamedField, N>& fields, const std::array<std::string_view, M>& names) {
    // Different lengths must end here: with N greater than M the loop would index past the end of
    // names.
    if (N != M) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (std::string_view(fields[i].name) != names[i]) return false;
    }
    return true;
}

// The maps built from these tables promise damage type order, which holds only while the rows
// follow kManifests. Reordering one side alone stops the build.
static_assert(namesFollow(kAtkFields, kManifests));
static_assert(namesFollow(kDefFields, kManifests));
static_assert(namesFollow(kEffectivenessFields, kEffectivenessNames));

// Absent, zero and negative values are all left out, so a caller cannot tell them apart from the
// result. With slash 0, fire 3 and void -1 the map holds just fire 3. Entries are added in table
// order.
template <std::size_t N>
OrderedMap<std::string, std::int64_t> positiveValues(const CardStats& s, const std::array<NamedField, N>& fields) {
    OrderedMap<std::string, std::int64_t> out;
    for (const auto& f : fields) {
        const auto& v = s.*(f.field);
        if (v && *v > 0) out.emplace(f.name, *v);
    }
    return out;
}

// Assigns each listed field, so a field whose key yields no value is reset to absent. The row
// "fire" with the suffix "Atk" reads the key "fireAtk".
template <std::size_t N>
void readFields(CardStats& s, const JsonReader& r, const std::array<NamedField, N>& fields, const char* suffix) {
    for (const auto& f : fields) s.*(f.field) = r.optInt(std::string(f.name) + suffix);
}

// Has to be given the same suffix as readFields for the same table, or the written keys will not
// be found on the next read. The temporary key string lives until the putOptional call returns,
// which keeps its c_str() valid.
template <std::size_t N>
void writeFields(Json& out, const CardStats& s, const std::array<NamedField, N>& fields, const char* suffix) {
    for (const auto& f : fields) putOptional(out, (std::string(f.name) + suffix).c_str(), s.*(f.field));
}

}  // namespace

ManifestAttackConfig ManifestAttackConfig::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// Range and projectile flag fall back to the struct's own defaults, but an entry without
// "gfx_type" is rejected.
ManifestAttackConfig ManifestAttackConfig::fromJson(const JsonReader& r) {
    ManifestAttackConfig c;
    c.range = r.getInt("range", 1);
    c.isProjectile = r.getBool("is_projectile", false);
    c.gfxType = r.requireString("gfx_type");
    c.soundType = r.optString("sound_type");
    return c;
}

Json ManifestAttackConfig::toJson() const {
    Json out = Json::object();
    out["range"] = range;
    out["is_projectile"] = isProjectile;
    out["gfx_type"] = gfxType;
    putOptional(out, "sound_type", soundType);
    return out;
}

OrderedMap<std::string, std::int64_t> CardStats::manifestAtk() const { return positiveValues(*this, kAtkFields); }

OrderedMap<std::string, std::int64_t> CardStats::manifestDef() const { return positiveValues(*this, kDefFields); }

// Filters while the values are still integers and then widens them to double; no scaling takes
// place, so a stored 50 comes out as 50.0.
OrderedMap<std::string, double> CardStats::effectiveness() const {
    OrderedMap<std::string, double> out;
    for (const auto& [name, value] : positiveValues(*this, kEffectivenessFields)) {
        out.emplace(name, static_cast<double>(value));
    }
    return out;
}

// The gains are fixed and do not depend on the current level. A unit that is not a hero gets
// nullopt rather than an empty map.
std::optional<OrderedMap<std::string, std::int64_t>> CardStats::getGainsForLevel() const {
    if (!isHeroUnit) return std::nullopt;
    return OrderedMap<std::string, std::int64_t>{{"atk", 1}, {"def", 1}, {"hp", 2}};
}

// The condition groups as (isHeroUnit && level), and the optional is tested for presence, not for
// a nonzero number. A hero of level 3 gives 30, and one of level 0 gives 0 through the
// multiplication.
std::int64_t CardStats::expToLevel() const { return isHeroUnit && level ? *level * 10 : 0; }

// An explicit entry wins even when the damage type is not among basicAttackManifests. Both lookups
// match the name exactly, including case.
std::optional<ManifestAttackConfig> CardStats::getAttackConfig(std::string_view manifest) const {
    if (manifestAttackConfigs) {
        auto it = manifestAttackConfigs->find(std::string(manifest));
        if (it != manifestAttackConfigs->end()) return it->second;
    }
    for (const auto& m : basicAttackManifests) {
        if (m == manifest) return inferAttackConfig(manifest);
    }
    return std::nullopt;
}

// Repeats the lookup order of getAttackConfig, and the fallback of 1 matches inferAttackConfig. A
// change to either rule has to be made in both places, or range checks will disagree with the
// settings.
std::optional<std::int64_t> CardStats::getAttackRange(std::string_view manifest) const {
    if (manifestAttackConfigs) {
        auto it = manifestAttackConfigs->find(std::string(manifest));
        if (it != manifestAttackConfigs->end()) return it->second.range;
    }
    for (const auto& m : basicAttackManifests) {
        if (m == manifest) return attackRange.value_or(1);
    }
    return std::nullopt;
}

// Does not check that the unit can attack with this damage type; getAttackConfig does that first.
// The sound type stays absent.
ManifestAttackConfig CardStats::inferAttackConfig(std::string_view manifest) const {
    ManifestAttackConfig c;
    c.range = attackRange.value_or(1);
    // Needs the range set just above: any reach beyond 1 counts as a projectile even without the
    // flag. With attackRange 3, no flag and no projectileAttackType, "fire" becomes a projectile
    // of range 3 with gfxType "fire".
    c.isProjectile = usesProjectile || c.range > 1;
    const auto& kind = c.isProjectile ? projectileAttackType : meleeAttackType;
    c.gfxType = kind ? *kind : lowerAscii(manifest);
    return c;
}

// Goes by the usesProjectile flag alone; the range plays no part here. A unit with neither the
// flag nor a melee kind yields "attack_slash".
std::string CardStats::effectiveAttackVfxId() const {
    if (usesProjectile) return "attack_" + projectileAttackType.value_or("generic");
    return "attack_" + meleeAttackType.value_or("slash");
}

CardStats CardStats::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// Keys mix camel case and snake case, and toJson repeats each spelling, so a renamed key must
// change in both. Only "hp" is mandatory at this level.
CardStats CardStats::fromJson(const JsonReader& r) {
    CardStats s;
    s.atk = r.optInt("atk");
    s.def = r.optInt("def");
    readFields(s, r, kAtkFields, "Atk");
    readFields(s, r, kDefFields, "Def");
    readFields(s, r, kEffectivenessFields, "Effectiveness");
    s.hp = r.requireInt("hp");
    s.speed = r.optInt("speed");
    s.move = r.optInt("move");
    s.visionRange = r.optInt("visionRange");
    s.attackRange = r.optInt("attackRange");
    s.level = r.optInt("level");
    s.isStructure = r.getBool("is_structure", false);
    s.isCastle = r.getBool("is_castle", false);
    s.isHeroUnit = r.getBool("isHeroUnit", false);
    s.heroRank = r.optString("heroRank");
    s.zodiacSign = r.optString("zodiac_sign");
    s.suit = r.optString("suit");
    s.basicAttackManifests = r.getStringList("basicAttackManifests");
    s.itemSlots = r.getInt("item_slots", 0);
    s.itemSlotTypes = r.getStringList("item_slot_types");
    s.usesProjectile = r.getBool("uses_projectile", false);
    s.meleeAttackType = r.optString("melee_attack_type");
    s.projectileAttackType = r.optString("projectile_attack_type");
    // An empty object still produces a present but empty map, which differs from no map when
    // written back, though lookups treat both alike.
    if (auto configs = r.child("manifestAttackConfigs")) {
        OrderedMap<std::string, ManifestAttackConfig> map;
        for (auto it = configs->json().begin(); it != configs->json().end(); ++it) {
            auto entry = configs->child(it.key());
            // A null entry is a value of the wrong kind here, not an absent one.
            if (!entry) throw JsonFormatError(configs->pathOf(it.key()), "expected object, got null");
            // Parsing through the child reader keeps the enclosing key path for error messages.
            map.emplace(it.key(), ManifestAttackConfig::fromJson(*entry));
        }
        s.manifestAttackConfigs = std::move(map);
    }
    return s;
}

Json CardStats::toJson() const {
    Json out = Json::object();
    putOptional(out, "atk", atk);
    putOptional(out, "def", def);
    writeFields(out, *this, kAtkFields, "Atk");
    writeFields(out, *this, kDefFields, "Def");
    writeFields(out, *this, kEffectivenessFields, "Effectiveness");
    out["hp"] = hp;
    putOptional(out, "speed", speed);
    putOptional(out, "move", move);
    putOptional(out, "visionRange", visionRange);
    putOptional(out, "attackRange", attackRange);
    putOptional(out, "level", level);
    out["is_structure"] = isStructure;
    out["is_castle"] = isCastle;
    out["isHeroUnit"] = isHeroUnit;
    putOptional(out, "heroRank", heroRank);
    putOptional(out, "zodiac_sign", zodiacSign);
    putOptional(out, "suit", suit);
    out["basicAttackManifests"] = basicAttackManifests;
    out["item_slots"] = itemSlots;
    out["item_slot_types"] = itemSlotTypes;
    out["uses_projectile"] = usesProjectile;
    putOptional(out, "melee_attack_type", meleeAttackType);
    putOptional(out, "projectile_attack_type", projectileAttackType);
    if (manifestAttackConfigs) {
        Json configs = Json::object();
        for (const auto& [name, config] : *manifestAttackConfigs) configs[name] = config.toJson();
        out["manifestAttackConfigs"] = std::move(configs);
    } else {
        // Written as an explicit null so that the key appears in either case; reading it back
        // leaves the map absent.
        out["manifestAttackConfigs"] = nullptr;
    }
    return out;
}

}  // namespace veyra
