#include "scenarios/scenario_tags.h"

#include <algorithm>

namespace veyra {

std::vector<ScenarioTag> getScenarioTags(const ScenarioDefinition& scenario) {
    std::vector<ScenarioTag> tags;
    // Every phase other than the battle phase plays like a main-phase start.
    tags.push_back(valueName(scenario.startPhase).find("battle") != std::string_view::npos ? ScenarioTag::battlePhase
                                                                                          : ScenarioTag::mainPhase);

    // Settings, when present, decide the AI tag alone: a script wins, then a
    // named personality; the aiEnabled switch counts only without settings.
    if (const auto& settings = scenario.aiSettings) {
        if (settings->useScriptedAI)
            tags.push_back(ScenarioTag::scriptedAI);
        else if (settings->player2PersonalityId)
            tags.push_back(ScenarioTag::aiActive);
    } else if (scenario.aiEnabled) {
        tags.push_back(ScenarioTag::aiActive);
    }

    // Only player 1's hand counts: that is the hand the tester plays from.
    const bool equipped = std::any_of(scenario.units.begin(), scenario.units.end(),
                                      [](const ScenarioUnit& unit) { return !unit.equippedItems.empty(); });
    const bool itemInHand = std::any_of(scenario.player1Hand.begin(), scenario.player1Hand.end(),
                                        [](const std::string& id) { return id.starts_with("item_"); });
    if (equipped || itemInHand) tags.push_back(ScenarioTag::hasItems);
    if (!scenario.socketCards.empty()) tags.push_back(ScenarioTag::hasSockets);
    if (!scenario.units.empty()) tags.push_back(ScenarioTag::hasUnits);
    if (scenario.sandbox) tags.push_back(ScenarioTag::sandbox);
    return tags;
}

}  // namespace veyra
