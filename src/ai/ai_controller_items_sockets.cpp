/*
 * Runs two phases of an AI turn as coroutines: equipping items from the hand, and setting cards
 * face-down in socket slots. Both collect candidates first, drop those the rules or the available
 * Flow exclude, then let a seeded roll against a computed chance decide. Equipping goes through
 * the shared activation path, while sockets are set directly on the player state and recorded in
 * the action log. The socket phase ends by updating the trigger switches. Errors are logged and
 * end at most the phase, but a GameReset is passed on so that the whole turn unwinds.
 */
#include <algorithm>

#include "ai/ai_controller.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_play_rules.h"
#include "base/numeric.h"
#include "base/text.h"
#include "feedback/game_action_log.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/match/socketed_card.h"
#include "rules/card_play_rule.h"

namespace veyra {

// ---- items ----

QCoro::Task<> AIController::tryPlayItems(PlayerState& player, LifetimeToken lifetime) {
    try {
        if (state().isGameOver()) {
            AIDecisionLogger::log("Game is over - skipping item phase");
            co_return;
        }
        // The candidates are copied out of the hand because the loop below suspends and plays
        // cards, either of which can change the hand while it would be iterated.
        std::vector<CardPtr> candidates;
        for (const CardPtr& card : player.hand)
            if (card->isItem()) candidates.push_back(card);
        AIDecisionLogger::log("Item cards in hand: " + std::to_string(candidates.size()));
        if (candidates.empty()) {
            AIDecisionLogger::log("No items to play");
            co_return;
        }
        const auto own = state().getPlayerUnits(aiPlayer_);
        // A unit counts when it has at least one item slot and at least one of them is empty. With
        // no such unit the phase ends before any random number is drawn.
        const auto withRoom = std::count_if(own.begin(), own.end(), [](const UnitPtr& unit) {
            return unit->itemSlotCount() >= 1 && unit->emptySlotCount() >= 1;
        });
        if (withRoom == 0) {
            AIDecisionLogger::log("No units with empty item slots");
            co_return;
        }
        AIDecisionLogger::log("Units with empty item slots: " + std::to_string(withRoom));

        // Aggression raises the chance from a base of one half: at 0.5 it is 0.5 * 0.3 + 0.5 =
        // 0.65, so a roll of 0.6 plays the item and 0.7 leaves it in hand.
        const double chance = activePersonality().strategy.aggressionLevel * 0.3 + 0.5;
        const CardPtr winner = leaderSpellToKeep();
        std::int64_t played = 0;
        for (const CardPtr& card : candidates) {
            const std::string name = card->name;
            // The limit counts completed equips; items that were refused, failed or rolled away
            // don't use it up.
            if (played >= 2) {
                AIDecisionLogger::log("  -> Max items per turn reached");
                break;
            }
            // The equip cost is read for the log line alone; the decisions below use the total
            // from fullPlayCost.
            const std::int64_t equipCost = card->itemConfig ? card->itemConfig->equipCost : 0;
            const std::int64_t total = fullPlayCost(*card);
            AIDecisionLogger::log("Considering " + name + " (cost: " + std::to_string(card->cost) +
                                  " + equip: " + std::to_string(equipCost) + " = " + std::to_string(total) + ")...");
            // Flow is read afresh for each card, so whatever earlier plays left is what counts. A
            // card that is too dear is skipped without ending the loop, as a later one may be
            // cheaper.
            if (player.flow < total) {
                AIDecisionLogger::log("  -> Cannot afford (need " + std::to_string(total) + ", have " +
                                      std::to_string(player.flow) + ")");
                continue;
            }
            // The Flow of a spell in hand that destroys an enemy leader in
            // sight is kept for it (see the summons).
            if (AIPlayRules::keepsFlowFor(winner, player.flow - total)) continue;
            const std::vector<UnitPtr> targets = gameManager_->getValidEquipTargets(card);
            if (targets.empty()) {
                AIDecisionLogger::log("  -> No valid equip targets for this item");
                continue;
            }
            const UnitPtr target = selectItemTarget(*card, targets);
            if (!target) {
                AIDecisionLogger::log("  -> No suitable target selected");
                continue;
            }
            const std::string unitName = target->card->name;
            AIDecisionLogger::log("  -> Selected target: " + unitName);
            // The roll is drawn after all the other checks, so rejected cards consume no random
            // number. Moving it up would change every later decision made from the same seed.
            const double roll = random_.nextDouble();
            if (roll > chance) {
                AIDecisionLogger::log("  -> Decided not to play (" + formatReal(roll) + " > " + formatReal(chance) + ")");
                continue;
            }

            // This inner try confines a failure to one item: it is logged and the loop goes on
            // with the next candidate.
            try {
                AIDecisionLogger::log("  -> EQUIPPING " + name + " to " + unitName);
                co_await delay(config_.actionDelayMs, lifetime);
                const bool done = co_await activate(card, std::nullopt, target,
                                                    "  -> Activation started, waiting for display...", lifetime);
                // The activation may have suspended for a long time, so the lifetime is checked
                // again before the result is used or counted.
                lifetime.check();
                if (!done) continue;
                AIDecisionLogger::log("  -> SUCCESS! Item equipped");
                if (AIDecisionLogger::isDebugEnabled()) AIDecisionLogger::logDebug("After Item: " + name + " -> " + unitName);
                ++played;
            } catch (const GameReset&) {
                // This handler has to stand before the catch-all, which would otherwise log the
                // reset as an ordinary error and carry on playing in a match that is gone.
                throw;
            } catch (...) {
                AIDecisionLogger::logError("Exception during item equip of " + name, std::current_exception());
            }
        }
        AIDecisionLogger::log("Item phase complete. Items played: " + std::to_string(played));
    } catch (const GameReset&) {
        throw;
    } catch (...) {
        AIDecisionLogger::logError("Exception during item phase", std::current_exception());
    }
}

// ---- sockets ----

void AIController::recordSocket(const CardPtr& card) {
    // Without an action log on the match state nothing is recorded, and the socket stays set all
    // the same.
    if (GameActionLog* log = state().actionLog) log->logSocket(card->name, false, aiPlayer_ == Player::player1, card);
}

QCoro::Task<> AIController::trySocketCards(PlayerState& player, LifetimeToken lifetime) {
    try {
        // The trigger switches are also managed when nothing can be set: a trap
        // set on the turn the slots filled would otherwise stay off.
        if (!player.hasEmptySocketSlot()) {
            AIDecisionLogger::log("No empty socket slots available");
            manageSocketTriggers(player);
            co_return;
        }
        std::vector<CardPtr> sockets;
        std::vector<CardPtr> others;
        // Units are left out of both lists, so neither pass below ever sets one. What goes into
        // the second list is used solely to shrink an oversized hand.
        for (const CardPtr& card : player.hand) {
            if (card->isSocket()) sockets.push_back(card);
            else if (!card->isUnit()) others.push_back(card);
        }
        const auto handSize = [&] { return static_cast<std::int64_t>(player.hand.size()); };
        AIDecisionLogger::log("Socket cards in hand: " + std::to_string(sockets.size()));
        AIDecisionLogger::log("Other socketable cards: " + std::to_string(others.size()));
        AIDecisionLogger::log("Empty socket slots: " + std::to_string(player.emptySocketCount()));
        AIDecisionLogger::log("Hand size: " + std::to_string(handSize()) + "/" +
                              std::to_string(AIPlayRules::kHandLimit));
        // Both flags are taken once, before any card is set, so the chances don't drop as the hand
        // shrinks during the first pass. The second pass measures the hand again through the
        // lambda.
        const bool overLimit = handSize() > AIPlayRules::kHandLimit;
        const bool nearLimit = handSize() > 4;
        if (sockets.empty() && others.empty()) {
            AIDecisionLogger::log("No cards available to socket");
            manageSocketTriggers(player);
            co_return;
        }

        // In basic mode the most valuable cards come first, since slots may run out. Values are
        // computed once per card before sorting, and the stable sort keeps hand order between
        // equals. Other modes use plain hand order.
        if (config_.mode == AIMode::basic && !sockets.empty()) {
            std::vector<std::pair<CardPtr, double>> valued;
            for (const CardPtr& card : sockets) valued.emplace_back(card, evaluateSocketCardValue(*card));
            std::stable_sort(valued.begin(), valued.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            AIDecisionLogger::log("Sorted socket cards by AI value:");
            sockets.clear();
            for (const auto& [card, value] : valued) {
                AIDecisionLogger::log("  " + card->name + ": " + formatOneDecimal(value));
                sockets.push_back(card);
            }
        }

        const double aggression = activePersonality().strategy.aggressionLevel;
        for (const CardPtr& card : sockets) {
            if (!player.hasEmptySocketSlot()) break;
            const std::string name = card->name;
            AIDecisionLogger::log("Considering socketing " + name + " (veyra_socket, cost: " +
                                  std::to_string(card->cost) + ")...");
            // The bonuses add up and are not clamped. A continuous socket in a hand of three with
            // aggression 0.8 gets 0.3 + 0.2 - 0.1 = 0.4, while a trigger socket near the limit
            // starts from 0.7 + 0.3 = 1.0 before its relevance is added.
            double chance = 0.3;
            if (overLimit) {
                chance = 1.0;
                AIDecisionLogger::log("  -> Over hand limit, must socket");
            } else if (nearLimit) {
                chance = 0.7;
                AIDecisionLogger::log("  -> Near hand limit, increased socket chance");
            }
            if (AIPlayRules::isTriggerSocket(*card)) {
                AIDecisionLogger::log("  -> Trigger socket, increased chance");
                chance += 0.3;
                if (const auto condition = getCardTriggerCondition(*card)) {
                    const double relevance = evaluateTriggerRelevance(*condition);
                    chance += relevance;
                    AIDecisionLogger::log("  -> Trigger type \"" + *condition + "\" bonus: +" +
                                          std::to_string(truncateToInt(relevance * 100)) + "%");
                }
            } else if (AIPlayRules::isContinuousSocket(*card)) {
                AIDecisionLogger::log("  -> Continuous socket, moderate increase");
                chance += 0.2;
            }
            if (aggression < 0.4) chance += 0.2;
            else if (aggression > 0.7) chance -= 0.1;
            const double roll = random_.nextDouble();
            if (roll > chance) {
                AIDecisionLogger::log("  -> Decided not to socket (" + formatReal(roll) + " > " + formatReal(chance) +
                                      ")");
                continue;
            }

            co_await delay(config_.actionDelayMs / 2, lifetime);
            // The slot is looked up after the delay, because one chosen before suspending could be
            // taken by now.
            const std::int64_t slot = player.firstEmptySlotIndex();
            if (!player.socketCard(card, slot, state().turnNumber)) {
                AIDecisionLogger::log("  -> Socket failed");
                continue;
            }
            AIDecisionLogger::log("  -> SOCKETED " + name + " in slot " + std::to_string(slot));
            recordSocket(card);
        }

        // The second pass needs the hand to have been over the limit at the start and a slot to be
        // left by the first pass.
        if (overLimit && player.hasEmptySocketSlot()) {
            AIDecisionLogger::log("Still over hand limit, socketing non-veyra cards...");
            const std::int64_t flow = player.flow;
            // Cards that can't be paid for now go first, then cheaper before dearer within each
            // group. With 3 Flow, costs 2, 5, 1, 4 are ordered 4, 5, 1, 2. Flow is copied
            // beforehand so that the comparison stays consistent throughout the sort.
            std::stable_sort(others.begin(), others.end(), [flow](const CardPtr& a, const CardPtr& b) {
                const bool aDear = a->cost > flow;
                const bool bDear = b->cost > flow;
                if (aDear != bDear) return aDear;
                return a->cost < b->cost;
            });
            // The spell the summons and items keep Flow for stays in hand: set
            // face-down it can never be cast, and the Flow they left unspent
            // for it would have been kept for nothing.
            const CardPtr kept = leaderSpellToKeep();
            for (const CardPtr& card : others) {
                // Checked before each card, so setting stops as soon as the hand is back at the
                // limit, even with slots still free.
                if (!player.hasEmptySocketSlot() || handSize() <= AIPlayRules::kHandLimit) break;
                if (card == kept) {
                    AIDecisionLogger::log("Keeping " + card->name + " in hand (destroys an enemy leader in sight)");
                    continue;
                }
                AIDecisionLogger::log("Socketing " + card->name + " for hand management...");
                co_await delay(config_.actionDelayMs / 3, lifetime);
                const std::int64_t slot = player.firstEmptySlotIndex();
                if (!player.socketCard(card, slot, state().turnNumber)) continue;
                AIDecisionLogger::log("  -> SOCKETED " + card->name + " in slot " + std::to_string(slot) +
                                      " (hand management)");
                recordSocket(card);
            }
        }

        // Runs after both passes so that traps set this turn get their switch decided too.
        manageSocketTriggers(player);
        AIDecisionLogger::log("Socket phase complete. Sockets occupied: " + std::to_string(player.occupiedSocketCount()) +
                              "/" + std::to_string(PlayerState::kSocketSlotCount));
    } catch (const GameReset&) {
        throw;
    } catch (...) {
        AIDecisionLogger::logError("Exception during socket phase", std::current_exception());
    }
}

void AIController::manageSocketTriggers(PlayerState& player) {
    std::vector<PlayerState::SocketPtr> triggers;
    for (const auto& socket : player.getSocketedCards())
        if (AIPlayRules::isTriggerSocket(*socket->card)) triggers.push_back(socket);
    if (triggers.empty()) return;
    AIDecisionLogger::log("Managing " + std::to_string(triggers.size()) + " socket triggers...");
    for (const auto& socket : triggers) {
        // A trigger socket without a known condition can't be judged, so its switch is left as it
        // is.
        const auto condition = getCardTriggerCondition(*socket->card);
        if (!condition) continue;
        const bool want = shouldEnableTrigger(*socket, *condition);
        const std::string& name = socket->card->name;
        // The socket offers a toggle here and not a setter, so the wanted state must be compared
        // first: toggling one that is already right would turn it the wrong way.
        if (want == socket->isEnabled) {
            AIDecisionLogger::log("  " + name + ": keeping " + (want ? "enabled" : "disabled"));
            continue;
        }
        AIDecisionLogger::log("  " + name + ": " + (want ? "enabling" : "disabling") + " (was " +
                              boolText(socket->isEnabled) + ")");
        socket->toggleEnabled();
    }
}

}  // namespace veyra
