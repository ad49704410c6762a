#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ordered.h"
#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_tags.h"

namespace veyra {

// The scenario browser's narrowing of the library: a text search, at most one
// category, and any number of tags that must all hold.
struct ScenarioFilter {
    // Matched as typed, in lower case, against the name, description and id.
    // It is not trimmed: a lone space is a search (every name holds one).
    std::string searchQuery{};
    std::optional<std::string> selectedCategory{};
    // In the order they were chosen.
    OrderedSet<ScenarioTag> selectedTags{};

    // Any search text (even blanks), a category or a tag.
    bool isActive() const;
    bool passes(const ScenarioDefinition& scenario) const;
    // The scenarios that pass, in the given order.
    std::vector<ScenarioPtr> filterScenarios(const std::vector<ScenarioPtr>& scenarios) const;
};

// One category's scenarios, as the browser lists them.
struct ScenarioSection {
    std::string category{};
    std::vector<ScenarioPtr> scenarios{};
};

// Groups `scenarios` by category. The sections run in the reverse order of
// their categories' first appearance in `scenarios`; each keeps the given
// order.
std::vector<ScenarioSection> groupScenarios(const std::vector<ScenarioPtr>& scenarios);

}  // namespace veyra
