#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "story/story_enums.h"

namespace veyra {

// The records of an episode file. Plain values, built once by their readers
// and never changed; an episode is shared as StoryEpisodePtr. Readers are
// strict: a missing required key or a value of the wrong JSON kind throws
// JsonFormatError naming the key path; integers must be JSON integers. Writers
// emit every key in a fixed order, null for an absent value.

// A choice offered by a choice beat.
struct StoryChoice {
    std::string text{};
    std::optional<std::string> nextBeat{};  // written back only
    std::optional<std::string> setFlag{};   // read from "setFlag", else "flag"
    std::optional<std::string> condition{};

    static StoryChoice fromJson(const JsonReader& json);
    Json toJson() const;
    bool operator==(const StoryChoice&) const = default;
};

// One step of a scene; each beat type uses only some of the fields.
struct StoryBeat {
    std::optional<std::string> id{};
    BeatType type = BeatType::dialogue;
    std::optional<std::string> speaker{};
    std::optional<std::string> expression{};
    std::optional<std::string> text{};
    std::optional<std::string> textEffect{};
    std::optional<std::vector<StoryChoice>> choices{};
    std::optional<std::string> nextBeat{};  // written back only: beats run in list order
    std::optional<std::string> action{};
    std::optional<Json> actionParams{};  // a JSON object, carried unchanged
    std::optional<std::string> target{};
    std::optional<std::string> filter{};
    std::optional<std::string> waitAction{};
    std::optional<std::string> background{};
    std::optional<std::string> character{};
    std::optional<std::string> position{};
    std::optional<std::string> effectType{};
    std::optional<Json> effectParams{};  // a JSON object, carried unchanged
    bool pauseGame = false;
    std::optional<std::string> condition{};
    std::optional<std::string> setFlag{};

    // An unknown or missing type prints a warning under "StoryBeat" and reads
    // as dialogue.
    static StoryBeat fromJson(const JsonReader& json);
    Json toJson() const;
    bool operator==(const StoryBeat&) const = default;
};

struct BattleConfig {
    std::string opponent{};
    std::optional<std::string> opponentDeck{};
    std::optional<std::string> playerDeck{};
    std::vector<std::string> disableFeatures{};
    std::optional<std::vector<std::string>> forceStartingHand{};
    bool skipSetup = false;
    std::optional<std::int64_t> playerFlow{};
    std::optional<std::int64_t> opponentFlow{};

    static BattleConfig fromJson(const JsonReader& json);
    Json toJson() const;
    bool operator==(const BattleConfig&) const = default;
};

// The condition under which a battle beat fires; an absent field restricts nothing.
struct StoryTrigger {
    TriggerType type = TriggerType::custom;
    std::optional<std::int64_t> turn{};
    std::optional<std::string> player{};  // "player", "opponent" or "any"
    std::optional<std::string> phase{};   // a GamePhase value name
    std::optional<std::string> unitId{};  // a card id, "any", or a word ending in "_any"
    std::optional<std::string> cardId{};
    std::optional<std::int64_t> threshold{};
    std::optional<std::string> conditionId{};  // written back only

    // An unknown type reads as custom, silently.
    static StoryTrigger fromJson(const JsonReader& json);
    Json toJson() const;
    bool operator==(const StoryTrigger&) const = default;
};

struct BattleBeat {
    std::string id{};
    StoryTrigger trigger{};
    std::vector<StoryBeat> beats{};
    bool oneShot = true;

    static BattleBeat fromJson(const JsonReader& json);
    Json toJson() const;
    bool operator==(const BattleBeat&) const = default;
};

struct PostBattleBeats {
    std::vector<StoryBeat> victory{};
    std::vector<StoryBeat> defeat{};

    static PostBattleBeats fromJson(const JsonReader& json);
    Json toJson() const;
    bool operator==(const PostBattleBeats&) const = default;
};

struct StoryScene {
    std::string id{};
    SceneType type = SceneType::dialogue;  // only the exact names "dialogue" and "battle" are read
    std::optional<std::string> background{};
    std::vector<StoryBeat> beats{};
    std::optional<BattleConfig> battleConfig{};
    std::vector<StoryBeat> preBattleBeats{};
    std::vector<BattleBeat> battleBeats{};
    std::optional<PostBattleBeats> postBattleBeats{};

    static StoryScene fromJson(const JsonReader& json);
    Json toJson() const;
    bool operator==(const StoryScene&) const = default;
};

struct StoryEpisode {
    std::string id{};
    std::string title{};
    std::string description{};
    std::int64_t chapter = 1;
    std::int64_t order = 1;
    std::optional<std::string> unlockCondition{};  // written back only
    bool isDemoContent = false;
    std::vector<StoryScene> scenes{};

    static StoryEpisode fromJson(const JsonReader& json);
    static StoryEpisode fromJson(const Json& json) { return fromJson(JsonReader(json)); }
    Json toJson() const;
    bool operator==(const StoryEpisode&) const = default;
};

using StoryEpisodePtr = std::shared_ptr<const StoryEpisode>;

// Episode files: "assets/story/episodes/<id>.json", listed by the manifest.
inline constexpr const char* kEpisodeFolder = "assets/story/episodes/";
inline constexpr const char* kEpisodeManifest = "assets/story/episodes/manifest.json";
inline constexpr const char* kFallbackEpisodeId = "ep_00_test";
inline constexpr const char* kFirstStoryEpisodeId = "ep_01_awakening";

}  // namespace veyra
