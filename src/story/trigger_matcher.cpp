/*
 * Tests a battle event against a trigger's conditions one by one and stops at the first mismatch.
 * A condition the trigger leaves unset is skipped, so a trigger holding only a type fires on each
 * event of that type.
 */
#include "story/trigger_matcher.h"

namespace veyra {

namespace {

bool playerMatches(const std::string& word, const std::optional<Player>& player) {
    if (word == "player") return player == Player::player1;
    if (word == "opponent") return player == Player::player2;
    return word == "any";
}

bool unitMatches(const std::string& unitId, const StoryGameEvent& event) {
    if (unitId == "any") return true;
    // Removing "_any" leaves the side word: "enemy_any" becomes "enemy". An event with no player
    // passes for both sides, because an empty optional differs from either player.
    if (unitId.ends_with("_any")) {
        std::string side = unitId;
        for (std::size_t at = side.find("_any"); at != std::string::npos; at = side.find("_any"))
            side.erase(at, 4);
        if (side == "enemy") return event.player != Player::player1;
        if (side == "ally") return event.player != Player::player2;
        return true;
    }
    return event.unitId == unitId;
}

}  // namespace

bool TriggerMatcher::matches(const StoryTrigger& trigger, const StoryGameEvent& event) {
    if (trigger.type != event.type) return false;
    if (trigger.turn && event.turn != trigger.turn) return false;
    if (trigger.player && !playerMatches(*trigger.player, event.player)) return false;
    if (trigger.phase && !(event.phase && valueName(*event.phase) == *trigger.phase)) return false;
    if (trigger.unitId && !unitMatches(*trigger.unitId, event)) return false;
    if (trigger.cardId && event.cardId != trigger.cardId) return false;
    const bool hasThreshold =
        event.type == TriggerType::unitHpBelow || event.type == TriggerType::playerFlowBelow;
    // The bound is strict: with threshold 10, a value of 9 fires and 10 does not.
    if (trigger.threshold && event.value && hasThreshold && !(*event.value < *trigger.threshold)) return false;
    return true;
}

}  // namespace veyra
