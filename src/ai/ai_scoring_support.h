#pragma once

// Helpers shared by the tactical scorers' sources (not part of the library's
// interface): the candidate choice, the log order and the personality lookup.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "model/unit/combat_system.h"
#include "rules/combat_trigger_system.h"

namespace veyra::scoring {

// The personality a scorer works with: the one given, else the built-in one.
inline const AIPersonality& personalityOr(const AIPersonality* personality) {
    if (personality) return *personality;
    static const AIPersonality fallback = AIPersonality::defaultPersonality();
    return fallback;
}

// What the attacker takes in the exchange `exchange` predicts: the blow's
// return damage and, when the target survives, the counter its when-attacked
// effects strike back with from where the attacker stands.
inline std::int64_t damageTakenInExchange(const UnitOnBoard& attacker, const UnitOnBoard& target,
                                          const CombatResult& exchange) {
    std::int64_t taken = exchange.toAttacker;
    if (!exchange.defenderDied) {
        const std::int64_t distance = attacker.position.chebyshevDistanceTo(target.position);
        taken += CombatTriggerSystem::processWhenAttackedEffects(attacker, distance, target).counterDamage;
    }
    return taken;
}

// The attacker's HP once the exchange is over: lifesteal heals before the
// counter lands, to full HP at most (as any heal does).
inline std::int64_t hpAfterExchange(const UnitOnBoard& attacker, const UnitOnBoard& target,
                                    const CombatResult& exchange) {
    const std::int64_t healed = exchange.lifesteal > 0
                                    ? std::min(attacker.currentHp + exchange.lifesteal, attacker.maxHp())
                                    : attacker.currentHp;
    return healed - damageTakenInExchange(attacker, target, exchange);
}

// Keeps the first candidate with the strictly highest score. The best starts
// at minus infinity and a score that is not a number never compares higher,
// so it never wins.
class BestChoice {
public:
    void consider(std::size_t index, double score) {
        if (score > bestScore_) {
            bestScore_ = score;
            best_ = index;
        }
    }
    std::optional<std::size_t> index() const { return best_; }
    double score() const { return bestScore_; }

private:
    std::optional<std::size_t> best_{};
    double bestScore_ = -std::numeric_limits<double>::infinity();
};

// The options highest score first, equal scores in their list order. A score
// that is not a number sorts with minus infinity, which keeps the order well
// defined for the sort.
inline std::vector<ScoredOption> sortedForLog(const std::vector<ScoredOption>& options) {
    auto key = [](double score) { return std::isnan(score) ? -std::numeric_limits<double>::infinity() : score; };
    std::vector<ScoredOption> sorted = options;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const ScoredOption& a, const ScoredOption& b) { return key(a.score) > key(b.score); });
    return sorted;
}

// The first option in `sorted` that the predicate accepts, or null.
template <typename Predicate>
const ScoredOption* firstWhere(const std::vector<ScoredOption>& sorted, Predicate&& accepts) {
    for (const ScoredOption& option : sorted)
        if (accepts(option)) return &option;
    return nullptr;
}

inline ScoredOption toOption(std::string description, const ScoreBreakdown& breakdown) {
    ScoredOption option;
    option.description = std::move(description);
    option.score = breakdown.total;
    option.breakdown = breakdown.factors;
    return option;
}

// A distance divided by how sure the AI is of the enemy's place, the
// certainty kept within 0.3 to 1.0: a unit seen long ago counts as farther.
inline double weightedDistance(double distance, double confidence) {
    return distance / std::min(1.0, std::max(0.3, confidence));
}

}  // namespace veyra::scoring
