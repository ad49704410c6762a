/*
 * Checks the value types that hold a player's story progress, the state of a scene being played,
 * and the flag conditions. Operations such as startEpisode, completeEpisode and copyWith return a
 * new state, so the tests keep several generations side by side and check that the older ones did
 * not change. Time comes from a FakeClock that moves when a test advances it, which makes the
 * stored times exact. The JSON tests require the same text back, order and date format included,
 * and a key path for each value that cannot be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "story/story_state.h"

namespace veyra {
namespace {

// Turns the clock's present value into the type the state stores, so expected times can be taken
// between two steps.
LocalDateTime at(const FakeClock& clock) { return LocalDateTime::fromMicros(clock.nowMicros()); }

// Gives the ids in the order the state keeps them, so comparisons also cover where a new episode
// is added.
std::vector<std::string> idsIn(const StoryState& state) {
    std::vector<std::string> ids;
    for (const auto& [id, progress] : state.episodeProgress) ids.push_back(id);
    return ids;
}

TEST(StoryStateTest, InitialUnlocksTheTwoStartingEpisodesOnly) {
    FakeClock clock;
    const StoryState state = StoryState::initial(clock);
    EXPECT_EQ(idsIn(state), (std::vector<std::string>{"ep_00_test", "ep_01_awakening"}));
    // The comparison covers the whole record: an unlocked episode has no start or completion time,
    // no plays and no victory.
    for (const auto& [id, progress] : state.episodeProgress)
        EXPECT_EQ(progress, (EpisodeProgress{.episodeId = id, .status = EpisodeStatus::unlocked}));
    EXPECT_EQ(state.currentPosition, std::nullopt);
    EXPECT_TRUE(state.flags.empty());
    EXPECT_TRUE(state.triggeredBattleBeats.empty());
    EXPECT_EQ(state.lastPlayedAt, at(clock));

    // An empty object is no player at all: nothing unlocked.
    const StoryState empty = StoryState::fromJson(JsonReader(Json::object()), clock);
    // Reading "{}" here does not give the initial state. It is the progress service that treats an
    // empty stored object as a new player.
    EXPECT_TRUE(empty.episodeProgress.empty());
    EXPECT_EQ(empty.lastPlayedAt, at(clock));
    // Asking for an unknown episode answers a locked record without adding it, as the next line
    // confirms.
    EXPECT_EQ(empty.getEpisodeProgress("ep_00_test").status, EpisodeStatus::locked);
    EXPECT_TRUE(empty.episodeProgress.empty());
}

TEST(StoryStateTest, StartingAndCompletingEpisodes) {
    FakeClock clock;
    const StoryState initial = StoryState::initial(clock);
    const LocalDateTime firstStart = at(clock);
    // The flag and the battle beat are set before the start to see what survives it. Later checks
    // show that flags stay while triggered battle beats are cleared.
    const StoryState started =
        initial.withFlag("met_guide").copyWith({.triggeredBattleBeats = OrderedSet<std::string>{"bb1"}})
            .startEpisode("ep_01_awakening", clock);
    // A minute passes before the second start, so a startedAt that was overwritten would differ
    // from firstStart.
    clock.advanceMillis(60'000);
    const StoryState again =
        started.copyWith({.triggeredBattleBeats = OrderedSet<std::string>{"bb2"}}).startEpisode("ep_01_awakening", clock);
    // Starting again raises the play count to 2 but keeps the time of the first start.
    EXPECT_EQ(again.getEpisodeProgress("ep_01_awakening"),
              (EpisodeProgress{.episodeId = "ep_01_awakening", .status = EpisodeStatus::inProgress,
                               .startedAt = firstStart, .playCount = 2}));
    EXPECT_EQ(again.currentPosition, (StoryPosition{.episodeId = "ep_01_awakening"}));
    EXPECT_TRUE(again.triggeredBattleBeats.empty());
    EXPECT_TRUE(again.hasFlag("met_guide"));
    // Starting an episode does not touch lastPlayedAt, even though the clock has moved. Completing
    // one does, as checked below.
    EXPECT_EQ(again.lastPlayedAt, initial.lastPlayedAt);
    // The earlier values are untouched.
    EXPECT_EQ(initial.getEpisodeProgress("ep_01_awakening").status, EpisodeStatus::unlocked);
    EXPECT_FALSE(initial.hasFlag("met_guide"));

    clock.advanceMillis(1000);
    const LocalDateTime won = at(clock);
    const StoryState victory = again.completeEpisode("ep_01_awakening", true, clock);
    clock.advanceMillis(1000);
    // The loss comes one second after the win. completedAt moves to the later time, yet
    // victoryAchieved stays true, so losing a replay does not take an earlier victory away.
    const StoryState lost = victory.completeEpisode("ep_01_awakening", false, clock);
    EXPECT_EQ(victory.getEpisodeProgress("ep_01_awakening").completedAt, won);
    EXPECT_EQ(lost.getEpisodeProgress("ep_01_awakening"),
              (EpisodeProgress{.episodeId = "ep_01_awakening", .status = EpisodeStatus::completed,
                               .startedAt = firstStart, .completedAt = at(clock), .playCount = 2,
                               .victoryAchieved = true}));
    // Completion leaves no current position, while flags are kept for later episodes.
    EXPECT_EQ(lost.currentPosition, std::nullopt);
    EXPECT_EQ(lost.lastPlayedAt, at(clock));
    EXPECT_TRUE(lost.hasFlag("met_guide"));

    // Played again after completion: back in progress, completion kept.
    const auto replay = lost.startEpisode("ep_01_awakening", clock).getEpisodeProgress("ep_01_awakening");
    EXPECT_EQ(replay.status, EpisodeStatus::inProgress);
    // The status goes back to in progress, so the earlier win can be seen only in this field.
    EXPECT_TRUE(replay.victoryAchieved);
    EXPECT_EQ(replay.playCount, 3);

    // An episode that was not known or started can still be completed. It gets a record at the end
    // of the list, with no start time and a play count of 0.
    const StoryState unknown = initial.completeEpisode("ep_09_unknown", false, clock);
    EXPECT_EQ(unknown.getEpisodeProgress("ep_09_unknown"),
              (EpisodeProgress{.episodeId = "ep_09_unknown", .status = EpisodeStatus::completed,
                               .completedAt = at(clock)}));
    EXPECT_EQ(idsIn(unknown), (std::vector<std::string>{"ep_00_test", "ep_01_awakening", "ep_09_unknown"}));
}

TEST(StoryStateTest, StatusSpellings) {
    struct Case {
        Json status;
        EpisodeStatus expected;
    };
    // Unlike beat types, a status has no snake_case spelling: "in_progress" reads as locked, and
    // so do a wrong capital and null.
    for (const Case& c : std::vector<Case>{{"locked", EpisodeStatus::locked},
                                           {"unlocked", EpisodeStatus::unlocked},
                                           {"inProgress", EpisodeStatus::inProgress},
                                           {"completed", EpisodeStatus::completed},
                                           {"in_progress", EpisodeStatus::locked},
                                           {"Completed", EpisodeStatus::locked},
                                           {nullptr, EpisodeStatus::locked}}) {
        SCOPED_TRACE(c.status.dump());
        EXPECT_EQ(EpisodeProgress::fromJson(JsonReader(Json{{"episodeId", "e"}, {"status", c.status}})).status,
                  c.expected);
    }
    // This text carries the type name in front and differs from the plain "inProgress" used in
    // JSON.
    EXPECT_EQ(toString(EpisodeStatus::inProgress), "EpisodeStatus.inProgress");
}

TEST(StoryStateTest, JsonRoundTripKeepsOrderAndDateTexts) {
    FakeClock clock;
    // Written exactly as the writer would produce it, so the dump can be compared as text.
    // ep_01_awakening comes before ep_00_test to show that ids are not sorted. The completion time
    // ending in .000123 needs six digits, while whole milliseconds such as .250 are written with
    // three.
    const char* text = R"({"currentPosition":{"episodeId":"ep_01_awakening","sceneIndex":2,"beatIndex":5,"inBattle":true},)"
                       R"("episodeProgress":{"ep_01_awakening":{"episodeId":"ep_01_awakening","status":"inProgress",)"
                       R"("startedAt":"2026-03-01T10:00:00.250","completedAt":null,"playCount":1,"victoryAchieved":false},)"
                       R"("ep_00_test":{"episodeId":"ep_00_test","status":"completed","startedAt":"2026-02-01T09:00:00.000",)"
                       R"("completedAt":"2026-02-01T09:30:00.000123","playCount":4,"victoryAchieved":true}},)"
                       R"("flags":["zeta","alpha","mid"],"triggeredBattleBeats":["b2","b1"],)"
                       R"("lastPlayedAt":"2026-03-01T10:05:00.000"})";
    const StoryState state = StoryState::fromJson(JsonReader(Json::parse(text)), clock);
    EXPECT_EQ(state.toJson().dump(), text);
    EXPECT_EQ(StoryState::fromJson(JsonReader(state.toJson()), clock), state);
    // Flags keep their stored order, which here is not alphabetical.
    EXPECT_EQ(std::vector<std::string>(state.flags.begin(), state.flags.end()),
              (std::vector<std::string>{"zeta", "alpha", "mid"}));

    // A stored time without a fraction is read and written with one.
    const StoryState noFraction = StoryState::fromJson(
        JsonReader(Json{{"lastPlayedAt", "2026-03-01T10:05:00"}}), clock);
    EXPECT_EQ(noFraction.toJson()["lastPlayedAt"], "2026-03-01T10:05:00.000");

    struct Bad {
        Json json;
        const char* path;
    };
    // The JSON initializer lists need care: a list of pairs that start with a text becomes an
    // object, while {"a", 1} becomes an array, hence the path $.flags[1]. The date with month 13
    // has the right form but no valid value. The clock stands in for a missing lastPlayedAt, not
    // for a wrong one.
    for (const Bad& c : std::vector<Bad>{
             {{{"lastPlayedAt", "yesterday"}}, "$.lastPlayedAt"},
             {{{"lastPlayedAt", 5}}, "$.lastPlayedAt"},
             {{{"flags", "a"}}, "$.flags"},
             {{{"flags", {"a", 1}}}, "$.flags[1]"},
             {{{"episodeProgress", {{"e", {{"episodeId", "e"}, {"startedAt", "2026-13-01T00:00:00.000"}}}}}},
              "$.episodeProgress.e.startedAt"},
             {{{"episodeProgress", {{"e", {{"status", "locked"}}}}}}, "$.episodeProgress.e.episodeId"},
             {{{"currentPosition", {{"sceneIndex", 1}}}}, "$.currentPosition.episodeId"},
         }) {
        SCOPED_TRACE(c.path);
        try {
            StoryState::fromJson(JsonReader(c.json), clock);
            ADD_FAILURE() << "no error";
        } catch (const JsonFormatError& e) {
            EXPECT_EQ(e.path(), c.path) << e.what();
        }
    }
}

TEST(StoryStateTest, PlaybackAndCharacterCopies) {
    const auto episode = std::make_shared<const StoryEpisode>(StoryEpisode{.id = "e", .title = "T"});
    const StoryPlaybackState playback{.episode = episode, .currentScene = StoryScene{.id = "s"}, .beatIndex = 1,
                                      .currentBackground = "library"};
    // An empty optional passed for currentBackground clears it, whereas a field left out keeps its
    // value, as episode does. Both meanings must remain distinct or a background could not be
    // removed.
    const StoryPlaybackState next = playback.copyWith({.beatIndex = 2, .currentBackground = std::optional<std::string>{},
                                                       .visibleCharacters = OrderedMap<std::string, CharacterState>{
                                                           {"eris", CharacterState{"eris", "calm", "left"}}}});
    EXPECT_EQ(next.beatIndex, 2);
    EXPECT_EQ(next.currentBackground, std::nullopt);
    // The copy shares the same episode object, since this compares pointers.
    EXPECT_EQ(next.episode, episode);
    EXPECT_EQ(playback.beatIndex, 1);
    EXPECT_EQ(playback.currentBackground, "library");
    EXPECT_TRUE(playback.visibleCharacters.empty());

    const CharacterState hidden{"eris", "calm", "left", false};
    // Visibility is not carried over. Copying a hidden character without naming it gives a visible
    // one, while the position is kept.
    EXPECT_EQ(hidden.copyWith("angry"), (CharacterState{"eris", "angry", "left", true}));
}

TEST(StoryStateTest, ConditionsReadTheGivenFlags) {
    const OrderedSet<std::string> flags{"met_eris"};
    struct Case {
        std::optional<std::string> condition;
        bool holds;
    };
    // Just the exact prefixes "flag:" and "!flag:" are evaluated. Other text holds, including
    // "Flag:" with a capital and the unknown "weather:rain", so a misspelled condition does not
    // block a beat. "flag:" with no name asks for a flag that is not set and fails.
    const Case cases[] = {
        {std::nullopt, true},          {"flag:met_eris", true},   {"flag:other", false},
        {"!flag:met_eris", false},     {"!flag:other", true},     {"flag:", false},
        {"Flag:met_eris", true},       {"weather:rain", true},    {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition.value_or("(none)"));
        EXPECT_EQ(storyConditionHolds(c.condition, flags), c.holds);
    }
}

}  // namespace
}  // namespace veyra
