#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "model/board/position.h"

namespace veyra {

// Scripted-AI records a scenario may carry. They are data only: the browser
// derives a tag from them and they can be written as JSON, but nothing in a
// match carries the actions out.

enum class ScenarioActionType { move, attack, pass };

// How an action picks its target: `fixed` uses the action's targetPosition,
// the others are resolved against the board when the action would run.
enum class ScenarioTargetType { fixed, adjacentEnemy, enemyChampion, lowestHpEnemy };

// Value names, as written in the JSON and text forms ("attack", "lowestHpEnemy").
std::string_view valueName(ScenarioActionType value);
std::string_view valueName(ScenarioTargetType value);

struct ScenarioAction {
    ScenarioActionType type = ScenarioActionType::pass;
    std::optional<std::string> unitId{};
    std::optional<Position> targetPosition{};
    std::optional<ScenarioTargetType> targetType{};
    std::optional<std::string> manifest{};
    std::optional<std::string> label{};

    // The King of Clubs steps to the target cell.
    static ScenarioAction move(Position target);
    // The King of Clubs attacks the target cell with crush.
    static ScenarioAction attack(Position target);
    // Any unit attacks whatever the target type finds.
    static ScenarioAction attackDynamic(ScenarioTargetType targetType, std::string label);
    // "Wait for next turn".
    static ScenarioAction pass();

    // The two shared pass constants of the presets: one without a label, one
    // labelled "Wait".
    static const ScenarioAction& unlabelledPass();
    static const ScenarioAction& waitPass();

    // Keys in field order; absent fields are left out; "targetPosition" is
    // {"col", "row"}.
    Json toJson() const;
    // "ScenarioAction(attack \"Attack with crush\", unit: hero_king_clubs,
    // target: Position(9, 7), manifest: crush)".
    std::string toString() const;
};

struct ScenarioAISettings;
using ScenarioAISettingsPtr = std::shared_ptr<const ScenarioAISettings>;

struct ScenarioAISettings {
    bool useScriptedAI = false;
    std::optional<std::string> player2PersonalityId{};
    std::vector<ScenarioAction> player1Actions{};
    std::vector<ScenarioAction> player2Actions{};
    bool loopActions = false;
    std::int64_t actionDelayMs = 0;
    bool verboseLogging = true;

    // Player 2 runs the given actions in a loop, 500 ms apart.
    static ScenarioAISettingsPtr scriptedP2(std::vector<ScenarioAction> player2Actions);
    // No script; names the Chariot personality.
    static ScenarioAISettingsPtr withPersonality();
    // Player 2 attacks by a dynamic target, then waits; a new object per call.
    static ScenarioAISettingsPtr focusLowHp();
    static ScenarioAISettingsPtr attackPlayerChampion();
    static ScenarioAISettingsPtr attackAdjacent();
    // Both sides only pass. One object, shared by every scenario that uses it.
    static const ScenarioAISettingsPtr& passOnly();

    // Keys in field order; "player2PersonalityId" only when set, each action
    // list only when not empty.
    Json toJson() const;
};

}  // namespace veyra
