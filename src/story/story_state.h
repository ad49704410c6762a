#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/json.h"
#include "base/ordered.h"
#include "services/local_timestamp.h"
#include "story/story_script.h"

namespace veyra {

enum class EpisodeStatus { locked, unlocked, inProgress, completed };

std::string_view valueName(EpisodeStatus value);
// "EpisodeStatus.inProgress"
std::string toString(EpisodeStatus value);

// Where playback of an episode stands.
struct StoryPosition {
    std::string episodeId{};
    std::int64_t sceneIndex = 0;
    std::int64_t beatIndex = 0;
    bool inBattle = false;

    static StoryPosition fromJson(const JsonReader& json);
    Json toJson() const;
    bool operator==(const StoryPosition&) const = default;
};

// The progress of one episode.
struct EpisodeProgress {
    std::string episodeId{};
    EpisodeStatus status = EpisodeStatus::locked;
    std::optional<LocalDateTime> startedAt{};
    std::optional<LocalDateTime> completedAt{};
    std::int64_t playCount = 0;
    bool victoryAchieved = false;

    // The parts to replace; episodeId never changes.
    struct Changes {
        std::optional<EpisodeStatus> status{};
        std::optional<std::optional<LocalDateTime>> startedAt{};
        std::optional<std::optional<LocalDateTime>> completedAt{};
        std::optional<std::int64_t> playCount{};
        std::optional<bool> victoryAchieved{};
    };
    EpisodeProgress copyWith(const Changes& changes) const;

    // "status" must be one of the four value names exactly; anything else is locked.
    static EpisodeProgress fromJson(const JsonReader& json);
    Json toJson() const;
    bool operator==(const EpisodeProgress&) const = default;
};

// The player's story progress. A value: every operation answers a new state
// and leaves this one as it was. Only episode starts and completions are
// stored by the progress service; flags and triggered battle beats live in the
// story controller's own state while an episode plays.
struct StoryState {
    static constexpr const char* kInitialEpisodes[] = {"ep_00_test", "ep_01_awakening"};

    explicit StoryState(OrderedMap<std::string, EpisodeProgress> episodeProgress,
                        std::optional<StoryPosition> currentPosition = std::nullopt, OrderedSet<std::string> flags = {},
                        OrderedSet<std::string> triggeredBattleBeats = {},
                        std::optional<LocalDateTime> lastPlayedAt = std::nullopt, const Clock& clock = Clock::system());

    std::optional<StoryPosition> currentPosition;
    OrderedMap<std::string, EpisodeProgress> episodeProgress;
    OrderedSet<std::string> flags;
    OrderedSet<std::string> triggeredBattleBeats;  // battle-beat ids
    LocalDateTime lastPlayedAt;

    // A new player: the two starting episodes unlocked, nothing else.
    static StoryState initial(const Clock& clock = Clock::system());

    struct Changes {
        std::optional<std::optional<StoryPosition>> currentPosition{};
        std::optional<OrderedMap<std::string, EpisodeProgress>> episodeProgress{};
        std::optional<OrderedSet<std::string>> flags{};
        std::optional<LocalDateTime> lastPlayedAt{};
        std::optional<OrderedSet<std::string>> triggeredBattleBeats{};
    };
    StoryState copyWith(const Changes& changes) const;

    // The stored progress, or a locked one (not stored) for an unknown episode.
    EpisodeProgress getEpisodeProgress(const std::string& episodeId) const;
    StoryState withEpisodeProgress(const EpisodeProgress& progress) const;
    StoryState withFlag(const std::string& flag) const;
    bool hasFlag(const std::string& flag) const;
    // In progress, first start time kept, one more play, position at its
    // start, triggered battle beats emptied.
    StoryState startEpisode(const std::string& episodeId, const Clock& clock = Clock::system()) const;
    // Completed now; a victory once achieved is kept. Position cleared.
    StoryState completeEpisode(const std::string& episodeId, bool victory, const Clock& clock = Clock::system()) const;

    // A missing "lastPlayedAt" reads as now. Date-times must have the written
    // form; anything else throws JsonFormatError naming the key.
    static StoryState fromJson(const JsonReader& json, const Clock& clock = Clock::system());
    Json toJson() const;
    bool operator==(const StoryState&) const = default;
};

// Whether a beat or choice with `condition` plays under `flags`: no condition
// holds; "flag:<name>" holds while the name is set and "!flag:<name>" while it
// is not; any other condition holds.
bool storyConditionHolds(const std::optional<std::string>& condition, const OrderedSet<std::string>& flags);

// One character on stage (story controller, in memory only).
struct CharacterState {
    std::string name{};
    std::string expression{};
    std::string position{};
    bool isVisible = true;

    CharacterState copyWith(const std::string& newExpression) const;
    bool operator==(const CharacterState&) const = default;
};

// Where the story controller stands in the loaded episode (in memory only).
struct StoryPlaybackState {
    StoryEpisodePtr episode;
    StoryScene currentScene;
    std::int64_t sceneIndex = 0;
    std::int64_t beatIndex = 0;
    std::vector<StoryBeat> beatQueue{};
    std::optional<std::string> currentBackground;
    bool isWaitingForAction = false;
    std::optional<std::string> waitingForActionType{};
    OrderedSet<std::string> activeHighlights{};
    OrderedMap<std::string, CharacterState> visibleCharacters{};

    // Any field but the episode.
    struct Changes {
        std::optional<StoryScene> currentScene{};
        std::optional<std::int64_t> sceneIndex{};
        std::optional<std::int64_t> beatIndex{};
        std::optional<std::vector<StoryBeat>> beatQueue{};
        std::optional<std::optional<std::string>> currentBackground{};
        std::optional<bool> isWaitingForAction{};
        std::optional<std::optional<std::string>> waitingForActionType{};
        std::optional<OrderedSet<std::string>> activeHighlights{};
        std::optional<OrderedMap<std::string, CharacterState>> visibleCharacters{};
    };
    StoryPlaybackState copyWith(const Changes& changes) const;
};

}  // namespace veyra
