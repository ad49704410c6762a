/*
 * Implements the saved story progress as values: operations such as starting or completing an
 * episode copy the state, alter the copy and return it, leaving the original untouched. The caller
 * must therefore keep the result. Time comes from a clock passed in. The JSON readers and writers
 * mirror each other, and a malformed field throws instead of being skipped. The copyWith methods,
 * including those for playback, share one scheme in which an unset change keeps the current value.
 */
#include "story/story_state.h"

#include <array>
#include <utility>

namespace veyra {

namespace {

// Indexed by the numeric value of EpisodeStatus, so the order must match the enum; index 2 has to
// be inProgress. The names are also the stored text, so renaming one would stop existing saves
// from matching it.
constexpr std::array<std::string_view, 4> kStatusNames = {"locked", "unlocked", "inProgress", "completed"};

// Absent text gives an empty result, but text that does not parse throws with the key's path.
// While a saved state is loading, that makes the whole load fail.
std::optional<LocalDateTime> optDateTime(const JsonReader& r, std::string_view key) {
    const std::optional<std::string> text = r.optString(key);
    if (!text) return std::nullopt;
    const auto parsed = parseLocalIsoTimestamp(*text);
    if (!parsed) throw JsonFormatError(r.pathOf(key), "expected date-time text, got \"" + *text + "\"");
    return parsed;
}

Json dateTimeJson(const std::optional<LocalDateTime>& value) { return value ? Json(value->toString()) : Json(); }

// Duplicates collapse: ["a", "b", "a"] gives a set of two.
OrderedSet<std::string> setOf(const std::vector<std::string>& items) {
    OrderedSet<std::string> out;
    for (const auto& item : items) out.insert(item);
    return out;
}

Json listOf(const OrderedSet<std::string>& items) {
    Json out = Json::array();
    for (const auto& item : items) out.push_back(item);
    return out;
}

}  // namespace

std::string_view valueName(EpisodeStatus value) { return kStatusNames[static_cast<std::size_t>(value)]; }
std::string toString(EpisodeStatus value) { return "EpisodeStatus." + std::string(valueName(value)); }

// --- StoryPosition -------------------------------------------------------------------

StoryPosition StoryPosition::fromJson(const JsonReader& r) {
    // Values are matched to members by position. Only the episode id is required; a missing index
    // reads as 0, the start.
    return StoryPosition{r.requireString("episodeId"), r.getStrictInt("sceneIndex", 0), r.getStrictInt("beatIndex", 0),
                         r.getBool("inBattle", false)};
}

Json StoryPosition::toJson() const {
    Json out = Json::object();
    out["episodeId"] = episodeId;
    out["sceneIndex"] = sceneIndex;
    out["beatIndex"] = beatIndex;
    out["inBattle"] = inBattle;
    return out;
}

// --- EpisodeProgress ------------------------------------------------------------------

EpisodeProgress EpisodeProgress::copyWith(const Changes& c) const {
    EpisodeProgress out = *this;
    if (c.status) out.status = *c.status;
    if (c.startedAt) out.startedAt = *c.startedAt;
    if (c.completedAt) out.completedAt = *c.completedAt;
    if (c.playCount) out.playCount = *c.playCount;
    if (c.victoryAchieved) out.victoryAchieved = *c.victoryAchieved;
    return out;
}

EpisodeProgress EpisodeProgress::fromJson(const JsonReader& r) {
    EpisodeProgress p;
    p.episodeId = r.requireString("episodeId");
    const std::optional<std::string> status = r.optString("status");
    // The index of the matching name becomes the enum value, so "completed" at index 3 gives the
    // fourth status. A missing or unknown name matches nothing and leaves the default status of
    // the record, without an error.
    for (std::size_t i = 0; i < kStatusNames.size(); ++i)
        if (status == kStatusNames[i]) p.status = static_cast<EpisodeStatus>(i);
    p.startedAt = optDateTime(r, "startedAt");
    p.completedAt = optDateTime(r, "completedAt");
    p.playCount = r.getStrictInt("playCount", 0);
    p.victoryAchieved = r.getBool("victoryAchieved", false);
    return p;
}

Json EpisodeProgress::toJson() const {
    Json out = Json::object();
    out["episodeId"] = episodeId;
    out["status"] = std::string(valueName(status));
    out["startedAt"] = dateTimeJson(startedAt);
    out["completedAt"] = dateTimeJson(completedAt);
    out["playCount"] = playCount;
    out["victoryAchieved"] = victoryAchieved;
    return out;
}

// --- StoryState ---------------------------------------------------------------------------

StoryState::StoryState(OrderedMap<std::string, EpisodeProgress> episodeProgress_,
                       std::optional<StoryPosition> currentPosition_, OrderedSet<std::string> flags_,
                       OrderedSet<std::string> triggeredBattleBeats_, std::optional<LocalDateTime> lastPlayedAt_,
                       const Clock& clock)
    : currentPosition(std::move(currentPosition_)),
      episodeProgress(std::move(episodeProgress_)),
      flags(std::move(flags_)),
      triggeredBattleBeats(std::move(triggeredBattleBeats_)),
      lastPlayedAt(lastPlayedAt_ ? *lastPlayedAt_ : LocalDateTime::fromMicros(clock.nowMicros())) {}

// Builds the state of a new player: the listed starting episodes are unlocked, and there is no
// position and no flags. No last-played time is passed, so the constructor takes the current time
// from the clock.
StoryState StoryState::initial(const Clock& clock) {
    OrderedMap<std::string, EpisodeProgress> progress;
    for (const char* id : kInitialEpisodes)
        progress.insert({id, EpisodeProgress{.episodeId = id, .status = EpisodeStatus::unlocked}});
    return StoryState(std::move(progress), std::nullopt, {}, {}, std::nullopt, clock);
}

StoryState StoryState::copyWith(const Changes& c) const {
    StoryState out = *this;
    if (c.currentPosition) out.currentPosition = *c.currentPosition;
    if (c.episodeProgress) out.episodeProgress = *c.episodeProgress;
    if (c.flags) out.flags = *c.flags;
    if (c.lastPlayedAt) out.lastPlayedAt = *c.lastPlayedAt;
    if (c.triggeredBattleBeats) out.triggeredBattleBeats = *c.triggeredBattleBeats;
    return out;
}

// An unknown id gets a fresh default record that is not added to the map. That lets startEpisode
// and completeEpisode handle an episode that has no entry yet.
EpisodeProgress StoryState::getEpisodeProgress(const std::string& episodeId) const {
    const auto it = episodeProgress.find(episodeId);
    if (it != episodeProgress.end()) return it->second;
    return EpisodeProgress{.episodeId = episodeId};
}

StoryState StoryState::withEpisodeProgress(const EpisodeProgress& progress) const {
    StoryState out = *this;
    // insert_or_assign is needed because the episode often has an entry already, which must be
    // replaced by the new one.
    out.episodeProgress.insert_or_assign(progress.episodeId, progress);
    return out;
}

StoryState StoryState::withFlag(const std::string& flag) const {
    StoryState out = *this;
    out.flags.insert(flag);
    return out;
}

bool StoryState::hasFlag(const std::string& flag) const { return flags.contains(flag); }

// With "flag:met" the five-character prefix is cut and "met" must be in the set; with "!flag:met"
// six characters are cut and "met" must be missing from it. No condition, or text with neither
// prefix, counts as true.
bool storyConditionHolds(const std::optional<std::string>& condition, const OrderedSet<std::string>& flags) {
    if (!condition) return true;
    if (condition->starts_with("flag:")) return flags.contains(condition->substr(5));
    if (condition->starts_with("!flag:")) return !flags.contains(condition->substr(6));
    return true;
}

StoryState StoryState::startEpisode(const std::string& episodeId, const Clock& clock) const {
    const EpisodeProgress progress = getEpisodeProgress(episodeId);
    const LocalDateTime now = LocalDateTime::fromMicros(clock.nowMicros());
    // A replay keeps the first start time and raises the play count, for example from 2 to 3. The
    // status returns to inProgress even for a completed episode, while completedAt and
    // victoryAchieved are carried over.
    StoryState out = withEpisodeProgress(progress.copyWith({
        .status = EpisodeStatus::inProgress,
        .startedAt = progress.startedAt ? progress.startedAt : now,
        .playCount = progress.playCount + 1,
    }));
    out.currentPosition = StoryPosition{.episodeId = episodeId};
    // The record of triggered battle beats belongs to one run, so a new start begins with none
    // marked.
    out.triggeredBattleBeats.clear();
    return out;
}

StoryState StoryState::completeEpisode(const std::string& episodeId, bool victory, const Clock& clock) const {
    const EpisodeProgress progress = getEpisodeProgress(episodeId);
    const LocalDateTime now = LocalDateTime::fromMicros(clock.nowMicros());
    // Completion is recorded for a defeat too. A victory is sticky: after an earlier win, a later
    // loss gives true || false, which stays true. Unlike the start time, completedAt is replaced
    // on every completion.
    StoryState out = withEpisodeProgress(progress.copyWith({
        .status = EpisodeStatus::completed,
        .completedAt = now,
        .victoryAchieved = progress.victoryAchieved || victory,
    }));
    // No episode is in progress any more, so the position is cleared and will be saved as null.
    out.currentPosition.reset();
    out.lastPlayedAt = now;
    return out;
}

StoryState StoryState::fromJson(const JsonReader& r, const Clock& clock) {
    std::optional<StoryPosition> position;
    if (const auto p = r.child("currentPosition")) position = StoryPosition::fromJson(*p);
    OrderedMap<std::string, EpisodeProgress> progress;
    if (const auto entries = r.child("episodeProgress")) {
        // The map is keyed by the JSON object's own key. Going through child() gives each entry a
        // reader that knows its path, so errors name the exact episode.
        for (const auto& [id, value] : entries->json().items()) {
            const auto entry = entries->child(id);
            // The key certainly exists, since it comes from the loop, so an empty result here
            // means its value is null.
            if (!entry) throw JsonFormatError(entries->pathOf(id), "expected object, got null");
            progress.insert({id, EpisodeProgress::fromJson(*entry)});
        }
    }
    // A missing lastPlayedAt is not an error; the constructor fills in the current time from the
    // clock.
    return StoryState(std::move(progress), std::move(position), setOf(r.getStringList("flags")),
                      setOf(r.getStringList("triggeredBattleBeats")), optDateTime(r, "lastPlayedAt"), clock);
}

Json StoryState::toJson() const {
    Json out = Json::object();
    out["currentPosition"] = currentPosition ? currentPosition->toJson() : Json();
    Json progress = Json::object();
    for (const auto& [id, entry] : episodeProgress) progress[id] = entry.toJson();
    out["episodeProgress"] = std::move(progress);
    out["flags"] = listOf(flags);
    out["triggeredBattleBeats"] = listOf(triggeredBattleBeats);
    out["lastPlayedAt"] = lastPlayedAt.toString();
    return out;
}

// --- Playback ------------------------------------------------------------------------------

CharacterState CharacterState::copyWith(const std::string& newExpression) const {
    // Name and position carry over, but the last member is set to true whatever it was before.
    return CharacterState{name, newExpression, position, true};
}

StoryPlaybackState StoryPlaybackState::copyWith(const Changes& c) const {
    StoryPlaybackState out = *this;
    if (c.currentScene) out.currentScene = *c.currentScene;
    if (c.sceneIndex) out.sceneIndex = *c.sceneIndex;
    if (c.beatIndex) out.beatIndex = *c.beatIndex;
    // The queue is replaced as a whole, not appended to; a caller adding beats must pass the
    // combined queue.
    if (c.beatQueue) out.beatQueue = *c.beatQueue;
    if (c.currentBackground) out.currentBackground = *c.currentBackground;
    if (c.isWaitingForAction) out.isWaitingForAction = *c.isWaitingForAction;
    if (c.waitingForActionType) out.waitingForActionType = *c.waitingForActionType;
    if (c.activeHighlights) out.activeHighlights = *c.activeHighlights;
    if (c.visibleCharacters) out.visibleCharacters = *c.visibleCharacters;
    return out;
}

}  // namespace veyra
