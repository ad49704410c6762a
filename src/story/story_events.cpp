/*
 * Builds the story-side records of match events: each maker sets the trigger type and the fields
 * that kind of event has, and leaves the others empty. HP and flow events have no maker here, so
 * the bridge fills those records in by name.
 */
#include "story/story_events.h"

namespace veyra {

namespace {

// These overloads let toString print an empty field as the word null, so the line keeps the same
// shape for every event.
std::string orNull(const std::optional<std::string>& text) { return text ? *text : "null"; }
std::string orNull(const std::optional<std::int64_t>& number) { return number ? std::to_string(*number) : "null"; }
std::string orNull(const std::optional<Player>& player) { return player ? veyra::toString(*player) : "null"; }

}  // namespace

StoryGameEvent StoryGameEvent::turnStart(Player player, std::int64_t turn) {
    return StoryGameEvent{.type = TriggerType::turnStart, .turn = turn, .player = player};
}

StoryGameEvent StoryGameEvent::phaseChange(GamePhase phase, Player player) {
    return StoryGameEvent{.type = TriggerType::phaseChange, .player = player, .phase = phase};
}

StoryGameEvent StoryGameEvent::unitSummoned(const std::string& cardId, Player player, const std::string& unitId) {
    return StoryGameEvent{.type = TriggerType::unitSummoned, .player = player, .unitId = unitId, .cardId = cardId};
}

StoryGameEvent StoryGameEvent::unitDeath(std::optional<Player>, const std::optional<std::string>&, Player deadOwner,
                                         const std::string& deadId) {
    // The player here is the side that lost the unit, not the side that killed it.
    return StoryGameEvent{.type = TriggerType::unitDeath, .player = deadOwner, .unitId = deadId};
}

StoryGameEvent StoryGameEvent::attackDeclared(Player attackerOwner, const std::string& attackerId, Player,
                                              const std::string&) {
    return StoryGameEvent{.type = TriggerType::attackDeclared, .player = attackerOwner, .unitId = attackerId};
}

StoryGameEvent StoryGameEvent::spellCast(const std::string& cardId, Player caster) {
    return StoryGameEvent{.type = TriggerType::spellCast, .player = caster, .cardId = cardId};
}

// The phase is left out of the text, so two phaseChange events for one player print alike although
// operator== tells them apart.
std::string StoryGameEvent::toString() const {
    return "StoryGameEvent(type: " + std::string(valueName(type)) + ", turn: " + orNull(turn) +
           ", player: " + orNull(player) + ", unitId: " + orNull(unitId) + ", cardId: " + orNull(cardId) +
           ", value: " + orNull(value) + ")";
}

}  // namespace veyra
