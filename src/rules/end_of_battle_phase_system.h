#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/ordered.h"
#include "base/random_source.h"
#include "model/unit/unit_on_board.h"
#include "base/log_sink.h"

namespace veyra {

inline constexpr const char* kTriggerEndOfBattlePhase = "end_of_battle_phase";
inline constexpr const char* kEndOfBattlePhaseLogPrefix = "[EndOfBattlePhaseSystem] ";
inline constexpr const char* kHealPulseVfx = "heal_pulse";

// What the end-of-battle pass did, for display. HP changes are already made.
struct EndOfBattlePhaseResult {
    // Unit id -> HP actually gained (a later heal of the same unit replaces it).
    OrderedMap<std::string, std::int64_t> heals;
    // Unit id -> damage dealt (a later entry for the same unit replaces it).
    OrderedMap<std::string, std::int64_t> damage;
    std::vector<std::string> messages;
    // Unit id -> visual effect to play on it.
    OrderedMap<std::string, std::string> vfxByUnitId;
};

// Runs every unit's "end_of_battle_phase" effects once at the end of a battle
// phase, changing current HP itself. One per match.
class EndOfBattlePhaseSystem {
public:
    // `random` breaks ties between equally wounded allies; it must outlive the system.
    explicit EndOfBattlePhaseSystem(RandomSource& random, LogCallback log = {})
        : random_(&random), log_(std::move(log)) {}

    // `units`: every unit on the board, in board order.
    EndOfBattlePhaseResult processEndOfBattlePhaseEffects(const std::vector<std::shared_ptr<UnitOnBoard>>& units);

    // The first entry of the wrong kind in a "heal_lowest_hp_ally" value of
    // the card (its text names the key); nothing for any other effect.
    static std::optional<std::string> cardDataProblem(const CardModel& card, const CardEffect& effect);

private:
    struct DamageRecord {
        std::string unitId;
        std::int64_t amount = 0;
        std::string message;
    };
    struct HealRecord {
        std::string unitId;
        std::int64_t hpGained = 0;
        std::string message;
    };

    std::optional<HealRecord> processHealLowestHpAlly(const UnitOnBoard& healer,
                                                      const std::vector<std::shared_ptr<UnitOnBoard>>& units,
                                                      const CardEffect& effect);
    std::vector<DamageRecord> processDamageAllEnemies(const UnitOnBoard& source,
                                                      const std::vector<std::shared_ptr<UnitOnBoard>>& units,
                                                      const CardEffect& effect);
    // An integer, a real cut toward zero, or a map's first present entry of
    // "amount", "damage", "heal_amount" read the same way (0 for another kind);
    // anything else 0.
    static std::int64_t parseIntValue(const std::optional<Json>& value);
    // Builds the line only when someone listens.
    template <class Build>
    void log(Build&& build) const {
        if (log_) logWithPrefix(log_, kEndOfBattlePhaseLogPrefix, build());
    }

    RandomSource* random_;
    LogCallback log_;
};

}  // namespace veyra
