#pragma once

#include <string>
#include <vector>

#include "scenarios/scenario_definition.h"

namespace veyra {

// The built-in test scenarios. They are code, not a data file: each list is
// built on its first use and then handed out as the same objects for the rest
// of the process, so a launch never sees a changed or copied scenario.
class ScenarioLibrary {
public:
    // All 59 scenarios in browser order; the same list on every call.
    static const std::vector<ScenarioPtr>& scenarios();
    // The categories of scenarios() without repeats, in order of first
    // appearance; a new list on every call.
    static std::vector<std::string> categories();
};

}  // namespace veyra
