/*
 * Builds scripted-AI action and settings records and writes them as JSON or text. The action
 * factories fill only the fields their kind needs, and the writers skip the optionals left empty.
 * The settings presets wrap lists of such actions in shared, read-only objects. The two shared
 * pass constants and the passOnly() settings are function-local statics made on first use, while
 * the other presets build a new object per call. Presets copy the pass constants into their own
 * vectors, so a settings object never refers back to them.
 */
#include "scenarios/scenario_action.h"

#include <utility>

namespace veyra {

namespace {

// The hand-written scripts all drive player 2's King of Clubs.
constexpr const char* kScriptedUnit = "hero_king_clubs";
// Used by the presets whose script can act; those that script nothing or only pass use the shorter
// kIdleDelayMs.
constexpr std::int64_t kScriptDelayMs = 500;
constexpr std::int64_t kIdleDelayMs = 300;

// Shared body of the three dynamic-target presets: one attack, then a pass labelled "Wait",
// repeated in a loop. player1Actions stays empty and so gets no key in the JSON.
ScenarioAISettingsPtr attackThenWait(ScenarioTargetType targetType, std::string label) {
    // The aggregate is written out by type because make_shared cannot deduce a bare braced list
    // with designated initializers.
    return std::make_shared<const ScenarioAISettings>(ScenarioAISettings{
        .useScriptedAI = true,
        .player2Actions = {ScenarioAction::attackDynamic(targetType, std::move(label)), ScenarioAction::waitPass()},
        .loopActions = true,
        .actionDelayMs = kScriptDelayMs,
    });
}

}  // namespace

std::string_view valueName(ScenarioActionType value) {
    switch (value) {
        case ScenarioActionType::move: return "move";
        case ScenarioActionType::attack: return "attack";
        case ScenarioActionType::pass: return "pass";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. With no
    // default label in the switch, a compiler can still warn when a new enumerator lacks a case.
    return "pass";
}

std::string_view valueName(ScenarioTargetType value) {
    switch (value) {
        case ScenarioTargetType::fixed: return "fixed";
        case ScenarioTargetType::adjacentEnemy: return "adjacentEnemy";
        case ScenarioTargetType::enemyChampion: return "enemyChampion";
        case ScenarioTargetType::lowestHpEnemy: return "lowestHpEnemy";
    }
    return "fixed";
}

ScenarioAction ScenarioAction::move(Position target) {
    return {.type = ScenarioActionType::move,
            .unitId = kScriptedUnit,
            .targetPosition = target,
            .targetType = ScenarioTargetType::fixed,
            .label = "Move to attack range"};
}

ScenarioAction ScenarioAction::attack(Position target) {
    return {.type = ScenarioActionType::attack,
            .unitId = kScriptedUnit,
            .targetPosition = target,
            .targetType = ScenarioTargetType::fixed,
            .manifest = "crush",
            .label = "Attack with crush"};
}

ScenarioAction ScenarioAction::attackDynamic(ScenarioTargetType targetType, std::string label) {
    // No unit, cell or manifest is set, so the text form has only a label and a target type:
    // ScenarioAction(attack "Attack lowest HP enemy", targetType: lowestHpEnemy).
    return {.type = ScenarioActionType::attack, .targetType = targetType, .label = std::move(label)};
}

ScenarioAction ScenarioAction::pass() { return {.type = ScenarioActionType::pass, .label = "Wait for next turn"}; }

const ScenarioAction& ScenarioAction::unlabelledPass() {
    // Initialised once, even if several threads make the first call together; the returned
    // reference stays valid until static destruction.
    static const ScenarioAction action{.type = ScenarioActionType::pass};
    return action;
}

const ScenarioAction& ScenarioAction::waitPass() {
    static const ScenarioAction action{.type = ScenarioActionType::pass, .label = "Wait"};
    return action;
}

Json ScenarioAction::toJson() const {
    Json json = Json::object();
    json["type"] = valueName(type);
    // Each optional is tested before it is read, so an absent one yields no key rather than a
    // null. waitPass() gives just type "pass" and label "Wait".
    if (unitId) json["unitId"] = *unitId;
    if (targetPosition) json["targetPosition"] = Json{{"col", targetPosition->col}, {"row", targetPosition->row}};
    if (targetType) json["targetType"] = valueName(*targetType);
    if (manifest) json["manifest"] = *manifest;
    if (label) json["label"] = *label;
    return json;
}

std::string ScenarioAction::toString() const {
    std::string text = "ScenarioAction(";
    text += valueName(type);
    if (label) text += " \"" + *label + "\"";
    if (unitId) text += ", unit: " + *unitId;
    // An unset target type counts as `fixed` here, so a cell given without a type is still
    // printed. With a dynamic type the cell is left out even if one is set. A pass has neither, so
    // nothing is printed for the target.
    if (!targetType || *targetType == ScenarioTargetType::fixed) {
        if (targetPosition) text += ", target: " + targetPosition->toString();
    } else {
        text += ", targetType: ";
        // Appended on its own because valueName() returns a string_view, which `+` does not join
        // to a std::string before C++26.
        text += valueName(*targetType);
    }
    if (manifest) text += ", manifest: " + *manifest;
    text += ")";
    return text;
}

ScenarioAISettingsPtr ScenarioAISettings::scriptedP2(std::vector<ScenarioAction> player2Actions) {
    // The list is taken by value and moved in, so a temporary is not copied. An empty list is
    // accepted: the settings still count as scripted, but their JSON has no player2Actions key.
    return std::make_shared<const ScenarioAISettings>(ScenarioAISettings{
        .useScriptedAI = true,
        .player2Actions = std::move(player2Actions),
        .loopActions = true,
        .actionDelayMs = kScriptDelayMs,
    });
}

ScenarioAISettingsPtr ScenarioAISettings::withPersonality() {
    // With useScriptedAI false, getScenarioTags() goes on to the personality id, so a scenario
    // with these settings is tagged aiActive.
    return std::make_shared<const ScenarioAISettings>(ScenarioAISettings{
        .useScriptedAI = false,
        .player2PersonalityId = "arcana_07_the_chariot",
        .loopActions = false,
        .actionDelayMs = kIdleDelayMs,
    });
}

ScenarioAISettingsPtr ScenarioAISettings::focusLowHp() {
    return attackThenWait(ScenarioTargetType::lowestHpEnemy, "Attack lowest HP enemy");
}

ScenarioAISettingsPtr ScenarioAISettings::attackPlayerChampion() {
    return attackThenWait(ScenarioTargetType::enemyChampion, "Attack enemy champion");
}

ScenarioAISettingsPtr ScenarioAISettings::attackAdjacent() {
    return attackThenWait(ScenarioTargetType::adjacentEnemy, "Attack adjacent enemy");
}

const ScenarioAISettingsPtr& ScenarioAISettings::passOnly() {
    // The pointed-to object is const, so scenarios that share it cannot alter each other's
    // settings through this pointer.
    static const ScenarioAISettingsPtr settings = std::make_shared<const ScenarioAISettings>(ScenarioAISettings{
        .useScriptedAI = true,
        .player1Actions = {ScenarioAction::unlabelledPass()},
        .player2Actions = {ScenarioAction::unlabelledPass()},
        .loopActions = true,
        .actionDelayMs = kIdleDelayMs,
    });
    return settings;
}

Json ScenarioAISettings::toJson() const {
    auto actionList = [](const std::vector<ScenarioAction>& actions) {
        Json list = Json::array();
        for (const auto& action : actions) list.push_back(action.toJson());
        return list;
    };
    Json json = Json::object();
    json["useScriptedAI"] = useScriptedAI;
    if (player2PersonalityId) json["player2PersonalityId"] = *player2PersonalityId;
    if (!player1Actions.empty()) json["player1Actions"] = actionList(player1Actions);
    if (!player2Actions.empty()) json["player2Actions"] = actionList(player2Actions);
    // These fields have no unset state, so they are written even when they hold their defaults.
    json["loopActions"] = loopActions;
    json["actionDelayMs"] = actionDelayMs;
    json["verboseLogging"] = verboseLogging;
    return json;
}

}  // namespace veyra
