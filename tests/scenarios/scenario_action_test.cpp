/*
 * Pins the exact JSON and log text of scenario actions and of the preset AI settings built from
 * them. The first two tests walk tables of named cases and compare whole strings, so key order,
 * spacing and left-out keys are all part of what is checked. The last test compares identity
 * instead of content: it tells which factories hand out one shared object and which build a new
 * one per call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/scenario_action.h"

namespace veyra {
namespace {

using T = ScenarioTargetType;

// Covers the factory functions first, then actions built field by field for combinations the
// factories do not give. Fields that were not set leave no key in the JSON and no part in the
// text.
TEST(ScenarioActionTest, WritesJsonAndText) {
    struct Case {
        std::string what;
        ScenarioAction action;
        std::string json;
        std::string text;
    };
    // Positions are given as row, then column, but the JSON writes col first: {8, 7} becomes
    // "col":7,"row":8 while the text keeps Position(8, 7).
    const std::vector<Case> cases = {
        {"move", ScenarioAction::move({8, 7}),
         R"({"type":"move","unitId":"hero_king_clubs","targetPosition":{"col":7,"row":8},"targetType":"fixed","label":"Move to attack range"})",
         R"(ScenarioAction(move "Move to attack range", unit: hero_king_clubs, target: Position(8, 7)))"},
        {"attack", ScenarioAction::attack({9, 7}),
         R"({"type":"attack","unitId":"hero_king_clubs","targetPosition":{"col":7,"row":9},"targetType":"fixed","manifest":"crush","label":"Attack with crush"})",
         R"(ScenarioAction(attack "Attack with crush", unit: hero_king_clubs, target: Position(9, 7), manifest: crush))"},
        {"dynamic", ScenarioAction::attackDynamic(T::lowestHpEnemy, "Go"),
         R"({"type":"attack","targetType":"lowestHpEnemy","label":"Go"})",
         R"(ScenarioAction(attack "Go", targetType: lowestHpEnemy))"},
        {"pass", ScenarioAction::pass(), R"({"type":"pass","label":"Wait for next turn"})",
         R"(ScenarioAction(pass "Wait for next turn"))"},
        {"unlabelled pass", ScenarioAction::unlabelledPass(), R"({"type":"pass"})", "ScenarioAction(pass)"},
        {"wait", ScenarioAction::waitPass(), R"({"type":"pass","label":"Wait"})", R"(ScenarioAction(pass "Wait"))"},
        // A position without a target type still shows; with a dynamic type it is hidden.
        {"position, no type", ScenarioAction{.type = ScenarioActionType::move, .targetPosition = Position(1, 2)},
         R"({"type":"move","targetPosition":{"col":2,"row":1}})", "ScenarioAction(move, target: Position(1, 2))"},
        {"position, dynamic type",
         ScenarioAction{.type = ScenarioActionType::attack, .targetPosition = Position(1, 2),
                        .targetType = T::adjacentEnemy, .manifest = "fire"},
         R"({"type":"attack","targetPosition":{"col":2,"row":1},"targetType":"adjacentEnemy","manifest":"fire"})",
         "ScenarioAction(attack, targetType: adjacentEnemy, manifest: fire)"},
        {"fixed type, no position",
         ScenarioAction{.type = ScenarioActionType::attack, .unitId = "u1", .targetType = T::fixed},
         R"({"type":"attack","unitId":"u1","targetType":"fixed"})", "ScenarioAction(attack, unit: u1)"},
    };
    for (const auto& c : cases) {
        // Adds the case name to a failure, as both checks sit on the same lines for each case.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.action.toJson().dump(), c.json);
        EXPECT_EQ(c.action.toString(), c.text);
    }
}

TEST(ScenarioActionTest, PresetsWriteTheirKeys) {
    const std::string wait = R"({"type":"pass","label":"Wait"})";
    // Builds the JSON shared by the three targeting presets: one attack with the given target type
    // and label, then the "Wait" pass, looped with a delay of 500. The other presets are written
    // out in full because their keys or values differ, such as the delay of 300 in withPersonality
    // and passOnly.
    auto dynamicScript = [&](const std::string& type, const std::string& label) {
        return R"({"useScriptedAI":true,"player2Actions":[{"type":"attack","targetType":")" + type +
               R"(","label":")" + label + R"("},)" + wait + R"(],"loopActions":true,"actionDelayMs":500,"verboseLogging":true})";
    };
    struct Case {
        std::string what;
        ScenarioAISettingsPtr settings;
        std::string json;
    };
    // An empty action list drops its key altogether instead of writing []. Of these presets only
    // passOnly scripts player 1 as well, and its passes carry no label.
    const std::vector<Case> cases = {
        {"scriptedP2", ScenarioAISettings::scriptedP2({ScenarioAction::pass()}),
         R"({"useScriptedAI":true,"player2Actions":[{"type":"pass","label":"Wait for next turn"}],"loopActions":true,"actionDelayMs":500,"verboseLogging":true})"},
        {"scriptedP2, empty", ScenarioAISettings::scriptedP2({}),
         R"({"useScriptedAI":true,"loopActions":true,"actionDelayMs":500,"verboseLogging":true})"},
        {"withPersonality", ScenarioAISettings::withPersonality(),
         R"({"useScriptedAI":false,"player2PersonalityId":"arcana_07_the_chariot","loopActions":false,"actionDelayMs":300,"verboseLogging":true})"},
        {"focusLowHp", ScenarioAISettings::focusLowHp(), dynamicScript("lowestHpEnemy", "Attack lowest HP enemy")},
        {"attackPlayerChampion", ScenarioAISettings::attackPlayerChampion(),
         dynamicScript("enemyChampion", "Attack enemy champion")},
        {"attackAdjacent", ScenarioAISettings::attackAdjacent(), dynamicScript("adjacentEnemy", "Attack adjacent enemy")},
        {"passOnly", ScenarioAISettings::passOnly(),
         R"({"useScriptedAI":true,"player1Actions":[{"type":"pass"}],"player2Actions":[{"type":"pass"}],"loopActions":true,"actionDelayMs":300,"verboseLogging":true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer is dereferenced next, so a null one must end the test here; the cases after
        // it are then not run.
        ASSERT_NE(c.settings, nullptr);
        EXPECT_EQ(c.settings->toJson().dump(), c.json);
    }
}

TEST(ScenarioActionTest, OnlyPassOnlyIsShared) {
    // Pointers are compared, not contents, so two equal but separate settings would fail this
    // check.
    EXPECT_EQ(ScenarioAISettings::passOnly(), ScenarioAISettings::passOnly());
    // Taking the address works because these functions return references; equal addresses mean
    // both calls gave the same object.
    EXPECT_EQ(&ScenarioAction::unlabelledPass(), &ScenarioAction::unlabelledPass());
    EXPECT_EQ(&ScenarioAction::waitPass(), &ScenarioAction::waitPass());
    // Both results live until the end of the statement, so two separate objects cannot happen to
    // share an address. Separate objects also mean that changing one caller's settings leaves
    // another's alone.
    EXPECT_NE(ScenarioAISettings::focusLowHp(), ScenarioAISettings::focusLowHp());
    EXPECT_NE(ScenarioAISettings::attackPlayerChampion(), ScenarioAISettings::attackPlayerChampion());
    EXPECT_NE(ScenarioAISettings::attackAdjacent(), ScenarioAISettings::attackAdjacent());
    EXPECT_NE(ScenarioAISettings::withPersonality(), ScenarioAISettings::withPersonality());
    EXPECT_NE(ScenarioAISettings::scriptedP2({}), ScenarioAISettings::scriptedP2({}));
}

}  // namespace
}  // namespace veyra
