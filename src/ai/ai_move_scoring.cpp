// Where an AI unit moves in its battle step: each reachable cell is scored by
// approach to the enemy objectives, engagement, protection of the own
// champion and castle, retreat when hurt, formation and aggression, then by
// the safety, terrain and territory terms.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_move_context.h"
#include "ai/ai_scoring_support.h"
#include "ai/ai_tactics.h"
#include "base/numeric.h"
#include "model/board/board_layout.h"
#include "model/match/flow.h"
#include "model/match/game_state.h"
#include "model/unit/combat_system.h"

namespace veyra {

using move_scoring::distance;
using move_scoring::MoveContext;

namespace {

// How much better than its own cell a cell below the no-move limit must
// score for the champion to move there.
constexpr double kChampionEscapeMargin = 20.0;

bool inPlay(const KnownObjective& objective, double minConfidence) {
    return objective.present() && objective.unit->currentHp > 0 && objective.confidence > minConfidence;
}

bool alive(const UnitPtr& piece) { return piece && piece->currentHp > 0; }

double urgencyForTurn(std::int64_t turn) {
    if (turn < 5) return 1.5;
    if (turn < 10) return 3.0;
    if (turn < 15) return 5.0;
    return 8.0;
}

double retreatThreshold(const MoveContext& c) {
    const double base = c.personality.strategy.retreatHealthThreshold;
    if (c.isChampion) return std::max(base + 0.15, 0.4);
    if (c.role == AIRole::defender || c.role == AIRole::support) return base + 0.1;
    if (c.role == AIRole::finisher) return base - 0.1;
    return base;
}

// A piece that never leaves its cell other than the castle: a building, or a
// summoned structure (which the match keeps as a unit: it takes battle turns
// and strikes from where it stands).
bool standsForGood(const UnitOnBoard& piece) {
    if (isCastleCard(*piece.card)) return false;
    return piece.category == UnitCategory::building || (piece.card->stats && piece.card->stats->isStructure);
}

// A stationary piece stirs only when a visible enemy is close.
bool enemyCloseInView(const MoveContext& c) {
    return std::any_of(c.known.begin(), c.known.end(), [&](const AIUnitMemory& m) {
        return m.isVisible && m.unit->currentHp > 0 && distance(m.position, c.unit.position) < 3;
    });
}

// Whether the side's pool holds all the Flow that a side that never spends
// would hold since its turn before `turn` began (each side's Flow is in view).
bool spentNoFlow(const PlayerState& side, std::int64_t turn) {
    if (turn < 2) return false;
    std::int64_t never = calculateFlowAfterTurnStart(0, 1);
    for (std::int64_t t = 2; t < turn; ++t) never = calculateFlowAfterTurnStart(never, t);
    return side.flow >= never;
}

void buildContext(MoveContext& c) {
    const CardModel& card = *c.unit.card;
    c.style = AICardEvaluator::getMovementStyle(card);
    c.role = AICardEvaluator::getRole(card);
    c.isChampion = c.unit.category == UnitCategory::champion;
    const double maxHp = card.stats ? static_cast<double>(card.stats->hp) : 10.0;
    c.hpRatio = static_cast<double>(c.unit.currentHp) / maxHp;
    c.hurt = c.hpRatio < retreatThreshold(c);
    c.known = c.state.getKnownEnemyUnitsForAI(c.player);
}

void finishContext(MoveContext& c, StrategicStance given) {
    if (c.style == AIMovementStyle::aggressive) {
        c.stance = StrategicStance::aggressive;
    } else if (c.style == AIMovementStyle::defensive) {
        c.stance = StrategicStance::defensive;
    } else {
        c.stance = given;
    }
    if (c.hurt) c.stance = StrategicStance::defensive;
    c.aggression = c.personality.timing.getAggressionForTurn(c.state.turnNumber);
    c.urgency = urgencyForTurn(c.state.turnNumber);
    for (const AIUnitMemory& m : c.known) {
        if (m.unit->currentHp > 0 &&
            (m.unit->category == UnitCategory::unit || m.unit->category == UnitCategory::champion))
            c.fighters.push_back(m);
        if (m.unit->currentHp > 0 && standsForGood(*m.unit) && m.confidence > 0.1 &&
            AICardEvaluator::getMustRemove(*m.unit->card))
            c.mustRemove.push_back(m);
    }
    c.enemyChampion = knownEnemyChampion(c.state, c.player);
    c.enemyCastle = knownEnemyCastle(c.state, c.player);
    // Out in the field a unit beside the enemy champion still holds it (the
    // champion strikes it rather than walking on); by its castle it is the
    // castle that the unit can strike instead.
    c.feedsChampionByItsCastle = inPlay(c.enemyChampion, 0.1) && inPlay(c.enemyCastle, 0.1) &&
                                 distance(c.enemyChampion.cell, c.enemyCastle.cell) <= 2 &&
                                 AITactics::onlyFeeds(c.unit, *c.enemyChampion.unit);
    const PlayerState& own = c.state.playerState(c.player);
    c.ownChampion = own.championUnit;
    c.ownCastle = own.castleUnit;
    for (const UnitPtr& ally : c.state.getPlayerUnits(c.player))
        if (ally.get() != &c.unit && ally->currentHp >= 1) c.allies.push_back(ally);
    // An enemy that has done nothing at all (no Flow spent, no card in a
    // socket, no unit in view) has only its leaders and walls on the board:
    // the champion, kept home to guard the castle against what comes, waited
    // there while a few units at a time wore the enemy champion down (a side
    // that never acts fell in a median 10 cycles). It goes forward with them
    // then, unless it is hurt; the first Flow the enemy spends, card it
    // sockets or unit it shows sends it back. (A side that only saves its
    // Flow still sockets cards, and marching on it lost matches.)
    const PlayerState& enemy = c.state.playerState(opponentOf(c.player));
    if (c.isChampion && !c.hurt && enemy.occupiedSocketCount() == 0 && spentNoFlow(enemy, c.state.turnNumber)) {
        c.enemyIdle = std::none_of(c.fighters.begin(), c.fighters.end(),
                                   [](const AIUnitMemory& f) { return f.unit->category == UnitCategory::unit; });
    }
    move_scoring::collectThreats(c);
    if (alive(c.ownCastle)) {
        for (const AIUnitMemory& f : c.fighters) {
            if (!f.isVisible || distance(f.position, c.ownCastle->position) > 2) continue;
            if (!c.castleRaider || distance(f.position, c.unit.position) < distance(c.castleRaider->position, c.unit.position))
                c.castleRaider = &f;
        }
    }
}

// The nearest fighter from a cell, a fighter seen long ago counting as farther.
double nearestFighter(const MoveContext& c, const Position& cell) {
    double best = 99.0;
    for (const AIUnitMemory& f : c.fighters)
        best = std::min(best, scoring::weightedDistance(static_cast<double>(distance(cell, f.position)), f.confidence));
    return best;
}

struct Centroid {
    double row = 7.0;
    double col = 7.0;
};

Centroid fighterCentroid(const MoveContext& c) {
    double weight = 0.0, rows = 0.0, cols = 0.0;
    for (const AIUnitMemory& f : c.fighters) {
        weight += f.confidence;
        rows += static_cast<double>(f.position.row) * f.confidence;
        cols += static_cast<double>(f.position.col) * f.confidence;
    }
    if (weight == 0.0) return {};
    return {rows / weight, cols / weight};
}

double straightLine(const Position& cell, const Centroid& point) {
    return std::hypot(static_cast<double>(cell.row) - point.row, static_cast<double>(cell.col) - point.col);
}

// Own pieces other than the moving one, alive, within `limit` of the cell.
std::int64_t alliesNear(const MoveContext& c, const Position& cell, std::int64_t limit, bool withBuildings) {
    std::int64_t count = 0;
    for (const UnitPtr& ally : c.allies) {
        if (!withBuildings && ally->category == UnitCategory::building) continue;
        if (distance(ally->position, cell) <= limit) ++count;
    }
    return count;
}

void addApproachAndGuardTerms(const MoveContext& c, const Position& cell, ScoreBreakdown& b) {
    const PositioningConfig& pos = c.personality.positioning;
    const TargetingConfig& tgt = c.personality.targeting;
    const double safety = pos.safetyWeight;
    const double urgency = c.urgency;
    const Position& here = c.unit.position;
    const bool striker = c.role == AIRole::attacker || c.role == AIRole::finisher;

    // The pulls toward the enemy's objectives are for the other units: the
    // champion is the side's own win condition, and marched at the enemy it
    // walks into their reach. It keeps to its guard terms and fights what
    // comes to it, unless the enemy is idle (see finishContext).
    const bool pulledForward = !c.isChampion || c.enemyIdle;

    if (pulledForward && inPlay(c.enemyChampion, 0.1)) {
        const auto dc = distance(cell, c.enemyChampion.cell);
        const auto du = distance(here, c.enemyChampion.cell);
        const double conf = c.enemyChampion.confidence;
        if (dc < du) b.add("closer_to_champion", double(du - dc) * 30.0 * tgt.championPriority * urgency * conf);
        if (c.feedsChampionByItsCastle && dc <= 2) {
            // Beside the champion it will not strike (see onlyFeeds) it is no
            // use: it stood there, stepping from one side of the champion to
            // the other each turn, beside a castle it could have struck.
        } else if (dc == 1) {
            b.add("champion_adjacent", tgt.championPriority * 100.0 * urgency * conf);
        } else if (dc <= 2) {
            b.add("champion_in_range", tgt.championPriority * 50.0 * urgency * conf);
        } else if (dc <= 4) {
            b.add("champion_nearby", tgt.championPriority * 20.0 * urgency * conf);
        }
    }
    if (pulledForward && inPlay(c.enemyCastle, 0.1)) {
        const auto dc = distance(cell, c.enemyCastle.cell);
        const auto du = distance(here, c.enemyCastle.cell);
        const double conf = c.enemyCastle.confidence;
        if (dc < du) b.add("closer_to_castle", double(du - dc) * 15.0 * tgt.castlePriority * urgency * conf);
        if (dc == 1) {
            b.add("castle_adjacent", tgt.castlePriority * 40.0 * urgency * conf);
        } else if (dc <= 2) {
            b.add("castle_in_range", tgt.castlePriority * 25.0 * urgency * conf);
        }
    }

    // An enemy castle never seen (or seen too long ago) is no reason to
    // idle: a side whose leaders stay home behind their walls is never seen,
    // and the units stood about in their own half until the cap. They make
    // for the enemy compound's gate, where the castle stands behind, as for
    // a castle half known; at the gate they see in.
    const UnitPtr& theirCastle = c.state.playerState(opponentOf(c.player)).castleUnit;
    if (pulledForward && alive(theirCastle) && !inPlay(c.enemyCastle, 0.1)) {
        const Position gate = getCompoundGate(opponentOf(c.player));
        const auto dc = distance(cell, gate);
        const auto du = distance(here, gate);
        if (dc < du) b.add("closer_to_enemy_gate", double(du - dc) * 15.0 * tgt.castlePriority * urgency * 0.5);
    }

    // An enemy at the castle draws the units back: left alone it strikes the
    // castle down while they march on the enemy's leaders.
    if (pulledForward && c.castleRaider) {
        const auto dc = distance(cell, c.castleRaider->position);
        const auto du = distance(here, c.castleRaider->position);
        if (dc < du) b.add("closer_to_castle_raider", double(du - dc) * 30.0 * urgency);
        if (dc >= 1 && dc <= std::max<std::int64_t>(1, c.unit.attackRange)) b.add("castle_raider_in_range", 60.0 * urgency);
    }

    // A building that must go (one that wears down every piece of the side
    // each battle phase) draws the units like the castle does, and most where
    // they can strike it from: left alone it wins by attrition.
    if (pulledForward && !c.mustRemove.empty()) {
        const AIUnitMemory* nearest = nullptr;
        for (const AIUnitMemory& m : c.mustRemove)
            if (!nearest || distance(here, m.position) < distance(here, nearest->position)) nearest = &m;
        const auto dc = distance(cell, nearest->position);
        const auto du = distance(here, nearest->position);
        if (dc < du) b.add("closer_to_must_remove", double(du - dc) * 15.0 * urgency * nearest->confidence);
        if (dc >= 1 && dc <= std::max<std::int64_t>(1, c.unit.attackRange))
            b.add("must_remove_in_range", 40.0 * urgency * nearest->confidence);
    }

    // Early on, units seek out or keep clear of enemy fighters by role.
    if (pulledForward && c.state.turnNumber < 5 && !c.fighters.empty()) {
        const double bestNew = nearestFighter(c, cell);
        const double bestCur = nearestFighter(c, here);
        if (striker && bestNew < bestCur) b.add("engaging_enemy", (bestCur - bestNew) * 1.5 * tgt.unitPriority);
        if (striker && bestNew <= 2) b.add("enemy_in_attack_range", tgt.unitPriority * 4.0);
        if ((c.role == AIRole::defender || c.role == AIRole::support) && bestNew >= 2)
            b.add("safe_distance", bestNew * 0.5 * safety);
    }

    if (alive(c.ownChampion)) {
        const auto dc = distance(cell, c.ownChampion->position);
        const auto du = distance(here, c.ownChampion->position);
        if (c.stance == StrategicStance::defensive) {
            if (dc < du) b.add("protecting_champion", double(du - dc) * 8.0 * safety);
            if (dc <= 2) b.add("champion_guardian", safety * 12.0);
        } else if (c.role == AIRole::defender && dc <= 3) {
            b.add("defender_proximity", double(4 - dc) * 2.0 * safety);
        }
    }

    if (alive(c.ownCastle) && c.hurt) {
        const auto dc = distance(cell, c.ownCastle->position);
        const auto du = distance(here, c.ownCastle->position);
        if (dc < du) b.add("retreating_to_castle", double(du - dc) * 6.0 * safety * (c.isChampion ? 3.0 : 1.0));
        if (c.isChampion && dc <= 2) b.add("champion_castle_refuge", double(3 - dc) * 20.0 * safety);
    }
    if (c.isChampion && c.hurt) {
        const bool towardHome = c.player == Player::player1 ? cell.row > here.row : cell.row < here.row;
        if (towardHome) b.add("champion_retreat_to_base", double(std::llabs(here.row - cell.row)) * 15.0 * safety);
        const std::int64_t m = alliesNear(c, cell, 2, false);
        if (m > 0) b.add("champion_ally_protection", double(m) * 8.0 * safety);
    }
    if (c.isChampion && alive(c.ownCastle)) {
        const Position& castle = c.ownCastle->position;
        // With the enemy champion at the castle the castle is no cover: the
        // shield terms drew the champion to the far corner of its compound,
        // out of reach of a raider down to a few HP while the raider struck
        // the castle down. It stays within a step of striking it (the danger
        // terms still keep it out of the raider's own reach).
        const bool championRaids = c.castleRaider && c.castleRaider->unit->category == UnitCategory::champion;
        if (championRaids &&
            distance(cell, c.castleRaider->position) > c.unit.attackRange + c.unit.effectiveMoveWithItems() + 1)
            b.add("far_from_castle_raider", -20.0 * safety);
        if (!c.fighters.empty() && !championRaids) {
            const Centroid centroid = fighterCentroid(c);
            const double distCell = straightLine(cell, centroid);
            const double distCastle = straightLine(castle, centroid);
            if (distCell > distCastle) b.add("castle_shield", (distCell - distCastle) * 5.0 * safety);
            const bool homeSide = c.player == Player::player1 ? cell.row > castle.row : cell.row < castle.row;
            if (std::llabs(cell.col - castle.col) <= 1 && homeSide) b.add("behind_castle", safety * 15.0);
        }
        const auto dc = distance(cell, castle);
        if (dc <= 2) b.add("near_castle", double(3 - dc) * 4.0 * safety);
    }

    if (pulledForward && c.style == AIMovementStyle::flanking && c.enemyChampion.present() && c.enemyChampion.confidence > 0.3) {
        const Position& target = c.enemyChampion.cell;
        if (cell.row != target.row && cell.col != target.col && distance(cell, target) < distance(here, target))
            b.add("flanking_approach", pos.flankingBonus * 8.0 * c.enemyChampion.confidence);
    }
    if (alliesNear(c, cell, 1, true) >= 2) b.add("crowded_position", pos.clusterPenalty * -5.0);

    if (pulledForward && (c.stance == StrategicStance::aggressive || striker)) {
        if (inPlay(c.enemyChampion, 0.2)) {
            const double value = double(10 - distance(cell, c.enemyChampion.cell)) * 4.0 * c.aggression *
                                 c.enemyChampion.confidence;
            if (value > 0) b.add("aggro_champion_proximity", value);
        }
        const std::int64_t advanced = c.player == Player::player1 ? here.row - cell.row : cell.row - here.row;
        const double value = double(advanced) * 3.0 * pos.forwardBias * c.aggression;
        if (value > 0) b.add("aggressive_advance", value);
    }
    if (cell == here) b.add("stay_still", -1.0);
}

void scoreMove(const MoveContext& c, const Position& cell, ScoreBreakdown& b) {
    addApproachAndGuardTerms(c, cell, b);
    move_scoring::addSafetyAndTerritoryTerms(c, cell, b);
}

// The context in which the champion's danger is read: that of its cautious
// stance, whatever stance the side is in.
MoveContext dangerContext(Player player, const AIPersonality& personality, const GameState& state,
                          const UnitOnBoard& unit) {
    MoveContext c(player, personality, state, unit);
    buildContext(c);
    finishContext(c, StrategicStance::defensive);
    return c;
}

}  // namespace

std::vector<Position> AITactics::cellsWhereTheChampionFalls(Player player, const AIPersonality* personality,
                                                            const GameState& state, const UnitOnBoard& champion,
                                                            const std::vector<Position>& cells) {
    const MoveContext context = dangerContext(player, scoring::personalityOr(personality), state, champion);
    std::vector<Position> falls;
    if (!context.isChampion) return falls;
    for (const Position& cell : cells)
        if (move_scoring::championDanger(context, cell) >= champion.currentHp) falls.push_back(cell);
    return falls;
}

bool AITactics::counterLeavesTheChampionToFall(Player player, const AIPersonality* personality,
                                               const GameState& state, const UnitOnBoard& champion,
                                               const UnitOnBoard& target) {
    try {
        if (champion.category != UnitCategory::champion || champion.currentHp <= 0) return false;
        const CombatResult exchange = predictCombat(champion, target);
        const std::int64_t hpAfter = scoring::hpAfterExchange(champion, target, exchange);
        if (hpAfter <= 0 || hpAfter >= champion.currentHp) return false;
        const MoveContext context = dangerContext(player, scoring::personalityOr(personality), state, champion);
        const std::size_t here = move_scoring::cellIndex(champion.position);
        std::int64_t before = 0;
        std::int64_t after = 0;
        for (const move_scoring::Threat& t : context.championDangers) {
            if (!t.strikes.test(here)) continue;
            const std::int64_t blow = roundHalfAway(static_cast<double>(t.damage) * t.confidence);
            before += blow;
            if (!(exchange.defenderDied && t.cell == target.position)) after += blow;
        }
        return before < champion.currentHp && after >= hpAfter;
    } catch (...) {
        AIDecisionLogger::logError("Exception weighing the champion's counter", std::current_exception());
        return false;
    }
}

bool AITactics::fallOpensTheWayToTheChampion(Player player, const AIPersonality* personality,
                                             const GameState& state, const UnitOnBoard& champion,
                                             const UnitOnBoard& target) {
    try {
        if (champion.category != UnitCategory::champion || champion.currentHp <= 0) return false;
        const CombatResult exchange = predictCombat(champion, target);
        if (!exchange.defenderDied) return false;
        const std::int64_t hpAfter = scoring::hpAfterExchange(champion, target, exchange);
        if (hpAfter <= 0) return false;
        const AIPersonality& chosen = scoring::personalityOr(personality);
        const MoveContext now = dangerContext(player, chosen, state, champion);
        // Where it falls next turn anyway, the blow changes nothing.
        if (move_scoring::championDanger(now, champion.position) >= champion.currentHp) return false;
        // The same reckoning on a copy of the board with the target gone.
        const std::shared_ptr<GameState> probe = state.clone();
        const auto felled = probe->units.find(target.position);
        const auto self = probe->units.find(champion.position);
        if (felled == probe->units.end() || self == probe->units.end()) return false;
        const UnitPtr gone = felled->second;
        const UnitPtr stand = self->second;
        probe->removeUnit(gone);
        const MoveContext opened = dangerContext(player, chosen, *probe, *stand);
        return move_scoring::championDanger(opened, champion.position) >= hpAfter;
    } catch (...) {
        AIDecisionLogger::logError("Exception weighing the way the champion's blow opens", std::current_exception());
        return false;
    }
}

std::optional<Position> AITactics::chooseBestMovePosition(Player player, const AIPersonality* personality,
                                                          const std::vector<Position>& candidates,
                                                          StrategicStance stance, const GameState& state,
                                                          const UnitOnBoard& unit) {
    if (candidates.empty()) return std::nullopt;
    try {
        MoveContext context(player, scoring::personalityOr(personality), state, unit);
        buildContext(context);
        if (context.style == AIMovementStyle::stationary && !enemyCloseInView(context)) return std::nullopt;
        finishContext(context, stance);
        context.bestAdvance = move_scoring::rowsAdvanced(player, unit.position, candidates.front());
        for (const Position& cell : candidates)
            context.bestAdvance =
                std::max(context.bestAdvance, move_scoring::rowsAdvanced(player, unit.position, cell));
        if (context.isChampion) {
            const auto seen = [&](const Position& cell) {
                return context.enemySight.test(move_scoring::cellIndex(cell));
            };
            context.inSightCell = seen(unit.position) || std::any_of(candidates.begin(), candidates.end(), seen);
        }

        // Candidates are ranked by their totals; the terms are named again
        // for the chosen cell only, which is all the log shows. Scoring is a
        // function of the context and the cell, so the second pass gives the
        // same terms and total.
        scoring::BestChoice best;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            ScoreBreakdown breakdown = ScoreBreakdown::totalOnly();
            scoreMove(context, candidates[i], breakdown);
            best.consider(i, breakdown.total);
        }

        // The choice is logged before the no-move test below, so a logged
        // cell may be one the unit then does not take.
        if (best.index()) {
            const Position& cell = candidates[*best.index()];
            ScoreBreakdown breakdown;
            scoreMove(context, cell, breakdown);
            const ScoredOption chosen = scoring::toOption(cell.toString(), breakdown);
            AIDecisionLogger::logPositionScores(&chosen);
        }

        if (!best.index()) return std::nullopt;
        // The penalty for standing in the own base is there to take the
        // units out; it does not count toward the limit below. Counted, it
        // held a unit that could not leave the base this turn (the gate
        // ahead of it taken) where it stood, most often on the cell inside
        // its own gate, and the units behind it waited there with it.
        const double stayLimit = -10.0 + move_scoring::baseStagnation(context, candidates[*best.index()]);
        if (best.score() < stayLimit) {
            // Below the limit a unit stays. But the champion's own cell can
            // be worse than the best move: every cell an enemy can strike
            // scores below the limit for a champion below half its HP, so
            // with no cell out of reach it stayed where it stood, however
            // much worse, and was struck down there. It moves when the best
            // cell beats its own by a clear margin.
            if (!context.isChampion) return std::nullopt;
            ScoreBreakdown here = ScoreBreakdown::totalOnly();
            scoreMove(context, unit.position, here);
            if (best.score() <= here.total + kChampionEscapeMargin) return std::nullopt;
            AIDecisionLogger::log(unit.card->name + "'s own cell scores " + formatOneDecimal(here.total) +
                                  " - moving to the better cell");
        }
        return candidates[*best.index()];
    } catch (...) {
        AIDecisionLogger::logError("Exception choosing move position", std::current_exception());
        return candidates.front();
    }
}

}  // namespace veyra
