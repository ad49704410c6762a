/*
 * Plays a whole scripted match with a story battle scene running over it and checks that the story
 * acts from inside the match's own callbacks. A turn start or death reaches the story controller
 * through the bridge, a matching trigger runs its action beats, and those go back through the
 * bridge into the same game. The order of the set-up matters: the episode is loaded and playback
 * started, then the bridge is attached, and only then is the match played. The winner is handed to
 * the story at the end to close the episode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "../match/scripted_agent.h"
#include "async/run_task.h"
#include "bridge_fixture.h"

namespace veyra::bridgetest {
namespace {

// One battle scene: player 1's first turn brings a token in through an action
// beat, and the first death of the match sounds a horn.
constexpr const char* kBattleEpisode = R"({
  "id": "ep_bridge", "title": "Bridge Battle",
  "scenes": [
    {"id": "field", "type": "battle", "battleConfig": {"opponent": "south"},
     "battleBeats": [
       {"id": "reinforce", "trigger": {"type": "turnStart", "turn": 1, "player": "player"},
        "beats": [{"type": "action", "action": "spawn_unit",
                   "actionParams": {"cardId": "scripted_token_imp", "position": [10, 7], "player": "player"}}]},
       {"id": "first_blood", "trigger": {"type": "unitDeath"},
        "beats": [{"type": "action", "action": "play_sound", "actionParams": {"soundId": "horn"}}]}
     ]}
  ]})";

// The story's own lines, in order.
std::vector<std::string> storyLines(const LogCapture& capture) {
    // Lines from the rest of the game are left out, so the tests below can compare runs of
    // neighbouring lines exactly.
    std::vector<std::string> out;
    for (const auto& line : capture.lines())
        if (line.starts_with("[StoryController] ") || line.starts_with("[StoryGameBridge] ") ||
            line.starts_with("[StoryActionExecutor] "))
            out.push_back(line);
    return out;
}

// The seeded scripted match, its invariants checked at every hook, with a
// story controller playing a battle scene over it through the bridge.
TEST(StoryBattleMatchTest, BattleBeatsActOnAScriptedMatchInsideItsCallbacks) {
    LogCapture capture;
    scripted::ScriptedMatch match(1);
    GameManager& gm = match.gm;
    const scripted::CardSet& cards = match.cards;
    TurnManager& turns = gm.turnManager();

    auto trace = std::make_shared<std::vector<std::string>>();
    RecordingStoryController story(trace);
    // Empty until the callback runs, so the last check can tell an episode that never completed
    // from one that was lost.
    std::optional<bool> episodeResult;
    story.onEpisodeComplete = [&](const StoryEpisode&, bool victory) { episodeResult = victory; };
    story.loadEpisode(std::make_shared<const StoryEpisode>(StoryEpisode::fromJson(Json::parse(kBattleEpisode))));
    runTask(story.startPlayback());
    CardCatalogue catalogue(cards.deck);
    // The beat spawns scripted_token_imp, which is the first of the tokens, so the catalogue needs
    // these besides the deck.
    for (const auto& token : cards.tokens) catalogue.add(token);
    StoryGameBridge bridge(gm, turns, StoryGameBridge::lookupIn(catalogue));
    // Must come before the next handler is installed, since that one copies the onTurnStart it
    // finds and has to find the bridge's wrapper.
    bridge.attach(story);

    // A screen's handler on top of the wrapper: it sees the turn start's
    // beats done before the turn goes on.
    UnitPtr spawned;
    // The capture copies the old handler before the assignment replaces it. The unit is looked up
    // only after `wrapped` returns, and `at` throws if the beat has not placed it by then. Once
    // found it is kept, because the imp may have left the cell by a later turn.
    turns.onTurnStart = [&, wrapped = turns.onTurnStart](Player player) {
        wrapped(player);
        if (!spawned) spawned = bridge.gameState()->units.at(Position(10, 7));
    };
    // Drops what loading and starting playback logged, so the first story line compared below
    // comes from the match.
    capture.clear();

    const scripted::MatchResult result = match.play();

    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->id, "story_player1_scripted_token_imp_1700000000000");
    EXPECT_EQ(spawned->card, cards.tokens.front());
    EXPECT_EQ(spawned->owner, Player::player1);
    ASSERT_GE(trace->size(), 2u);
    // The second event is raised by the first one's beat: spawning the imp sends unitSummoned back
    // to the story while turnStart is still being handled.
    EXPECT_EQ((*trace)[0], "event turnStart turn=1 player1");
    EXPECT_EQ((*trace)[1], "event unitSummoned player1 unit=scripted_token_imp card=scripted_token_imp");

    const auto lines = storyLines(capture);
    ASSERT_GE(lines.size(), 6u);
    // The nesting shows in the order: unitSummoned is logged before "Spawned Imp", so the event
    // goes out before the bridge reports the spawn.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{
                  "[StoryController] Game event: turnStart",
                  "[StoryController] Trigger matched: reinforce",
                  "[StoryActionExecutor] Executing: spawnUnit",
                  "[StoryController] Game event: unitSummoned",
                  "[StoryGameBridge] Spawned Imp at Position(10, 7) for Player.player1",
                  "[StoryController] Battle scene - waiting for battle result",
              }));
    const auto death = std::find(lines.begin(), lines.end(), "[StoryController] Game event: unitDeath");
    ASSERT_LE(death + 4, lines.end());
    EXPECT_EQ(std::vector<std::string>(death, death + 4),
              (std::vector<std::string>{
                  "[StoryController] Game event: unitDeath",
                  "[StoryController] Trigger matched: first_blood",
                  "[StoryActionExecutor] Executing: playSound",
                  "[StoryGameBridge] Playing sound: horn",
              }));
    // Counted over the whole match: first_blood has no unit or turn condition, so a later death
    // would sound the horn again if the beats could fire twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[StoryGameBridge] Playing sound: horn"), 1);
    for (const auto& failure : result.failures) ADD_FAILURE() << failure;

    // The match's result closes the episode.
    ASSERT_TRUE(result.winner.has_value());
    story.onBattleComplete(*result.winner == Player::player1);
    EXPECT_EQ(episodeResult, *result.winner == Player::player1);
}

}  // namespace
}  // namespace veyra::bridgetest
