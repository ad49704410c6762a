/*
 * Turns personality JSON into an AIPersonality record and back. Reading takes one of two paths by
 * version number: the older one builds the character from a flat name and description and looks up
 * archetype, difficulty and tags by id in a fixed table, while the current one reads character and
 * meta from their own objects. Both paths share the readers for author, enabled and the weight
 * sections. Writing produces the current version only, so an older file that is read and written
 * again comes out in the newer form.
 */
#include "ai/ai_personality.h"

#include <array>
#include <string_view>

#include "services/local_timestamp.h"

namespace veyra {

namespace {

// The personalities of the older catalogue, whose files carried no character
// or meta.
struct V1Profile {
    // The views in this record point at string literals, so they stay valid for the whole run.
    std::string_view id;
    CharacterArchetype archetype;
    std::int64_t difficulty;
    std::array<std::string_view, 3> tags;
};

constexpr std::array<V1Profile, 5> kV1Profiles = {{
    {"aggressive_rush", CharacterArchetype::hotBloodedAttacker, 2, {"rush", "early_game", "high_risk"}},
    {"balanced_standard", CharacterArchetype::coolStrategist, 3, {"balanced", "adaptive", "beginner_friendly"}},
    {"castle_siege", CharacterArchetype::patientSiegeMaster, 4, {"siege", "late_game", "patient"}},
    {"defensive_turtle", CharacterArchetype::stoicGuardian, 3, {"defensive", "safe", "counter"}},
    {"king_hunter", CharacterArchetype::coldAssassin, 4, {"assassin", "focused", "finisher"}},
}};

// Exact, case-sensitive search by id. The pointer leads into the static table, so callers may keep
// it; null means an unknown id, for which each caller supplies its own fallback.
const V1Profile* v1Profile(const std::string& id) {
    for (const auto& p : kV1Profiles) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// The parts read the same way in both versions: author, enabled and the
// sections, in file order.
void readCommon(const JsonReader& r, AIPersonality& p) {
    // The record's current values are passed as fallbacks, so this must run on a record that still
    // holds its defaults.
    p.author = r.getString("author", p.author);
    p.enabled = r.getBool("enabled", p.enabled);
}

void readSections(const JsonReader& r, AIPersonality& p) {
    // The first seven sections are required, and a missing one stops the read with an exception.
    // Territory alone is optional: without it the record keeps the default weights.
    p.strategy = StrategyConfig::fromJson(r.requireChild("strategy"));
    p.targeting = TargetingConfig::fromJson(r.requireChild("targeting"));
    p.positioning = PositioningConfig::fromJson(r.requireChild("positioning"));
    p.economy = EconomyConfig::fromJson(r.requireChild("economy"));
    p.cardPreferences = CardPreferencesConfig::fromJson(r.requireChild("cardPreferences"));
    p.riskTolerance = RiskToleranceConfig::fromJson(r.requireChild("riskTolerance"));
    p.timing = TimingConfig::fromJson(r.requireChild("timing"));
    if (auto territory = r.child("territory")) p.territory = TerritoryConfig::fromJson(*territory);
}

AIPersonality fromJsonV2(const JsonReader& r) {
    AIPersonality p;
    p.id = r.requireString("id");
    readCommon(r, p);
    p.createdAt = r.optString("createdAt");
    (void)r.optString("updatedAt");  // checked, not stored
    // Without a character or meta object the defaults stay; nothing is inferred from the id on
    // this path.
    if (auto c = r.child("character")) p.character = AICharacter::fromJson(*c);
    if (auto m = r.child("meta")) p.meta = AIPersonalityMeta::fromJson(*m);
    readSections(r, p);
    return p;
}

}  // namespace

AIPersonality AIPersonality::fromJson(const Json& json) {
    const JsonReader r(json);
    // A file without a version counts as version 1 and takes the older path. Anything from 2
    // upwards, including a number above the current version, is read as version 2.
    const std::int64_t version = r.getStrictInt("version", 1);
    if (version < kCurrentVersion) return fromJsonV1(r);
    return fromJsonV2(r);
}

AIPersonality AIPersonality::fromJsonV1(const JsonReader& r) {
    AIPersonality p;
    p.id = r.requireString("id");
    const auto name = r.optString("name");
    const auto description = r.optString("description");
    readCommon(r, p);

    // The id doubles as the display name when the file gives none.
    p.character.name = name.value_or(p.id);
    p.character.archetype = inferArchetype(p.id);
    p.character.lore.shortBio = description.value_or("");

    p.meta.difficulty = inferDifficulty(p.id);
    p.meta.tags = inferTags(p.id);

    readSections(r, p);
    return p;
}

CharacterArchetype AIPersonality::inferArchetype(const std::string& id) {
    const V1Profile* profile = v1Profile(id);
    // An unknown id gets the same archetype as "balanced_standard"; its difficulty of 3 also
    // matches, but its tag list stays empty.
    return profile ? profile->archetype : CharacterArchetype::coolStrategist;
}

std::int64_t AIPersonality::inferDifficulty(const std::string& id) {
    const V1Profile* profile = v1Profile(id);
    return profile ? profile->difficulty : 3;
}

std::vector<std::string> AIPersonality::inferTags(const std::string& id) {
    const V1Profile* profile = v1Profile(id);
    if (!profile) return {};
    // The iterator-range constructor builds a std::string from each view, a conversion that is not
    // implicit. For "king_hunter" the result is assassin, focused, finisher.
    return {profile->tags.begin(), profile->tags.end()};
}

Json AIPersonality::toJson(const Clock& clock) const {
    // The clock is read once, so a record without a creation time gets identical createdAt and
    // updatedAt values. The method is const and does not store that time: writing the same record
    // again later gives it a new creation time.
    const std::string now = localIsoTimestamp(clock.nowMicros());
    Json out = Json::object();
    out["id"] = id;
    out["version"] = kCurrentVersion;
    out["author"] = author;
    out["enabled"] = enabled;
    out["createdAt"] = createdAt.value_or(now);
    out["updatedAt"] = now;
    out["character"] = character.toJson();
    out["meta"] = meta.toJson();
    out["strategy"] = strategy.toJson();
    out["targeting"] = targeting.toJson();
    out["positioning"] = positioning.toJson();
    out["economy"] = economy.toJson();
    out["cardPreferences"] = cardPreferences.toJson();
    out["riskTolerance"] = riskTolerance.toJson();
    out["timing"] = timing.toJson();
    out["territory"] = territory.toJson();
    return out;
}

AIPersonality AIPersonality::defaultPersonality() {
    // Only the id and the character's texts are set; the weights are the member defaults of each
    // section.
    AIPersonality p;
    p.id = "default";
    p.character.name = "Default";
    p.character.title = "The Balanced";
    p.character.lore.shortBio = "Fallback balanced personality";
    return p;
}

std::string AIPersonality::toString() const { return "AIPersonality(" + id + ": " + character.fullName() + ")"; }

AIConfig AIPersonality::toAIConfig() const {
    // The economy section alone affects the result: the last value is 3 when cheap units are
    // preferred and 2 otherwise. The other three are the same for every personality.
    return AIConfig{AIMode::basic, 500, true, economy.preferCheapUnits ? 3 : 2};
}

}  // namespace veyra
