#pragma once

#include "story/story_events.h"
#include "story/story_script.h"

namespace veyra {

// Decides whether a battle event fires a battle beat's trigger.
struct TriggerMatcher {
    // In order, the first failing test answers false: type; turn; player word
    // ("player" = player 1, "opponent" = player 2, "any"; compared exactly);
    // phase value name; unit id ("any", "enemy_any", "ally_any" or an exact id);
    // card id; threshold (only for unitHpBelow and playerFlowBelow events with
    // a value: the value must be below it).
    static bool matches(const StoryTrigger& trigger, const StoryGameEvent& event);
};

}  // namespace veyra
