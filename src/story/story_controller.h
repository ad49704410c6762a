#pragma once

#include <QCoroTask>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "async/match_lifetime.h"
#include "async/one_shot.h"
#include "base/clock.h"
#include "base/json.h"
#include "story/story_action.h"
#include "story/story_bridge_actions.h"
#include "story/story_events.h"
#include "story/story_script.h"
#include "story/story_state.h"

namespace veyra {

// Plays one episode beat by beat: dialogue and choices wait for the player,
// action beats go to the story action executor, battle scenes hand over to
// their battle and react to its events through their battle beats, and the
// battle's result leads to the post-battle beats and the next scene.
//
// A "pass" is one run of the beat loop. Passes are coroutines that start
// eagerly: a pass started from inside a match callback runs up to its first
// wait before that callback returns. Only the player's calls (advanceDialogue,
// selectChoice) and stopPlayback release the waits of the current passes.
//
// Passes never outlive the controller: the controller owns a lifetime whose end
// (dispose, destruction) wakes every wait with GameReset. Every pass also
// carries the generation it started in; a battle result or a skip to the battle
// starts a new generation, and a pass of an older one that wakes later returns
// without touching anything, so two passes never share the queue.
class StoryController : public QObject {
    Q_OBJECT

public:
    using CharacterChanged =
        std::function<void(const std::string& name, const std::string& expression, const std::string& position,
                           bool visible)>;
    using ActionCallback = std::function<QCoro::Task<>(std::string action, std::optional<Json> params)>;

    explicit StoryController(const Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~StoryController() override;

    // ---- callbacks installed by the owner, each optional ----
    CharacterChanged onCharacterChanged;
    std::function<void(const std::string& background)> onBackgroundChanged;
    // Awaited: after every action beat with an action word, and for effect beats.
    ActionCallback onAction;
    std::function<void(bool paused)> onPauseGame;
    // A battle scene has played its queue and waits for its battle.
    std::function<void(const StoryScene& scene)> onSceneComplete;
    std::function<void(const StoryEpisode& episode, bool victory)> onEpisodeComplete;
    std::function<void()> onStateChanged;

    // ---- what the owner reads ----
    const StoryState& storyState() const { return storyState_; }
    const std::optional<StoryPlaybackState>& playbackState() const { return playbackState_; }
    bool isPlaying() const { return isPlaying_; }
    bool isWaitingForInput() const { return isWaitingForInput_; }
    // The beat at beatIndex, or none without playback or past the end of the queue.
    std::optional<StoryBeat> currentBeat() const;
    // The bridge that action beats act on, or null.
    StoryBridgeActions* gameHooks() const { return gameHooks_; }

    // ---- playback ----
    // An episode without scenes is refused with its line and changes nothing.
    void loadEpisode(StoryEpisodePtr episode);
    // Completes when the first pass returns (at the first battle scene, at the
    // end of the episode, or when playback is stopped).
    QCoro::Task<> startPlayback();
    // Stops playback and releases every wait (a waiting choice gets index 0).
    void stopPlayback();
    // stopPlayback, then ends the controller's lifetime and drops the
    // callbacks and the game hooks: nothing runs into the owner afterwards.
    void dispose();

    // ---- the player ----
    void advanceDialogue();
    void selectChoice(std::int64_t index);
    // The player did something that a wait-for-action beat may wait for: the
    // wait ends when the word equals the awaited one, or when both name the
    // same trigger type in either spelling ("unitSummoned", "unit_summoned").
    void notifyPlayerAction(const std::string& action);

    // ---- the battle ----
    // Virtual so that tests of the bridge can record what reaches the story.
    virtual void onGameEvent(const StoryGameEvent& event);
    void onBattleComplete(bool victory);
    // Moves playback to a battle scene with its pre-battle beats counted as
    // played, so that the battle can start at once and report its result.
    // False, with a line, for any index that is not a battle scene.
    bool skipToBattleScene(std::int64_t sceneIndex);
    // Action beats act on this bridge until the next call or clearGameHooks.
    void setGameHooks(StoryBridgeActions& bridge);
    void clearGameHooks();

    static constexpr const char* kTag = "StoryController";

Q_SIGNALS:
    // Listeners: something that a view shows has changed.
    void changed();

private:
    QCoro::Task<> runPass(std::uint64_t generation);
    QCoro::Task<> handleBeat(StoryBeat beat, std::uint64_t generation);
    QCoro::Task<> completeScene(std::uint64_t generation);
    QCoro::Task<> advanceToNextScene(std::uint64_t generation);
    void completeEpisode(bool victory);
    void startDetachedPass();
    // Starts a new generation and releases the waits of the passes of the
    // older ones, which then return without touching anything.
    void newGeneration();
    void releaseWaits(std::int64_t choiceIndex);
    std::vector<StoryBeat> sceneBeats(const StoryScene& scene) const;
    bool conditionMet(const std::optional<std::string>& condition) const;
    void updateSpeaker(const std::string& name, const std::string& expression);
    // True while the pass of `generation` may go on after a wait.
    bool current(const LifetimeToken& alive, std::uint64_t generation) const {
        return alive.isAlive() && generation == generation_;
    }
    void notify();
    bool hasNextScene() const;
    static void print(const std::string& message);

    const Clock* clock_;
    StoryState storyState_;
    std::optional<StoryPlaybackState> playbackState_;
    bool isPlaying_ = false;
    bool isWaitingForInput_ = false;
    bool battleFinished_ = false;
    std::optional<bool> lastBattleResult_;
    std::shared_ptr<OneShot<>> dialogueSignal_;
    std::shared_ptr<OneShot<std::int64_t>> choiceSignal_;
    std::shared_ptr<OneShot<>> actionSignal_;
    std::unique_ptr<StoryActionExecutor> actionExecutor_;
    StoryBridgeActions* gameHooks_ = nullptr;

    std::uint64_t generation_ = 0;
    // Passes of the current generation that have started and not returned.
    std::int64_t runningPasses_ = 0;
    // A beat of the current generation is being handled.
    bool handlingBeat_ = false;
    // Declared last: destroyed first, so every wait ends before the signals go.
    MatchLifetime lifetime_;
};

}  // namespace veyra
