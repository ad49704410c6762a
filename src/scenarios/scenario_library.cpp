/*
 * Joins the built-in scenario lists into one vector on first use and derives the category names
 * from it.
 */
#include "scenarios/scenario_library.h"

#include "base/ordered.h"
#include "scenarios/definitions/scenario_lists.h"

namespace veyra {

const std::vector<ScenarioPtr>& ScenarioLibrary::scenarios() {
    static const std::vector<ScenarioPtr> all = [] {
        // Starts with the first list and appends the other twelve as written, so moving a name
        // here changes the browser order. The loop keeps addresses, so those lists must outlive
        // it.
        std::vector<ScenarioPtr> list = battleAbilityScenarios();
        for (const auto* part : {&multiAttackScenarios(), &itemScenarios(), &sunBladeScenarios(),
                                 &moonPlateScenarios(), &whiteSpellScenarios(), &blackSpellScenarios(),
                                 &shieldScenarios(), &soulShieldScenarios(), &holyBarrierScenarios(),
                                 &battleBannerScenarios(), &socketComboScenarios(), &scriptedAIScenarios()}) {
            list.insert(list.end(), part->begin(), part->end());
        }
        return list;
    }();
    return all;
}

std::vector<std::string> ScenarioLibrary::categories() {
    OrderedSet<std::string> seen;
    for (const auto& scenario : scenarios()) seen.insert(scenario->category);
    return {seen.begin(), seen.end()};
}

}  // namespace veyra
