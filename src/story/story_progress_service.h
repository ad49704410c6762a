#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "async/pacer.h"
#include "base/clock.h"
#include "story/story_state.h"

namespace veyra {

class DatabaseHelper;

// Keeps the player's story progress: loads it once from the database, hands
// it out, applies episode starts and completions, saves it 2 s after the last
// change, and records the story achievements. The database answers
// synchronously, so only the save waits: a trailing 2 s timer that every change
// restarts. flush() saves a pending change at once; the service registers it
// to run before the program exits, as "StoryProgress".
class StoryProgressService {
public:
    static constexpr const char* kComponent = "StoryProgress";
    static constexpr std::chrono::milliseconds kSaveDelay{2000};
    static constexpr const char* kStateTable = "story_state";
    static constexpr const char* kAchievementTable = "story_achievements";
    static constexpr const char* kFirstVictory = "first_victory";
    static constexpr const char* kTutorialComplete = "tutorial_complete";
    static constexpr const char* kFoolDefeated = "fool_defeated";

    StoryProgressService(DatabaseHelper& databaseHelper, const Pacer& pacer, const Clock& clock = Clock::system());
    ~StoryProgressService();
    StoryProgressService(const StoryProgressService&) = delete;
    StoryProgressService& operator=(const StoryProgressService&) = delete;

    // The process-wide service over the game's database, pacer and clock.
    static StoryProgressService& instance();

    // Loads first when needed; the initial state when none is held.
    StoryState getState();
    // Loads the state once; later calls do nothing.
    void initialize();
    // Holds the state and (re)starts the 2 s save timer.
    void updateState(const StoryState& state);
    StoryState startEpisode(const std::string& episodeId);
    // Updates the state, then tries each achievement rule on its own; a
    // failing one is printed and the others still run.
    StoryState completeEpisode(const std::string& episodeId, bool victory);
    // Marks the achievement unlocked (its first time kept), inserting its row
    // when missing. Throws when the database fails.
    void unlockAchievement(const std::string& achievementId);
    // Saves a pending change now and cancels the timer.
    void flush();

    bool isInitialized() const { return isInitialized_; }
    bool hasPendingSave() const { return hasPendingSave_; }
    const std::optional<StoryState>& state() const { return state_; }

private:
    StoryState readState();
    void saveState(const StoryState& state);

    DatabaseHelper* databaseHelper_;
    const Pacer* pacer_;
    const Clock* clock_;
    std::optional<StoryState> state_;
    bool isInitialized_ = false;
    PacerTimer saveTimer_;
    bool hasPendingSave_ = false;
};

}  // namespace veyra
