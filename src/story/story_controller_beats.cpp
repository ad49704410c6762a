// The beat handlers of the story controller: one per beat type.

#include <exception>

#include "story/story_controller.h"

namespace veyra {

// A speaker already on stage keeps their position and one not yet there appears in the center, so
// a dialogue beat can bring in a character without a characterEnter beat. Needs a loaded episode.
void StoryController::updateSpeaker(const std::string& name, const std::string& expression) {
    auto& characters = playbackState_->visibleCharacters;
    const auto found = characters.find(name);
    const std::string position = found != characters.end() ? found->second.position : "center";
    characters.insert_or_assign(name, CharacterState{name, expression, position, true});
    if (onCharacterChanged) onCharacterChanged(name, expression, position, true);
}

// Every wait is followed by the same check: a pass of an ended lifetime never
// gets here (the wait throws GameReset), and a pass of an older generation
// returns without applying anything or clearing a signal that may already
// belong to a newer pass.
QCoro::Task<> StoryController::handleBeat(StoryBeat beat, std::uint64_t generation) {
    const LifetimeToken alive = lifetime_.token();
    switch (beat.type) {
        case BeatType::dialogue:
        case BeatType::narrator: {
            isWaitingForInput_ = true;
            // A narrator beat waits in the same way but leaves the characters alone, even if it
            // names a speaker.
            if (beat.type == BeatType::dialogue && beat.speaker) {
                updateSpeaker(*beat.speaker, beat.expression.value_or("neutral"));
            }
            notify();
            // Held by this frame as well as by the member, so the signal outlives a newGeneration
            // that drops the member while the beat waits.
            const auto signal = std::make_shared<OneShot<>>();
            dialogueSignal_ = signal;
            co_await signal->wait(alive);
            if (!current(alive, generation)) co_return;
            dialogueSignal_.reset();
            break;
        }

        case BeatType::choice: {
            const auto choices = beat.choices.value_or(std::vector<StoryChoice>{});
            // With nothing to pick, a wait might never end, so the beat is passed over and the
            // pass goes on.
            if (choices.empty()) {
                print("Choice beat has no choices");
                break;
            }
            isWaitingForInput_ = true;
            notify();
            const auto signal = std::make_shared<OneShot<std::int64_t>>();
            choiceSignal_ = signal;
            const std::int64_t index = co_await signal->wait(alive);
            if (!current(alive, generation)) co_return;
            choiceSignal_.reset();
            // With 3 choices, 0 to 2 can set a flag; -1 or 3 sets none, and the story still goes
            // on.
            if (index >= 0 && index < static_cast<std::int64_t>(choices.size())) {
                // A choice acts only through its flag. The queue stays the same, and branches come
                // from later beats whose conditions read the flag.
                const auto& flag = choices[static_cast<std::size_t>(index)].setFlag;
                if (flag) storyState_ = storyState_.withFlag(*flag);
            }
            break;
        }

        case BeatType::action: {
            if (!beat.action) break;
            if (actionExecutor_) {
                try {
                    // Runs before the owner's callback. A standard exception is logged and doesn't
                    // stop the beat, so onAction still gets the action.
                    actionExecutor_->executeFromBeat(beat);
                } catch (const std::exception& e) {
                    print(std::string("Action execution error: ") + e.what());
                }
                // A story action may end the battle at once.
                if (!current(alive, generation)) co_return;
            }
            if (onAction) {
                // The callback is kept in this frame: a coroutine lambda's
                // captures live in the function object, which the owner may
                // replace while the task runs.
                const ActionCallback callback = onAction;
                auto task = callback(*beat.action, beat.actionParams);
                co_await std::move(task);
                if (!current(alive, generation)) co_return;
            }
            break;
        }

        case BeatType::tutorialHighlight:
            if (!beat.target) break;
            // Doesn't wait. The highlight stays while later beats play, until a waitForAction beat
            // completes and clears the set.
            playbackState_->activeHighlights.insert(*beat.target);
            notify();
            break;

        case BeatType::waitForAction: {
            if (!beat.waitAction) break;
            // Published before the notification so that the view can show what is awaited.
            // notifyPlayerAction needs this state as well as the signal.
            playbackState_->isWaitingForAction = true;
            playbackState_->waitingForActionType = beat.waitAction;
            notify();
            const auto signal = std::make_shared<OneShot<>>();
            actionSignal_ = signal;
            co_await signal->wait(alive);
            if (!current(alive, generation)) co_return;
            actionSignal_.reset();
            // Reached only by a current pass; for a stale one, newGeneration has already cleared
            // the wait.
            playbackState_->isWaitingForAction = false;
            playbackState_->waitingForActionType.reset();
            playbackState_->activeHighlights.clear();
            notify();
            break;
        }

        case BeatType::sceneTransition:
            if (!beat.background) break;
            // Changes the background only; the scene, its index and the queue stay as they are.
            playbackState_->currentBackground = beat.background;
            if (onBackgroundChanged) onBackgroundChanged(*beat.background);
            notify();
            break;

        case BeatType::characterEnter: {
            if (!beat.character) break;
            const std::string expression = beat.expression.value_or("neutral");
            const std::string position = beat.position.value_or("center");
            // Replaces any earlier entry, so a character who enters again without a position moves
            // to the center, whereas updateSpeaker would keep the old place.
            playbackState_->visibleCharacters.insert_or_assign(
                *beat.character, CharacterState{*beat.character, expression, position, true});
            if (onCharacterChanged) onCharacterChanged(*beat.character, expression, position, true);
            notify();
            break;
        }

        case BeatType::characterExit:
            if (!beat.character) break;
            playbackState_->visibleCharacters.erase(*beat.character);
            // Called even if the character wasn't on stage. The position comes from the beat or
            // defaults to the center; it isn't the place the character held.
            if (onCharacterChanged) onCharacterChanged(*beat.character, "neutral", beat.position.value_or("center"), false);
            notify();
            break;

        case BeatType::effect: {
            // Effect beats go to the owner's callback and not to the executor; without a callback
            // the beat ends at once.
            if (!beat.effectType || !onAction) break;
            Json params = Json::object();
            params["type"] = *beat.effectType;
            if (beat.effectParams && beat.effectParams->is_object()) {
                // Copied after "type" is set, so a "type" key among the parameters replaces the
                // beat's effect type. Parameters that aren't an object are ignored.
                for (const auto& [key, value] : beat.effectParams->items()) params[key] = value;
            }
            const ActionCallback callback = onAction;
            auto task = callback("effect", std::optional<Json>(std::move(params)));
            co_await std::move(task);
            if (!current(alive, generation)) co_return;
            break;
        }
    }
}

}  // namespace veyra
