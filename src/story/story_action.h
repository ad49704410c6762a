#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "story/story_bridge_actions.h"
#include "story/story_enums.h"
#include "story/story_script.h"

namespace veyra {

// An action beat, parsed: the action word and the fields taken from its
// parameters. Parameters of the wrong JSON kind throw JsonFormatError naming
// the key ("actionParams.value").
struct StoryAction {
    StoryActionType type = StoryActionType::showMessage;
    std::optional<Player> player{};
    std::optional<std::string> cardId{};      // "cardId", else "card_id"
    std::optional<std::string> unitId{};      // "unitId", else "unit_id"
    std::optional<Position> position{};       // {"row", "col"} or [row, col]
    std::optional<std::int64_t> value{};      // "value", else "amount"
    std::optional<std::string> stat{};
    std::optional<std::string> effectType{};  // "effectType", else "effect_type"
    Json params = Json::object();             // the whole actionParams

    // Throws std::invalid_argument("Beat has no action") without an action
    // word. The word matches a type with "_" removed, in any case; an unknown
    // word prints its line under "StoryAction" and gives showMessage.
    static StoryAction fromBeat(const StoryBeat& beat);

    // A position parameter: an object with integer "row" and "col", or a list
    // whose first two elements are integers; anything else gives none.
    static std::optional<Position> positionFrom(const Json& value);

    // "StoryAction(type: spawnUnit, player: Player.player1, cardId: ..., unitId: null, position: Position(3, 4), value: null)"
    std::string toString() const;
    bool operator==(const StoryAction&) const = default;
};

// Carries story actions out on a battle through the bridge.
class StoryActionExecutor {
public:
    explicit StoryActionExecutor(StoryBridgeActions& bridge) : bridge_(&bridge) {}

    StoryBridgeActions& bridge() const { return *bridge_; }

    // False for a beat without an action word; else execute(fromBeat(beat)).
    bool executeFromBeat(const StoryBeat& beat);
    // Prints "[StoryActionExecutor] Executing: <type>" and acts. An action that
    // lacks a field it needs answers false without calling the bridge.
    bool execute(const StoryAction& action);

private:
    StoryBridgeActions* bridge_;
};

}  // namespace veyra
