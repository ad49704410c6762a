#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace veyra {

// The character types of AI opponents, in the order the file ids are tried.
enum class CharacterArchetype {
    hotBloodedAttacker,
    coolStrategist,
    patientSiegeMaster,
    stoicGuardian,
    coldAssassin,
    cunningTrickster,
    nobleCommander,
    chaoticWildcard,
};

inline constexpr std::array<CharacterArchetype, 8> kCharacterArchetypeValues = {
    CharacterArchetype::hotBloodedAttacker, CharacterArchetype::coolStrategist,
    CharacterArchetype::patientSiegeMaster, CharacterArchetype::stoicGuardian,
    CharacterArchetype::coldAssassin,       CharacterArchetype::cunningTrickster,
    CharacterArchetype::nobleCommander,     CharacterArchetype::chaoticWildcard,
};

// The name the screens show ("coolStrategist").
std::string_view valueName(CharacterArchetype value);

// The id used in personality files ("cool_strategist").
struct CharacterArchetypeJson {
    // Exact, case-sensitive match of a file id; any other text, or none, is
    // coolStrategist.
    static CharacterArchetype fromJson(const std::optional<std::string>& text);
    static std::string_view toJson(CharacterArchetype value);
};

// Each record below reads from a JSON object or nothing (null gives the
// default instance): every key is optional, null counts as absent, unknown keys
// are ignored, and a value of the wrong kind throws JsonFormatError naming its
// key path. Writers emit every key in the order of the fields.

struct CharacterAppearance {
    std::string avatarPath{};  // bundle paths
    std::string portraitPath{};
    std::string primaryColor = "#808080";
    std::string secondaryColor = "#606060";
    std::string accentColor = "#A0A0A0";
    bool isTemp = false;

    static CharacterAppearance fromJson(const Json& json);
    static CharacterAppearance fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const CharacterAppearance&) const = default;
};

struct CharacterPersonalityTraits {
    std::vector<std::string> traits{};
    std::vector<std::string> likes{};
    std::vector<std::string> dislikes{};
    std::string speechStyle = "neutral";

    static CharacterPersonalityTraits fromJson(const Json& json);
    static CharacterPersonalityTraits fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const CharacterPersonalityTraits&) const = default;
};

struct CharacterLore {
    std::string shortBio{};
    std::string backstory{};
    std::string motivation{};
    std::string faction = "neutral";

    static CharacterLore fromJson(const Json& json);
    static CharacterLore fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const CharacterLore&) const = default;
};

// Stored and written back; nothing speaks them yet.
struct CharacterVoiceLines {
    std::vector<std::string> greeting{};
    std::vector<std::string> turnStart{};
    std::vector<std::string> attacking{};
    std::vector<std::string> takingDamage{};
    std::vector<std::string> winning{};
    std::vector<std::string> losing{};
    std::vector<std::string> thinking{};
    std::vector<std::string> taunt{};
    std::vector<std::string> lowHealth{};
    std::vector<std::string> killConfirm{};

    static CharacterVoiceLines fromJson(const Json& json);
    static CharacterVoiceLines fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const CharacterVoiceLines&) const = default;
};

// The face of an AI opponent.
struct AICharacter {
    std::string name = "Unknown";
    std::string title{};
    CharacterArchetype archetype = CharacterArchetype::coolStrategist;
    std::string gender = "neutral";
    std::string age = "adult";
    CharacterAppearance appearance{};
    CharacterPersonalityTraits personality{};
    CharacterLore lore{};
    CharacterVoiceLines voiceLines{};

    // "Name, Title", or the name alone when there is no title.
    std::string fullName() const;

    static AICharacter fromJson(const Json& json);
    static AICharacter fromJson(const JsonReader& reader);
    Json toJson() const;
    bool operator==(const AICharacter&) const = default;
};

// Catalogue data of a personality: difficulty, tags and unlock state.
struct AIPersonalityMeta {
    std::int64_t difficulty = 3;
    std::vector<std::string> recommendedFor{};
    std::vector<std::string> counters{};
    std::vector<std::string> counteredBy{};
    std::vector<std::string> tags{};
    std::optional<std::string> unlockCondition{};
    bool isUnlocked = true;
    std::optional<std::int64_t> storyChapter{};

    static AIPersonalityMeta fromJson(const Json& json);
    static AIPersonalityMeta fromJson(const JsonReader& reader);
    // Absent unlockCondition and storyChapter are written as null.
    Json toJson() const;
    bool operator==(const AIPersonalityMeta&) const = default;
};

}  // namespace veyra
