/*
 * Holds one story state in memory and mirrors it into a single database row. Reads go through a
 * lazy first load; each change replaces the held state, marks it pending and restarts a timer, and
 * either that timer or a flush writes it. Load and save failures are logged and swallowed, so play
 * goes on with the state in memory. Achievements bypass the timer and are written at once to their
 * own table.
 */
#include "story/story_progress_service.h"

#include <exception>

#include "base/log.h"
#include "base/stack_trace.h"
#include "services/before_exit.h"
#include "services/database_helper.h"
#include "services/local_timestamp.h"
#include "services/sql_access.h"

namespace veyra {

StoryProgressService::StoryProgressService(DatabaseHelper& databaseHelper, const Pacer& pacer, const Clock& clock)
    : databaseHelper_(&databaseHelper), pacer_(&pacer), clock_(&clock) {
    // The callback captures this, so the destructor must remove it under the same name; otherwise
    // it could run on a destroyed service.
    BeforeExit::add(kComponent, [this] { flush(); });
}

StoryProgressService::~StoryProgressService() { BeforeExit::remove(kComponent); }

StoryProgressService& StoryProgressService::instance() {
    static StoryProgressService service(DatabaseHelper::instance(), Pacer::global(), Clock::system());
    return service;
}

StoryState StoryProgressService::getState() {
    if (!isInitialized_) initialize();
    return state_ ? *state_ : StoryState::initial(*clock_);
}

void StoryProgressService::initialize() {
    if (isInitialized_) return;
    // A failed read still yields an initial state, so state_ is filled before the flag is set and
    // can be dereferenced in the log line below.
    state_ = readState();
    isInitialized_ = true;
    Log::write(kComponent,
               "Initialized with state: " + std::to_string(state_->episodeProgress.size()) + " episodes tracked");
}

StoryState StoryProgressService::readState() {
    try {
        auto& db = databaseHelper_->database();
        const auto rows = sqlQuery(db, kStateTable, {.where = "state_id = 1"});
        // With no row yet, the initial state is written at once. The other fallbacks below leave
        // the stored row untouched until the next save.
        if (rows.empty()) {
            StoryState initial = StoryState::initial(*clock_);
            saveState(initial);
            return initial;
        }
        const Json& data = rows.front().contains("state_data") ? rows.front().at("state_data") : Json();
        if (data.is_null()) return StoryState::initial(*clock_);
        // Thrown to reach the catch below, which logs the problem and answers with the initial
        // state.
        if (!data.is_string()) throw JsonFormatError("state_data", "expected JSON text, got " + jsonKindName(data));
        const std::string& text = data.get_ref<const std::string&>();
        if (text.empty() || text == "{}") return StoryState::initial(*clock_);
        return StoryState::fromJson(JsonReader(parseJson(text)), *clock_);
    } catch (const std::exception& e) {
        Log::write(kComponent, std::string("Error loading state: ") + e.what() + "\n" + currentStackTrace());
        return StoryState::initial(*clock_);
    }
}

void StoryProgressService::saveState(const StoryState& state) {
    try {
        auto& db = databaseHelper_->database();
        std::int64_t completed = 0;
        for (const auto& [id, progress] : state.episodeProgress)
            if (progress.status == EpisodeStatus::completed) ++completed;
        SqlRow row = {
            {"state_data", state.toJson().dump()},
            {"current_episode_id", state.currentPosition ? Json(state.currentPosition->episodeId) : Json()},
            {"total_episodes_completed", completed},
            {"updated_at", localIsoTimestamp(clock_->nowMicros())},
        };
        // Updating alone would lose the state when the row is missing.
        SqlSavepoint savepoint(db, "story_state_save");
        if (sqlUpdate(db, kStateTable, row, "state_id = 1") == 0) {
            row["state_id"] = 1;
            sqlInsert(db, kStateTable, row);
        }
        savepoint.release();
        Log::write(kComponent, "State saved");
        // Cleared only once the savepoint is released. After a failed save the flag stays set, so
        // the next change or a flush tries again.
        hasPendingSave_ = false;
    } catch (const std::exception& e) {
        Log::write(kComponent, std::string("Error saving state: ") + e.what() + "\n" + currentStackTrace());
    }
}

void StoryProgressService::updateState(const StoryState& state) {
    state_ = state;
    hasPendingSave_ = true;
    saveTimer_.cancel();
    // Changes at 0 s and 1.5 s lead to one save, due at 3.5 s. The callback reads state_ when it
    // fires, so it writes the latest state.
    saveTimer_ = pacer_->startTimer(kSaveDelay, [this] {
        if (hasPendingSave_ && state_) saveState(*state_);
    });
}

StoryState StoryProgressService::startEpisode(const std::string& episodeId) {
    StoryState next = getState().startEpisode(episodeId, *clock_);
    updateState(next);
    return next;
}

StoryState StoryProgressService::completeEpisode(const std::string& episodeId, bool victory) {
    StoryState next = getState().completeEpisode(episodeId, victory, *clock_);
    updateState(next);
    std::vector<std::string> earned;
    // The rules add up: winning "ep_01_awakening" earns both first_victory and tutorial_complete,
    // and any won id containing "fool" adds fool_defeated. A defeat earns nothing.
    if (victory) earned.push_back(kFirstVictory);
    if (victory && episodeId == kFirstStoryEpisodeId) earned.push_back(kTutorialComplete);
    if (victory && episodeId.find("fool") != std::string::npos) earned.push_back(kFoolDefeated);
    for (const std::string& id : earned) {
        try {
            unlockAchievement(id);
        } catch (const std::exception& e) {
            Log::write(kComponent, "Error unlocking achievement " + id + ": " + e.what());
        }
    }
    return next;
}

void StoryProgressService::unlockAchievement(const std::string& achievementId) {
    auto& db = databaseHelper_->database();
    const std::string now = localIsoTimestamp(clock_->nowMicros());
    SqlSavepoint savepoint(db, "story_achievement");
    // The is_unlocked = 0 filter protects the first unlock time when an achievement is earned
    // again. It also means that zero changed rows can stand for "already unlocked" or "no row",
    // which is why the query below looks for the row before inserting.
    sqlUpdate(db, kAchievementTable, {{"is_unlocked", 1}, {"unlocked_at", now}},
              "achievement_id = ? AND is_unlocked = 0", {achievementId});
    // A missing row would leave the achievement recorded nowhere.
    if (sqlQuery(db, kAchievementTable, {.where = "achievement_id = ?", .whereArgs = {achievementId}}).empty())
        sqlInsert(db, kAchievementTable, {{"achievement_id", achievementId}, {"is_unlocked", 1}, {"unlocked_at", now}});
    savepoint.release();
    Log::write(kComponent, "Achievement unlocked: " + achievementId);
}

void StoryProgressService::flush() {
    saveTimer_.cancel();
    if (hasPendingSave_ && state_) saveState(*state_);
}

}  // namespace veyra
