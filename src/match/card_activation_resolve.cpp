/*
 * Carries out the current card play: checks it again against the present state, pays its costs,
 * applies it by kind and lets the manager move to the next play. The second check is needed
 * because the board, the hand and the Flow may have changed while the play waited. The resolve
 * methods share one rule of order: the played card leaves the hand before payCastCosts runs, so a
 * discard cost cannot take the card being played. payCastCosts returns its log lines instead of
 * appending them, so they follow the play's main message.
 */
#include <algorithm>

#include "async/detach.h"
#include "chain/chain_controller.h"
#include "chain/continuous_socket_system.h"
#include "feedback/game_action_log.h"
#include "feedback/game_animation_helper.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/vfx_controller.h"
#include "match/board_helpers.h"
#include "match/card_activation_executor.h"
#include "match/item_system_executor.h"
#include "match/spell_effect_executor.h"

namespace veyra {
namespace {

// A cell as the person reads it in the action log: "(12, 6)", as the tile
// panel writes it.
std::string actionLogCell(Position cell) {
    return "(" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")";
}

// Compares card pointers, not names or ids, so the very card object that was queued must still be
// in the hand.
bool inHand(const PlayerState& side, const CardPtr& card) {
    return std::find(side.hand.begin(), side.hand.end(), card) != side.hand.end();
}

std::string notEnoughFlow(std::int64_t need, std::int64_t have) {
    return "Not enough Flow (need " + std::to_string(need) + ", have " + std::to_string(have) + ")";
}

// The item slot a cast item would take on `unit`, or -1.
std::int64_t slotFor(const UnitOnBoard& unit, const CardModel& card) {
    // Finding a slot is not enough: the slot must also accept this card, or the result is -1.
    const std::int64_t slot = unit.findSlotForItem(card);
    return slot >= 0 && unit.canSlotAcceptItem(slot, card) ? slot : -1;
}

}  // namespace

// A refused play costs nothing, and a card played from the hand stays there. The refusal is both
// logged for the players and returned to the caller. An effect play does nothing here and still
// counts as applied.
std::optional<std::string> CardActivationExecutor::resolve() {
    // This copy of the pointer keeps the play alive while resolveCurrentActivation clears the
    // manager's own reference.
    const CardActivationPtr activation = activationManager_.currentActivation;
    if (!activation) return kNoActiveActivation;
    const CardModel& card = *activation->card;
    log("[CardActivationExecutor] resolve: " + card.name + ", type: " + toString(activation->type));

    std::optional<std::string> result;
    if (auto refusal = recheck(*activation)) {
        append(sideOf(activation->player).name + "'s " + card.name + " fizzled: " + *refusal);
        log("[CardActivationExecutor] resolve refused: " + *refusal);
        // The card has already left its socket slot; it must not vanish.
        if (activation->fromSocket) sideOf(activation->player).graveyard.push_back(activation->card);
        result = refusal;
    } else {
        switch (activation->type) {
            case CardActivationType::summon: result = resolveUnitSummon(*activation); break;
            case CardActivationType::spell:
                log("[CardActivationExecutor]   -> Resolving as spell");
                resolveSpell(activation);
                break;
            case CardActivationType::trap: resolveTrap(*activation); break;
            case CardActivationType::effect: break;
            case CardActivationType::equipment: resolveItemEquip(*activation); break;
        }
    }
    // Comes last and runs after a refusal too, or a refused play would block the queue. The
    // manager may start the next play inside this call.
    activationManager_.resolveCurrentActivation();
    return result;
}

// The Flow the play is going to cost, found by the same tests in the same order as
// resolveItemEquip: target, slot, fit. The two must stay in step. A player with 0 Flow whose item
// finds no slot needs 0, so the play passes the re-check and ends as a fizzle without cost.
std::int64_t CardActivationExecutor::flowNeeded(const CardActivation& activation) const {
    const CardModel& card = *activation.card;
    if (activation.type != CardActivationType::equipment) return card.cost;
    const UnitPtr& target = activation.targetUnit;
    // Without a fitting target the item fizzles for its card cost alone; with
    // no free slot it fizzles for nothing.
    if (!standsOnBoard(*gameState_, target)) return card.cost;
    if (slotFor(*target, card) < 0) return 0;
    if (!target->canEquipItem(card)) return card.cost;
    return itemEquipCost(card);
}

// Returns the first reason that applies, or nothing when the play may go on. It changes no state,
// so a refusal leaves nothing to undo.
std::optional<std::string> CardActivationExecutor::recheck(const CardActivation& activation) const {
    const GameState& state = *gameState_;
    const CardModel& card = *activation.card;
    const PlayerState& side = sideOf(activation.player);
    if (state.phase != GamePhase::mainPhase || state.currentPlayer != activation.player) return kMainPhaseOnly;
    if (!activation.fromSocket && !inHand(side, activation.card)) return kCardNotInHand;
    if (const std::int64_t need = flowNeeded(activation); side.flow < need) return notEnoughFlow(need, side.flow);
    if (card.requiresTribute()) {
        // The loop below reads the tribute list directly, so this check has to refuse a play that
        // has none.
        if (auto refusal = validateTributes(*gameState_, card, activation.player, activation.tributeUnits)) return refusal;
        // A tribute chosen when the play was queued may have left the board since.
        for (const auto& unit : *activation.tributeUnits)
            if (!standsOnBoard(state, unit)) return unit->card->name + " cannot be tributed for this summon";
    } else if (card.hasCastCost()) {
        if (auto refusal = validateCastCost(card, activation.player)) return refusal;
    }
    // Tested before anything is paid. The tributes are still on the board at this point, so a
    // summon onto a tribute's own cell is refused.
    if (activation.type == CardActivationType::summon && activation.targetPosition) {
        if (auto refusal = veyra::validateUnitPosition(state, *activation.targetPosition, activation.player))
            return refusal;
        if (!canPlaceUnitAt(state, *activation.targetPosition)) return kFailedToPlaceUnit;
    }
    return std::nullopt;
}

void CardActivationExecutor::takeFromHand(const CardActivation& activation) {
    // A socket card is not in the hand, so there is nothing to take out.
    if (activation.fromSocket) return;
    auto& hand = sideOf(activation.player).hand;
    if (auto it = std::find(hand.begin(), hand.end(), activation.card); it != hand.end()) hand.erase(it);
}

// Pays the HP and discard costs; Flow is spent by the callers, and tributes are handled by
// sacrificeTributes. Call it after takeFromHand, because the discard takes cards from the front of
// the hand.
CardActivationExecutor::CostLines CardActivationExecutor::payCastCosts(const CardActivation& activation) {
    CostLines lines;
    const CardModel& card = *activation.card;
    if (!card.castCost || card.castCost->isFreeCost()) return lines;
    const CastCost& cost = *card.castCost;
    PlayerState& side = sideOf(activation.player);
    if (cost.requiresHpPayment()) {
        for (const auto& unit : gameState_->getPlayerUnits(activation.player)) {
            if (unit->category != UnitCategory::champion) continue;
            // A cost, not damage: shields and immunity take no part. The
            // re-check made sure the champion keeps at least 1 HP.
            unit->currentHp -= cost.count;
            if (hitsplatController) hitsplatController->showRawDamage(cost.count, unit->position, unit->id);
            lines.push_back(std::string(kDetail) + "Sacrificed " + std::to_string(cost.count) + " HP");
            // One champion pays the whole amount: with a cost of 3, the first champion found goes
            // from 10 HP to 7.
            break;
        }
    }
    if (cost.requiresDiscard()) {
        // Stops early when the hand runs out: a cost of 2 with one card in hand discards that card
        // and ends.
        for (std::int64_t i = 0; i < cost.count && !side.hand.empty(); ++i) {
            // Held by value, because discardCard changes the hand that a reference would point
            // into.
            const CardPtr discarded = side.hand.front();
            side.discardCard(discarded);
            lines.push_back(std::string(kDetail) + "Discarded " + discarded->name);
        }
    }
    return lines;
}

void CardActivationExecutor::appendLines(const CostLines& lines) {
    for (const auto& line : lines) append(line);
}

// Needs a play whose tribute list is present, which recheck has made sure of. Vision is not
// updated here; resolveUnitSummon does that once the new unit stands.
void CardActivationExecutor::sacrificeTributes(const CardActivation& activation) {
    const auto& tributes = *activation.tributeUnits;
    log("[CardActivationExecutor] Paying tribute cost: " + std::to_string(activation.card->castCost->count) + " units");
    const std::string& playerName = sideOf(activation.player).name;
    for (const auto& unit : tributes) {
        const std::string& name = unit->card->name;
        log("[CardActivationExecutor]   -> Sacrificing " + name + " at " + unit->position.toString());
        if (vfxController_) {
            VfxPlayRequest request{.effectId = "sacrifice_unit", .targetPosition = unit->position};
            vfxController_->playEffect(request);
        }
        // Off the board without dying: no scrap pile for the unit's card, no
        // death effects. Its items cannot stay on a unit that is gone.
        if (standsOnBoard(*gameState_, unit)) gameState_->units.erase(unit->position);
        // The items go to the pile of the unit's owner, looked up from the unit and not from the
        // play.
        PlayerState& owner = sideOf(unit->owner);
        for (const auto& [slot, item] : unit->equippedItems) owner.graveyard.push_back(item->card);
        unit->equippedItems.clear();
        append(playerName + " tributed " + name);
        if (gameState_->actionLog)
            gameState_->actionLog->log(ActionCategory::effect, "Tributed " + name, unit->card, std::nullopt,
                                       isPlayer1(activation.player));
    }
}

// Pays in the order tributes, Flow, card, extra costs, and then places the unit. A play without a
// cell ends after the payment, with just the cast reported and no unit created.
std::optional<std::string> CardActivationExecutor::resolveUnitSummon(const CardActivation& activation) {
    const CardPtr& card = activation.card;
    PlayerState& side = sideOf(activation.player);
    if (activation.requiresTribute()) sacrificeTributes(activation);
    side.spendFlow(card->cost);
    takeFromHand(activation);
    const CostLines costLines = payCastCosts(activation);
    if (!activation.targetPosition) {
        append(side.name + " casts " + card->name);
        appendLines(costLines);
        return std::nullopt;
    }
    const Position cell = *activation.targetPosition;
    auto unit = std::make_shared<UnitOnBoard>(card, ids_.unitId(valueName(activation.player)), activation.player, cell);
    // Passives and bonus HP are applied before the unit is placed, so whatever looks at it on the
    // board finds it complete.
    unit->applyCardPassives();
    if (applySummonBonusHp) applySummonBonusHp(*unit, cell);
    if (!gameState_->placeUnit(unit, cell)) {
        appendLines(costLines);
        return kFailedToPlaceUnit;
    }
    if (animationHelper_) detach(animationHelper_->playSummonVfx(card, cell), "SummonVfx", lifetime);
    // Both sides are recomputed after the placement, which also covers the cells that tributed
    // units have left.
    gameState_->calculateVision(Player::player1);
    gameState_->calculateVision(Player::player2);
    append(side.name + " summoned " + card->name + " at " + cell.toString());
    appendLines(costLines);
    if (gameState_->actionLog)
        gameState_->actionLog->logSummon(card->name, actionLogCell(cell), isPlayer1(activation.player), card);
    // The chain and the socket modifiers come after placement, since they work on a unit that is
    // already on the board. The board callback runs last, when the modifiers are in.
    if (chainController_) chainController_->onUnitSummoned(unit, card);
    if (continuousSocketSystem) continuousSocketSystem->applyPassiveModifiers();
    if (onBoardChanged_) onBoardChanged_();
    return std::nullopt;
}

// Pays for the spell, moves its card to the graveyard and starts its effects. The effects are
// detached, so the play can be resolved and the queue advanced while they are still running.
void CardActivationExecutor::resolveSpell(const CardActivationPtr& activation) {
    const CardPtr& card = activation->card;
    // A target that has left the board counts as absent.
    const UnitPtr target = standsOnBoard(*gameState_, activation->targetUnit) ? activation->targetUnit : nullptr;
    log("[SpellResolve] _resolveSpell called for " + card->name);
    log("[SpellResolve]   activation.targetUnit: " + (target ? target->card->name : std::string("null")));
    PlayerState& side = sideOf(activation->player);
    // The card leaves the hand before the spell-cast responses run: a response
    // that makes this player discard must not pick the spell being cast, or
    // the card would reach the scrap pile twice.
    takeFromHand(*activation);
    side.graveyard.push_back(card);
    if (chainController_) chainController_->onSpellCast(card, activation->player);
    side.spendFlow(card->cost);
    const CostLines costLines = payCastCosts(*activation);
    append(side.name + " cast " + card->name);
    appendLines(costLines);
    if (gameState_->actionLog)
        gameState_->actionLog->logSpell(card->name, target ? std::optional(target->card->name) : std::nullopt,
                                        isPlayer1(activation->player), card);
    if (!spellEffectExecutor_) return;
    CardActivationPtr applied = activation;
    if (!target && activation->targetUnit) {
        // The queued play is shared and const, so a target that has gone is dropped in a copy.
        // Without this the effects would still receive the unit that left the board.
        CardActivation copy = *activation;
        copy.targetUnit = nullptr;
        applied = std::make_shared<const CardActivation>(std::move(copy));
    }
    // Runs up to its first pause (a draw) before this returns.
    detach(spellEffectExecutor_->executeSpellEffects(applied, lifetime), "SpellEffect", lifetime);
}

// Flow first, then the hand, then the extra costs, so a discard cost cannot pick the trap itself.
void CardActivationExecutor::resolveTrap(const CardActivation& activation) {
    const CardPtr& card = activation.card;
    PlayerState& side = sideOf(activation.player);
    side.spendFlow(card->cost);
    takeFromHand(activation);
    const CostLines costLines = payCastCosts(activation);
    append(side.name + " set " + card->name);
    appendLines(costLines);
    if (gameState_->actionLog) gameState_->actionLog->logSocket(card->name, false, isPlayer1(activation.player), card);
}

// Ends in one of five ways. No target, or a target that cannot take the item, costs the card cost
// and the card. No slot costs nothing. A failed equip gives the Flow back, and a success costs
// itemEquipCost. None of them is reported to resolve as a refusal.
void CardActivationExecutor::resolveItemEquip(const CardActivation& activation) {
    const CardPtr& card = activation.card;
    log("[ItemResolve] _resolveItemEquip called for " + card->name);
    PlayerState& side = sideOf(activation.player);
    const UnitPtr target = standsOnBoard(*gameState_, activation.targetUnit) ? activation.targetUnit : nullptr;
    const std::string cast = side.name + " cast " + card->name;

    // Spent and gone: the card cost is paid and the card is scrapped.
    auto fizzleSpent = [&](const std::string& reason) {
        side.spendFlow(card->cost);
        takeFromHand(activation);
        side.graveyard.push_back(card);
        const CostLines costLines = payCastCosts(activation);
        append(cast + " - fizzled (" + reason + ")");
        appendLines(costLines);
    };
    if (!target) return fizzleSpent("no target");
    // The slot is tested before anything is paid, so an item that cannot fit
    // is not lost.
    const std::int64_t slot = slotFor(*target, *card);
    if (slot < 0) {
        // Nothing is paid; the card stays in the hand (a socket cast has
        // already left its slot and goes to the scrap pile).
        if (activation.fromSocket) side.graveyard.push_back(card);
        append(cast + " - fizzled (no slot)");
        return;
    }
    if (!target->canEquipItem(*card)) return fizzleSpent("invalid target");
    // Remembered so that a failed equip can put the Flow back to this value.
    const std::int64_t before = side.flow;
    side.spendFlow(itemEquipCost(*card));
    takeFromHand(activation);
    if (!target->equipItem(card, slot, gameState_->isSunPhase())) {
        // Gives back exactly what spendFlow took: from 5 down to 2, the difference of 3 is added
        // and the Flow is 5 again.
        side.flow += before - side.flow;
        if (activation.fromSocket) {
            side.graveyard.push_back(card);
        } else {
            // The card returns at the end of the hand, not at its former place.
            side.hand.push_back(card);
        }
        append(cast + " - failed to equip");
        return;
    }
    // The extra costs wait until the item is on the unit, so the failure path above has no HP or
    // discards to restore.
    const CostLines costLines = payCastCosts(activation);
    if (vfxController_) vfxController_->play(card->equipVfxId().value_or("equipment_equip"), target->position);
    append(side.name + " equipped " + card->name + " to " + target->card->name);
    appendLines(costLines);
    if (gameState_->actionLog)
        gameState_->actionLog->logEffect("Equipped " + card->name + " to " + target->card->name,
                                         isPlayer1(activation.player), card);
    // Runs after the item is equipped and paid for, so its effects see the unit with the item on.
    if (itemSystemExecutor_) itemSystemExecutor_->executeItemEquipEffects(*card, target);
}

}  // namespace veyra
