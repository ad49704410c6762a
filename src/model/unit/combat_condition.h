#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "model/board/board_enums.h"

namespace veyra {

// What a combat condition looks at on the target. The unit on the board fills
// it in (card karma and subtype, its category, hit points and statuses), so
// this record stays free of the unit type.
struct CombatTargetInfo {
    std::optional<std::string> karma{};
    UnitCategory category = UnitCategory::unit;
    std::optional<std::string> subtype{};
    std::int64_t currentHp = 0;
    std::int64_t maxHp = 0;
    std::vector<std::string> statuses{};
};

// Target filter limiting a buff's damage-type ATK bonus. Unset fields do not
// filter; the two hit-point bounds are fractions from 0 to 1.
struct CombatCondition {
    std::optional<std::string> targetKarma{};
    std::optional<std::string> targetType{};
    std::optional<std::string> targetSubtype{};
    std::optional<double> targetMinHpPercent{};
    std::optional<double> targetMaxHpPercent{};
    std::optional<std::string> targetHasStatus{};
    std::optional<std::string> targetNotStatus{};

    // Every test of a set field must pass; text comparisons are exact. A target
    // with a maximum HP of 0 or less fails any hit-point bound.
    bool isMet(const CombatTargetInfo& target) const;

    // "vs chaos karma, target HP <= 50%", or "always" when nothing is set.
    std::string toString() const;

    // Keys "target_karma", ..., each written only when set.
    Json toJson() const;
    static CombatCondition fromJson(const JsonReader& reader);
    static CombatCondition fromJson(const Json& json);

    friend bool operator==(const CombatCondition&, const CombatCondition&) = default;
};

}  // namespace veyra
