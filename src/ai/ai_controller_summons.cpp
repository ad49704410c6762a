/*
 * Runs the AI's summon phase as a coroutine that plays unit cards from the hand until the per-turn
 * limit or the candidates run out. A saving rule may end the phase before it starts; otherwise the
 * mode decides the order of the cards. Each card must then pass the Flow tests, find tributes if
 * it asks for them and get a board position before it is activated. Flow and the board are read
 * afresh for each card, because every summon changes what the next one can do. A card that fails a
 * test is skipped, and a game reset leaves the whole phase.
 */
#include <algorithm>

#include "ai/ai_controller.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_play_rules.h"
#include "ai/ai_tactics.h"
#include "base/numeric.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"

namespace veyra {

QCoro::Task<> AIController::trySummonUnits(PlayerState& player, LifetimeToken lifetime) {
    try {
        // As a separate list of pointers it stays steady while summons take cards out of the hand.
        std::vector<CardPtr> candidates;
        for (const CardPtr& card : player.hand)
            if (card->isUnit()) candidates.push_back(card);
        AIDecisionLogger::log("Unit cards in hand: " + std::to_string(candidates.size()));
        if (candidates.empty()) {
            AIDecisionLogger::log("No unit cards to summon");
            co_return;
        }

        const AIPersonality& personality = activePersonality();
        const EconomyConfig& economy = personality.economy;
        // Saving applies only below the threshold. With a threshold of 6, 3 Flow, a cap of 8 and
        // only a cost-5 unit in hand, nothing big is affordable and the pool is not full, so the
        // phase ends. With 4 Flow and a cost-4 unit it goes on, and then all candidates are
        // considered, not just the big one.
        if (economy.saveForBigUnits && player.flow < economy.maxFlowToHold) {
            AIDecisionLogger::log("Saving flow for big units (current: " + std::to_string(player.flow) +
                                  ", threshold: " + std::to_string(economy.maxFlowToHold) + ")");
            const bool bigAffordable = std::any_of(candidates.begin(), candidates.end(), [&](const CardPtr& card) {
                return card->cost >= 4 && card->cost <= player.flow;
            });
            // A full pool keeps nothing more: holding on then only stalls.
            const bool full = player.maxFlow > 0 && player.flow >= player.maxFlow;
            if (!bigAffordable && full) AIDecisionLogger::log("Flow is full, nothing more to save");
            if (!bigAffordable && !full) {
                AIDecisionLogger::log("No expensive units affordable, skipping summon phase");
                co_return;
            }
        }

        // Any mode other than these two keeps the order of the hand.
        if (config_.mode == AIMode::basic) {
            candidates = AIPlayRules::orderSummonCandidates(std::move(candidates), state(), aiPlayer_, personality);
        } else if (config_.mode == AIMode::random) {
            random_.shuffle(candidates);
            AIDecisionLogger::log("Shuffled units randomly");
        }

        // A spell in hand that destroys an enemy leader in sight wins the
        // match once cast, but it comes after the summons: each turn they
        // bought a cheap unit with the Flow it needed, and it stayed in hand
        // while the enemy's wore the side down. They leave its Flow alone.
        const CardPtr winner = leaderSpellToKeep();

        for (const CardPtr& card : candidates) {
            const std::string name = card->name;
            AIDecisionLogger::log("Considering " + name + " (cost: " + std::to_string(card->cost) + ")...");
            // The counter is a member that this method raises but does not reset, so summons made
            // earlier in the turn count too. It stops the loop instead of skipping the card, since
            // no later card could pass either.
            if (unitsSummonedThisTurn_ >= config_.unitsPerTurn) {
                AIDecisionLogger::log("  -> Max units per turn reached (" + std::to_string(config_.unitsPerTurn) + ")");
                break;
            }
            // Flow shrinks with each summon, so this is tested per card; a cheaper one further on
            // may still fit.
            if (player.flow < card->cost) {
                AIDecisionLogger::log("  -> Cannot afford (need " + std::to_string(card->cost) + ", have " +
                                      std::to_string(player.flow) + ")");
                continue;
            }
            // The second argument is the Flow left once this unit is paid for: 5 Flow and a cost-2
            // unit give 3.
            if (AIPlayRules::keepsFlowFor(winner, player.flow - card->cost)) continue;
            // A side without a Flow cap has nothing to keep in reserve.
            const double left = player.maxFlow > 0
                                    ? static_cast<double>(player.flow - card->cost) / static_cast<double>(player.maxFlow)
                                    : 0.0;
            // With 6 Flow, a cap of 8 and a cost of 2, the share left is 0.5; an efficiency target
            // of 0.8 allows about 0.2, so the card is skipped. The first summon of the turn is
            // exempt, so this rule alone cannot stop the side from playing a unit.
            if (left > 1.0 - economy.flowEfficiencyTarget && unitsSummonedThisTurn_ >= 1) {
                AIDecisionLogger::log("  -> Would leave too much flow (efficiency target: " +
                                      formatReal(economy.flowEfficiencyTarget) + ")");
                continue;
            }

            // A card that asks for units is played only with units the side
            // can spare, and never tried without them.
            std::optional<std::vector<UnitPtr>> tributes;
            if (card->requiresTribute()) {
                const AIPlayRules::TributeChoice choice = AIPlayRules::chooseTributes(*card, state(), aiPlayer_);
                // The count is tested before the worth, so `pays` is asked only about a choice
                // with enough units.
                if (choice.available < choice.needed) {
                    AIDecisionLogger::log("  -> Not enough units to tribute (need " + std::to_string(choice.needed) +
                                          ", have " + std::to_string(choice.available) + ")");
                    continue;
                }
                if (!choice.pays(*card)) {
                    AIDecisionLogger::log("  -> Tributes worth too much (" + formatReal(choice.worth) + " for cost " +
                                          std::to_string(card->cost) + ")");
                    continue;
                }
                std::string names;
                for (const UnitPtr& unit : choice.units) names += (names.empty() ? "" : ", ") + unit->card->name;
                AIDecisionLogger::log("  -> Tributes: " + names);
                tributes = choice.units;
            }

            // Asked anew for each card, because an earlier summon in this loop may have taken a
            // cell.
            const std::vector<Position> positions = AITactics::getValidSummonPositions(state(), aiPlayer_);
            AIDecisionLogger::log("  -> Valid positions: " + std::to_string(positions.size()));
            if (positions.empty()) {
                AIDecisionLogger::log("  -> No valid positions available");
                continue;
            }
            std::optional<Position> target;
            if (config_.mode == AIMode::random) {
                // The list is known not to be empty here, so the bound given to `nextInt` is at
                // least 1.
                target = positions[static_cast<std::size_t>(random_.nextInt(static_cast<std::int64_t>(positions.size())))];
                AIDecisionLogger::log("  -> Random position: " + target->toString());
            } else {
                target = AITactics::chooseBestSummonPosition(aiPlayer_, *card, personality_.get(), positions, state());
                AIDecisionLogger::log("  -> Best position: " + (target ? target->toString() : std::string("none")));
            }
            // Only the scored choice can come back without a position; the card is then skipped
            // before any delay is spent.
            if (!target) continue;

            try {
                co_await delay(config_.actionDelayMs, lifetime);
                AIDecisionLogger::log("  -> SUMMONING " + name + " at " + target->toString());
                // A summon names a cell and no target unit, the reverse of an aimed spell. The
                // tributes chosen above travel with the call.
                const bool done = co_await activate(card, target, nullptr, "  -> Activation started, waiting for display...",
                                                    lifetime, tributes);
                // Guards the counter below: after a reset during the wait, a summon must not be
                // booked on the new match.
                lifetime.check();
                // A play that did not complete leaves the counter alone, so it uses up none of the
                // turn's limit.
                if (!done) continue;
                ++unitsSummonedThisTurn_;
                AIDecisionLogger::log("  -> SUCCESS! Summoned " + std::to_string(unitsSummonedThisTurn_) + "/" +
                                      std::to_string(config_.unitsPerTurn));
                if (AIDecisionLogger::isDebugEnabled()) AIDecisionLogger::logDebug("After Summon: " + name);
            } catch (const GameReset&) {
                throw;
            } catch (...) {
                AIDecisionLogger::logError("Exception during summon of " + name, std::current_exception());
            }
        }
        AIDecisionLogger::log("Summon phase complete. Units summoned this turn: " +
                              std::to_string(unitsSummonedThisTurn_));
    } catch (const GameReset&) {
        throw;
    } catch (...) {
        AIDecisionLogger::logError("Exception during summon phase", std::current_exception());
    }
}

}  // namespace veyra
