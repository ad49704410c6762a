#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/ordered.h"
#include "model/unit/unit_on_board.h"
#include "base/log_sink.h"

namespace veyra {

inline constexpr const char* kTriggerOnKill = "on_kill";
inline constexpr const char* kOnKillLogPrefix = "[OnKillSystem] ";

// What a kill earns the killer, for the combat step to carry out. Permanent
// stat gains are already on the killer; `statGains` reports them.
struct OnKillResult {
    bool returnToHand = false;
    std::int64_t extraAttacks = 0;
    std::int64_t cardsToDraw = 0;
    std::int64_t healAmount = 0;
    std::int64_t flowGain = 0;
    // Stat key ("atk", "slashDef", ...) -> gain made during this evaluation.
    OrderedMap<std::string, std::int64_t> statGains;
    std::vector<std::string> messages;

    bool hasEffects() const {
        return returnToHand || extraAttacks > 0 || cardsToDraw > 0 || healAmount > 0 || flowGain > 0 ||
               !statGains.empty();
    }
};

// The HP `killer` heals on each kill by its card's "heal_on_kill" effects
// (the heal processOnKillEffects reports), for those that weigh a kill ahead.
std::int64_t healOnEachKill(const UnitOnBoard& killer);

// Evaluates the killer's "on_kill" card effects for one kill. One per match.
class OnKillSystem {
public:
    explicit OnKillSystem(LogCallback log = {}) : log_(std::move(log)) {}

    // Raises the killer's permanent bonuses as a side effect; `killed` only
    // names the victim in the first diagnostic line.
    OnKillResult processOnKillEffects(UnitOnBoard& killer, const UnitOnBoard& killed);

private:
    using StatMap = OrderedMap<std::string, std::int64_t>;

    void applyPermanentBuff(UnitOnBoard& killer, const CardEffect& effect, OnKillResult& result);
    static StatMap parseBuffValue(const std::optional<Json>& value);
    // `cap` 0 or less means no cap.
    StatMap applyPermanentBuffsWithCap(UnitOnBoard& unit, const StatMap& buffs, std::int64_t cap);
    static std::int64_t getCurrentStatBonus(const UnitOnBoard& unit, std::string_view stat);
    static void applyStatBonus(UnitOnBoard& unit, std::string_view stat, std::int64_t amount);
    // "+2 ATK, +1 Slash DEF".
    static std::string formatBuffs(const StatMap& gains);
    // Builds the line only when someone listens.
    template <class Build>
    void log(Build&& build) const {
        if (log_) logWithPrefix(log_, kOnKillLogPrefix, build());
    }

    LogCallback log_;
};

}  // namespace veyra
