#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "scenarios/scenario_action.h"

namespace veyra {

// A unit the scenario puts on the board.
struct ScenarioUnit {
    Position position{};
    std::string cardId{};
    Player owner = Player::player1;
    // The unit's current HP right after placing, with no cap; absent keeps
    // the card's own.
    std::optional<std::int64_t> hpOverride{};
    // Item card ids equipped before the unit is placed.
    std::vector<std::string> equippedItems{};
};

// A socket card a scenario's description names. Only whether a scenario has
// any is ever looked at; no socket is placed from it.
struct ScenarioSocketCard {};

// One pre-configured match state for trying out a single mechanic. Built once
// by the library and shared by every launch; never changed afterwards.
struct ScenarioDefinition {
    std::string id{};
    std::string name{};
    // One or more lines joined by "\n"; later lines often begin "• ".
    std::string description{};
    std::string category{};
    GamePhase startPhase = GamePhase::mainPhase;
    std::int64_t turnNumber = 1;
    std::int64_t player1Flow = 0;
    std::int64_t player2Flow = 0;
    std::vector<std::string> player1Hand{};
    std::vector<std::string> player2Hand{};
    std::vector<ScenarioUnit> units{};
    std::vector<ScenarioSocketCard> socketCards{};
    // Whether the AI side's units act in the battle phase.
    bool aiEnabled = false;
    // Shown as a tag only.
    bool sandbox = false;
    // Data only; null when the scenario has none.
    ScenarioAISettingsPtr aiSettings{};
};

using ScenarioPtr = std::shared_ptr<const ScenarioDefinition>;

}  // namespace veyra
