/*
 * Plays an episode as a queue of beats: loading fills the queue, a pass handles beats one by one
 * from beatIndex, and the end of the queue leads to the next scene, the end of the episode or a
 * battle scene's wait for its result. Outside calls steer a pass by settling the signal it waits
 * on or by putting beats into its queue. A load, a battle result or a skip raises generation_
 * before replacing the queue, and a pass compares its own number after a wait before touching
 * shared state. An episode must be loaded before playback starts, and battle events count only in
 * a battle scene.
 */
#include "story/story_controller.h"

#include <exception>
#include <utility>

#include "async/async_errors.h"
#include "async/detach.h"
#include "base/log.h"
#include "base/text.h"
#include "story/trigger_matcher.h"

namespace veyra {

// The clock is kept by address and read again when an episode starts or completes, so it must
// outlive the controller.
StoryController::StoryController(const Clock& clock, QObject* parent)
    : QObject(parent), clock_(&clock), storyState_(StoryState::initial(clock)) {}

// The lifetime (declared last) ends first, so a pass that still waits wakes
// with GameReset from the event loop and never reads this object again.
StoryController::~StoryController() = default;

void StoryController::notify() { Q_EMIT changed(); }

void StoryController::print(const std::string& message) { Log::write(kTag, message); }

// The size is made signed before 1 is taken off, so an empty list gives -1 instead of wrapping.
// With 3 scenes, index 1 has a next scene (1 < 2) and index 2 has none.
bool StoryController::hasNextScene() const {
    return playbackState_ &&
           playbackState_->sceneIndex < static_cast<std::int64_t>(playbackState_->episode->scenes.size()) - 1;
}

// Returns a copy, so later insertions into the queue don't affect it. Once a scene has played out,
// beatIndex equals the queue size and the answer is none.
std::optional<StoryBeat> StoryController::currentBeat() const {
    if (!playbackState_) return std::nullopt;
    const auto index = playbackState_->beatIndex;
    if (index < 0 || index >= static_cast<std::int64_t>(playbackState_->beatQueue.size())) return std::nullopt;
    return playbackState_->beatQueue[static_cast<std::size_t>(index)];
}

// Gives the beats a scene starts with. They are copied, so battle beats inserted into the queue
// later leave the scene itself unchanged; a battle scene's battle and post-battle beats are queued
// by onGameEvent and onBattleComplete.
std::vector<StoryBeat> StoryController::sceneBeats(const StoryScene& scene) const {
    if (scene.type == SceneType::battle) {
        print("Battle scene " + scene.id + ": " + std::to_string(scene.preBattleBeats.size()) + " pre-battle beats");
        return scene.preBattleBeats;
    }
    print("Dialogue scene " + scene.id + ": " + std::to_string(scene.beats.size()) + " beats");
    return scene.beats;
}

// Reads the flags as they stand when the beat is reached, so a flag set by an earlier beat or
// choice already counts.
bool StoryController::conditionMet(const std::optional<std::string>& condition) const {
    return storyConditionHolds(condition, storyState_.flags);
}

// ---- loading and playback ----

void StoryController::loadEpisode(StoryEpisodePtr episode) {
    if (!episode) {
        print("No episode loaded");
        return;
    }
    if (episode->scenes.empty()) {
        print("Episode has no scenes: " + episode->id);
        return;
    }
    const StoryScene& first = episode->scenes.front();
    auto queue = sceneBeats(first);
    StoryPlaybackState state;
    state.episode = episode;
    state.currentScene = first;
    state.beatQueue = std::move(queue);
    state.currentBackground = first.background;
    // Passes of an earlier episode must not go on in this one.
    newGeneration();
    playbackState_ = std::move(state);
    battleFinished_ = false;
    lastBattleResult_.reset();
    storyState_ = storyState_.startEpisode(episode->id, *clock_);
    print("Loaded episode: " + episode->title);
    notify();
    if (onStateChanged) onStateChanged();
}

QCoro::Task<> StoryController::startPlayback() {
    if (!playbackState_) {
        print("No episode loaded");
        co_return;
    }
    // Must be set before the pass starts, because the beat loop and the scene's completion both
    // require it.
    isPlaying_ = true;
    lastBattleResult_.reset();
    notify();
    // loadEpisode only records the first background; the owner is told of it here.
    if (playbackState_->currentBackground && onBackgroundChanged) onBackgroundChanged(*playbackState_->currentBackground);
    try {
        co_await runPass(generation_);
    } catch (const GameReset&) {
        // The controller was disposed or destroyed while the pass waited:
        // playback is over for the caller too. Nothing here may touch `this`.
    }
}

// For callers that can't await. The pass takes the generation of this moment, so any newGeneration
// has to come first.
void StoryController::startDetachedPass() { detach(runPass(generation_), kTag, lifetime_.token()); }

QCoro::Task<> StoryController::runPass(std::uint64_t generation) {
    // The token lives in the coroutine's frame, so after a wait the pass can ask whether the
    // controller is alive without reading the controller.
    const LifetimeToken alive = lifetime_.token();
    ++runningPasses_;
    try {
        while (isPlaying_ && playbackState_ &&
               playbackState_->beatIndex < static_cast<std::int64_t>(playbackState_->beatQueue.size())) {
            // Copied, because onGameEvent may insert into the queue during the beat's wait and so
            // move its elements.
            StoryBeat beat = playbackState_->beatQueue[static_cast<std::size_t>(playbackState_->beatIndex)];
            // A beat whose condition fails is passed over whole, with its flag and its pause, but
            // the index still moves past it.
            if (conditionMet(beat.condition)) {
                if (beat.setFlag) storyState_ = storyState_.withFlag(*beat.setFlag);
                if (beat.pauseGame && onPauseGame) onPauseGame(true);
                handlingBeat_ = true;
                co_await handleBeat(std::move(beat), generation);
                // A stale pass leaves the count and handlingBeat_ alone, since newGeneration has
                // already zeroed them. Lowering the count here could take a newer pass from 1 to
                // 0, and the next battle event would then start a second pass on the same queue.
                if (!current(alive, generation)) co_return;
                handlingBeat_ = false;
            }
            // The queue may have grown while the beat ran (queued battle
            // beats), so the index is read again rather than kept.
            playbackState_->beatIndex += 1;
        }
        // isPlaying_ is tested again so that a stopped pass returns without completing its scene.
        if (isPlaying_ && playbackState_ &&
            playbackState_->beatIndex >= static_cast<std::int64_t>(playbackState_->beatQueue.size())) {
            co_await completeScene(generation);
            if (!current(alive, generation)) co_return;
        }
    } catch (const GameReset&) {
        throw;
    } catch (...) {
        // A failing owner callback ends this pass; the count must not stay
        // up, or no battle beat would ever start a pass again.
        if (current(alive, generation)) {
            --runningPasses_;
            handlingBeat_ = false;
        }
        throw;
    }
    --runningPasses_;
}

// Decides what follows an empty queue. A dialogue scene moves on at once; a battle scene moves on
// only when battleFinished_ says that its post-battle beats have been played.
QCoro::Task<> StoryController::completeScene(std::uint64_t generation) {
    const LifetimeToken alive = lifetime_.token();
    const StoryScene scene = playbackState_->currentScene;
    const bool dialogueScene = scene.type == SceneType::dialogue;
    if (dialogueScene || battleFinished_) {
        // Cleared before moving on, or the next battle scene would pass for finished as soon as
        // its pre-battle beats ended.
        battleFinished_ = false;
        if (hasNextScene()) {
            co_await advanceToNextScene(generation);
            co_return;
        }
        // The episode ends here: after a final dialogue scene, or after the
        // post-battle beats of a final battle scene. Either way the battle
        // that was fought decides the result; an episode without one is won.
        completeEpisode(lastBattleResult_.value_or(true));
        co_return;
    }
    // This can run more than once for one battle scene: a pass started for battle beats also ends
    // here while the battle goes on.
    if (onSceneComplete) onSceneComplete(scene);
    if (!current(alive, generation)) co_return;
    print("Battle scene - waiting for battle result");
}

QCoro::Task<> StoryController::advanceToNextScene(std::uint64_t generation) {
    const LifetimeToken alive = lifetime_.token();
    if (!hasNextScene()) co_return;
    const auto next = playbackState_->sceneIndex + 1;
    const auto& scenes = playbackState_->episode->scenes;
    print("Advancing to scene " + std::to_string(next));
    const StoryScene scene = scenes[static_cast<std::size_t>(next)];
    print("Next scene: " + scene.id + " (" + std::string(valueName(scene.type)) + ")");
    // Scene, index and queue change together before the view is notified, so a listener doesn't
    // see the new scene with the old beats.
    playbackState_->currentScene = scene;
    playbackState_->sceneIndex = next;
    playbackState_->beatIndex = 0;
    playbackState_->beatQueue = sceneBeats(scene);
    if (scene.background) {
        playbackState_->currentBackground = scene.background;
        if (onBackgroundChanged) onBackgroundChanged(*scene.background);
    }
    notify();
    if (!current(alive, generation)) co_return;
    // Awaited inside the pass that finished the last scene, so passes nest and runningPasses_ may
    // be above 1. The outer pass returns only when this one does, which keeps startPlayback
    // waiting across dialogue scenes.
    co_await runPass(generation);
}

// The result is stored and isPlaying_ cleared before the owner's callback, which can therefore
// read the finished state. playbackState_ is kept, so the last scene can still be read.
void StoryController::completeEpisode(bool victory) {
    if (!playbackState_) return;
    const StoryEpisodePtr episode = playbackState_->episode;
    storyState_ = storyState_.completeEpisode(episode->id, victory, *clock_);
    isPlaying_ = false;
    if (onEpisodeComplete) onEpisodeComplete(*episode, victory);
    isWaitingForInput_ = false;
    print("Episode complete: " + episode->title + " (victory: " + boolText(victory) + ")");
    notify();
    if (onStateChanged) onStateChanged();
}

// ---- waits ----

void StoryController::releaseWaits(std::int64_t choiceIndex) {
    // Settled signals are passed over, so repeated calls do no harm. The pointers stay set; the
    // woken pass or newGeneration drops them.
    if (dialogueSignal_ && !dialogueSignal_->isSettled()) dialogueSignal_->complete();
    if (choiceSignal_ && !choiceSignal_->isSettled()) choiceSignal_->complete(choiceIndex);
    if (actionSignal_ && !actionSignal_->isSettled()) actionSignal_->complete();
}

void StoryController::newGeneration() {
    // Raised before the waits are released, so that a pass woken by the release already finds
    // itself stale and applies nothing, not even choice 0.
    ++generation_;
    runningPasses_ = 0;
    handlingBeat_ = false;
    releaseWaits(0);
    // A waiting pass holds its own shared pointer to its signal, so dropping these doesn't destroy
    // a signal still in use.
    dialogueSignal_.reset();
    choiceSignal_.reset();
    actionSignal_.reset();
    isWaitingForInput_ = false;
    // The released passes return without their ending steps, so a published
    // wait for an action ends here.
    if (playbackState_) {
        playbackState_->isWaitingForAction = false;
        playbackState_->waitingForActionType.reset();
    }
}

void StoryController::stopPlayback() {
    // Cleared before the release because the generation stays the same: the woken pass is still
    // current, finishes its beat (a choice takes index 0 and sets that choice's flag), moves the
    // index on and then leaves the loop.
    isPlaying_ = false;
    isWaitingForInput_ = false;
    releaseWaits(0);
    if (onPauseGame) onPauseGame(false);
    notify();
}

void StoryController::dispose() {
    // Comes first, while the callbacks and listeners are still attached, so that the owner gets
    // the unpause and the last change.
    stopPlayback();
    lifetime_.reset();
    onCharacterChanged = nullptr;
    onBackgroundChanged = nullptr;
    onAction = nullptr;
    onPauseGame = nullptr;
    onSceneComplete = nullptr;
    onEpisodeComplete = nullptr;
    onStateChanged = nullptr;
    clearGameHooks();
    disconnect(this, &StoryController::changed, nullptr, nullptr);
}

void StoryController::advanceDialogue() {
    if (!dialogueSignal_ || dialogueSignal_->isSettled()) return;
    // Cleared before the signal completes; otherwise, if the pass went on at once to another
    // dialogue beat, this would wipe that beat's flag.
    isWaitingForInput_ = false;
    dialogueSignal_->complete();
    notify();
}

// The index isn't checked here. One out of range still ends the wait, and handleBeat then sets no
// flag.
void StoryController::selectChoice(std::int64_t index) {
    if (!choiceSignal_ || choiceSignal_->isSettled()) return;
    isWaitingForInput_ = false;
    choiceSignal_->complete(index);
    notify();
}

void StoryController::notifyPlayerAction(const std::string& action) {
    // An action counts only while a beat waits for it; earlier ones are not remembered.
    if (!playbackState_ || !playbackState_->isWaitingForAction || !playbackState_->waitingForActionType) return;
    if (!actionSignal_ || actionSignal_->isSettled()) return;
    const std::string& awaited = *playbackState_->waitingForActionType;
    bool matches = action == awaited;
    if (!matches) {
        // "unit_summoned" and "unitSummoned" differ as text but look up to the same trigger type.
        // Words that name no trigger type match only when equal.
        const auto said = lookUpTriggerType(action);
        const auto wanted = lookUpTriggerType(awaited);
        matches = said && wanted && *said == *wanted;
    }
    if (matches) actionSignal_->complete();
}

// ---- the battle ----

void StoryController::setGameHooks(StoryBridgeActions& bridge) {
    // Executor and pointer change together and both refer to the caller's bridge, which is not
    // owned here and must live until clearGameHooks or the next call.
    actionExecutor_ = std::make_unique<StoryActionExecutor>(bridge);
    gameHooks_ = &bridge;
}

void StoryController::clearGameHooks() {
    actionExecutor_.reset();
    gameHooks_ = nullptr;
}

void StoryController::onGameEvent(const StoryGameEvent& event) {
    if (!playbackState_ || playbackState_->currentScene.type != SceneType::battle) return;
    print("Game event: " + std::string(valueName(event.type)));

    // Beats queued while a beat runs go after it, so the running beat is
    // neither played again nor followed by a skip; every list of this event
    // goes to the same place, so a later battle beat's list plays first.
    const std::int64_t at = handlingBeat_ ? playbackState_->beatIndex + 1 : playbackState_->beatIndex;
    // Nothing runs while the triggers are matched, so the scene's list is
    // read in place; the beats are queued (and a pass started) afterwards.
    std::vector<StoryBeat> queued;
    for (const auto& battleBeat : playbackState_->currentScene.battleBeats) {
        if (battleBeat.oneShot && storyState_.triggeredBattleBeats.contains(battleBeat.id)) continue;
        if (!TriggerMatcher::matches(battleBeat.trigger, event)) continue;
        print("Trigger matched: " + battleBeat.id);
        // Recorded when the trigger matches, before the beats play, so a one-shot battle beat
        // can't be queued again by an event that arrives meanwhile.
        auto triggered = storyState_.triggeredBattleBeats;
        triggered.insert(battleBeat.id);
        storyState_ = storyState_.copyWith({.triggeredBattleBeats = std::move(triggered)});
        // If A (a1, a2) and then B (b1) match, the list becomes b1, a1, a2. With beat 2 being
        // handled it goes in at index 3.
        queued.insert(queued.begin(), battleBeat.beats.begin(), battleBeat.beats.end());
    }

    if (!queued.empty()) {
        auto& queue = playbackState_->beatQueue;
        const auto size = static_cast<std::int64_t>(queue.size());
        const auto index = at < 0 ? 0 : (at > size ? size : at);
        queue.insert(queue.begin() + index, queued.begin(), queued.end());
        // A running pass will reach the new beats by itself; a second one would share its queue
        // and index.
        if (runningPasses_ == 0) {
            isPlaying_ = true;
            startDetachedPass();
        }
    }

    // Only events of player one, or of no player, can end a wait for the player's action.
    if (!event.player || *event.player == Player::player1) notifyPlayerAction(std::string(valueName(event.type)));
}

void StoryController::onBattleComplete(bool victory) {
    if (!playbackState_ || playbackState_->currentScene.type != SceneType::battle) return;
    // Passes still waiting on battle beats end here; the post-battle beats
    // get the queue to themselves.
    newGeneration();
    battleFinished_ = true;
    // Kept after this scene: if a lost battle is followed by a closing dialogue scene, the episode
    // still ends with false.
    lastBattleResult_ = victory;
    const auto& post = playbackState_->currentScene.postBattleBeats;
    print(std::string("onBattleComplete: victory=") + boolText(victory) +
          ", postBeats exists=" + boolText(post.has_value()));
    if (post) {
        const auto beats = victory ? post->victory : post->defeat;
        print("Post-battle beats count: " + std::to_string(beats.size()));
        if (!beats.empty()) {
            playbackState_->beatQueue = beats;
            playbackState_->beatIndex = 0;
            startDetachedPass();
            return;
        }
    }
    // With no post-battle beats there is no pass to clear the mark, so it is cleared here and the
    // story moves on directly.
    battleFinished_ = false;
    if (hasNextScene()) {
        detach(advanceToNextScene(generation_), kTag, lifetime_.token());
    } else {
        completeEpisode(victory);
    }
}

bool StoryController::skipToBattleScene(std::int64_t sceneIndex) {
    const auto* scenes = playbackState_ ? &playbackState_->episode->scenes : nullptr;
    if (!scenes || sceneIndex < 0 || sceneIndex >= static_cast<std::int64_t>(scenes->size()) ||
        (*scenes)[static_cast<std::size_t>(sceneIndex)].type != SceneType::battle) {
        print("Not a battle scene: " + std::to_string(sceneIndex));
        return false;
    }
    // Reached only for a valid index, so a refused skip leaves running passes undisturbed.
    newGeneration();
    const StoryScene scene = (*scenes)[static_cast<std::size_t>(sceneIndex)];
    playbackState_->currentScene = scene;
    playbackState_->sceneIndex = sceneIndex;
    playbackState_->beatQueue = sceneBeats(scene);
    // Past the last beat: with 3 pre-battle beats the index is 3, and the first battle beats to
    // trigger are inserted there and played by a new pass.
    playbackState_->beatIndex = static_cast<std::int64_t>(playbackState_->beatQueue.size());
    if (scene.background) playbackState_->currentBackground = scene.background;
    battleFinished_ = false;
    isPlaying_ = true;
    if (scene.background && onBackgroundChanged) onBackgroundChanged(*scene.background);
    notify();
    return true;
}

}  // namespace veyra
