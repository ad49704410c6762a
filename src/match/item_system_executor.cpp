/*
 * Moves item cards between a player's hand, a unit's slots and the graveyard, and runs the effects
 * tied to each step. Commands check owner, phase, card and flow first and return a refusal text
 * before changing anything. After that they update the state, then call the hook for the event,
 * which picks the card's effects by trigger name. When a unit dies its items are lost, and a
 * possessed item also releases a spirit that can damage or heal units next to the dead one. Such
 * damage can remove further units, so the game-over callback runs after the spirit effects.
 */
#include "match/item_system_executor.h"

#include "rules/card_play_rule.h"

#include <algorithm>

#include "feedback/hitsplat_controller.h"
#include "feedback/unit_overlay_controller.h"
#include "feedback/vfx_controller.h"
#include "match/board_helpers.h"
#include "rules/card_play_rule.h"

namespace veyra {
namespace {

// A missing value, text or a fraction such as 2.5 all count as 0, because only a JSON integer is
// accepted.
std::int64_t integerAmount(const CardEffect& effect) {
    return effect.value && effect.value->is_number_integer() ? effect.value->get<std::int64_t>() : 0;
}

// One matching activation effect is enough to bind the whole item to the battle phase. The type
// test on the condition must come before get, which would throw on a value that is not a string.
bool isBattlePhaseOnly(const CardModel& card) {
    return std::any_of(card.effects.begin(), card.effects.end(), [](const CardEffect& e) {
        return e.trigger == "on_item_activate" && e.condition && e.condition->is_string() &&
               e.condition->get<std::string>() == "battle_phase_only";
    });
}

// Matches by pointer and removes a single entry. The order of the remaining hand is kept.
bool takeFromHand(PlayerState& side, const CardPtr& card) {
    auto it = std::find(side.hand.begin(), side.hand.end(), card);
    if (it == side.hand.end()) return false;
    side.hand.erase(it);
    return true;
}

std::string notEnoughFlow(std::int64_t cost, std::int64_t flow) {
    return "Not enough Flow (need " + std::to_string(cost) + ", have " + std::to_string(flow) + ")";
}

}  // namespace

// Equipping uses the same cost rule as playing the card, so the two cannot drift apart.
std::int64_t itemEquipCost(const CardModel& card) { return fullPlayCost(card); }

ItemSystemExecutor::ItemSystemExecutor(std::shared_ptr<GameState> gameState, HitsplatController* hitsplatController,
                                       VfxController* vfxController, UnitOverlayController* unitOverlayController,
                                       LogSink onLog, std::function<void()> checkGameOver,
                                       std::function<void(const UnitPtr&)> clearBuffDebuffOverlays)
    : gameState_(std::move(gameState)),
      hitsplatController_(hitsplatController),
      vfxController_(vfxController),
      unitOverlayController_(unitOverlayController),
      onLog_(std::move(onLog)),
      checkGameOver_(std::move(checkGameOver)),
      clearBuffDebuffOverlays_(std::move(clearBuffDebuffOverlays)) {}

void ItemSystemExecutor::play(const std::string& effectId, const Position& cell) {
    if (vfxController_) vfxController_->play(effectId, cell);
}

// Everything up to the slot search only reads the state. From spendFlow on the method changes it,
// so new conditions belong above that point.
std::optional<std::string> ItemSystemExecutor::equipItemToUnit(const CardPtr& card, const UnitPtr& unit) {
    GameState& state = *gameState_;
    if (!card->isItem()) return kNotAnItem;
    if (unit->owner != state.currentPlayer) return kEquipOwnOnly;
    if (state.phase != GamePhase::mainPhase) return kEquipMainPhaseOnly;
    PlayerState& side = state.getCurrentPlayerState();
    if (std::find(side.hand.begin(), side.hand.end(), card) == side.hand.end()) return kItemNotInHand;
    // Uses the state to see whether this possessed item is already in use for the player, which
    // the card's presence in the hand alone would not show.
    if (possessedItemInUse(state, *card, state.currentPlayer)) return kAlreadyEquipped;
    if (!unit->canEquipItem(*card)) return kUnitCannotEquip;
    const std::int64_t cost = itemEquipCost(*card);
    if (side.flow < cost) return notEnoughFlow(cost, side.flow);
    const std::int64_t slot = unit->findSlotForItem(*card);
    // A negative slot means that none was found for the item.
    if (slot < 0) return kNoSlot;

    const std::int64_t before = side.flow;
    side.spendFlow(cost);
    takeFromHand(side, card);
    // The unit can still refuse at this point, after flow and card have been taken, so both are
    // given back. Starting at 5 flow with a cost of 2, flow is 3 here and 5 - 3 = 2 is added
    // again. The card returns at the end of the hand, not at its old place.
    if (!unit->equipItem(card, slot, state.isSunPhase())) {
        // Exactly what was taken goes back.
        side.flow += before - side.flow;
        side.hand.push_back(card);
        return kFailedToEquip;
    }
    play(card->equipVfxId().value_or("equipment_equip"), unit->position);
    append(side.name + " equipped " + card->name + " to " + unit->card->name);
    // Runs last, when the item is already worn, so a heal on equip acts on the unit with the
    // item's changes in place.
    executeItemEquipEffects(*card, unit);
    return std::nullopt;
}

std::optional<std::string> ItemSystemExecutor::unequipItemFromUnit(const UnitPtr& unit, std::int64_t slot) {
    GameState& state = *gameState_;
    if (unit->owner != state.currentPlayer) return kUnequipOwnOnly;
    if (state.phase != GamePhase::mainPhase) return kUnequipMainPhaseOnly;
    auto item = unit->getEquippedItem(slot);
    if (!item) return kNoItemInSlot;
    // Keeps the card alive and at hand after the item has left its slot; the zone change, the log
    // and the effect below all need it.
    const CardPtr card = item->card;
    // Runs while the item is still in its slot, before the unit loses it.
    executeItemUnequipEffects(*card, unit);
    if (item->killStacks > 0 && unitOverlayController_)
        unitOverlayController_->removeKillStackOverlay(unit->id, card->id);
    auto removed = unit->unequipItem(slot, state.isSunPhase());
    if (!removed) return kFailedToUnequip;
    PlayerState& side = state.getCurrentPlayerState();
    // The removed item names its own destination: back to the hand, or else to the graveyard. The
    // slot is already empty here, so the card ends up in exactly one zone.
    if (removed->getDestinationOnUnequip() == ItemDestination::hand) {
        side.hand.push_back(card);
        append(card->name + " (possessed) returned to hand");
    } else {
        side.graveyard.push_back(card);
        append(card->name + " sent to scrap");
    }
    play(card->unequipVfxId().value_or("equipment_equip"), unit->position);
    return std::nullopt;
}

// Refuses in order for the wrong owner, an empty slot, the wrong phase, an item that cannot
// activate and missing flow. Only then is the cost paid and the use counted.
std::optional<std::string> ItemSystemExecutor::useItemAbility(const UnitPtr& unit, std::int64_t slot) {
    GameState& state = *gameState_;
    if (unit->owner != state.currentPlayer) return kUseOwnOnly;
    auto item = unit->getEquippedItem(slot);
    if (!item) return kNoItemInSlot;
    const CardPtr card = item->card;
    // The two cases exclude each other: a battle item is refused in the main phase, and an
    // ordinary item is refused in the battle phase.
    if (isBattlePhaseOnly(*card)) {
        if (state.phase != GamePhase::battlePhase) return "Can only use " + card->name + " during Battle Phase";
    } else if (state.phase != GamePhase::mainPhase) {
        return kUseMainPhaseOnly;
    }
    if (!item->canActivate()) {
        // Cooldown is reported first. With a cooldown of 2 the text names 2 turns; with no
        // cooldown and 0 uses left it says that the uses are gone; any other value means the item
        // has no ability to activate.
        if (item->currentCooldown > 0)
            return "Item is on cooldown (" + std::to_string(item->currentCooldown) + " turns remaining)";
        return item->remainingUses != 0 ? kNoActivatedAbility : kNoUsesRemaining;
    }
    // A card without an item configuration, or with no cost set in it, activates for free.
    const std::int64_t cost = card->itemConfig ? card->itemConfig->activateCost.value_or(0) : 0;
    PlayerState& side = state.getCurrentPlayerState();
    if (side.flow < cost) return notEnoughFlow(cost, side.flow);

    side.spendFlow(cost);
    // The return value tells whether this was the last use. It is kept until later so that the
    // effects run while the item is still equipped.
    const bool usedUp = item->use();
    executeItemActivateEffects(*card, unit);
    // In the battle phase using an item taps the unit, and a tapped unit has no valid attack
    // targets in GameManager::getValidAttackTargets.
    if (state.phase == GamePhase::battlePhase) unit->isTapped = true;
    append(side.name + " activated " + card->name);
    if (usedUp) {
        // A used-up item goes to the graveyard directly, without asking for its unequip
        // destination and without the unequip hook.
        unit->unequipItem(slot, state.isSunPhase());
        side.graveyard.push_back(card);
        append(card->name + " was consumed");
    }
    return std::nullopt;
}

std::vector<UnitPtr> ItemSystemExecutor::getValidEquipTargets(const CardPtr& card) const {
    // A null card is accepted and gives no targets, as does a card that is not an item.
    if (!card || !card->isItem()) return {};
    return legalUnitTargets(*gameState_, *card, gameState_->currentPlayer);
}

// Clears the dead unit's overlays, then moves its items one by one to the owner's graveyard. The
// owner is taken from the unit, not from the current player, since a unit can die on either side's
// turn.
void ItemSystemExecutor::handleEquippedItemsOnDeath(const UnitPtr& unit) {
    if (clearBuffDebuffOverlays_) clearBuffDebuffOverlays_(unit);
    if (unitOverlayController_) unitOverlayController_->removeAllForUnit(unit->id);
    // A copy: the hooks may change the board, not this map.
    const auto items = unit->equippedItems;
    PlayerState& owner = gameState_->playerState(unit->owner);
    for (const auto& [slot, item] : items) {
        const CardPtr card = item->card;
        // The card changes zone before its hooks run: a spirit's damage can end
        // the game, and whoever looks then must find every card in one place.
        unit->equippedItems.erase(slot);
        owner.graveyard.push_back(card);
        executeItemDestroyedEffects(*card);
        // Each lost item runs its destroyed hook, and only a possessed one releases a spirit after
        // it.
        if (card->itemConfig && card->itemConfig->possessed) executeItemSpiritReleasedEffects(*card, unit);
        append(card->name + " was lost!");
    }
    unit->equippedItems.clear();
}

// The shared heal for the equip and activate hooks. A value that is not an integer heals for 0 and
// shows no number, but the log line is still written.
void ItemSystemExecutor::healEquippedUnit(const CardEffect& effect, const UnitPtr& unit) {
    const std::int64_t amount = integerAmount(effect);
    unit->heal(amount);
    // The nominal amount is shown, not what was actually gained.
    if (amount > 0 && hitsplatController_)
        hitsplatController_->addHitsplat(HitsplatEvent::healing(amount, unit->position, unit->id));
    append(std::string(kDetail) + unit->card->name + " healed for " + std::to_string(amount) + " HP");
}

void ItemSystemExecutor::executeItemEquipEffects(const CardModel& card, const UnitPtr& unit) {
    for (const auto& effect : card.effects) {
        // Effects with other triggers belong to other hooks and are skipped. Of the equip effects,
        // only the heal acts on the unit; the rest are just logged.
        if (effect.trigger != "on_equip") continue;
        log("[ItemEffect] on_equip: " + effect.effect + " on " + unit->card->name);
        if (effect.effect == "heal_equipped_unit") healEquippedUnit(effect, unit);
    }
}

// Writes the matching effects to the log sink and changes nothing on the unit.
void ItemSystemExecutor::executeItemUnequipEffects(const CardModel& card, const UnitPtr& unit) {
    for (const auto& effect : card.effects)
        if (effect.trigger == "on_unequip")
            log("[ItemEffect] on_unequip: " + effect.effect + " on " + unit->card->name);
}

void ItemSystemExecutor::executeItemActivateEffects(const CardModel& card, const UnitPtr& unit) {
    for (const auto& effect : card.effects) {
        if (effect.trigger != "on_item_activate") continue;
        log("[ItemEffect] on_item_activate: " + effect.effect + " on " + unit->card->name);
        if (effect.effect == "heal_equipped_unit") {
            healEquippedUnit(effect, unit);
            // Only the activated heal plays this effect; a heal on equip is accompanied by the
            // equip effect alone.
            play("heal_burst", unit->position);
        }
    }
}

// Takes no unit because it only logs. Spirit effects have their own trigger and hook.
void ItemSystemExecutor::executeItemDestroyedEffects(const CardModel& card) {
    for (const auto& effect : card.effects)
        if (effect.trigger == "on_item_destroyed") log("[ItemEffect] on_item_destroyed: " + effect.effect);
}

void ItemSystemExecutor::executeItemSpiritReleasedEffects(const CardModel& card, const UnitPtr& deadUnit) {
    for (const auto& effect : card.effects) {
        if (effect.trigger != "on_spirit_released") continue;
        log("[ItemEffect] on_spirit_released: " + effect.effect);
        if (effect.effect == "deal_damage_to_enemies_nearby") executeDealDamageNearby(effect, deadUnit);
        if (effect.effect == "spirit_light_burst") executeSpiritLightBurst(effect, deadUnit);
    }
    // Called once after all effects of the card, not after each hit, and also when no effect
    // matched. The check therefore sees the board with every removal already made.
    if (checkGameOver_) checkGameOver_();
}

// Applies one spirit hit and removes the unit if it drops below 1 HP. HP does not go under 0: a
// unit at 2 HP hit for 5 ends at max(0, -3) = 0 and leaves the board.
void ItemSystemExecutor::spiritHit(const UnitPtr& unit, std::int64_t amount, const std::string& text) {
    if (!unit->hasAnyAbility(kAbilityDamageImmune))
        unit->currentHp = std::max<std::int64_t>(0, unit->currentHp - amount);
    // The full amount is shown even when the unit is immune or had less HP left. It comes before
    // the removal, while the unit still stands on its cell.
    if (hitsplatController_)
        hitsplatController_->addHitsplat(HitsplatEvent::rawDamage(amount, unit->position, unit->id));
    append(text);
    if (unit->currentHp < 1) {
        removeFromBoard(*gameState_, unit);
        append(std::string(kDetail) + unit->card->name + " was destroyed!");
    }
}

void ItemSystemExecutor::executeDealDamageNearby(const CardEffect& effect, const UnitPtr& deadUnit) {
    const std::int64_t amount = integerAmount(effect);
    // Only opponents of the dead unit's owner are hit, and only those adjacent to the cell where
    // it died; its own side is spared.
    for (const auto& unit : gameState_->getPlayerUnits(opponentOf(deadUnit->owner))) {
        if (!unit->position.isAdjacentTo(deadUnit->position)) continue;
        spiritHit(unit, amount,
                  std::string(kDetail) + "Spirit dealt " + std::to_string(amount) + " damage to " + unit->card->name);
    }
    play("explosion_shadow", deadUnit->position);
}

void ItemSystemExecutor::executeSpiritLightBurst(const CardEffect& effect, const UnitPtr& deadUnit) {
    // These defaults stand for each key that is missing or of the wrong type, one by one. An
    // object that gives only base_damage as 5 still heals from 3 and scales as usual.
    std::int64_t baseDamage = 3;
    std::int64_t baseHealing = 3;
    std::string damageType = "shock";
    std::string scalingStat = "shockEff";
    if (effect.value && effect.value->is_object()) {
        const Json& map = *effect.value;
        if (auto it = map.find("base_damage"); it != map.end() && it->is_number_integer())
            baseDamage = it->get<std::int64_t>();
        if (auto it = map.find("base_healing"); it != map.end() && it->is_number_integer())
            baseHealing = it->get<std::int64_t>();
        if (auto it = map.find("damage_type"); it != map.end() && it->is_string()) damageType = it->get<std::string>();
        if (auto it = map.find("scaling_stat"); it != map.end() && it->is_string())
            scalingStat = it->get<std::string>();
    }
    // The stat may be written with or without the "Eff" ending, while the lookup below gets the
    // bare name: "shockEff" has 8 characters and is cut to 5, giving "shock". The size test keeps
    // the subtraction from wrapping around on shorter text.
    if (scalingStat.size() >= 3 && scalingStat.compare(scalingStat.size() - 3, 3, "Eff") == 0)
        scalingStat.resize(scalingStat.size() - 3);
    // The dead unit's own effectiveness raises damage and healing alike. With both bases at 3 and
    // a bonus of 2, enemies take 5 and allies are healed for up to 5.
    const std::int64_t bonus = deadUnit->getEffectiveEffectiveness(scalingStat);
    const std::int64_t damage = baseDamage + bonus;
    const std::int64_t healing = baseHealing + bonus;

    // Targets of both sides are fixed before the first hit, because spiritHit can take units off
    // the board. The dead unit is left out by id in case it is still listed there.
    std::vector<UnitPtr> targets;
    for (Player side : {Player::player1, Player::player2})
        for (const auto& unit : gameState_->getPlayerUnits(side))
            if (unit->id != deadUnit->id && unit->position.isAdjacentTo(deadUnit->position)) targets.push_back(unit);

    int enemies = 0;
    int allies = 0;
    for (const auto& unit : targets) {
        if (unit->owner == opponentOf(deadUnit->owner)) {
            spiritHit(unit, damage,
                      std::string(kDetail) + "Light burst dealt " + std::to_string(damage) + " " + damageType +
                          " damage to " + unit->card->name);
            ++enemies;
            continue;
        }
        const std::int64_t before = unit->currentHp;
        unit->heal(healing);
        const std::int64_t gained = unit->currentHp - before;
        // An ally that gained nothing gets no number or log line and is not counted, whereas each
        // enemy hit is counted, immune or not.
        if (gained <= 0) continue;
        if (hitsplatController_)
            hitsplatController_->addHitsplat(HitsplatEvent::healing(gained, unit->position, unit->id));
        append(std::string(kDetail) + "Light burst healed " + unit->card->name + " for " + std::to_string(gained) +
               " HP");
        ++allies;
    }
    play("lightning_burst", deadUnit->position);
    // Damage and healing are the computed amounts; single allies may have gained less.
    log("[SpiritLightBurst] " + std::to_string(damage) + " damage to " + std::to_string(enemies) + " enemies, healed " +
        std::to_string(allies) + " allies for " + std::to_string(healing));
}

}  // namespace veyra
