#pragma once

#include <cstdint>
#include <string_view>

#include "model/unit/unit_on_board.h"

namespace veyra {

inline constexpr const char* kAbilityImmunity = "immunity";
inline constexpr const char* kAbilityLifesteal = "lifesteal";
inline constexpr const char* kAbilityFirstStrike = "first_strike";
inline constexpr const char* kAbilityDoubleStrike = "double_strike";

// The one place that asks whether a unit has a passive keyword: printed on its
// card as a "passive" effect (which nothing can take away), or granted on the
// board (statuses and bonus layers, subject to removed abilities).
class PassiveAbilitySystem {
public:
    static bool hasPassive(const UnitOnBoard& unit, std::string_view keyword);
    static bool hasFlying(const UnitOnBoard& unit);
    static bool hasImmunity(const UnitOnBoard& unit);
    static bool hasLifesteal(const UnitOnBoard& unit);
    static bool hasFirstStrike(const UnitOnBoard& unit);
    static bool hasDoubleStrike(const UnitOnBoard& unit);
    // 2 with double strike, else 1.
    static std::int64_t getAttackCount(const UnitOnBoard& unit);
    // Heals a lifesteal unit by the damage dealt (capped at its maximum HP);
    // returns the hit points actually regained.
    static std::int64_t applyLifesteal(UnitOnBoard& unit, std::int64_t damage);
};

}  // namespace veyra
