/*
 * Keeps the running state of one equipped card: cooldown, remaining uses and kill stacks. The
 * constructor settles the starting values, canActivate reads them and use changes them, while
 * limits and costs are looked up on the card each time.
 */
#include "model/unit/equipped_item.h"

#include <ostream>

#include <algorithm>
#include <stdexcept>

namespace veyra {

std::string_view valueName(ItemDestination value) {
    return value == ItemDestination::hand ? "hand" : "scrap";
}

std::string toString(ItemDestination value) { return "ItemDestination." + std::string(valueName(value)); }

EquippedItem::EquippedItem(CardPtr itemCard, EquippedItemOptions options)
    : card(std::move(itemCard)), currentCooldown(options.currentCooldown), killStacks(options.killStacks) {
    // Must precede config(), which dereferences the card. The member is tested because the
    // parameter has been moved from.
    if (!card) throw std::invalid_argument("EquippedItem needs a card");
    const ItemConfig* cfg = config();
    if (options.remainingUses) remainingUses = *options.remainingUses;
    else remainingUses = (cfg && cfg->uses) ? *cfg->uses : -1;
    if (cfg && cfg->possessed) possessedHp = cfg->possessedHp;
}

const ItemConfig* EquippedItem::config() const { return card->itemConfig ? &*card->itemConfig : nullptr; }

bool EquippedItem::canActivate() const {
    const ItemConfig* cfg = config();
    return currentCooldown <= 0 && remainingUses != 0 && cfg && cfg->activateCost.has_value();
}

bool EquippedItem::use() {
    // Unlimited items stay at -1, so they never reach the 0 that means used up.
    if (remainingUses > 0) --remainingUses;
    const ItemConfig* cfg = config();
    if (cfg && cfg->cooldownTurns && *cfg->cooldownTurns > 0) currentCooldown = *cfg->cooldownTurns;
    // A consumable is finished after one use, even with uses left.
    return cfg && (cfg->consumable || remainingUses == 0);
}

bool EquippedItem::hasOnKillEffect() const {
    return std::any_of(card->effects.begin(), card->effects.end(),
                       [](const CardEffect& e) { return e.trigger == kTriggerOnEquippedUnitKills; });
}

std::int64_t EquippedItem::maxKillStacks() const {
    for (const auto& effect : card->effects) {
        // Only the first matching effect sets the limit; later ones are not consulted.
        if (effect.trigger == kTriggerOnEquippedUnitKills) return effect.maxStacks.value_or(-1);
    }
    return -1;
}

bool EquippedItem::canGainKillStacks() const {
    if (!hasOnKillEffect()) return false;
    const std::int64_t max = maxKillStacks();
    // A negative limit means no limit. With a limit of 3, the third stack is still allowed and a
    // fourth is not.
    return max < 0 || killStacks < max;
}

ItemDestination EquippedItem::getDestinationOnUnequip() const {
    const ItemConfig* cfg = config();
    return (cfg && cfg->possessed) ? ItemDestination::hand : ItemDestination::scrap;
}

std::ostream& operator<<(std::ostream& out, ItemDestination value) { return out << toString(value); }

}  // namespace veyra
