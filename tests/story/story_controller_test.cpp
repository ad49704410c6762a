/*
 * Drives a StoryController through small episodes written as JSON and compares the callbacks, log
 * lines and story state it produces. Played turns each callback into one line of text, so order is
 * tested by comparing lists. A pass of the playback coroutine runs until a beat waits for input;
 * advancing, choosing or stopping resumes it from the Qt event loop, so the tests call settle
 * before they look at the outcome. Battle events and results, by contrast, start their beats
 * inside the call. The last test plays the shipped episodes to their end with both results.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "async/detach.h"
#include "base/log.h"
#include "recording_bridge.h"
#include "services/directory_asset_bundle.h"
#include "story/story_controller.h"
#include "story/story_loader_service.h"

namespace veyra {
namespace {

using storytest::RecordingBridge;

// Waits resume from the event loop, never inside the call that ends them.
void settle() {
    // A resumed coroutine can post further work for the loop, so one round may not be enough.
    // Twenty rounds is a fixed bound: the helper returns even if nothing happens, and doesn't
    // block for events still to come.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

StoryEpisodePtr episodeFrom(const char* json) {
    return std::make_shared<const StoryEpisode>(StoryEpisode::fromJson(Json::parse(json)));
}

StoryGameEvent turnStart(std::int64_t turn) { return StoryGameEvent::turnStart(Player::player1, turn); }

// A controller with every callback recorded as one line of text, in order.
struct Played {
    // Keeps a capture open for the life of the controller. A LogCapture that a test opens before
    // Played receives the same lines nonetheless, and the log comparisons rely on that.
    LogCapture quiet;
    StoryController controller;
    // The callbacks write to these members, which are declared after controller and so are
    // destroyed before it. The destructor body therefore has to end the playback while they still
    // exist.
    std::vector<std::string> calls;
    int notifications = 0;
    // Stays empty until the episode completes; playThrough uses it as its end signal.
    std::optional<bool> result;

    Played() {
        QObject::connect(&controller, &StoryController::changed, [this] { ++notifications; });
        controller.onCharacterChanged = [this](const std::string& name, const std::string& expression,
                                               const std::string& position, bool visible) {
            calls.push_back("character " + name + " " + expression + " " + position + (visible ? " shown" : " hidden"));
        };
        controller.onBackgroundChanged = [this](const std::string& id) { calls.push_back("background " + id); };
        // The parameters are taken by value so that they live in the coroutine frame. The
        // co_return makes the lambda a coroutine; it awaits nothing, so the recorder doesn't hold
        // up the pass.
        controller.onAction = [this](std::string action, std::optional<Json> params) -> QCoro::Task<> {
            calls.push_back("action " + action + (params ? " " + params->dump() : ""));
            co_return;
        };
        controller.onPauseGame = [this](bool paused) { calls.push_back(paused ? "pause" : "unpause"); };
        controller.onSceneComplete = [this](const StoryScene& scene) { calls.push_back("scene done " + scene.id); };
        controller.onEpisodeComplete = [this](const StoryEpisode& episode, bool victory) {
            calls.push_back("episode done " + episode.id + (victory ? " won" : " lost"));
            result = victory;
        };
    }

    // A pass still waiting when a test ends is woken by the end of the
    // controller's lifetime, from the event loop: let it unwind here.
    ~Played() {
        controller.dispose();
        settle();
    }

    // Loads and starts; the first pass runs to its first wait inside start().
    void start(const StoryEpisodePtr& episode) {
        controller.loadEpisode(episode);
        detach(controller.startPlayback(), "test");
        settle();
    }
    std::string beatText() const {
        const auto beat = controller.currentBeat();
        return beat && beat->text ? *beat->text : "none";
    }
    void advance() {
        controller.advanceDialogue();
        settle();
    }
};

// Two scenes: dialogue, then a battle with one narrator beat before it, a
// one-shot turn-1 battle beat and one victory beat.
constexpr const char* kSample = R"({
  "id": "ep_sample", "title": "Sample",
  "scenes": [
    {"id": "talk", "type": "dialogue", "background": "courtyard",
     "beats": [{"type": "dialogue", "speaker": "Mira", "text": "one"},
               {"type": "dialogue", "text": "two"}]},
    {"id": "fight", "type": "battle", "battleConfig": {"opponent": "rival"},
     "preBattleBeats": [{"type": "narrator", "text": "ready"}],
     "battleBeats": [{"id": "first_turn", "trigger": {"type": "turnStart", "turn": 1, "player": "player"},
                      "beats": [{"type": "dialogue", "text": "your move"}]}],
     "postBattleBeats": {"victory": [{"type": "dialogue", "text": "well done"}], "defeat": []}}
  ]})";

TEST(StoryControllerTest, PlaysTheTwoSceneSampleStepByStep) {
    LogCapture log;
    Played p;
    StoryController& c = p.controller;
    // start returns with the first line waiting; each advance below ends one wait and runs on to
    // the next, across the scene border from two to ready.
    p.start(episodeFrom(kSample));
    EXPECT_TRUE(c.isPlaying());
    EXPECT_TRUE(c.isWaitingForInput());
    EXPECT_EQ(p.beatText(), "one");

    p.advance();
    EXPECT_EQ(p.beatText(), "two");
    p.advance();
    EXPECT_EQ(p.beatText(), "ready");
    EXPECT_EQ(c.playbackState()->sceneIndex, 1);
    p.advance();
    EXPECT_FALSE(c.isWaitingForInput());
    EXPECT_TRUE(c.isPlaying());

    // The battle runs: its first turn plays the battle beat at once, inside the event call.
    c.onGameEvent(turnStart(1));
    EXPECT_EQ(p.beatText(), "your move");
    EXPECT_TRUE(c.isWaitingForInput());
    c.onGameEvent(turnStart(1));  // one-shot: fired already
    p.advance();
    // The result starts the victory beats within the call, so the text is read without settling.
    c.onBattleComplete(true);
    EXPECT_EQ(p.beatText(), "well done");
    p.advance();

    EXPECT_FALSE(c.isPlaying());
    EXPECT_FALSE(c.isWaitingForInput());
    EXPECT_EQ(c.storyState().getEpisodeProgress("ep_sample").status, EpisodeStatus::completed);
    EXPECT_TRUE(c.storyState().getEpisodeProgress("ep_sample").victoryAchieved);
    // The battle scene is reported twice: when its pre-battle beats run out and again when the
    // beats of first_turn do. The dialogue scene isn't reported. The second line has no speaker
    // and so causes no character call.
    EXPECT_EQ(p.calls, (std::vector<std::string>{"background courtyard", "character Mira neutral center shown",
                                                 "scene done fight", "scene done fight", "episode done ep_sample won"}));
    // The log shows the one-shot rule: two turnStart events, one matched trigger. The scene line
    // comes before the loaded line because loadEpisode enters the first scene before it reports.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[StoryController] Dialogue scene talk: 2 beats",
                               "[StoryController] Loaded episode: Sample",
                               "[StoryController] Advancing to scene 1",
                               "[StoryController] Next scene: fight (battle)",
                               "[StoryController] Battle scene fight: 1 pre-battle beats",
                               "[StoryController] Battle scene - waiting for battle result",
                               "[StoryController] Game event: turnStart",
                               "[StoryController] Trigger matched: first_turn",
                               "[StoryController] Game event: turnStart",
                               "[StoryController] Battle scene - waiting for battle result",
                               "[StoryController] onBattleComplete: victory=true, postBeats exists=true",
                               "[StoryController] Post-battle beats count: 1",
                               "[StoryController] Episode complete: Sample (victory: true)",
                           }));
}

// Action beats without a bridge only reach onAction, so a whole pass runs at once.
TEST(StoryControllerTest, ConditionsSeeFlagsSetByEarlierBeatsAndSkippedBeatsSetNothing) {
    Played p;
    // Beat a sets met, so b plays and d is skipped. c needs a flag that is absent, so it is
    // skipped together with its setFlag. e passes its negated test and pauses before its action. f
    // has a condition in neither known form and is played.
    p.start(episodeFrom(R"({"id": "ep", "title": "T", "scenes": [{"id": "s", "beats": [
        {"type": "action", "action": "a", "setFlag": "met"},
        {"type": "action", "action": "b", "condition": "flag:met"},
        {"type": "action", "action": "c", "condition": "flag:missing", "setFlag": "never"},
        {"type": "action", "action": "d", "condition": "!flag:met"},
        {"type": "action", "action": "e", "condition": "!flag:missing", "pauseGame": true},
        {"type": "action", "action": "f", "condition": "anything else"}]}]})"));
    EXPECT_EQ(p.calls, (std::vector<std::string>{"action a", "action b", "pause", "action e", "action f",
                                                 "episode done ep won"}));
    EXPECT_TRUE(p.controller.storyState().hasFlag("met"));
    EXPECT_FALSE(p.controller.storyState().hasFlag("never"));
}

TEST(StoryControllerTest, ChoicesSetTheChosenFlagAndStoppingChoosesTheFirst) {
    // The first choice has no options and is passed over with a log line instead of waiting. The
    // second shows that a choice may name its flag as setFlag or as flag.
    constexpr const char* kChoice = R"({"id": "ep", "title": "T", "scenes": [{"id": "s", "beats": [
        {"type": "choice", "text": "empty"},
        {"type": "choice", "text": "pick", "choices": [{"text": "x", "setFlag": "took_x"}, {"text": "y", "flag": "took_y"}]},
        {"type": "narrator", "text": "after"}]}]})";
    {
        SCOPED_TRACE("selectChoice(1)");
        LogCapture log;
        Played p;
        p.start(episodeFrom(kChoice));
        EXPECT_EQ(p.beatText(), "pick");
        EXPECT_EQ(log.lines()[2], "[StoryController] Choice beat has no choices");
        p.controller.selectChoice(1);
        settle();
        EXPECT_EQ(p.beatText(), "after");
        EXPECT_TRUE(p.controller.storyState().hasFlag("took_y"));
        EXPECT_FALSE(p.controller.storyState().hasFlag("took_x"));
    }
    {
        SCOPED_TRACE("stopPlayback");
        Played p;
        p.start(episodeFrom(kChoice));
        // Stopping answers a waiting choice with its first option, so took_x is set, but the pass
        // then ends: the current beat has moved on to after, without being played, and the episode
        // isn't reported as done.
        p.controller.stopPlayback();
        settle();
        EXPECT_TRUE(p.controller.storyState().hasFlag("took_x"));
        EXPECT_FALSE(p.controller.isPlaying());
        EXPECT_EQ(p.beatText(), "after");  // the pass ended before the next beat
        EXPECT_EQ(p.calls, std::vector<std::string>{"unpause"});
    }
}

TEST(StoryControllerTest, BackgroundsAndCharactersFollowTheBeats) {
    // Scene a covers the defaults: a character enters neutral and at the center unless told
    // otherwise, and a speaker who isn't on stage is shown. Mira speaks angrily but stays on the
    // left, since her line names no position. The last three beats of the scene lack the
    // character, background or target they would use and pass without effect.
    Played p;
    p.start(episodeFrom(R"({"id": "ep", "title": "T", "scenes": [
        {"id": "a", "background": "library", "beats": [
            {"type": "characterEnter", "character": "Mira", "position": "left"},
            {"type": "characterEnter", "character": "Oren", "expression": "happy"},
            {"type": "dialogue", "speaker": "Mira", "expression": "angry", "text": "1"},
            {"type": "dialogue", "speaker": "Zed", "text": "2"},
            {"type": "characterExit", "character": "Oren", "position": "right"},
            {"type": "characterEnter"}, {"type": "sceneTransition"}, {"type": "tutorialHighlight"}]},
        {"id": "b", "beats": [{"type": "narrator", "text": "same place"}]},
        {"id": "c", "background": "void", "beats": [{"type": "sceneTransition", "background": "starfield"}]}]})"));
    p.advance();
    EXPECT_EQ(p.beatText(), "2");
    p.advance();
    EXPECT_EQ(p.beatText(), "same place");
    EXPECT_EQ(p.controller.playbackState()->currentBackground, "library");
    const auto& characters = p.controller.playbackState()->visibleCharacters;
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters.at("Mira"), (CharacterState{"Mira", "angry", "left", true}));
    EXPECT_EQ(characters.at("Zed"), (CharacterState{"Zed", "neutral", "center", true}));
    p.advance();
    EXPECT_EQ(p.controller.playbackState()->currentBackground, "starfield");
    EXPECT_EQ(p.calls, (std::vector<std::string>{
                           "background library", "character Mira neutral left shown",
                           "character Oren happy center shown", "character Mira angry left shown",
                           "character Zed neutral center shown", "character Oren neutral right hidden",
                           "background void", "background starfield", "episode done ep won"}));
}

TEST(StoryControllerTest, ActionBeatsReachTheBridgeAndOnActionEvenWhenTheActionFails) {
    LogCapture log;
    // The bridge is declared before p, so it is still alive when p winds down the controller that
    // uses it.
    RecordingBridge bridge;
    bridge.throwOn = "drawCard";
    Played p;
    p.controller.setGameHooks(bridge);
    // Three ways an action can go: drawCard reaches the bridge and fails there, setFlow fails
    // before it because its value is a string and not a number, and endTurn succeeds. The pass
    // goes on after each failure.
    p.start(episodeFrom(R"({"id": "ep", "title": "T", "scenes": [{"id": "s", "beats": [
        {"type": "action", "action": "drawCard", "actionParams": {"player": "player1"}},
        {"type": "action", "action": "setFlow", "actionParams": {"player": "player2", "value": "three"}},
        {"type": "action", "action": "endTurn"},
        {"type": "effect", "effectType": "shake", "effectParams": {"intensity": 2, "type": "quake"}},
        {"type": "effect", "effectParams": {"intensity": 1}}]}]})"));
    EXPECT_EQ(bridge.calls, std::vector<std::string>{"endTurn()"});
    // onAction hears of each action, failed or not. For the effect, the type inside effectParams
    // replaces effectType, so quake wins over shake; the last effect has no effectType and isn't
    // passed on.
    EXPECT_EQ(p.calls, (std::vector<std::string>{"action drawCard {\"player\":\"player1\"}",
                                                 "action setFlow {\"player\":\"player2\",\"value\":\"three\"}",
                                                 "action endTurn", "action effect {\"type\":\"quake\",\"intensity\":2}",
                                                 "episode done ep won"}));
    std::vector<std::string> errors;
    for (const auto& line : log.lines())
        if (line.starts_with("[StoryController] Action execution error: ")) errors.push_back(line);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "[StoryController] Action execution error: bridge failed");
    EXPECT_NE(errors[1].find("actionParams.value"), std::string::npos) << errors[1];
}

TEST(StoryControllerTest, AdvancingWithNothingWaitingChangesNothing) {
    Played p;
    p.controller.advanceDialogue();
    p.controller.selectChoice(0);
    EXPECT_EQ(p.notifications, 0);
    p.start(episodeFrom(R"({"id": "ep", "title": "T", "scenes": [{"id": "s", "beats": [
        {"type": "choice", "text": "pick", "choices": [{"text": "x"}]}]}]})"));
    // The count is taken after start, which may notify on its own. Advancing doesn't answer a
    // choice, which goes on waiting for selectChoice.
    const int before = p.notifications;
    p.controller.advanceDialogue();
    settle();
    EXPECT_EQ(p.notifications, before);
    EXPECT_TRUE(p.controller.isWaitingForInput());
    EXPECT_EQ(p.beatText(), "pick");
}

// A battle scene reached at once: the tests below only play its battle.
std::string battleEpisode(const std::string& battleBeats, const std::string& post = "null",
                          const std::string& after = "") {
    // The arguments are pasted in as raw JSON. battleBeats is passed as an array, post as an
    // object or null, and after, if given, must start with a comma since it follows the closing
    // brace of the battle scene.
    return R"({"id": "ep", "title": "T", "scenes": [{"id": "fight", "type": "battle", "battleBeats": )" +
           battleBeats + R"(, "postBattleBeats": )" + post + "}" + after + "]}";
}

TEST(StoryControllerTest, BattleBeatsOfOneEventPlayLaterFirstAndOneShotsFireOnce) {
    Played p;
    p.start(episodeFrom(battleEpisode(R"([
        {"id": "a", "trigger": {"type": "turnStart"}, "beats": [{"type": "dialogue", "text": "a"}]},
        {"id": "b", "trigger": {"type": "turnStart"}, "beats": [{"type": "dialogue", "text": "b"}]},
        {"id": "again", "oneShot": false, "trigger": {"type": "spellCast"}, "beats": [{"type": "action", "action": "cast"}]},
        {"id": "once", "trigger": {"type": "spellCast"}, "beats": [{"type": "action", "action": "first cast"}]}])")
                .c_str()));
    p.calls.clear();
    p.controller.onGameEvent(turnStart(1));
    // Both beats match the event. Their groups are stacked, each put in front of the earlier one,
    // so b plays before a.
    EXPECT_EQ(p.beatText(), "b");
    p.advance();
    EXPECT_EQ(p.beatText(), "a");
    p.advance();
    const auto& triggered = p.controller.storyState().triggeredBattleBeats;
    EXPECT_TRUE(triggered.contains("a") && triggered.contains("b"));

    // Of the three casts, the first fires both spellCast beats, the later one ahead, and then
    // again alone answers the second and third. Each pass ends with its own scene report, as does
    // the turnStart pass before them.
    for (int i = 0; i < 3; ++i) p.controller.onGameEvent(StoryGameEvent::spellCast("bolt", Player::player2));
    settle();
    EXPECT_EQ(p.calls, (std::vector<std::string>{"scene done fight", "action first cast", "action cast",
                                                 "scene done fight", "action cast", "scene done fight", "action cast",
                                                 "scene done fight"}));
}

TEST(StoryControllerTest, BeatsQueuedWhileABeatWaitsPlayRightAfterIt) {
    Played p;
    p.start(episodeFrom(battleEpisode(R"([
        {"id": "x", "trigger": {"type": "turnStart"}, "beats": [{"type": "dialogue", "text": "x1"}, {"type": "dialogue", "text": "x2"}]},
        {"id": "y", "trigger": {"type": "spellCast"}, "beats": [{"type": "dialogue", "text": "y1"}]}])")
                .c_str()));
    p.controller.onGameEvent(turnStart(1));
    EXPECT_EQ(p.beatText(), "x1");
    // y is queued while x1 still waits, and the current text doesn't change. It goes in front of
    // the rest of x, so x2 comes last.
    p.controller.onGameEvent(StoryGameEvent::spellCast("bolt", Player::player1));
    std::vector<std::string> played{p.beatText()};
    for (int i = 0; i < 3 && p.controller.isWaitingForInput(); ++i) {
        p.advance();
        played.push_back(p.beatText());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"x1", "y1", "x2", "none"}));
    EXPECT_FALSE(p.controller.isWaitingForInput());
}

TEST(StoryControllerTest, ABattleResultEndsThePassStillWaitingOnABattleBeat) {
    Played p;
    p.start(episodeFrom(
        battleEpisode(R"([{"id": "ask", "trigger": {"type": "turnStart"}, "beats": [
                          {"type": "choice", "text": "ask", "choices": [{"text": "x", "setFlag": "stray"}]},
                          {"type": "action", "action": "late"}]}])",
                      R"({"victory": [{"type": "dialogue", "text": "won"}], "defeat": []})")
            .c_str()));
    p.controller.onGameEvent(turnStart(1));
    EXPECT_EQ(p.beatText(), "ask");
    // The result ends the pass that waits at the choice. Unlike stopPlayback, this doesn't pick
    // the first option: stray stays unset and late doesn't run. Settling lets the ended pass
    // unwind before the state is read.
    p.controller.onBattleComplete(true);
    settle();
    EXPECT_EQ(p.beatText(), "won");
    EXPECT_TRUE(p.controller.isWaitingForInput());
    EXPECT_FALSE(p.controller.storyState().hasFlag("stray"));
    p.advance();
    EXPECT_EQ(p.calls, (std::vector<std::string>{"scene done fight", "episode done ep won"}));
}

TEST(StoryControllerTest, TheEpisodeResultFollowsTheBattle) {
    const std::string post = R"({"victory": [{"type": "action", "action": "cheer"}], "defeat": [{"type": "action", "action": "sigh"}]})";
    const std::string closing = R"(, {"id": "end", "beats": [{"type": "action", "action": "bye"}]})";
    struct Case {
        const char* name;
        std::string episode;
        bool victory;
        std::vector<std::string> calls;
    };
    // Post beats given as null count as none. The closing scene is played after a lost battle too,
    // and it doesn't turn the loss into a win: the episode ends as lost, although a story without
    // a battle ends as won.
    const std::vector<Case> cases = {
        {"final battle with post beats, won", battleEpisode("[]", post), true, {"action cheer", "episode done ep won"}},
        {"final battle with post beats, lost", battleEpisode("[]", post), false, {"action sigh", "episode done ep lost"}},
        {"final battle without post beats, won", battleEpisode("[]"), true, {"episode done ep won"}},
        {"final battle without post beats, lost", battleEpisode("[]"), false, {"episode done ep lost"}},
        {"lost battle, then a closing scene", battleEpisode("[]", "null", closing), false,
         {"action bye", "episode done ep lost"}},
        {"lost battle with post beats, then a closing scene", battleEpisode("[]", post, closing), false,
         {"action sigh", "action bye", "episode done ep lost"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Played p;
        p.start(episodeFrom(c.episode.c_str()));
        p.calls.clear();
        p.controller.onBattleComplete(c.victory);
        settle();
        EXPECT_EQ(p.calls, c.calls);
        EXPECT_EQ(p.controller.storyState().getEpisodeProgress("ep").victoryAchieved, c.victory);
        EXPECT_FALSE(p.controller.isPlaying());
    }
}

TEST(StoryControllerTest, SkippingToTheBattleCountsItsBeatsAsPlayedAndTakesItsResult) {
    LogCapture log;
    Played p;
    p.start(episodeFrom(R"({"id": "ep", "title": "T", "scenes": [
        {"id": "talk", "beats": [{"type": "dialogue", "text": "long talk"}]},
        {"id": "fight", "type": "battle", "background": "battle_arena",
         "preBattleBeats": [{"type": "narrator", "text": "before"}],
         "postBattleBeats": {"victory": [], "defeat": [{"type": "dialogue", "text": "lost"}]}}]})"));
    EXPECT_FALSE(p.controller.skipToBattleScene(0));
    EXPECT_FALSE(p.controller.skipToBattleScene(7));
    EXPECT_TRUE(p.controller.skipToBattleScene(1));
    settle();
    EXPECT_TRUE(p.controller.isPlaying());
    EXPECT_FALSE(p.controller.isWaitingForInput());
    // The scene has one pre-battle beat, so counting it as played puts the index at 1, one past
    // the last beat. That is why no beat is current.
    EXPECT_EQ(p.controller.playbackState()->beatIndex, 1);
    EXPECT_EQ(p.beatText(), "none");
    p.controller.onBattleComplete(false);
    settle();
    EXPECT_EQ(p.beatText(), "lost");
    p.advance();
    // A skip makes no scene report, so code that starts the battle from onSceneComplete gets no
    // call here.
    EXPECT_EQ(p.calls, (std::vector<std::string>{"background battle_arena", "episode done ep lost"}));
    EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), "[StoryController] Not a battle scene: 0"),
              log.lines().end());
    EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), "[StoryController] Not a battle scene: 7"),
              log.lines().end());
}

TEST(StoryControllerTest, AWaitForActionEndsOnTheAwaitedEventOrOnStop) {
    const auto episode = episodeFrom(battleEpisode(R"([{"id": "teach", "trigger": {"type": "turnStart"}, "beats": [
        {"type": "tutorialHighlight", "target": "hand"},
        {"type": "waitForAction", "waitAction": "unit_summoned"},
        {"type": "action", "action": "done"}]}])")
                                         .c_str());
    {
        SCOPED_TRACE("events");
        Played p;
        p.start(episode);
        p.controller.onGameEvent(turnStart(1));
        const auto& state = *p.controller.playbackState();
        EXPECT_TRUE(state.isWaitingForAction);
        EXPECT_EQ(state.waitingForActionType, "unit_summoned");
        EXPECT_TRUE(state.activeHighlights.contains("hand"));
        // Neither event ends the wait: the summon is of the right kind but by the other player,
        // the spell is the first player's but of the wrong kind.
        for (const auto& other : {StoryGameEvent::unitSummoned("imp", Player::player2, "imp"),
                                  StoryGameEvent::spellCast("bolt", Player::player1)}) {
            p.controller.onGameEvent(other);
            settle();
            EXPECT_TRUE(p.controller.playbackState()->isWaitingForAction) << other.toString();
        }
        p.controller.onGameEvent(StoryGameEvent::unitSummoned("imp", Player::player1, "imp"));
        settle();
        EXPECT_FALSE(p.controller.playbackState()->isWaitingForAction);
        EXPECT_FALSE(p.controller.playbackState()->waitingForActionType);
        // The wait has ended and the pass ran on through the action to the end of its beats; the
        // highlight is gone by then.
        EXPECT_TRUE(p.controller.playbackState()->activeHighlights.empty());
        EXPECT_EQ(p.calls.back(), "scene done fight");
        EXPECT_EQ(p.calls[p.calls.size() - 2], "action done");
    }
    {
        SCOPED_TRACE("spelling and stop");
        Played p;
        p.start(episode);
        p.controller.onGameEvent(turnStart(1));
        p.controller.notifyPlayerAction("spellCast");
        settle();
        EXPECT_TRUE(p.controller.playbackState()->isWaitingForAction);
        p.controller.stopPlayback();
        settle();
        EXPECT_FALSE(p.controller.playbackState()->isWaitingForAction);
        EXPECT_EQ(p.calls.back(), "unpause");  // stopped: the following action beat never ran
    }
    {
        SCOPED_TRACE("camelCase word");
        Played p;
        p.start(episode);
        p.controller.onGameEvent(turnStart(1));
        // unitSummoned and unit_summoned are taken as the same action.
        p.controller.notifyPlayerAction("unitSummoned");
        settle();
        EXPECT_FALSE(p.controller.playbackState()->isWaitingForAction);
    }
}

TEST(StoryControllerTest, DestroyingTheControllerEndsItsWaitingPasses) {
    LogCapture log;
    auto controller = std::make_unique<StoryController>();
    controller->loadEpisode(episodeFrom(kSample));
    // The task is kept here instead of detached, so that the test can ask whether it finished.
    // Without the wake-up at destruction the coroutine would stay suspended.
    auto playback = controller->startPlayback();
    EXPECT_TRUE(controller->isWaitingForInput());
    controller.reset();
    settle();
    EXPECT_TRUE(playback.isReady());

    Played p;
    p.start(episodeFrom(kSample));
    p.controller.dispose();
    settle();
    p.controller.advanceDialogue();
    settle();
    EXPECT_FALSE(p.controller.isPlaying());
    EXPECT_EQ(p.beatText(), "one");
}

struct PlayedThrough {
    std::optional<bool> result;
    std::size_t triggered = 0;
};

// Plays an episode to its end: choice k (wrapping) at every choice, a run of
// battle events at each battle, and the given result.
PlayedThrough playThrough(const StoryEpisodePtr& episode, std::size_t choice, bool victory,
                                RecordingBridge& bridge) {
    Played p;
    StoryController& c = p.controller;
    c.setGameHooks(bridge);
    // Both hold scene indexes: the first set has battles whose pre-battle beats are done, the
    // second those already given their events. A scene in the first but not in the second is ready
    // to be fought.
    std::set<std::int64_t> waitingBattles, foughtBattles;
    // Takes the place of the recorder set by Played. It fires again after battle beats, which the
    // set absorbs.
    c.onSceneComplete = [&](const StoryScene&) { waitingBattles.insert(c.playbackState()->sceneIndex); };
    const auto answer = [&] {
        const auto beat = c.currentBeat();
        if (beat && beat->type == BeatType::choice && beat->choices && !beat->choices->empty()) {
            // The remainder keeps the index in range: choice 2 at a beat with two options picks
            // option 0.
            c.selectChoice(static_cast<std::int64_t>(choice % beat->choices->size()));
            settle();
        } else {
            p.advance();
        }
    };
    p.start(episode);
    // The limit turns an episode that gets stuck into an empty result instead of an endless loop.
    for (int step = 0; step < 500 && !p.result; ++step) {
        const auto scene = c.playbackState()->sceneIndex;
        // Also taken after a fight, for the beats of the ending. Answering when nothing waits
        // changes nothing, as advancing then has no effect.
        if (!waitingBattles.contains(scene) || foughtBattles.contains(scene)) {
            answer();
            continue;
        }
        foughtBattles.insert(scene);
        // Covers the first turn of each player, a summon, a death and turn 3, in that order. A
        // shipped battle beat with another trigger needs its event added here, or the count of
        // triggered beats comes out too low.
        for (const auto& event : {turnStart(1), StoryGameEvent::turnStart(Player::player2, 1),
                                  StoryGameEvent::unitSummoned("imp", Player::player1, "imp"),
                                  StoryGameEvent::unitDeath(Player::player1, "imp", Player::player2, "rival"),
                                  turnStart(3)}) {
            c.onGameEvent(event);
            settle();
            for (int i = 0; i < 50 && c.isWaitingForInput(); ++i) answer();
        }
        c.onBattleComplete(victory);
        settle();
    }
    return {p.result, c.storyState().triggeredBattleBeats.size()};
}

TEST(StoryControllerTest, ShippedEpisodesPlayToTheirEndWithEveryChoiceAndResult) {
    const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    LogCapture log;
    StoryLoaderService loader(bundle);
    const auto episodes = loader.getAllEpisodes();
    ASSERT_FALSE(episodes.empty());
    for (const auto& episode : episodes) {
        // Starting at 1 gives an episode without choices its two runs, one per result. With a
        // widest choice of 3 there are 3 x 2 = 6. The count looks at scene and pre-battle beats,
        // so choices inside battle beats don't add runs.
        std::size_t widest = 1;
        for (const auto& scene : episode->scenes)
            for (const auto* beats : {&scene.beats, &scene.preBattleBeats})
                for (const auto& beat : *beats)
                    if (beat.choices) widest = std::max(widest, beat.choices->size());
        std::size_t battleBeats = 0;
        for (const auto& scene : episode->scenes) battleBeats += scene.battleBeats.size();
        for (std::size_t choice = 0; choice < widest; ++choice) {
            for (const bool victory : {true, false}) {
                SCOPED_TRACE(episode->id + ", choice " + std::to_string(choice) + (victory ? ", won" : ", lost"));
                RecordingBridge bridge;
                const auto [result, triggered] = playThrough(episode, choice, victory, bridge);
                ASSERT_TRUE(result.has_value()) << "the episode did not complete";
                // The story state stores fired beats by id, so equality needs ids that are unique
                // within the episode.
                EXPECT_EQ(triggered, battleBeats);
                const bool fought = std::any_of(episode->scenes.begin(), episode->scenes.end(),
                                                [](const StoryScene& s) { return s.type == SceneType::battle; });
                // Without a battle, the victory argument has no say and the episode ends as won.
                EXPECT_EQ(*result, fought ? victory : true);
            }
        }
    }
    // The capture spans all runs. An action that fails doesn't stop an episode, so the log is
    // where a bad shipped action shows.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("Action execution error"), std::string::npos) << line;
}

}  // namespace
}  // namespace veyra
