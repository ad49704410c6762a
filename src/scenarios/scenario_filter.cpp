/*
 * Narrows a list of scenarios by text, category and tags, and groups a list into sections by
 * category. filterScenarios() runs passes() on its entries; the three tests must all succeed, and
 * one that is not set lets everything through. Both list functions return pointers to the same
 * scenario objects, not copies.
 */
#include "scenarios/scenario_filter.h"

#include <algorithm>

#include "base/text.h"

namespace veyra {

bool ScenarioFilter::isActive() const {
    return !searchQuery.empty() || selectedCategory.has_value() || !selectedTags.empty();
}

bool ScenarioFilter::passes(const ScenarioDefinition& scenario) const {
    if (!searchQuery.empty()) {
        const std::string query = lowerAscii(searchQuery);
        const auto holds = [&query](const std::string& text) {
            return lowerAscii(text).find(query) != std::string::npos;
        };
        if (!holds(scenario.name) && !holds(scenario.description) && !holds(scenario.id)) return false;
    }
    if (selectedCategory && scenario.category != *selectedCategory) return false;
    if (!selectedTags.empty()) {
        // Tags are worked out afresh, so this is done only when one is chosen. Choosing
        // battlePhase and mainPhase together matches nothing, as a scenario gets exactly one of
        // them.
        const std::vector<ScenarioTag> tags = getScenarioTags(scenario);
        for (const ScenarioTag tag : selectedTags) {
            if (std::find(tags.begin(), tags.end(), tag) == tags.end()) return false;
        }
    }
    return true;
}

std::vector<ScenarioPtr> ScenarioFilter::filterScenarios(const std::vector<ScenarioPtr>& scenarios) const {
    std::vector<ScenarioPtr> out;
    for (const ScenarioPtr& scenario : scenarios) {
        // Null entries are dropped here, whereas groupScenarios() dereferences its entries
        // unchecked and needs a list without nulls.
        if (scenario && passes(*scenario)) out.push_back(scenario);
    }
    return out;
}

std::vector<ScenarioSection> groupScenarios(const std::vector<ScenarioPtr>& scenarios) {
    OrderedMap<std::string, std::vector<ScenarioPtr>> byCategory;
    for (const ScenarioPtr& scenario : scenarios) byCategory[scenario->category].push_back(scenario);
    std::vector<ScenarioSection> sections;
    sections.reserve(byCategory.size());
    // Categories first met as A, B, C come out as C, B, A.
    for (auto it = byCategory.rbegin(); it != byCategory.rend(); ++it) sections.push_back({it->first, it->second});
    return sections;
}

}  // namespace veyra
