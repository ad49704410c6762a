/*
 * Keeps a use count per unit id and ability index; a missing unit and a missing ability both read
 * as 0, without adding an entry.
 */
#include "rules/ability_usage_tracker.h"

namespace veyra {

std::int64_t AbilityUsageTracker::getUsageCount(const std::string& unitId, std::int64_t abilityIndex) const {
    auto unit = usage_.find(unitId);
    if (unit == usage_.end()) return 0;
    auto uses = unit->second.find(abilityIndex);
    return uses == unit->second.end() ? 0 : uses->second;
}

void AbilityUsageTracker::recordUsage(const std::string& unitId, std::int64_t abilityIndex) {
    usage_[unitId][abilityIndex] += 1;
}

}  // namespace veyra
