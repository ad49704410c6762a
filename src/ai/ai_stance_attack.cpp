// Which stance the side plays, whether a unit attacks at all, whom it attacks
// and with which damage type.

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_move_context.h"
#include "ai/ai_scoring_support.h"
#include "ai/ai_tactics.h"
#include "ai/territory_scoring.h"
#include "model/board/path_finder.h"
#include "model/match/game_state.h"
#include "model/unit/combat_system.h"
#include "rules/aura_system.h"
#include "rules/on_kill_system.h"

namespace veyra {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Current HP over the card's printed HP (`fallbackHp` when the card has no
// stats), as a real division; 1.0 for a missing piece.
double healthRatio(const UnitOnBoard* piece, double fallbackHp) {
    if (!piece) return 1.0;
    const double maxHp = piece->card->stats ? static_cast<double>(piece->card->stats->hp) : fallbackHp;
    return static_cast<double>(piece->currentHp) / maxHp;
}

// The smaller ratio; a ratio that is not a number makes the answer not a
// number, so no threshold test passes on it.
double smaller(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return kNaN;
    return std::min(a, b);
}

// Limits `value` to 1..upper. An empty range is a fault of the data (a unit
// without attack) and is reported rather than quietly answered.
std::int64_t limitFromOne(std::int64_t value, std::int64_t upper) {
    if (upper < 1) {
        throw std::invalid_argument("Invalid range: 1 to " + std::to_string(upper) + " (upper limit below 1)");
    }
    return std::min(upper, std::max<std::int64_t>(1, value));
}

bool holds(const std::vector<AITargetPreference>& list, AITargetPreference value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool isChampion(const UnitOnBoard& unit) { return unit.category == UnitCategory::champion; }
bool isBuilding(const UnitOnBoard& unit) { return unit.category == UnitCategory::building; }

bool isDangerous(const UnitOnBoard& unit) {
    return AICardEvaluator::getMustRemove(*unit.card) || AICardEvaluator::getThreatLevel(*unit.card) > 7 ||
           unit.atk > 5;
}

UnitPtr firstLiving(const std::vector<UnitPtr>& targets) {
    for (const UnitPtr& target : targets)
        if (target && target->currentHp > 0) return target;
    return nullptr;
}

// Whether the attacker is left standing after the exchange as the match
// plays it: the defender strikes back even when the blow kills it (unless the
// attacker strikes first), shields, damage reduction and lifesteal count, and
// thorns hit back from a defender that survives.
struct ExchangeOutcome {
    bool defenderDies = false;
    bool attackerDies = false;
};

ExchangeOutcome predictOutcome(const UnitOnBoard& attacker, const UnitOnBoard& target) {
    const CombatResult exchange = predictCombat(attacker, target);
    const std::int64_t hpAfter =
        attacker.currentHp + exchange.lifesteal - scoring::damageTakenInExchange(attacker, target, exchange);
    return {exchange.defenderDied, hpAfter <= 0};
}

// A champion never trades itself away. An attack that kills it cannot win the
// match either: even when its blow fells the enemy champion, the counter
// makes it a double loss. So the exchange that wins is the one it survives.
bool championMustNotAttack(const UnitOnBoard& attacker, const UnitOnBoard& target) {
    return isChampion(attacker) && predictOutcome(attacker, target).attackerDies;
}

// A plain enemy unit (neither leader nor building) beyond the river that the
// unit's blow does not fell while the exchange kills the unit: out there the
// trade only hands the enemy a unit (against the rushes camped before their
// gate, most of the units lost fell that way, one at a time). A piece that
// must be removed counts too: it took such blows one at a time, a unit lost
// for each, and stood (a structure that harms the side every phase is still
// struck by the removal strike planned with the units acting after). In the
// own half every blow on a raider still goes in: the enemy there comes for
// the leaders.
bool onlyFeedsPlainUnitAbroad(const UnitOnBoard& attacker, const UnitOnBoard& target) {
    if (isChampion(attacker) || isChampion(target) || isBuilding(target) || isCastleCard(*target.card)) return false;
    if (TerritoryScoring::rowsFromOwnEdge(target.position.row, attacker.owner) <= 7) return false;
    const ExchangeOutcome outcome = predictOutcome(attacker, target);
    return outcome.attackerDies && !outcome.defenderDies;
}

void logOnlyFeeds(const UnitOnBoard& attacker, const UnitOnBoard& target) {
    if (isChampion(target) && predictCombat(attacker, target).toDefender > 1) {
        AIDecisionLogger::log(target.card->name + " heals back " + attacker.card->name +
                              "'s blow by felling it - not striking it");
        return;
    }
    AIDecisionLogger::log(attacker.card->name + " would only feed " + target.card->name + " - not striking it");
}

void logChampionBlocked(const UnitOnBoard& target) {
    AIDecisionLogger::log("CHAMPION ATTACK BLOCKED: Attacking " + target.card->name + " would kill our champion!");
}

// The pieces that give auras, copied once for all the cells one plan weighs
// (each rebuild places every aura afresh, so the copies serve again), and
// the aura system that rebuilds them around a unit on each cell.
struct AuraBoard {
    explicit AuraBoard(const GameState& state) : state(state) {}
    const GameState& state;
    AuraSystem auras;
    std::optional<AuraSystem::Units> givers;
};

// `stand`, a copy of `unit` moved to its cell, given the auras that reach it
// there: the buffs of an ally it walks away from (a neighbour's +1 ATK) stay
// behind. A champion that counted them walked up to the enemy champion for a
// felling blow, struck a point short, and fell to the units around it.
void takeAurasOfItsCell(const UnitPtr& stand, const UnitOnBoard& unit, AuraBoard& board) {
    if (stand->position == unit.position) return;
    if (!board.givers) {
        board.givers.emplace();
        for (const auto& [at, piece] : board.state.units) {
            if (piece && AuraSystem::givesAuras(*piece->card)) board.givers->push_back(piece->clone());
        }
    }
    AuraSystem::Units around;
    for (const UnitPtr& giver : *board.givers) {
        if (giver->id != unit.id) around.push_back(giver);
    }
    around.push_back(stand);
    board.auras.recalculateAuras(around, board.state.turnNumber, board.state.turnNumber);
}

UnitPtr standingAt(const UnitOnBoard& unit, const Position& cell, AuraBoard& board) {
    const UnitPtr stand = unit.clone();
    stand->position = cell;
    takeAurasOfItsCell(stand, unit, board);
    return stand;
}

// One blow in a joint strike: what it takes off the target, whether it fells
// it. None when the striker cannot reach the target from `cell`, its blow
// does nothing, or it is our champion and the exchange would kill it.
struct Blow {
    std::int64_t damage = 0;
    bool fells = false;
    bool strikerFalls = false;  // to the counter of a target it does not fell
};

std::optional<Blow> blowFrom(AuraBoard& board, const UnitOnBoard& striker, const Position& cell,
                             const UnitOnBoard& target) {
    if (striker.currentHp <= 0 || striker.hasAttacked || striker.isTapped || !striker.canDeclareAttacks())
        return std::nullopt;
    const UnitPtr stand = striker.clone();
    stand->position = cell;
    if (!stand->selectBestManifestForTarget(target.position)) return std::nullopt;
    takeAurasOfItsCell(stand, striker, board);
    const CombatResult exchange = predictCombat(*stand, target);
    const ExchangeOutcome outcome = predictOutcome(*stand, target);
    if (isChampion(striker) && outcome.attackerDies) return std::nullopt;
    if (exchange.toDefender <= 0) return std::nullopt;
    return Blow{exchange.toDefender, outcome.defenderDies, outcome.attackerDies && !outcome.defenderDies};
}

std::string optionalText(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : "none";
}

}  // namespace

std::string CombatPrediction::toString() const {
    return "CombatPrediction(" + attackerName + " -> " + targetName + ": ATK " + std::to_string(attackerAtk) +
           " vs DEF " + std::to_string(targetDef) + ", HP " + std::to_string(targetHp) + ", damage " +
           std::to_string(predictedDamage) + (willKill ? ", KILL" : "") + ", counter " +
           optionalText(counterDamage) + ", HP after counter " + optionalText(attackerHpAfterCounter) + ")";
}

StrategicStance AITactics::evaluateStrategicStance(Player player, const AIPersonality* personality,
                                                   const GameState& state) {
    try {
        const AIPersonality& p = scoring::personalityOr(personality);
        if (!p.strategy.adaptiveStance) return p.strategy.preferredStanceEnum();

        const PlayerState& own = state.playerState(player);
        const double ownRatio = smaller(healthRatio(own.castleUnit.get(), 20.0), healthRatio(own.championUnit.get(), 10.0));

        UnitPtr enemyCastle = state.getVisibleEnemyCastle(player);
        if (!enemyCastle) enemyCastle = state.getLastKnownEnemyCastle(player);
        UnitPtr enemyChampion = state.getVisibleEnemyChampion(player);
        if (!enemyChampion) enemyChampion = state.getLastKnownEnemyChampion(player);
        const double enemyRatio =
            smaller(healthRatio(enemyCastle.get(), 20.0), healthRatio(enemyChampion.get(), 10.0));

        if (ownRatio < p.strategy.structureHealthThreshold) return StrategicStance::defensive;
        if (enemyRatio < 0.3) return StrategicStance::aggressive;
        return StrategicStance::advancing;
    } catch (...) {
        AIDecisionLogger::logError("Exception evaluating stance", std::current_exception());
        return StrategicStance::advancing;
    }
}

// A unit whose blow takes at most 1 HP off the enemy champion and that falls
// to the exchange only feeds it: the champion (a first-striker with a heavy
// counter) gained a kill's experience from each such unit, levelled up and
// grew out of reach, then struck the castle down. Blows that fell it with
// the teammates' are planned before this choice and still go in. A champion
// that heals on each kill takes back that much from a unit it fells: a cheap
// unit that returns to the hand when it falls struck such a champion at the
// castle turn after turn for 2, and each kill healed the 2 and raised its
// level.
bool AITactics::onlyFeeds(const UnitOnBoard& attacker, const UnitOnBoard& target) {
    if (isChampion(attacker) || !isChampion(target)) return false;
    const ExchangeOutcome outcome = predictOutcome(attacker, target);
    const std::int64_t fed = std::max<std::int64_t>(1, healOnEachKill(target));
    return outcome.attackerDies && !outcome.defenderDies && predictCombat(attacker, target).toDefender <= fed;
}

bool AITactics::isMereObstacle(const UnitOnBoard& target) {
    return isBuilding(target) && !isCastleCard(*target.card) && !AICardEvaluator::getMustRemove(*target.card) &&
           !target.canDeclareAttacks();
}

bool AITactics::isAllyFocusedSupport(const CardModel& card) {
    if (AICardEvaluator::getRole(card) != AIRole::support) return false;
    using P = AITargetPreference;
    const auto prefs = AICardEvaluator::getTargetPreferences(card);
    const bool helpsAllies = holds(prefs, P::allyUnit) || holds(prefs, P::allyChampion);
    const bool hitsEnemies =
        holds(prefs, P::champion) || holds(prefs, P::castle) || holds(prefs, P::unit) || holds(prefs, P::building);
    return helpsAllies && !hitsEnemies;
}

std::pair<std::optional<std::string>, UnitPtr> AITactics::chooseBestAttackWithManifest(
    const UnitOnBoard& attacker, const AIPersonality* personality, const std::vector<UnitPtr>& targets) {
    UnitPtr target = chooseBestAttackTarget(attacker, personality, targets);
    if (!target) return {std::nullopt, nullptr};
    return {chooseBestAttackManifest(attacker, *target), target};
}

UnitPtr AITactics::chooseBestAttackTarget(const UnitOnBoard& attacker, const AIPersonality* personality,
                                          const std::vector<UnitPtr>& targets) {
    try {
        if (targets.empty()) return nullptr;
        std::vector<UnitPtr> living;
        for (const UnitPtr& target : targets)
            if (target && target->currentHp > 0) living.push_back(target);
        if (living.empty()) return nullptr;

        const AIPersonality& p = scoring::personalityOr(personality);
        const TargetingConfig& targeting = p.targeting;

        // The enemy champion first: any unit but our own champion strikes it
        // at once unless the blow only feeds it; our champion only when the
        // exchange cannot kill it.
        auto champion = std::find_if(living.begin(), living.end(), [](const UnitPtr& t) { return isChampion(*t); });
        if (champion != living.end()) {
            const UnitOnBoard& enemy = **champion;
            if (!isChampion(attacker)) {
                if (!onlyFeeds(attacker, enemy)) return *champion;
            } else if (!championMustNotAttack(attacker, enemy)) {
                return *champion;
            } else {
                logChampionBlocked(enemy);
            }
        }

        auto castle = std::find_if(living.begin(), living.end(), [](const UnitPtr& t) { return isCastleCard(*t->card); });
        if (castle != living.end() && targeting.castlePriority >= 0.5) return *castle;

        // A structure-minded personality holds back against harmless units.
        if (targeting.championPriority >= 2.0 || targeting.castlePriority >= 2.0) {
            const bool onlyPlainUnits = std::none_of(living.begin(), living.end(), [](const UnitPtr& t) {
                return isChampion(*t) || isCastleCard(*t->card);
            });
            const bool noneDangerous = std::none_of(living.begin(), living.end(), [](const UnitPtr& t) {
                return isDangerous(*t);
            });
            if (onlyPlainUnits && noneDangerous && targeting.unitPriority < 0.8) return nullptr;
        }

        const RiskToleranceConfig& risk = p.riskTolerance;
        const AIRole attackerRole = AICardEvaluator::getRole(*attacker.card);
        const bool attackerIsChampion = isChampion(attacker);
        const auto attackerPrefs = AICardEvaluator::getTargetPreferences(*attacker.card);

        // The log shows the chosen target's terms only.
        std::optional<ScoredOption> chosenOption;
        scoring::BestChoice best;
        for (std::size_t i = 0; i < living.size(); ++i) {
            const UnitOnBoard& target = *living[i];
            const CardModel& targetCard = *target.card;
            if (championMustNotAttack(attacker, target)) {
                // The enemy champion's line is already written above.
                if (!isChampion(target)) logChampionBlocked(target);
                continue;
            }
            if (onlyFeeds(attacker, target) || onlyFeedsPlainUnitAbroad(attacker, target)) {
                logOnlyFeeds(attacker, target);
                continue;
            }

            const std::int64_t damage = limitFromOne(attacker.atk - target.def, attacker.atk);
            const bool willKill = damage >= target.currentHp;
            std::optional<std::int64_t> counter;
            std::optional<std::int64_t> hpAfterCounter;
            if (!willKill && !isBuilding(target)) {
                counter = limitFromOne(target.atk - attacker.def, target.atk);
                hpAfterCounter = attacker.currentHp - *counter;
            }
            const double maxHp = targetCard.stats ? static_cast<double>(targetCard.stats->hp) : 10.0;
            const double hpFraction = static_cast<double>(target.currentHp) / maxHp;
            const std::int64_t threat = AICardEvaluator::getThreatLevel(targetCard);
            const bool targetIsCastle = isCastleCard(targetCard);

            if (AIDecisionLogger::isDebugEnabled()) {
                const CombatPrediction prediction{attacker.card->name, targetCard.name, attacker.atk, target.def,
                                                  target.currentHp,    damage,          willKill,     counter,
                                                  hpAfterCounter};
                AIDecisionLogger::logDebug(prediction.toString());
            }

            ScoreBreakdown b;
            if (isChampion(target)) {
                const bool striker = attackerRole == AIRole::finisher || attackerRole == AIRole::attacker;
                b.add("is_champion", (striker ? 200.0 : 160.0) * targeting.championPriority);
            }
            if (targetIsCastle) {
                b.add("is_castle",
                      (holds(attackerPrefs, AITargetPreference::castle) ? 120.0 : 80.0) * targeting.castlePriority);
            }
            if (willKill) {
                b.add("will_kill", 30.0 * targeting.killSecureBonus);
                b.add("kill_value", static_cast<double>(targetCard.cost) * 2.0 * targeting.killSecureBonus);
            }
            b.add("threat_level", static_cast<double>(threat) * 3.0 * targeting.highThreatBonus);
            if (AICardEvaluator::getMustRemove(targetCard)) b.add("must_remove", 50.0);
            if (hpFraction < 0.5) b.add("low_hp_target", (1.0 - hpFraction) * 15.0 * targeting.lowHpBonus);
            if (counter) {
                const double hpAfter = static_cast<double>(*hpAfterCounter);
                if (hpAfter > 0 && hpAfter < 0.3 * static_cast<double>(attacker.currentHp)) {
                    b.add("risky_counter",
                          (1.0 - risk.counterAttackTolerance) * -15.0 * (attackerIsChampion ? 5.0 : 1.0));
                }
                if (hpAfter <= 0 && !attackerIsChampion) {
                    b.add("suicide_attack", (risk.suicideAttackThreshold > 0.5 ? -20.0 : -40.0) *
                                                (1.0 - risk.suicideAttackThreshold));
                }
                if (hpAfter <= 0 && attackerIsChampion) b.add("champion_suicide_attack", -1000.0);
            }
            if (hpFraction < 0.4 && attackerRole == AIRole::finisher) b.add("finisher_low_hp", 10.0);
            if (threat > 6 && attackerRole == AIRole::control) b.add("control_high_threat", 10.0);
            if (AICardEvaluator::getRole(targetCard) == AIRole::support && !isChampion(target) && !isBuilding(target))
                b.add("target_support", 8.0);
            b.add("damage_efficiency", static_cast<double>(damage) / static_cast<double>(target.currentHp) * 5.0);
            if (!isChampion(target) && !targetIsCastle && !isBuilding(target))
                b.add("unit_priority", targeting.unitPriority * 5.0);

            best.consider(i, b.total);
            if (best.index() == i) chosenOption = scoring::toOption(targetCard.name, b);
        }

        if (!best.index()) return nullptr;
        AIDecisionLogger::logPositionScores(&*chosenOption);
        return living[*best.index()];
    } catch (...) {
        AIDecisionLogger::logError("Exception choosing attack target", std::current_exception());
        return firstLiving(targets);
    }
}

std::optional<std::pair<Position, UnitPtr>> AITactics::findWinningStrike(Player player, const GameState& state,
                                                                         const UnitOnBoard& unit,
                                                                         const std::vector<Position>& cells) {
    try {
        if (unit.hasAttacked || unit.isTapped || !unit.canDeclareAttacks()) return std::nullopt;
        // The champion first: its fall ends the match whatever else stands.
        const UnitPtr leaders[] = {state.getVisibleEnemyChampion(player), state.getVisibleEnemyCastle(player)};
        AuraBoard board(state);
        for (const Position& cell : cells) {
            const UnitPtr stand = standingAt(unit, cell, board);
            for (const UnitPtr& leader : leaders) {
                if (!leader || leader->currentHp <= 0) continue;
                if (!stand->selectBestManifestForTarget(leader->position)) continue;
                const ExchangeOutcome outcome = predictOutcome(*stand, *leader);
                if (!outcome.defenderDies || (isChampion(unit) && outcome.attackerDies)) continue;
                return std::pair{cell, leader};
            }
        }
        return std::nullopt;
    } catch (...) {
        AIDecisionLogger::logError("Exception looking for a winning strike", std::current_exception());
        return std::nullopt;
    }
}

namespace {

// Where each follower can stand, worked out once on the board as it is.
std::vector<std::vector<Position>> standsOf(const GameState& state, const std::vector<UnitPtr>& followers) {
    std::vector<std::vector<Position>> followerCells;
    for (const UnitPtr& follower : followers) {
        std::vector<Position> stands = {follower->position};
        if (follower->canMove()) {
            const std::vector<Position> walk = Pathfinder(state).getReachableCells(*follower);
            stands.insert(stands.end(), walk.begin(), walk.end());
        }
        followerCells.push_back(std::move(stands));
    }
    return followerCells;
}

// The target as a blow it survives leaves it. A striker that falls to its
// counter is the target's kill: a hero champion gains the experience before
// the next striker acts, and a level gained heals it, so a plan that let a
// follower die on it fell short by that much.
void takeBlow(UnitOnBoard& target, const UnitOnBoard& striker, const Blow& blow) {
    target.currentHp -= blow.damage;
    if (blow.strikerFalls) target.gainExp(striker.expValueOnKill());
}

// The blows of `unit` (from one of `cells`) and then of the followers that
// fell `target`; a lone felling blow counts only when `loneCounts`.
std::optional<AITactics::JointStrike> strikeTogether(const GameState& state, const UnitOnBoard& unit,
                                                     const std::vector<Position>& cells,
                                                     const std::vector<UnitPtr>& followers,
                                                     const std::vector<std::vector<Position>>& followerCells,
                                                     const UnitPtr& target, bool loneCounts) {
    AuraBoard board(state);
    for (const Position& cell : cells) {
        const auto opening = blowFrom(board, unit, cell, *target);
        if (!opening) continue;
        if (opening->fells) {
            if (loneCounts) return AITactics::JointStrike{cell, target, {unit.card->name}};
            continue;
        }
        const auto hurt = target->clone();
        takeBlow(*hurt, unit, *opening);
        std::vector<Position> taken = {cell};
        std::vector<std::string> strikers = {unit.card->name};
        for (std::size_t i = 0; i < followers.size(); ++i) {
            const UnitOnBoard& follower = *followers[i];
            for (const Position& stand : followerCells[i]) {
                if (std::find(taken.begin(), taken.end(), stand) != taken.end()) continue;
                const auto blow = blowFrom(board, follower, stand, *hurt);
                if (!blow) continue;
                taken.push_back(stand);
                strikers.push_back(follower.card->name);
                if (blow->fells) return AITactics::JointStrike{cell, target, std::move(strikers)};
                takeBlow(*hurt, follower, *blow);
                break;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<AITactics::JointStrike> AITactics::findJointStrike(Player player, const GameState& state,
                                                                 const UnitOnBoard& unit,
                                                                 const std::vector<Position>& cells,
                                                                 const std::vector<UnitPtr>& followers) {
    try {
        const UnitPtr leader = state.getVisibleEnemyChampion(player);
        if (!leader || leader->currentHp <= 0 || followers.empty()) return std::nullopt;
        // A lone felling blow is the winning strike's, not a joint one.
        return strikeTogether(state, unit, cells, followers, standsOf(state, followers), leader, false);
    } catch (...) {
        AIDecisionLogger::logError("Exception looking for a joint strike", std::current_exception());
        return std::nullopt;
    }
}

std::optional<AITactics::JointStrike> AITactics::findRemovalStrike(Player player, const GameState& state,
                                                                   const UnitOnBoard& unit,
                                                                   const std::vector<Position>& cells,
                                                                   const std::vector<UnitPtr>& followers) {
    try {
        if (unit.hasAttacked || unit.isTapped || !unit.canDeclareAttacks()) return std::nullopt;
        std::optional<std::vector<std::vector<Position>>> followerCells;
        for (const UnitPtr& piece : state.getVisibleEnemyUnits(player)) {
            if (!piece || piece->currentHp <= 0 || piece->isNonStructure() || isCastleCard(*piece->card) ||
                !AICardEvaluator::getMustRemove(*piece->card))
                continue;
            if (!followerCells) followerCells = standsOf(state, followers);
            if (auto strike = strikeTogether(state, unit, cells, followers, *followerCells, piece, true)) return strike;
        }
        return std::nullopt;
    } catch (...) {
        AIDecisionLogger::logError("Exception looking for a removal strike", std::current_exception());
        return std::nullopt;
    }
}

std::vector<Position> AITactics::counterFreeStrikeCells(const UnitOnBoard& unit, const std::vector<Position>& cells,
                                                       const UnitOnBoard& target) {
    std::vector<Position> free;
    const auto stand = unit.clone();
    if (!stand->selectBestManifestForTarget(target.position)) return free;
    const CombatResult here = predictCombat(*stand, target);
    if (here.toAttacker <= 0) return free;
    for (const Position& cell : cells) {
        if (cell == unit.position) continue;
        stand->position = cell;
        if (!stand->selectBestManifestForTarget(target.position)) continue;
        const CombatResult there = predictCombat(*stand, target);
        if (there.toAttacker <= 0 && there.toDefender >= here.toDefender) free.push_back(cell);
    }
    return free;
}

bool AITactics::castleFallsToItsNextBlow(Player player, const GameState& state, const UnitOnBoard& raider) {
    const UnitPtr& castle = state.playerState(player).castleUnit;
    if (!castle || castle->currentHp <= 0 || raider.currentHp <= 0 || raider.owner == player) return false;
    if (!move_scoring::cellsItStrikesNextTurn(state, raider).test(move_scoring::cellIndex(castle->position)))
        return false;
    return move_scoring::blowInRange(raider, *castle) >= castle->currentHp;
}

std::vector<Position> AITactics::cellsToStrikeAndStand(const GameState& state, const UnitOnBoard& champion,
                                                       const std::vector<Position>& cells, const UnitOnBoard& target) {
    // A champion's blow is only planned where the exchange leaves it standing.
    std::vector<Position> kept;
    AuraBoard board(state);
    for (const Position& cell : cells)
        if (blowFrom(board, champion, cell, target)) kept.push_back(cell);
    return kept;
}

std::optional<std::string> AITactics::chooseBestAttackManifest(const UnitOnBoard& attacker,
                                                               const UnitOnBoard& target) {
    try {
        if (!hasMultipleAttackOptions(attacker)) return std::nullopt;
        const ManifestMap damages = getAttackDamageOptions(attacker, target);
        if (damages.empty()) return std::nullopt;
        if (damages.size() == 1) return damages.begin()->first;

        std::vector<ScoredOption> options;
        std::optional<std::string> chosen;
        std::int64_t bestDamage = 0;
        for (const auto& [manifest, damage] : damages) {
            ScoreBreakdown b;
            b.add("damage", static_cast<double>(damage) * 10.0);
            if (damage >= target.currentHp) b.add("kill_bonus", 20.0);
            options.push_back(scoring::toOption(manifest + " (dmg: " + std::to_string(damage) + ")", b));
            // Raw damage decides; the kill bonus only explains the choice.
            if (!chosen || damage > bestDamage) {
                chosen = manifest;
                bestDamage = damage;
            }
        }
        const auto sorted = scoring::sortedForLog(options);
        AIDecisionLogger::logPositionScores(scoring::firstWhere(
            sorted, [&](const ScoredOption& o) { return o.description.rfind(*chosen, 0) == 0; }));
        return chosen;
    } catch (...) {
        AIDecisionLogger::logError("Exception choosing attack manifest", std::current_exception());
        return std::nullopt;
    }
}

}  // namespace veyra
