#pragma once

#include <cstdint>
#include <string>

#include "base/ordered.h"

namespace veyra {

// Counts the uses of each unit's activated abilities since the last reset.
class AbilityUsageTracker {
public:
    // 0 when nothing was recorded.
    std::int64_t getUsageCount(const std::string& unitId, std::int64_t abilityIndex) const;
    void recordUsage(const std::string& unitId, std::int64_t abilityIndex);
    void resetAll() { usage_.clear(); }

private:
    // Unit id -> ability index -> uses.
    OrderedMap<std::string, OrderedMap<std::int64_t, std::int64_t>> usage_;
};

}  // namespace veyra
