// Where the AI puts a unit it summons: the free cells of its deployment zone,
// weighed by the enemy objectives, cover for its own champion, the distance
// to enemy units by the card's role, and depth in the zone.

#include <algorithm>
#include <cstdlib>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_objectives.h"
#include "ai/ai_scoring_support.h"
#include "ai/ai_tactics.h"
#include "ai/territory_scoring.h"
#include "model/board/board_layout.h"
#include "model/board/board_queries.h"
#include "model/match/game_state.h"

namespace veyra {

namespace {

constexpr std::int64_t kBoardCells = 15;

double manhattan(const Position& a, const Position& b) {
    return static_cast<double>(std::llabs(a.row - b.row) + std::llabs(a.col - b.col));
}

bool objectiveInPlay(const KnownObjective& objective) {
    return objective.present() && objective.unit->currentHp > 0 && objective.confidence > 0.1;
}

// The one compound cell that leads to the gate (units step along rows and
// columns, and the inner wall row is open at the gate only).
Position cellInsideOwnGate(Player player) {
    const Position gate = getCompoundGate(player);
    return Position(gate.row + (player == Player::player1 ? 1 : -1), gate.col);
}

}  // namespace

std::vector<Position> AITactics::getValidSummonPositions(const GameState& state, Player player) {
    std::vector<Position> cells;
    try {
        for (std::int64_t row = 0; row < kBoardCells; ++row) {
            for (std::int64_t col = 0; col < kBoardCells; ++col) {
                const Position cell(row, col);
                if (isInDeploymentZone(cell, player) && !state.units.contains(cell)) cells.push_back(cell);
            }
        }
    } catch (...) {
        AIDecisionLogger::logError("Exception getting valid summon positions", std::current_exception());
    }
    return cells;
}

std::optional<Position> AITactics::chooseBestSummonPosition(Player player, const CardModel& card,
                                                            const AIPersonality* personality,
                                                            const std::vector<Position>& candidates,
                                                            const GameState& state) {
    if (candidates.empty()) return std::nullopt;
    try {
        const AIPersonality& p = scoring::personalityOr(personality);
        const AIRole role = AICardEvaluator::getRole(card);
        const bool striker = role == AIRole::attacker || role == AIRole::finisher;
        const bool guard = role == AIRole::defender || role == AIRole::support;

        const KnownObjective enemyChampion = knownEnemyChampion(state, player);
        const KnownObjective enemyCastle = knownEnemyCastle(state, player);
        const auto& ownChampion = state.playerState(player).championUnit;
        const bool guardOwnChampion = ownChampion && ownChampion->currentHp > 0;

        // Enemy units proper: champions and buildings are objectives, not
        // units to keep clear of or to engage.
        std::vector<AIUnitMemory> enemies;
        for (AIUnitMemory& memory : state.getKnownEnemyUnitsForAI(player)) {
            if (memory.unit->category == UnitCategory::unit && memory.unit->currentHp > 0)
                enemies.push_back(std::move(memory));
        }

        const bool sealsGate = card.stats && card.stats->isStructure;
        const Position insideGate = cellInsideOwnGate(player);
        auto score = [&](const Position& cell, ScoreBreakdown& breakdown) {
            if (objectiveInPlay(enemyChampion)) {
                const double d = manhattan(cell, enemyChampion.cell);
                breakdown.add("champion_proximity", (10.0 - d) * (striker ? 2.0 : 1.0) *
                                                        p.positioning.championProximityWeight *
                                                        enemyChampion.confidence);
            }
            if (objectiveInPlay(enemyCastle)) {
                const double d = manhattan(cell, enemyCastle.cell);
                breakdown.add("castle_proximity",
                              (10.0 - d) * 0.5 * p.targeting.castlePriority * enemyCastle.confidence);
            }
            if (guardOwnChampion) {
                const double d = manhattan(cell, ownChampion->position);
                breakdown.add("our_champion_defense", (10.0 - d) * (guard ? 1.5 : 0.3) * p.positioning.safetyWeight);
            }
            if (!enemies.empty()) {
                double nearest = 99.0;
                for (const AIUnitMemory& enemy : enemies)
                    nearest = std::min(nearest, scoring::weightedDistance(manhattan(cell, enemy.position),
                                                                          enemy.confidence));
                if (guard) {
                    breakdown.add("enemy_safety", nearest * 0.5 * p.positioning.safetyWeight);
                } else {
                    breakdown.add("enemy_engagement", (10.0 - nearest) * 0.3 * p.strategy.aggressionLevel);
                }
            }
            const double depth = static_cast<double>(TerritoryScoring::rowsFromOwnEdge(cell.row, player));
            breakdown.add("forward_bias", depth * 0.3 * p.positioning.forwardBias);
            // A structure never leaves its cell: inside the gate it shuts the
            // compound, and every unit summoned after it stood there for the
            // rest of the match (the enemy's Tower, meanwhile, wore the side
            // down).
            if (sealsGate && cell == insideGate) breakdown.add("seals_own_gate", -100.0);
        };

        // Ranked by totals; the chosen cell's terms are named in a second
        // pass for the log (the same terms in the same order, so the same
        // total).
        scoring::BestChoice best;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            ScoreBreakdown breakdown = ScoreBreakdown::totalOnly();
            score(candidates[i], breakdown);
            best.consider(i, breakdown.total);
        }

        // Scores are sums of finite terms, so some cell always wins; the
        // first cell stands in should that ever not hold.
        const Position chosen = best.index() ? candidates[*best.index()] : candidates.front();
        ScoreBreakdown breakdown;
        score(chosen, breakdown);
        const ScoredOption logged = scoring::toOption(chosen.toString(), breakdown);
        AIDecisionLogger::logPositionScores(&logged);
        return chosen;
    } catch (...) {
        AIDecisionLogger::logError("Exception choosing summon position", std::current_exception());
        return candidates.front();
    }
}

}  // namespace veyra
