/*
 * Converts the records that describe an AI opponent to and from JSON. Each fromJson that takes a
 * Json wraps it in a JsonReader and hands over to the overload that takes a reader, which
 * AICharacter also uses for its nested records. Reading begins with a default instance, so scalar
 * fields without a usable value are given that default as their fallback. Archetypes and voice
 * lines go through tables that serve both directions, which keeps reading and writing in step.
 */
#include "ai/ai_character.h"

namespace veyra {

namespace {

// One archetype with its two spellings: `name` is the display form in code style, `jsonId` the
// form stored in data.
struct ArchetypeNames {
    CharacterArchetype value;
    std::string_view name;
    std::string_view jsonId;
};

// A new archetype needs a row here and a larger array size. The position of coolStrategist
// matters, because namesOf falls back to index 1.
constexpr std::array<ArchetypeNames, 8> kArchetypeNames = {{
    {CharacterArchetype::hotBloodedAttacker, "hotBloodedAttacker", "hot_blooded_attacker"},
    {CharacterArchetype::coolStrategist, "coolStrategist", "cool_strategist"},
    {CharacterArchetype::patientSiegeMaster, "patientSiegeMaster", "patient_siege_master"},
    {CharacterArchetype::stoicGuardian, "stoicGuardian", "stoic_guardian"},
    {CharacterArchetype::coldAssassin, "coldAssassin", "cold_assassin"},
    {CharacterArchetype::cunningTrickster, "cunningTrickster", "cunning_trickster"},
    {CharacterArchetype::nobleCommander, "nobleCommander", "noble_commander"},
    {CharacterArchetype::chaoticWildcard, "chaoticWildcard", "chaotic_wildcard"},
}};

const ArchetypeNames& namesOf(CharacterArchetype value) {
    for (const auto& n : kArchetypeNames) {
        if (n.value == value) return n;
    }
    // A value without a row is treated as coolStrategist, the same default that reading uses. This
    // also means that such a value would be written out as "cool_strategist".
    return kArchetypeNames[1];
}

// A nested record: its default instance when the key is absent or null.
template <class R>
R readNested(const JsonReader& r, std::string_view key) {
    // The reader overload of R::fromJson is called here, so a record used with this helper must
    // offer one and be default constructible.
    if (auto child = r.child(key)) return R::fromJson(*child);
    return R{};
}

Json stringList(const std::vector<std::string>& list) { return Json(list); }

}  // namespace

// Gives the code-style name, such as "stoicGuardian"; the stored id comes from
// CharacterArchetypeJson::toJson instead.
std::string_view valueName(CharacterArchetype value) { return namesOf(value).name; }

// Unknown and absent text both give coolStrategist without any error. The match is exact and
// covers the stored ids only: "stoic_guardian" is found, while "stoicGuardian" ends up as the
// default.
CharacterArchetype CharacterArchetypeJson::fromJson(const std::optional<std::string>& text) {
    if (text) {
        for (const auto& n : kArchetypeNames) {
            if (n.jsonId == *text) return n.value;
        }
    }
    return CharacterArchetype::coolStrategist;
}

// The view points at a string literal in the table, so it stays valid for the whole run.
std::string_view CharacterArchetypeJson::toJson(CharacterArchetype value) { return namesOf(value).jsonId; }

// --- CharacterAppearance ---

CharacterAppearance CharacterAppearance::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// Each field is passed as its own fallback, so the defaults live in the struct's declaration alone
// and need no copy here.
CharacterAppearance CharacterAppearance::fromJson(const JsonReader& r) {
    CharacterAppearance a;
    a.avatarPath = r.getString("avatarPath", a.avatarPath);
    a.portraitPath = r.getString("portraitPath", a.portraitPath);
    a.primaryColor = r.getString("primaryColor", a.primaryColor);
    a.secondaryColor = r.getString("secondaryColor", a.secondaryColor);
    a.accentColor = r.getString("accentColor", a.accentColor);
    a.isTemp = r.getBool("isTemp", a.isTemp);
    return a;
}

// Writes out each field, defaults included, under the same keys that fromJson reads. A key renamed
// on one side only would lose its value on a round trip.
Json CharacterAppearance::toJson() const {
    Json out = Json::object();
    out["avatarPath"] = avatarPath;
    out["portraitPath"] = portraitPath;
    out["primaryColor"] = primaryColor;
    out["secondaryColor"] = secondaryColor;
    out["accentColor"] = accentColor;
    out["isTemp"] = isTemp;
    return out;
}

// --- CharacterPersonalityTraits ---

CharacterPersonalityTraits CharacterPersonalityTraits::fromJson(const Json& json) {
    return fromJson(JsonReader(json));
}

// The three lists are read without a fallback of their own, unlike speechStyle, which keeps the
// struct's default.
CharacterPersonalityTraits CharacterPersonalityTraits::fromJson(const JsonReader& r) {
    CharacterPersonalityTraits t;
    t.traits = r.getStringList("traits");
    t.likes = r.getStringList("likes");
    t.dislikes = r.getStringList("dislikes");
    t.speechStyle = r.getString("speechStyle", t.speechStyle);
    return t;
}

Json CharacterPersonalityTraits::toJson() const {
    Json out = Json::object();
    out["traits"] = stringList(traits);
    out["likes"] = stringList(likes);
    out["dislikes"] = stringList(dislikes);
    out["speechStyle"] = speechStyle;
    return out;
}

// --- CharacterLore ---

CharacterLore CharacterLore::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

CharacterLore CharacterLore::fromJson(const JsonReader& r) {
    CharacterLore l;
    l.shortBio = r.getString("shortBio", l.shortBio);
    l.backstory = r.getString("backstory", l.backstory);
    l.motivation = r.getString("motivation", l.motivation);
    l.faction = r.getString("faction", l.faction);
    return l;
}

Json CharacterLore::toJson() const {
    Json out = Json::object();
    out["shortBio"] = shortBio;
    out["backstory"] = backstory;
    out["motivation"] = motivation;
    out["faction"] = faction;
    return out;
}

// --- CharacterVoiceLines ---

namespace {

using VoiceList = std::vector<std::string> CharacterVoiceLines::*;

// Pairs each JSON key with a pointer to the member that holds its lines, so one loop can read or
// write them. A new kind of line needs the member, a row here and a larger size. A size above the
// number of rows would leave entries with a null key and a null member pointer, which the loops
// would then use.
constexpr std::array<std::pair<const char*, VoiceList>, 10> kVoiceKeys = {{
    {"greeting", &CharacterVoiceLines::greeting},
    {"turnStart", &CharacterVoiceLines::turnStart},
    {"attacking", &CharacterVoiceLines::attacking},
    {"takingDamage", &CharacterVoiceLines::takingDamage},
    {"winning", &CharacterVoiceLines::winning},
    {"losing", &CharacterVoiceLines::losing},
    {"thinking", &CharacterVoiceLines::thinking},
    {"taunt", &CharacterVoiceLines::taunt},
    {"lowHealth", &CharacterVoiceLines::lowHealth},
    {"killConfirm", &CharacterVoiceLines::killConfirm},
}};

}  // namespace

CharacterVoiceLines CharacterVoiceLines::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

CharacterVoiceLines CharacterVoiceLines::fromJson(const JsonReader& r) {
    CharacterVoiceLines v;
    // `v.*list` picks the member the row points to, and the key fills just that list.
    for (const auto& [key, list] : kVoiceKeys) v.*list = r.getStringList(key);
    return v;
}

// Walks the same table as fromJson, so a row added there is saved as well as loaded.
Json CharacterVoiceLines::toJson() const {
    Json out = Json::object();
    for (const auto& [key, list] : kVoiceKeys) out[key] = stringList(this->*list);
    return out;
}

// --- AICharacter ---

std::string AICharacter::fullName() const { return title.empty() ? name : name + ", " + title; }

AICharacter AICharacter::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// Names and texts fall back to the struct's defaults, and a missing nested record becomes a
// default one, so a partial character still loads.
AICharacter AICharacter::fromJson(const JsonReader& r) {
    AICharacter c;
    c.name = r.getString("name", c.name);
    c.title = r.getString("title", c.title);
    // Read as an optional so that the archetype's own parser sees the difference between text and
    // none, and picks the default in one place.
    c.archetype = CharacterArchetypeJson::fromJson(r.optString("archetype"));
    c.gender = r.getString("gender", c.gender);
    c.age = r.getString("age", c.age);
    c.appearance = readNested<CharacterAppearance>(r, "appearance");
    c.personality = readNested<CharacterPersonalityTraits>(r, "personality");
    c.lore = readNested<CharacterLore>(r, "lore");
    c.voiceLines = readNested<CharacterVoiceLines>(r, "voiceLines");
    return c;
}

Json AICharacter::toJson() const {
    Json out = Json::object();
    out["name"] = name;
    out["title"] = title;
    // Stores the snake-case id, the only spelling the reader recognises; writing valueName here
    // would turn most archetypes into coolStrategist on the next load.
    out["archetype"] = CharacterArchetypeJson::toJson(archetype);
    out["gender"] = gender;
    out["age"] = age;
    out["appearance"] = appearance.toJson();
    out["personality"] = personality.toJson();
    out["lore"] = lore.toJson();
    out["voiceLines"] = voiceLines.toJson();
    return out;
}

// --- AIPersonalityMeta ---

AIPersonalityMeta AIPersonalityMeta::fromJson(const Json& json) { return fromJson(JsonReader(json)); }

// Difficulty and story chapter go through the reader's strict integer calls. The unlock condition
// and the chapter stay optional, so having none is kept apart from an empty text or chapter 0.
AIPersonalityMeta AIPersonalityMeta::fromJson(const JsonReader& r) {
    AIPersonalityMeta m;
    m.difficulty = r.getStrictInt("difficulty", m.difficulty);
    m.recommendedFor = r.getStringList("recommendedFor");
    m.counters = r.getStringList("counters");
    m.counteredBy = r.getStringList("counteredBy");
    m.tags = r.getStringList("tags");
    m.unlockCondition = r.optString("unlockCondition");
    m.isUnlocked = r.getBool("isUnlocked", m.isUnlocked);
    m.storyChapter = r.optStrictInt("storyChapter");
    return m;
}

Json AIPersonalityMeta::toJson() const {
    Json out = Json::object();
    out["difficulty"] = difficulty;
    out["recommendedFor"] = stringList(recommendedFor);
    out["counters"] = stringList(counters);
    out["counteredBy"] = stringList(counteredBy);
    out["tags"] = stringList(tags);
    // The two optional fields are written with putOptional, as they have no default value to store
    // in their place.
    putOptional(out, "unlockCondition", unlockCondition);
    out["isUnlocked"] = isUnlocked;
    putOptional(out, "storyChapter", storyChapter);
    return out;
}

}  // namespace veyra
