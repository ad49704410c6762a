#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/board/board_enums.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"
#include "rules/ability_usage_tracker.h"
#include "rules/activated_ability.h"
#include "base/log_sink.h"

namespace veyra {

inline constexpr const char* kActivatedAbilityLogPrefix = "[ActivatedAbility] ";

struct AbilityCheckResult {
    bool canUse = false;
    // Absent when the ability can be used.
    std::optional<std::string> reason;
};

struct AbilityUseResult {
    bool success = false;
    // The success message or the failure text.
    std::string message;
    std::int64_t flowGained = 0;
    std::int64_t hpSacrificed = 0;

    static AbilityUseResult failure(std::string message);
};

// Checks and uses the activated abilities of units ("activated_ability" card
// effects, told apart by their index among them), counting uses per unit and
// ability until the next reset. Refusals and failures are results.
class ActivatedAbilitySystem {
public:
    explicit ActivatedAbilitySystem(AbilityUsageTracker tracker = {}, LogCallback log = {})
        : tracker_(std::move(tracker)), log_(std::move(log)) {}

    // Built anew on every call, in card order.
    static std::vector<ActivatedAbility> getActivatedAbilities(const UnitOnBoard& unit);
    static bool hasActivatedAbilities(const UnitOnBoard& unit);

    AbilityCheckResult canUseAbility(const UnitOnBoard& unit, std::int64_t abilityIndex, const GameState& state,
                                     GamePhase phase) const;
    // Does not run canUseAbility: callers do. The cost is paid and the use
    // counted before the effect is looked at.
    AbilityUseResult useAbility(UnitOnBoard& unit, std::int64_t abilityIndex, GameState& state,
                                const CardPtr& cardToDiscard);
    void resetTurnUsage();

private:
    // Builds the line only when someone listens.
    template <class Build>
    void log(Build&& build) const {
        if (log_) logWithPrefix(log_, kActivatedAbilityLogPrefix, build());
    }

    AbilityUsageTracker tracker_;
    LogCallback log_;
};

}  // namespace veyra
