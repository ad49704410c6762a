#include <algorithm>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_controller.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_tactics.h"
#include "base/text.h"
#include "feedback/animation_queue.h"
#include "match/turn_manager.h"
#include "model/match/game_state.h"
#include "model/unit/combat_system.h"

namespace veyra {
namespace {

bool canAttackNow(const UnitOnBoard& unit) { return !unit.hasAttacked && !unit.isTapped; }

std::string preferenceList(const CardModel& card) {
    std::string text = "[";
    bool first = true;
    for (AITargetPreference preference : AICardEvaluator::getTargetPreferences(card)) {
        if (!first) text += ", ";
        text += valueName(preference);
        first = false;
    }
    return text + "]";
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The side's units that act after `unit` in this battle phase and before the
// enemy champion acts again (it may walk off or strike first), in their order.
std::vector<UnitPtr> laterStrikers(const GameState& state, const UnitOnBoard& unit, Player side) {
    const std::vector<UnitPtr> order = TurnManager::buildSharedBattleOrder(state);
    const UnitPtr enemyChampion = state.getVisibleEnemyChampion(side);
    std::vector<UnitPtr> later;
    bool after = false;
    for (const UnitPtr& other : order) {
        if (other.get() == &unit) {
            after = true;
            continue;
        }
        if (!after) continue;
        if (other == enemyChampion) break;
        if (other->owner == side) later.push_back(other);
    }
    return later;
}

// The champion strikes only what leaves it standing next turn: a blow that
// took a counter it outlasted still left it on a cell where the enemies it
// knew of struck it down next turn (a first striker beside it took what HP
// the counter had left), though without the exchange it would have outlasted
// their blows. A blow that felled a piece standing between it and the enemy
// champion did the same: the champion struck down a unit beside it, and the
// enemy champion, held back by that unit until then, came through the cell
// it left and struck the champion down. Such targets are passed over; the
// others are chosen from as before.
std::vector<UnitPtr> blowsTheChampionOutlasts(Player side, const AIPersonality* personality, const GameState& state,
                                              const UnitOnBoard& champion, const std::vector<UnitPtr>& targets) {
    std::vector<UnitPtr> kept;
    for (const UnitPtr& target : targets) {
        if (target && AITactics::counterLeavesTheChampionToFall(side, personality, state, champion, *target)) {
            AIDecisionLogger::log(champion.card->name + " would fall next turn after " + target->card->name +
                                  "'s counter - not striking it");
            continue;
        }
        if (target && AITactics::fallOpensTheWayToTheChampion(side, personality, state, champion, *target)) {
            AIDecisionLogger::log(champion.card->name + " would fall next turn through the cell " + target->card->name +
                                  " leaves - not striking it");
            continue;
        }
        kept.push_back(target);
    }
    return kept;
}

}  // namespace

QCoro::Task<std::optional<std::string>> AIController::move(UnitPtr unit, Position to, LifetimeToken lifetime) {
    if (!moveUnitAnimated_) co_return gameManager_->moveUnit(unit, to);
    auto result = co_await moveUnitAnimated_(unit, to);
    lifetime.check();
    co_return result;
}

QCoro::Task<> AIController::waitForAnimations(LifetimeToken lifetime) {
    if (!animationQueue_) co_return;
    co_await animationQueue_->waitForAllAnimations();
    lifetime.check();
}

QCoro::Task<bool> AIController::attack(UnitPtr unit, UnitPtr target, std::optional<std::string> manifest,
                                       std::string suffix, LifetimeToken lifetime) {
    const std::string targetName = target->card->name;
    AIDecisionLogger::log("ATTACKING " + targetName + suffix + (manifest ? " with " + *manifest : std::string()));
    auto refusal = co_await gameManager_->attackWithUnitAnimated(unit, target, manifest);
    lifetime.check();
    if (refusal) {
        AIDecisionLogger::log("Attack failed: " + *refusal);
        co_return false;
    }
    AIDecisionLogger::log("Attack successful!");
    co_await waitForAnimations(lifetime);
    if (AIDecisionLogger::isDebugEnabled())
        AIDecisionLogger::logDebug("After Attack: " + unit->card->name + " -> " + targetName);
    co_return true;
}

std::vector<Position> AIController::strikeCells(const UnitPtr& unit) {
    std::vector<Position> cells = {unit->position};
    if (unit->canMove()) {
        const std::vector<Position> walk = gameManager_->getValidMovePositions(unit);
        cells.insert(cells.end(), walk.begin(), walk.end());
    }
    return cells;
}

bool AIController::turnEndedBy(PlannedStrike outcome, const std::string& name) {
    if (outcome == PlannedStrike::matchOver) {
        AIDecisionLogger::log("Attack ended the game!");
        return true;
    }
    if (outcome == PlannedStrike::struck) {
        AIDecisionLogger::log(name + "'s turn complete (attacked)");
        return true;
    }
    return false;
}

QCoro::Task<AIController::PlannedStrike> AIController::strikeFrom(UnitPtr unit, Position cell, UnitPtr target,
                                                                  LifetimeToken lifetime) {
    bool inPlace = cell == unit->position;
    if (!inPlace) {
        co_await delay(config_.actionDelayMs / 2, lifetime);
        AIDecisionLogger::log("MOVING from " + unit->position.toString() + " to " + cell.toString());
        const auto refusal = co_await move(unit, cell, lifetime);
        if (refusal) {
            AIDecisionLogger::log("Move failed: " + *refusal);
        } else {
            AIDecisionLogger::log("Move successful!");
            co_await waitForAnimations(lifetime);
            inPlace = true;
        }
    }
    if (!inPlace || target->currentHp <= 0 || !canAttackNow(*unit)) co_return PlannedStrike::notStruck;
    co_await delay(config_.actionDelayMs, lifetime);
    const auto manifest = AITactics::chooseBestAttackManifest(*unit, *target);
    if (!co_await attack(unit, target, manifest, "", lifetime)) co_return PlannedStrike::notStruck;
    co_return state().isGameOver() ? PlannedStrike::matchOver : PlannedStrike::struck;
}

// The champion strikes what is in reach before it moves, and after the blow
// its turn is over: where the enemies it knows of can bring down its HP next
// turn, it struck a piece it did not fell and was struck down on that cell,
// though a cell out of their reach was a step away. It steps there first and
// strikes what it then reaches. A blow that fells a piece in reach (maybe the
// one that threatens it) is struck from where it stands, as before.
QCoro::Task<> AIController::stepOutOfAFatalReach(UnitPtr unit, LifetimeToken lifetime) {
    const std::vector<Position> cells = gameManager_->getValidMovePositions(unit);
    if (cells.empty()) co_return;
    if (AITactics::cellsWhereTheChampionFalls(aiPlayer_, personality_.get(), state(), *unit, {unit->position}).empty())
        co_return;
    const std::vector<UnitPtr> targets = gameManager_->getValidAttackTargets(unit);
    if (targets.empty()) co_return;
    if (std::any_of(targets.begin(), targets.end(),
                    [&](const UnitPtr& target) { return predictCombat(*unit, *target).defenderDied; }))
        co_return;
    const StrategicStance stance = AITactics::evaluateStrategicStance(aiPlayer_, personality_.get(), state());
    const std::optional<Position> to =
        AITactics::chooseBestMovePosition(aiPlayer_, personality_.get(), cells, stance, state(), *unit);
    if (!to || !AITactics::cellsWhereTheChampionFalls(aiPlayer_, personality_.get(), state(), *unit, {*to}).empty())
        co_return;
    AIDecisionLogger::log(unit->card->name + " falls where it stands next turn - stepping to " + to->toString() +
                          " before striking");
    co_await delay(config_.actionDelayMs / 2, lifetime);
    AIDecisionLogger::log("MOVING from " + unit->position.toString() + " to " + to->toString());
    if (const auto refusal = co_await move(unit, *to, lifetime)) {
        AIDecisionLogger::log("Move failed: " + *refusal);
        co_return;
    }
    AIDecisionLogger::log("Move successful!");
    co_await waitForAnimations(lifetime);
}

// The champion passes over a blow whose counter leaves it within the enemy's
// reach next turn, and keeps out of that reach. But once the enemy champion
// stands where its next blow takes the castle, the match is lost next turn
// either way (the castle falls, or the champion does if the enemy turns on
// it): the champion held back beside the castle while the enemy champion,
// down to a few HP, struck it down. It strikes then, from a cell where the
// exchange leaves it standing; blows that fell the raider go first as before.
QCoro::Task<AIController::PlannedStrike> AIController::strikeTheCastlesRaider(UnitPtr unit, LifetimeToken lifetime) {
    const UnitPtr raider = state().getVisibleEnemyChampion(aiPlayer_);
    if (!raider || raider->currentHp <= 0 || !AITactics::castleFallsToItsNextBlow(aiPlayer_, state(), *raider))
        co_return PlannedStrike::notStruck;
    const std::vector<Position> cells = AITactics::cellsToStrikeAndStand(state(), *unit, strikeCells(unit), *raider);
    if (cells.empty()) co_return PlannedStrike::notStruck;
    std::optional<Position> to;
    if (std::find(cells.begin(), cells.end(), unit->position) != cells.end()) {
        to = unit->position;
    } else {
        to = AITactics::chooseBestMovePosition(aiPlayer_, personality_.get(), cells,
                                               AITactics::evaluateStrategicStance(aiPlayer_, personality_.get(), state()),
                                               state(), *unit);
        if (!to) to = cells.front();
    }
    AIDecisionLogger::log(raider->card->name + "'s next blow takes the castle - striking it from " + to->toString());
    co_return co_await strikeFrom(unit, *to, raider, lifetime);
}

QCoro::Task<> AIController::processBattleUnit(UnitPtr unit) {
    const LifetimeToken lifetime = startToken();
    const std::string name = unit->card->name;
    AIDecisionLogger::log(AIDecisionLogger::kBanner);
    AIDecisionLogger::log("BATTLE PHASE - " + name + "'s turn");
    AIDecisionLogger::log(AIDecisionLogger::kBanner);
    try {
        if (config_.mode == AIMode::skip) {
            AIDecisionLogger::log("Skip mode - passing");
            co_await delay(config_.actionDelayMs / 2, lifetime);
            co_return;
        }
        if (config_.mode == AIMode::passive) {
            AIDecisionLogger::log("Passive mode - waiting");
            co_await delay(config_.actionDelayMs, lifetime);
            co_return;
        }
        const CardModel& card = *unit->card;
        AIDecisionLogger::log("Unit role: " + std::string(valueName(AICardEvaluator::getRole(card))) +
                              ", movement: " + std::string(valueName(AICardEvaluator::getMovementStyle(card))));
        AIDecisionLogger::log("Preferences: " + preferenceList(card));
        AIDecisionLogger::log("Position: " + unit->position.toString() + ", canMove: " + boolText(unit->canMove()) +
                              ", canAttack: " + boolText(canAttackNow(*unit)));

        if (AITactics::isAllyFocusedSupport(card)) {
            AIDecisionLogger::log("Ally-focused support unit - skipping attack phase");
            if (unit->canMove() && unit->currentHp > 0) {
                const std::vector<Position> cells = gameManager_->getValidMovePositions(unit);
                if (!cells.empty()) {
                    const auto to = AITactics::chooseBestMovePosition(aiPlayer_, personality_.get(), cells,
                                                                      StrategicStance::defensive, state(), *unit);
                    if (to) {
                        co_await delay(config_.actionDelayMs / 2, lifetime);
                        AIDecisionLogger::log("MOVING defensively from " + unit->position.toString() + " to " +
                                              to->toString());
                        co_await move(unit, *to, lifetime);  // a refusal changes nothing here
                    }
                }
            }
            AIDecisionLogger::log(name + "'s turn complete (ally-focused support)");
            co_return;
        }

        // A blow that ends the match goes before every other choice: the
        // attack-first rule struck whatever stood in reach, and the move
        // scorer keeps the champion by its castle, so a champion two cells
        // from an enemy champion on 2 HP walked away from the win.
        if (config_.mode != AIMode::random && canAttackNow(*unit) && unit->currentHp > 0) {
            if (const auto strike = AITactics::findWinningStrike(aiPlayer_, state(), *unit, strikeCells(unit))) {
                const auto& [cell, leader] = *strike;
                AIDecisionLogger::log("A blow from " + cell.toString() + " fells " + leader->card->name +
                                      " - striking it");
                if (co_await strikeFrom(unit, cell, leader, lifetime) == PlannedStrike::matchOver) {
                    AIDecisionLogger::log("Attack ended the game!");
                    co_return;
                }
            }
        }

        // Blows of several units in this phase, planned from this unit's turn:
        // - an enemy champion that no single blow fells: one by one, each unit
        //   struck it when it stood in reach and the rest walked elsewhere, so
        //   it healed by the next phase;
        // - a structure that harms the side every phase (a tower striking every
        //   piece at the phase's end): it stood while the units in reach struck
        //   other pieces or walked on toward the champion, and the side bled
        //   to death.
        // When the side's units acting after this one (and before the enemy
        // acts again) finish what this blow starts, it goes in.
        struct GroupStrike {
            decltype(&AITactics::findJointStrike) find;
            const char* line;
        };
        static constexpr GroupStrike kGroupStrikes[] = {
            {&AITactics::findJointStrike, " together - striking it"},
            {&AITactics::findRemovalStrike, " this phase - striking it"},
        };
        for (const GroupStrike& group : kGroupStrikes) {
            if (config_.mode == AIMode::random || !canAttackNow(*unit) || unit->currentHp <= 0) continue;
            const auto plan =
                group.find(aiPlayer_, state(), *unit, strikeCells(unit), laterStrikers(state(), *unit, aiPlayer_));
            if (!plan) continue;
            AIDecisionLogger::log("Units " + joinNames(plan->strikers) + " fell " + plan->leader->card->name +
                                  group.line);
            if (turnEndedBy(co_await strikeFrom(unit, plan->cell, plan->leader, lifetime), name)) co_return;
        }

        if (config_.mode != AIMode::random && unit->category == UnitCategory::champion && canAttackNow(*unit) &&
            unit->currentHp > 0 && turnEndedBy(co_await strikeTheCastlesRaider(unit, lifetime), name))
            co_return;

        if (config_.mode != AIMode::random && unit->category == UnitCategory::champion && canAttackNow(*unit) &&
            unit->canMove() && unit->currentHp > 0)
            co_await stepOutOfAFatalReach(unit, lifetime);

        const std::vector<UnitPtr> targets = gameManager_->getValidAttackTargets(unit);
        AIDecisionLogger::log("Attack targets in range: " + std::to_string(targets.size()));
        // A blow at a piece that only stands in the way (a wall) is no reason
        // to stop: a unit that struck walls first parked in the enemy's gate
        // turn after turn and kept the units behind it out. It moves first and
        // strikes what it then reaches; when it does not move, it strikes the
        // held target as before.
        std::pair<std::optional<std::string>, UnitPtr> held;
        const bool weighsTheCounter = config_.mode != AIMode::random && unit->category == UnitCategory::champion;
        if (!targets.empty() && canAttackNow(*unit)) {
            auto choice = AITactics::chooseBestAttackWithManifest(
                *unit, personality_.get(),
                weighsTheCounter ? blowsTheChampionOutlasts(aiPlayer_, personality_.get(), state(), *unit, targets)
                                 : targets);
            // From a cell beyond the target's reach the same blow takes no
            // counter: the unit steps there first when the move scorer takes
            // one of them. The enemy champion passed over here (the blow
            // would only feed it, or its counter would fell our champion) is
            // tried first: out of its reach the blow costs nothing.
            std::vector<UnitPtr> aims;
            if (config_.mode != AIMode::random && unit->canMove() && unit->currentHp > 0) {
                const UnitPtr enemyChampion = state().getVisibleEnemyChampion(aiPlayer_);
                if (enemyChampion && choice.second != enemyChampion &&
                    std::find(targets.begin(), targets.end(), enemyChampion) != targets.end())
                    aims.push_back(enemyChampion);
                if (choice.second && !AITactics::isMereObstacle(*choice.second)) aims.push_back(choice.second);
            }
            for (const UnitPtr& aim : aims) {
                const std::vector<Position> free =
                    AITactics::counterFreeStrikeCells(*unit, gameManager_->getValidMovePositions(unit), *aim);
                if (free.empty()) continue;
                const std::optional<Position> to = AITactics::chooseBestMovePosition(
                    aiPlayer_, personality_.get(), free,
                    AITactics::evaluateStrategicStance(aiPlayer_, personality_.get(), state()), state(), *unit);
                if (!to) continue;
                AIDecisionLogger::log("Striking " + aim->card->name + " from " + to->toString() + ", out of its counter");
                if (turnEndedBy(co_await strikeFrom(unit, *to, aim, lifetime), name)) co_return;
                break;  // moved: the blow from where it now stands is chosen below
            }
            if (choice.second && AITactics::isMereObstacle(*choice.second) && unit->canMove() && unit->currentHp > 0) {
                AIDecisionLogger::log(choice.second->card->name + " only blocks the way - moving first");
                held = choice;
            } else if (choice.second) {
                co_await delay(config_.actionDelayMs, lifetime);
                const bool attacked = co_await attack(unit, choice.second, choice.first, "", lifetime);
                if (attacked) {
                    if (state().isGameOver()) {
                        AIDecisionLogger::log("Attack ended the game!");
                        co_return;
                    }
                    AIDecisionLogger::log(name + "'s turn complete (attacked)");
                    co_return;
                }
            }
        }

        bool moved = false;
        if (unit->canMove() && unit->currentHp > 0) {
            const std::vector<Position> cells = gameManager_->getValidMovePositions(unit);
            AIDecisionLogger::log("Valid move positions: " + std::to_string(cells.size()));
            if (!cells.empty()) {
                std::optional<Position> to;
                if (config_.mode == AIMode::random) {
                    if (random_.nextDouble() < 0.6) {
                        to = cells[static_cast<std::size_t>(random_.nextInt(static_cast<std::int64_t>(cells.size())))];
                        AIDecisionLogger::log("Random move: " + to->toString());
                    }
                } else {
                    const StrategicStance stance =
                        AITactics::evaluateStrategicStance(aiPlayer_, personality_.get(), state());
                    to = AITactics::chooseBestMovePosition(aiPlayer_, personality_.get(), cells, stance, state(), *unit);
                }
                if (!to) {
                    AIDecisionLogger::log("Decided not to move");
                } else {
                    moved = true;
                    co_await delay(config_.actionDelayMs / 2, lifetime);
                    AIDecisionLogger::log("MOVING from " + unit->position.toString() + " to " + to->toString());
                    const auto refusal = co_await move(unit, *to, lifetime);
                    if (refusal) {
                        AIDecisionLogger::log("Move failed: " + *refusal);
                        moved = false;
                    } else {
                        AIDecisionLogger::log("Move successful!");
                        co_await waitForAnimations(lifetime);
                        if (AIDecisionLogger::isDebugEnabled()) AIDecisionLogger::logDebug("After Move: " + name);
                        if (canAttackNow(*unit)) {
                            co_await delay(config_.actionDelayMs / 2, lifetime);
                            const std::vector<UnitPtr> after = gameManager_->getValidAttackTargets(unit);
                            AIDecisionLogger::log("Attack targets after move: " + std::to_string(after.size()));
                            if (after.empty()) {
                                AIDecisionLogger::log("No attack targets after move - turn ends");
                            } else {
                                auto choice = AITactics::chooseBestAttackWithManifest(
                                    *unit, personality_.get(),
                                    weighsTheCounter ? blowsTheChampionOutlasts(aiPlayer_, personality_.get(), state(),
                                                                                *unit, after)
                                                     : after);
                                if (choice.second) {
                                    const bool attacked =
                                        co_await attack(unit, choice.second, choice.first, " after move", lifetime);
                                    if (attacked && state().isGameOver()) {
                                        AIDecisionLogger::log("Attack ended the game!");
                                        co_return;
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        if (!moved && held.second && held.second->currentHp > 0 && canAttackNow(*unit)) {
            const bool attacked = co_await attack(unit, held.second, held.first, "", lifetime);
            if (attacked && state().isGameOver()) {
                AIDecisionLogger::log("Attack ended the game!");
                co_return;
            }
        }
        AIDecisionLogger::log(name + "'s turn complete");
    } catch (const GameReset&) {
        throw;
    } catch (...) {
        AIDecisionLogger::logError("Exception during battle unit processing", std::current_exception());
    }
}

}  // namespace veyra
