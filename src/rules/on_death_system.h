#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "model/unit/unit_on_board.h"
#include "base/log_sink.h"

namespace veyra {

inline constexpr const char* kTriggerOnDeath = "on_death";
inline constexpr const char* kOnDeathLogPrefix = "[OnDeathSystem] ";

// How a unit died.
struct DeathContext {
    bool byDamage = false;
    bool byCombat = false;
    bool bySpell = false;
    bool byDestroy = false;
    // The unit that killed it.
    std::shared_ptr<UnitOnBoard> killer;

    // Died of damage in combat, at the hands of `killer`.
    static DeathContext combat(std::shared_ptr<UnitOnBoard> killer);
};

// What a dead unit's "on_death" effects ask for. Nothing is applied here: the
// caller decides what it carries out.
struct OnDeathResult {
    bool returnToHand = false;
    std::int64_t damageToAllEnemies = 0;
    std::int64_t damageToKiller = 0;
    std::int64_t cardsToDraw = 0;
    // Card ids of tokens to summon, in effect order.
    std::vector<std::string> tokenIds;
    std::int64_t explosionDamage = 0;
    std::vector<std::string> messages;

    bool hasEffects() const {
        return returnToHand || damageToAllEnemies > 0 || damageToKiller > 0 || cardsToDraw > 0 ||
               explosionDamage > 0 || !tokenIds.empty();
    }
};

// Evaluates a dead unit's "on_death" card effects against how it died. One
// per match.
class OnDeathSystem {
public:
    explicit OnDeathSystem(LogCallback log = {}) : log_(std::move(log)) {}

    OnDeathResult processOnDeathEffects(const UnitOnBoard& deadUnit, const DeathContext& context);

private:
    bool checkCondition(const Json& condition, const DeathContext& context);
    // Builds the line only when someone listens.
    template <class Build>
    void log(Build&& build) const {
        if (log_) logWithPrefix(log_, kOnDeathLogPrefix, build());
    }

    LogCallback log_;
};

}  // namespace veyra
