/*
 * Checks loading of story episodes from asset files and storing of the player's story progress in
 * SQLite. The loader tests write JSON files into a temporary directory mounted as the asset root,
 * then change or delete them between calls to tell cached answers from fresh reads. The progress
 * tests run a service on a fixture database with a manually driven pacer, so a delayed save
 * happens when the test advances the time. State goes from the service to the story_state row and
 * back through a second service, while achievements have their own table. Both halves compare
 * captured log lines, so a capture must start after any setup whose lines are unwanted.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/deep_json.h"
#include "async/pacer.h"
#include "base/log.h"
#include "services/before_exit.h"
#include "services/database_fixture.h"
#include "services/directory_asset_bundle.h"
#include "services/local_timestamp.h"
#include "services/sql_access.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"

namespace veyra {
namespace {

// --- Loader -------------------------------------------------------------------------------

class StoryLoaderTest : public ::testing::Test {
protected:
    // Asset paths starting with "assets/" are looked up in the temporary directory. Error texts
    // therefore show the asset path and not the real location on disk.
    StoryLoaderTest() { bundle_.mount("assets/", dir_.filePath("assets").toStdString()); }

    // Parent folders are made on demand because the directory starts out empty. The stream is a
    // temporary and closes at the end of its statement, so the text is on disk before the loader
    // reads it.
    void write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path(dir_.filePath("assets").toStdString()) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Deleting a file after it was read shows whether a later answer comes from memory. A file
    // that is not there is no error.
    void remove(const std::string& path) {
        std::filesystem::remove(std::filesystem::path(dir_.filePath("assets").toStdString()) / path);
    }
    // The file name and the id inside agree here. The title falls back to the id, since an episode
    // without a title text cannot be read.
    void writeEpisode(const std::string& fileId, int chapter, int order, const std::string& title = "") {
        write("story/episodes/" + fileId + ".json",
              Json{{"id", fileId}, {"title", title.empty() ? fileId : title}, {"chapter", chapter}, {"order", order}}
                  .dump());
    }
    // Reads through each pointer without a check, so it expects lists that hold loaded episodes
    // and no null entries.
    static std::vector<std::string> episodeIds(const std::vector<StoryEpisodePtr>& episodes) {
        std::vector<std::string> ids;
        for (const auto& e : episodes) ids.push_back(e->id);
        return ids;
    }

    // Declared before the bundle, so it is destroyed after it and the mounted directory outlives
    // its user.
    QTemporaryDir dir_;
    DirectoryAssetBundle bundle_;
};

// The keys as (chapter, order) are ep_a (2,3), ep_b (2,1), ep_c (1,9) and ep_d (2,1). Chapter
// decides first, so ep_c leads in spite of its order 9. ep_b and ep_d are equal and keep their
// manifest order, which needs a stable sort.
TEST_F(StoryLoaderTest, EpisodesSortByChapterThenOrderAndTiesKeepManifestOrder) {
    writeEpisode("ep_a", 2, 3);
    writeEpisode("ep_b", 2, 1);
    writeEpisode("ep_c", 1, 9);
    writeEpisode("ep_d", 2, 1);
    // One file with a wrong title and one id without a file must cost just those two episodes, not
    // the whole list.
    write("story/episodes/ep_broken.json", R"({"id": "ep_broken", "title": 5})");
    write("story/episodes/manifest.json", R"({"episodes": ["ep_a", "ep_b", "ep_ghost", "ep_c", "ep_broken", "ep_d"]})");
    StoryLoaderService loader(bundle_);
    LogCapture log;
    const auto episodes = loader.getAllEpisodes();
    EXPECT_EQ(episodeIds(episodes), (std::vector<std::string>{"ep_c", "ep_b", "ep_d", "ep_a"}));
    // These lines follow the manifest and not the sorted result, because files are loaded first
    // and sorted afterwards. The two failures appear at their manifest positions.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "[StoryLoaderService] Loaded episode: ep_a", "[StoryLoaderService] Loaded episode: ep_b",
                  "[StoryLoaderService] Error loading episode ep_ghost: Asset not found: "
                  "assets/story/episodes/ep_ghost.json",
                  "[StoryLoaderService] Loaded episode: ep_c",
                  "[StoryLoaderService] Error loading episode ep_broken: $.title: expected string, got integer",
                  "[StoryLoaderService] Loaded episode: ep_d"}));

    // Built once: later calls answer the same list without reading again.
    remove("story/episodes/manifest.json");
    log.clear();
    // Compares the pointers, so equality means the same episode objects and not merely equal
    // contents. With the manifest gone, a second read would also have logged an error.
    EXPECT_EQ(loader.getAllEpisodes(), episodes);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoryLoaderTest, EpisodesAreCachedUnderTheRequestedIdAndFailuresAreNot) {
    StoryLoaderService loader(bundle_);
    LogCapture log;
    // The first request fails before the file exists. If that failure were remembered, the request
    // after the write below would still answer null.
    EXPECT_EQ(loader.loadEpisode("ep_late"), nullptr);
    write("story/episodes/ep_late.json", R"({"id": "inside", "title": "Late"})");
    const StoryEpisodePtr late = loader.loadEpisode("ep_late");
    ASSERT_NE(late, nullptr);
    // The id inside the file differs from the one asked for and is left as it is. The cache goes
    // by the requested id, so the next request for "ep_late" finds the entry.
    EXPECT_EQ(late->id, "inside");
    remove("story/episodes/ep_late.json");
    // The file has been deleted, so this answer can come only from the cache, and it is the same
    // object.
    EXPECT_EQ(loader.loadEpisode("ep_late"), late);

    // Ids become paths: only [a-z0-9_]+ is read.
    write("secret.json", R"({"id": "s", "title": "S"})");
    log.clear();
    // These fail the pattern in different ways: dots and slashes, capital letters, no characters
    // at all, and a space.
    for (const char* id : {"../secret", "EP_01", "", "ep 01", "/etc/passwd"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(loader.loadEpisode(id), nullptr);
    }
    EXPECT_EQ(log.lines().front(), "[StoryLoaderService] Error loading episode ../secret: invalid episode id");
    // One line for each of the five ids, so a rejected id is reported once and the empty id is not
    // skipped silently.
    EXPECT_EQ(log.lines().size(), 5u);
}

TEST_F(StoryLoaderTest, WithoutAManifestOnlyTheFallbackEpisodeIsListed) {
    StoryLoaderService loader(bundle_);
    LogCapture log;
    // Neither manifest nor fallback: an empty list, not kept.
    EXPECT_TRUE(loader.getAllEpisodes().empty());
    EXPECT_EQ(log.lines().front(),
              "[StoryLoaderService] Error loading episode manifest: Asset not found: "
              "assets/story/episodes/manifest.json");
    // Two episodes exist on disk, but without a manifest the second is not discovered. The loader
    // lists just the known fallback id and does not scan the folder.
    writeEpisode("ep_00_test", 0, 1, "Prologue");
    writeEpisode("ep_01_awakening", 1, 1);
    const auto fallback = loader.getAllEpisodes();
    EXPECT_EQ(episodeIds(fallback), std::vector<std::string>{"ep_00_test"});
    // Kept now: a manifest written later is not read.
    write("story/episodes/manifest.json", R"({"episodes": ["ep_00_test", "ep_01_awakening"]})");
    // Once a non-empty list has been built it is kept, even though it came from the fallback.
    EXPECT_EQ(loader.getAllEpisodes(), fallback);

    struct Case {
        const char* manifest;
        const char* error;
    };
    // A manifest that exists but has the wrong shape is treated like a missing one. In the third
    // case a single bad entry is enough to reject the whole manifest, and the logged path names
    // its position.
    for (const Case& c : std::vector<Case>{{R"([1])", "$: expected object, got array"},
                                           {R"({})", "$.episodes: missing required key"},
                                           {R"({"episodes": ["ep_00_test", 3]})", "$.episodes[1]: expected string, got integer"}}) {
        SCOPED_TRACE(c.manifest);
        write("story/episodes/manifest.json", c.manifest);
        // A new loader is needed for each manifest because the earlier one keeps its finished
        // list.
        StoryLoaderService fresh(bundle_);
        log.clear();
        EXPECT_EQ(episodeIds(fresh.getAllEpisodes()), std::vector<std::string>{"ep_00_test"});
        // The manifest error must come first, since the fallback is loaded only after the manifest
        // has failed.
        EXPECT_EQ(log.lines().front(), std::string("[StoryLoaderService] Error loading episode manifest: ") + c.error);
    }
}

// --- Progress service ------------------------------------------------------------------------

class StoryProgressTest : public test_support::DatabaseFixture {
protected:
    // In manual mode the pacer waits for advance(), so the tests do not sleep. The database is
    // opened here, under a local capture, to keep its opening lines out of the exact log
    // comparisons in the tests.
    StoryProgressTest() : pacer_(Pacer::Mode::manual) {
        pacer_.bindClock(&clock_);
        LogCapture quiet;  // the database's opening lines
        helper().database();
    }
    // The pacer is detached from the clock in the destructor body, which runs before the members
    // are destroyed.
    ~StoryProgressTest() override { pacer_.bindClock(nullptr); }

    // Each call builds a separate service on the same database, pacer and clock. A second one
    // therefore sees what the first has saved, but not what it still holds in memory.
    std::unique_ptr<StoryProgressService> service() {
        return std::make_unique<StoryProgressService>(helper(), pacer_, clock_);
    }
    // Reads the row straight from the table, bypassing the service. A null value means there is no
    // such row.
    Json stateRow() {
        const auto rows = sqlQuery(helper().database(), "story_state", {.where = "state_id = 1"});
        return rows.empty() ? Json() : rows.front();
    }
    // The same direct read for one achievement, again null when the row is missing.
    Json achievement(const std::string& id) {
        const auto rows = sqlQuery(helper().database(), "story_achievements",
                                   {.where = "achievement_id = ?", .whereArgs = {id}});
        return rows.empty() ? Json() : rows.front();
    }
    void setStateData(const std::string& data) {
        sqlUpdate(helper().database(), "story_state", {{"state_data", data}}, "state_id = 1");
    }
    // Counts saves by their exact log line, so the capture passed in must have been created before
    // the saves to be counted.
    static long savesIn(const LogCapture& log) {
        return std::count(log.lines().begin(), log.lines().end(), "[StoryProgress] State saved");
    }

    // A member of the fixture, so it outlives the services that the tests hold in local variables.
    Pacer pacer_;
};

// Each change restarts the two-second wait. The changes fall at 0, 1000 and 2000 ms, so the one
// save is due at 4000 ms: at 3999 there is none, and the last millisecond brings it.
TEST_F(StoryProgressTest, ABurstOfChangesIsSavedOnceTwoSecondsAfterTheLast) {
    auto s = service();
    LogCapture log;
    // The first getState() initializes the service, which explains the log line checked next. An
    // empty stored object counts as a new player and gives the two starting episodes.
    const StoryState initial = s->getState();  // the seeded row holds "{}"
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[StoryProgress] Initialized with state: 2 episodes tracked"});
    EXPECT_EQ(initial.getEpisodeProgress("ep_01_awakening").status, EpisodeStatus::unlocked);

    s->updateState(initial.withFlag("a"));
    pacer_.advance(std::chrono::milliseconds(1000));
    s->startEpisode("ep_00_test");
    pacer_.advance(std::chrono::milliseconds(1000));
    // Completed without a victory, so no achievement line or row is involved here.
    const StoryState last = s->completeEpisode("ep_00_test", false);
    EXPECT_EQ(last.getEpisodeProgress("ep_00_test").status, EpisodeStatus::completed);
    EXPECT_TRUE(s->hasPendingSave());
    pacer_.advance(std::chrono::milliseconds(1999));
    EXPECT_EQ(savesIn(log), 0);
    // Until the wait is over the row still holds its old text. The changes exist in memory only.
    EXPECT_EQ(stateRow()["state_data"], "{}");
    pacer_.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(savesIn(log), 1);
    EXPECT_FALSE(s->hasPendingSave());

    const Json row = stateRow();
    // The whole state is stored as one JSON text. The other columns are summaries taken from it:
    // completing the episode cleared the current one, and one episode counts as completed.
    EXPECT_EQ(row["state_data"], last.toJson().dump());
    EXPECT_TRUE(row["current_episode_id"].is_null());
    EXPECT_EQ(row["total_episodes_completed"], 1);
    EXPECT_EQ(row["updated_at"], localIsoTimestamp(clock_.nowMicros()));

    s->startEpisode("ep_01_awakening");
    pacer_.advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(stateRow()["current_episode_id"], "ep_01_awakening");
    // Read back by a new service: the same state.
    auto again = service();
    // The second service has no memory of the first, so equality shows that the stored text
    // carries the full state.
    EXPECT_EQ(again->getState(), s->getState());
    pacer_.advance(std::chrono::milliseconds(10'000));
    // One save for the first burst and one for the later start. Reading through another service
    // and ten quiet seconds add none.
    EXPECT_EQ(savesIn(log), 2);
}

// Without a row, the first read creates one at once and does not wait for the two-second delay.
// The save line comes before the line that reports initialization.
TEST_F(StoryProgressTest, AMissingStateRowIsCreatedAndKept) {
    sqlDelete(helper().database(), "story_state");
    auto s = service();
    LogCapture log;
    const StoryState state = s->getState();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[StoryProgress] State saved",
                                                     "[StoryProgress] Initialized with state: 2 episodes tracked"}));
    EXPECT_EQ(stateRow()["state_data"], state.toJson().dump());

    // The row disappears while the service is running. The next save has to put it back, so an
    // update that matches no row is not enough.
    sqlDelete(helper().database(), "story_state");
    s->startEpisode("ep_00_test");
    pacer_.advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(stateRow()["current_episode_id"], "ep_00_test");
}

// Empty, null or unreadable stored data must not stop the game: the service starts from the
// initial state. Empty text, "{}" and null do so silently, the others after one logged error.
TEST_F(StoryProgressTest, StoredStatesThatReadAsTheInitialOne) {
    struct Case {
        const char* name;
        Json data;
        const char* errorStart;  // nullptr: read silently
    };
    const std::vector<Case> cases = {
        {"empty object", "{}", nullptr},
        {"empty text", "", nullptr},
        {"null", nullptr, nullptr},
        {"broken JSON", "{\"flags\": [", "[StoryProgress] Error loading state: $: "},
        {"wrong kind inside", R"({"flags": "a"})", "[StoryProgress] Error loading state: $.flags: expected array"},
        {"not text", 5, "[StoryProgress] Error loading state: state_data: expected JSON text, got integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is rebuilt with no declared type for state_data. SQLite then keeps the number
        // 5 as an integer and accepts null, where a TEXT column would turn the 5 into text and
        // lose the "not text" case.
        helper().database().exec("DROP TABLE story_state");
        helper().database().exec(
            "CREATE TABLE story_state (state_id INTEGER PRIMARY KEY, state_data, current_episode_id TEXT, "
            "total_episodes_completed INTEGER, updated_at TEXT)");
        sqlInsert(helper().database(), "story_state", {{"state_id", 1}, {"state_data", c.data}, {"updated_at", "x"}});
        LogCapture log;
        auto s = service();
        // The initial state includes the time it was made, so this equality also needs the clock
        // to stand still between the two.
        EXPECT_EQ(s->getState(), StoryState::initial(clock_));
        if (c.errorStart) {
            // An error line and then the initialization line. This is an ASSERT because the lines
            // below index into the list.
            ASSERT_EQ(log.lines().size(), 2u);
            // rfind with position 0 looks only at the start of the line, so this is a prefix
            // check. The text after the prefix may vary with the parser.
            EXPECT_EQ(log.lines()[0].rfind(c.errorStart, 0), 0u) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find('\n'), std::string::npos);  // the stack trace follows
        } else {
            EXPECT_EQ(log.lines().size(), 1u);
        }
        // Unlike a missing row, a row that cannot be read is left as it was, so the stored text is
        // still there after loading.
        EXPECT_EQ(stateRow()["state_data"], c.data);  // nothing saved
    }
}

// A victory unlocks first_victory in whichever listed episode it happens, and two of the episodes
// add one of their own. Losing ep_01_awakening unlocks nothing, although winning it unlocks two.
TEST_F(StoryProgressTest, AchievementRules) {
    struct Case {
        const char* episode;
        bool victory;
        std::vector<std::string> unlocked;
    };
    const std::vector<Case> cases = {
        {"ep_01_awakening", true, {"first_victory", "tutorial_complete"}},
        {"ep_05_fool_trial", true, {"first_victory", "fool_defeated"}},
        {"ep_01_awakening", false, {}},
        {"ep_00_test", true, {"first_victory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.episode) + (c.victory ? " won" : " lost"));
        // There is no condition, so this locks every achievement again and one case cannot pass on
        // the leftovers of another.
        sqlUpdate(helper().database(), "story_achievements", {{"is_unlocked", 0}, {"unlocked_at", nullptr}});
        auto s = service();
        LogCapture log;
        s->completeEpisode(c.episode, c.victory);
        std::vector<std::string> unlocked, lines;
        for (const char* id : {"first_victory", "tutorial_complete", "fool_defeated"})
            if (achievement(id)["is_unlocked"] == 1) unlocked.push_back(id);
        for (const auto& id : unlocked) lines.push_back("[StoryProgress] Achievement unlocked: " + id);
        EXPECT_EQ(unlocked, c.unlocked);
        // Initialization may log before the achievements do, so just the last lines are compared,
        // as many as there are unlocked ids. For a loss both sides are empty.
        EXPECT_EQ(std::vector<std::string>(log.lines().end() - static_cast<long>(lines.size()), log.lines().end()),
                  lines);
    }

    // Unlocked twice: the first time stays. A missing row is inserted unlocked.
    auto s = service();
    // The last case above left first_victory unlocked. Moving the clock by five seconds means a
    // second unlock that rewrote the row would change its time.
    const Json first = achievement("first_victory");
    clock_.advanceMillis(5000);
    s->unlockAchievement("first_victory");
    EXPECT_EQ(achievement("first_victory"), first);
    sqlDelete(helper().database(), "story_achievements", "achievement_id = ?", {"fool_defeated"});
    s->unlockAchievement("fool_defeated");
    // Comparing the complete row shows that the inserted record is unlocked and stamped with the
    // current time.
    EXPECT_EQ(achievement("fool_defeated"),
              (Json{{"achievement_id", "fool_defeated"}, {"is_unlocked", 1},
                    {"unlocked_at", localIsoTimestamp(clock_.nowMicros())}}));
}

// A failing achievement must not prevent the next one from being tried, nor undo the completed
// episode.
TEST_F(StoryProgressTest, EachAchievementIsTriedEvenWhenTheTableIsGone) {
    auto s = service();
    // Initializing before the table is dropped and the capture starts leaves just the achievement
    // errors in the log.
    s->initialize();
    helper().database().exec("DROP TABLE story_achievements");
    LogCapture log;
    const StoryState state = s->completeEpisode("ep_01_fool", true);
    EXPECT_EQ(state.getEpisodeProgress("ep_01_fool").status, EpisodeStatus::completed);
    EXPECT_EQ(s->state(), state);
    std::vector<std::string> starts;
    // The text after the first colon is the database's own message, so each line is cut there
    // before comparing.
    for (const auto& line : log.lines()) starts.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(starts, (std::vector<std::string>{"[StoryProgress] Error unlocking achievement first_victory",
                                                "[StoryProgress] Error unlocking achievement fool_defeated"}));
    // The same failure reaches the caller when an achievement is unlocked directly.
    // completeEpisode is the one that catches and logs it.
    EXPECT_THROW(s->unlockAchievement("first_victory"), std::exception);
    // The delayed save of the state still runs and counts the episode as completed.
    pacer_.advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(stateRow()["total_episodes_completed"], 1);
}

// flush() writes at once if a change is waiting and does nothing otherwise, as the first call
// shows.
TEST_F(StoryProgressTest, FlushSavesAPendingChangeAtOnce) {
    auto s = service();
    s->initialize();
    LogCapture log;
    s->flush();
    EXPECT_EQ(savesIn(log), 0);

    s->startEpisode("ep_00_test");
    s->flush();
    EXPECT_EQ(savesIn(log), 1);
    EXPECT_EQ(stateRow()["current_episode_id"], "ep_00_test");
    pacer_.advance(std::chrono::milliseconds(5000));
    EXPECT_EQ(savesIn(log), 1);  // the timer was cancelled

    s->startEpisode("ep_01_awakening");
    // The service registers itself to be run before exit, so a change still inside its two-second
    // wait is not lost when the program ends.
    BeforeExit::runAll();
    EXPECT_EQ(savesIn(log), 2);
    EXPECT_EQ(stateRow()["current_episode_id"], "ep_01_awakening");
    // Destroying the service must remove its registration, otherwise the next runAll() would call
    // into an object that is gone.
    s.reset();
    BeforeExit::runAll();  // the service unregistered itself
    EXPECT_EQ(savesIn(log), 2);
}

TEST_F(StoryLoaderTest, AnEpisodeNestedTooDeeplyIsReportedAndNotLoaded) {
    // The deep value is a beat's action parameters, five levels down
    // (episode, scenes, scene, beats, beat).
    const std::size_t limit = kMaxJsonDepth;
    StoryLoaderService loader(bundle_);
    // Five levels are used up before the parameters begin, so the limit is reached limit - 5
    // levels into them. Both failing cases expect this same path, since reading stops at the first
    // level beyond the limit however much deeper the value goes.
    const std::string problem = "$.scenes[0].beats[0].actionParams" + test_support::deepJsonPath(limit - 5) + ": " +
                                std::string(test_support::kTooDeepProblem);
    struct Case {
        std::size_t depth;
        bool loads;
    };
    // The exact limit loads and one level more does not. The depth of 20'000 shows that a far
    // deeper file ends in an ordinary error as well.
    for (const Case& c : {Case{limit, true}, Case{limit + 1, false}, Case{20'000, false}}) {
        SCOPED_TRACE(c.depth);
        const std::string id = "ep_deep_" + std::to_string(c.depth);
        // The "@deep@" text marks the place for the nested value. Subtracting 5 makes c.depth the
        // depth of the whole document and not of the parameters alone.
        write("story/episodes/" + id + ".json",
              test_support::withDeepJson(
                  R"({"id": ")" + id + R"(", "title": "Deep", "scenes": [{"id": "s", "beats": [{"actionParams": "@deep@"}]}]})",
                  c.depth - 5));
        LogCapture log;
        const StoryEpisodePtr episode = loader.loadEpisode(id);
        EXPECT_EQ(episode != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_EQ(log.lines(), std::vector<std::string>{"[StoryLoaderService] Error loading episode " + id + ": " + problem});
        }
    }
}

}  // namespace
}  // namespace veyra
