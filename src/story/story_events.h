#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/board/board_enums.h"
#include "story/story_enums.h"

namespace veyra {

// Something that happened in a story battle, as the story sees it. Units are
// named by their card id.
struct StoryGameEvent {
    TriggerType type = TriggerType::custom;
    std::optional<std::int64_t> turn{};
    std::optional<Player> player{};
    std::optional<GamePhase> phase{};
    std::optional<std::string> unitId{};
    std::optional<std::string> cardId{};
    std::optional<std::int64_t> value{};  // a current amount (HP or flow)

    static StoryGameEvent turnStart(Player player, std::int64_t turn);
    static StoryGameEvent phaseChange(GamePhase phase, Player player);
    static StoryGameEvent unitSummoned(const std::string& cardId, Player player, const std::string& unitId);
    // The killer's side is taken but not kept: triggers only look at the dead unit.
    static StoryGameEvent unitDeath(std::optional<Player> killerOwner, const std::optional<std::string>& killerId,
                                    Player deadOwner, const std::string& deadId);
    // The target is taken but not kept: triggers only look at the attacker.
    static StoryGameEvent attackDeclared(Player attackerOwner, const std::string& attackerId, Player targetOwner,
                                         const std::string& targetId);
    static StoryGameEvent spellCast(const std::string& cardId, Player caster);

    // "StoryGameEvent(type: turnStart, turn: 2, player: Player.player1, unitId: null, cardId: null, value: null)"
    std::string toString() const;
    bool operator==(const StoryGameEvent&) const = default;
};

}  // namespace veyra
