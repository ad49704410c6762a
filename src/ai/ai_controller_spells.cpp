/*
 * Runs the AI's spell phase as a coroutine that ends with at most one completed spell. The spells
 * in hand are gathered and, in basic mode, ordered so that those able to destroy an enemy leader
 * come first. Each card then passes an affordability test and, unless it is such a leader spell, a
 * chain of refusals ending in a random roll. The first card that gets through waits out the action
 * delay, receives a target if it needs one and goes to the shared activation step. A refusal or an
 * ordinary exception moves on to the next card, while a game reset leaves the whole phase.
 */
#include <algorithm>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_controller.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_play_rules.h"
#include "base/numeric.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"

namespace veyra {
namespace {

// The roles held to the aggression floor in basic mode. Any other role skips that test; support
// has its own test instead.
bool isOffensive(AIRole role) {
    return role == AIRole::control || role == AIRole::finisher || role == AIRole::attacker;
}

}  // namespace

// The coroutine keeps `player` by reference across its suspensions, so the caller must keep that
// object alive until the task ends.
QCoro::Task<> AIController::tryCastSpells(PlayerState& player, LifetimeToken lifetime) {
    try {
        if (state().isGameOver()) {
            AIDecisionLogger::log("Game is over - skipping spell phase");
            co_return;
        }
        // Holds its own copies of the card pointers, so a hand that changes while the coroutine is
        // suspended does not disturb the loop over the candidates.
        std::vector<CardPtr> candidates;
        for (const CardPtr& card : player.hand)
            if (card->type == kCardTypeSpell) candidates.push_back(card);
        AIDecisionLogger::log("Spell cards in hand: " + std::to_string(candidates.size()));
        if (candidates.empty()) {
            AIDecisionLogger::log("No spells to cast");
            co_return;
        }

        const AIPersonality& personality = activePersonality();
        const bool basic = config_.mode == AIMode::basic;
        if (basic) candidates = AIPlayRules::orderSpellCandidates(std::move(candidates), state(), aiPlayer_, personality);
        // A spell that destroys an enemy leader in sight wins the match on
        // the spot. Its card's wait (the enemy champion below half its HP),
        // the roll and the aggression test held it back turn after turn
        // while the enemy's own copy found the side's champion or castle; it
        // goes first and at once.
        const auto leaderFor = [&](const CardPtr& card) {
            // Outside basic mode this is always null, so there no card skips the tests of
            // `mayCastNow`.
            return basic ? AIPlayRules::leaderDestroyedBy(*card, state(), aiPlayer_) : UnitPtr();
        };
        // The partition is stable: within the leader spells and within the rest, the order set by
        // `orderSpellCandidates` survives.
        if (basic)
            std::stable_partition(candidates.begin(), candidates.end(),
                                  [&](const CardPtr& card) { return leaderFor(card) != nullptr; });

        // The card's conditions, the hold on reactive spells, basic mode's
        // tests and the roll; each refusal is logged.
        const auto mayCastNow = [&](const CardModel& card, AIRole role, std::int64_t priority, AICastTiming timing) {
            if (!AICardEvaluator::checkConditions(card, state(), aiPlayer_)) {
                AIDecisionLogger::log("  -> Conditions not met");
                return false;
            }
            if (timing == AICastTiming::reactive && config_.holdReactiveSpells) {
                AIDecisionLogger::log("  -> Reactive spell, saving for response window");
                return false;
            }
            if (basic) {
                const double aggression = personality.strategy.aggressionLevel;
                // The bound is strict: an aggression of 0.39 refuses an offensive spell, exactly
                // 0.4 lets it through to the roll.
                if (isOffensive(role) && aggression < 0.4) {
                    AIDecisionLogger::log("  -> Offensive spell but aggression too low (" + formatReal(aggression) + ")");
                    return false;
                }
                if (role == AIRole::support) {
                    const auto own = state().getPlayerUnits(aiPlayer_);
                    // A hurt wall is no reason to cast: the spell would go to it.
                    const bool injured = std::any_of(own.begin(), own.end(), [](const UnitPtr& unit) {
                        return AIPlayRules::worthSupporting(*unit) && AIPlayRules::hpRatio(*unit, 10) < 0.7;
                    });
                    if (!injured) {
                        AIDecisionLogger::log("  -> Support spell but no injured allies");
                        return false;
                    }
                }
            }
            // The constant is added after the product, so a product of zero still leaves a chance
            // of 0.3. With priority 5 and both personality factors at 1.0 the chance is 0.5 + 0.3
            // = 0.8, and a roll of 0.85 refuses the card. A result of 1.0 or more is not clamped.
            const double chance = static_cast<double>(priority) / 10.0 *
                                      personality.timing.getAggressionForTurn(state().turnNumber) *
                                      personality.cardPreferences.spellPriority +
                                  0.3;
            // Drawn last, so a card refused by an earlier test uses up no random number; moving
            // the roll would shift the sequence for all later draws.
            const double roll = random_.nextDouble();
            if (roll > chance) {
                AIDecisionLogger::log("  -> Roll failed (" + formatReal(roll) + " > " + formatReal(chance) + ")");
                return false;
            }
            return true;
        };

        for (const CardPtr& card : candidates) {
            const std::string name = card->name;
            const AIRole role = AICardEvaluator::getRole(*card);
            const std::int64_t priority = AICardEvaluator::getPriority(*card);
            const AICastTiming timing = AICardEvaluator::getCastTiming(*card);
            AIDecisionLogger::log("Considering " + name + " (cost: " + std::to_string(card->cost) +
                                  ", role: " + std::string(valueName(role)) + ", priority: " + std::to_string(priority) +
                                  ", timing: " + std::string(valueName(timing)) + ")...");
            // Comes ahead of the leader test, so even a winning spell is passed over when the Flow
            // falls short. The loop goes on because a later card may be cheaper.
            if (player.flow < card->cost) {
                AIDecisionLogger::log("  -> Cannot afford");
                continue;
            }
            // Looked up again rather than remembered from the partition, since an earlier
            // candidate's delay or failed activation may have left a different board.
            const UnitPtr leader = leaderFor(card);
            const bool aimed = spellNeedsTarget(*card);
            if (leader && !aimed) {
                AIDecisionLogger::log("  -> Takes the enemy champion's last HP - casting at once");
            } else if (leader) {
                AIDecisionLogger::log("  -> Destroys the enemy " +
                                      std::string(leader->category == UnitCategory::champion ? "champion" : "castle") +
                                      " in sight - casting at once");
            } else if (!mayCastNow(*card, role, priority, timing)) {
                continue;
            }

            // A separate try for each card keeps one failed cast from ending the phase: the error
            // is logged and the next candidate gets its turn.
            try {
                AIDecisionLogger::log("  -> CASTING " + name);
                co_await delay(config_.actionDelayMs, lifetime);
                UnitPtr target;
                if (leader && aimed) {
                    target = leader;
                    AIDecisionLogger::log("  -> Selected target: " + target->card->name + " at " +
                                          target->position.toString());
                } else if (aimed) {
                    // Picked after the delay, so the choice rests on the board as it stands when
                    // the spell is about to go out.
                    target = selectSpellTarget(*card);
                    if (!target) {
                        AIDecisionLogger::log("  -> No valid target found for targeted spell");
                        // Nothing has been activated yet, so the turn's one cast is still open to
                        // the next candidate.
                        continue;
                    }
                    AIDecisionLogger::log("  -> Selected target: " + target->card->name + " at " +
                                          target->position.toString());
                }
                // A spell passes no board position, and `target` stays null for one that needs no
                // target.
                const bool done = co_await activate(card, std::nullopt, target, "  -> Activation started, waiting...",
                                                    lifetime);
                // The match may have been reset while the activation was awaited, so the token is
                // checked before the result is used.
                lifetime.check();
                // Only a completed activation reaches the `break` below; otherwise the next card
                // is tried.
                if (!done) continue;
                AIDecisionLogger::log("  -> SUCCESS! Spell cast");
                if (AIDecisionLogger::isDebugEnabled()) AIDecisionLogger::logDebug("After Spell: " + name);
                AIDecisionLogger::log("Only one spell per turn for basic AI - stopping");
                break;
            } catch (const GameReset&) {
                throw;
            } catch (...) {
                AIDecisionLogger::logError("Exception during spell cast of " + name, std::current_exception());
            }
        }
        AIDecisionLogger::log("Spell phase complete");
    } catch (const GameReset&) {
        throw;
    } catch (...) {
        AIDecisionLogger::logError("Exception during spell phase", std::current_exception());
    }
}

}  // namespace veyra
