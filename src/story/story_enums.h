#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace veyra {

enum class SceneType { dialogue, battle };

enum class BeatType {
    dialogue,
    narrator,
    choice,
    action,
    tutorialHighlight,
    waitForAction,
    sceneTransition,
    characterEnter,
    characterExit,
    effect,
};

// Only turnStart, phaseChange, unitSummoned, unitDeath, unitHpBelow,
// spellCast, attackDeclared and playerFlowBelow are ever produced by a battle;
// the others are read and kept but never match.
enum class TriggerType {
    sceneStart,
    battleStart,
    turnStart,
    turnEnd,
    phaseChange,
    unitSummoned,
    unitDeath,
    unitHpBelow,
    cardPlayed,
    spellCast,
    attackDeclared,
    damageDealt,
    playerFlowBelow,
    custom,
};

enum class StoryActionType {
    pauseGame,
    resumeGame,
    addCardToHand,
    removeCardFromHand,
    drawCard,
    spawnUnit,
    removeUnit,
    setUnitHp,
    modifyUnitStat,
    moveUnit,
    setFlow,
    addFlow,
    forcePhase,
    endTurn,
    highlightTile,
    highlightCard,
    highlightUnit,
    clearHighlights,
    winBattle,
    loseBattle,
    setAiBehavior,
    playEffect,
    playSound,
    screenShake,
    showMessage,
};

// Value names ("tutorialHighlight", "turnStart"): the spelling of scripts and writers.
std::string_view valueName(SceneType value);
std::string_view valueName(BeatType value);
std::string_view valueName(TriggerType value);
std::string_view valueName(StoryActionType value);

// Text forms: the enumeration name, a point and the value name ("TriggerType.turnStart").
std::string toString(SceneType value);
std::string toString(BeatType value);
std::string toString(TriggerType value);
std::string toString(StoryActionType value);

// Every value in declaration order.
const std::array<StoryActionType, 25>& allStoryActionTypes();

// snake_case to camelCase: split at every "_", keep the first part, upper-case
// the first character of each later part, join. "wait_for_action" gives
// "waitForAction"; "Dialogue" stays as it is.
std::optional<std::string> snakeToCamel(const std::optional<std::string>& text);

// The first value whose name equals the text or its camelCase form; nullopt
// when none does (the callers choose their own fallback).
std::optional<BeatType> lookUpBeatType(const std::optional<std::string>& text);
std::optional<TriggerType> lookUpTriggerType(const std::optional<std::string>& text);

}  // namespace veyra
