// Item slots of a unit and the item bonus layer.

#include <algorithm>

#include "model/unit/bonus_layers.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

inline constexpr const char* kTriggerOnEquip = "on_equip";
inline constexpr const char* kTriggerPassiveWhileEquipped = "passive_while_equipped";
inline constexpr const char* kPhaseSun = "sun";
inline constexpr const char* kPhaseMoon = "moon";

std::optional<std::string> itemSlotTypeOf(const CardModel& card) {
    // Empty both for a card without an item configuration and for an item that names no slot type;
    // callers treat either as untyped.
    return card.itemConfig ? card.itemConfig->slotType : std::nullopt;
}

bool phaseAllows(const CardEffect& effect, bool isSunPhase) {
    if (!effect.phaseCondition) return true;
    if (*effect.phaseCondition == kPhaseSun) return isSunPhase;
    if (*effect.phaseCondition == kPhaseMoon) return !isSunPhase;
    // A condition other than the two known phases does not restrict the effect.
    return true;
}

// Whether one restriction entry admits the carrier's card.
bool restrictionAdmits(const std::string& entry, const CardModel& carrier) {
    // The id and subtype tests come first because they work for a carrier without stats; the hero
    // entries below need them.
    if (entry == carrier.id) return true;
    if (carrier.subtype && entry == *carrier.subtype) return true;
    if (!carrier.stats) return false;
    const CardStats& stats = *carrier.stats;
    if (entry == "hero") return stats.isHeroUnit;
    if (entry == "hero_king") return stats.heroRank == "king";
    if (entry == "hero_queen") return stats.heroRank == "queen";
    if (entry == "hero_jack") return stats.heroRank == "jack";
    return false;
}

}  // namespace

std::int64_t UnitOnBoard::itemSlotCount() const { return card->stats ? card->stats->itemSlots : 0; }

std::vector<std::string> UnitOnBoard::itemSlotTypes() const {
    if (card->stats) return card->stats->itemSlotTypes;
    return {};
}

std::string UnitOnBoard::getSlotType(std::int64_t index) const {
    // A slot without a listed type accepts anything. A card may therefore have more slots than
    // listed types: with 3 slots and 1 type, slots 1 and 2 are open to all items.
    if (!card->stats || index < 0) return kSlotTypeAny;
    const auto& types = card->stats->itemSlotTypes;
    if (static_cast<std::uint64_t>(index) >= types.size()) return kSlotTypeAny;
    return types[static_cast<std::size_t>(index)];
}

bool UnitOnBoard::canSlotAcceptItem(std::int64_t index, const CardModel& item) const {
    // Rejects indexes outside the card's slots and slots already in use, so an equipped item is
    // not replaced until it has been taken out.
    if (index < 0 || index >= itemSlotCount() || equippedItems.contains(index)) return false;
    const std::string slotType = getSlotType(index);
    const auto itemType = itemSlotTypeOf(item);
    // An untyped item fits a typed slot as well, so a mismatch needs a type on both sides.
    if (slotType == kSlotTypeAny || !itemType) return true;
    return slotType == *itemType;
}

bool UnitOnBoard::hasItemInSlotType(std::string_view slotType) const {
    // The open type is no category of its own, so the limit of one item per type does not apply to
    // it.
    if (slotType == kSlotTypeAny) return false;
    for (std::int64_t i = 0; i < itemSlotCount(); ++i) {
        auto it = equippedItems.find(i);
        if (it == equippedItems.end()) continue;
        // Either side is enough: an untyped item placed in a typed slot uses up that type, and so
        // does a typed item sitting in an open slot.
        if (itemSlotTypeOf(*it->second->card) == slotType || getSlotType(i) == slotType) return true;
    }
    return false;
}

std::int64_t UnitOnBoard::findSlotForItem(const CardModel& item) const {
    const std::int64_t count = itemSlotCount();
    // Shared search for the lowest free index whose slot type passes `fits`, or -1. The passes
    // below call it with ever looser tests.
    auto lowestFree = [&](auto&& fits) -> std::int64_t {
        for (std::int64_t i = 0; i < count; ++i) {
            if (!equippedItems.contains(i) && fits(getSlotType(i))) return i;
        }
        return -1;
    };
    if (auto itemType = itemSlotTypeOf(item)) {
        // A slot of the item's own type is preferred, which keeps open slots free for other items.
        // With slot 0 open and slot 1 of the matching type, the item gets slot 1.
        std::int64_t typed = lowestFree([&](const std::string& t) { return t == *itemType; });
        if (typed >= 0) return typed;
    }
    std::int64_t any = lowestFree([](const std::string& t) { return t == kSlotTypeAny; });
    if (any >= 0) return any;
    // A free slot of another type still counts here; equipItem refuses it for a typed item.
    return lowestFree([](const std::string&) { return true; });
}

bool UnitOnBoard::canEquipItem(const CardModel& item) const {
    if (!item.isItem() || itemSlotCount() < 1) return false;
    // A missing or empty restriction list admits every carrier. Otherwise one matching entry is
    // enough.
    if (item.itemConfig && item.itemConfig->unitRestrictions && !item.itemConfig->unitRestrictions->empty()) {
        const auto& restrictions = *item.itemConfig->unitRestrictions;
        if (std::none_of(restrictions.begin(), restrictions.end(),
                         [&](const std::string& entry) { return restrictionAdmits(entry, *card); })) {
            return false;
        }
    }
    // At most one item of each slot type.
    if (auto itemType = itemSlotTypeOf(item); itemType && hasItemInSlotType(*itemType)) return false;
    return findSlotForItem(item) >= 0;
}

bool UnitOnBoard::equipItem(const CardPtr& item, std::int64_t index, bool isSunPhase) {
    // Checks the slot only. Carrier restrictions and the limit of one item per type belong to
    // canEquipItem, which a caller has to ask beforehand.
    if (!item || !canSlotAcceptItem(index, *item)) return false;
    equippedItems[index] = std::make_shared<EquippedItem>(item);
    recalculateItemBonuses(isSunPhase);
    return true;
}

std::shared_ptr<EquippedItem> UnitOnBoard::unequipItem(std::int64_t index, bool isSunPhase) {
    auto it = equippedItems.find(index);
    if (it == equippedItems.end()) return nullptr;
    // Keeps a reference before the entry is erased; the map's pointer and the iterator are gone
    // after that.
    std::shared_ptr<EquippedItem> removed = it->second;
    equippedItems.erase(index);
    recalculateItemBonuses(isSunPhase);
    return removed;
}

std::shared_ptr<EquippedItem> UnitOnBoard::getEquippedItem(std::int64_t index) const {
    auto it = equippedItems.find(index);
    return it == equippedItems.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<EquippedItem>> UnitOnBoard::getAllEquippedItems() const {
    std::vector<std::shared_ptr<EquippedItem>> out;
    out.reserve(equippedItems.size());
    // The pointers are shared with the unit, so a change made through the result changes the
    // equipped item itself.
    for (const auto& [slot, item] : equippedItems) out.push_back(item);
    return out;
}

std::int64_t UnitOnBoard::emptySlotCount() const {
    return itemSlotCount() - static_cast<std::int64_t>(equippedItems.size());
}

bool UnitOnBoard::hasEmptySlot() const { return emptySlotCount() > 0; }

bool UnitOnBoard::hasActivatableItems() const {
    return std::any_of(equippedItems.begin(), equippedItems.end(),
                       [](const auto& entry) { return entry.second->canActivate(); });
}

// Rebuilds the item layer for the given phase. The phase is not stored here, so the caller must
// run this again when it turns, and also after killStacks changes, for the sums to follow.
void UnitOnBoard::recalculateItemBonuses(bool isSunPhase) {
    resetLayerStats(*this, BonusLayers::item());
    itemManifestAtkBonus.clear();
    itemManifestDefBonus.clear();
    itemEffectivenessBonus.clear();
    itemGrantedAbilities.clear();

    for (const auto& [slot, item] : equippedItems) {
        for (const auto& effect : item->card->effects) {
            const bool allowed = phaseAllows(effect, isSunPhase);
            const bool lasting = effect.trigger == kTriggerOnEquip || effect.trigger == kTriggerPassive ||
                                 effect.trigger == kTriggerPassiveWhileEquipped;
            // Lasting effects feed the layer while the item is worn; effects with other triggers
            // add no values through this line.
            if (lasting && allowed && effect.value) applyItemEffectValue(*effect.value);
            // Kill stacks count whatever the side of the cycle.
            if (effect.trigger == kTriggerOnEquippedUnitKills && item->killStacks > 0 && effect.value &&
                effect.value->is_object()) {
                for (const auto& [key, value] : effect.value->items()) {
                    const auto perKill = jsonStrictInteger(value);
                    if (!perKill) continue;
                    // An item with 3 kill stacks and an effect value of 2 for a stat adds 6.
                    const std::int64_t gain = item->killStacks * *perKill;
                    // A true result means the key was a plain stat and is already added. Other
                    // keys go on to the suffix tests for manifest bonuses.
                    if (addLayerStat(*this, BonusLayers::item(), key, gain)) continue;
                    if (key.ends_with("Atk")) addToEntry(itemManifestAtkBonus, key.substr(0, key.size() - 3), gain);
                    else if (key.ends_with("Def")) addToEntry(itemManifestDefBonus, key.substr(0, key.size() - 3), gain);
                }
            }
            // Abilities depend on the phase but not on the trigger, so an effect outside the
            // lasting kinds still grants the names it lists.
            if (allowed && effect.abilities) {
                for (const auto& ability : *effect.abilities) appendUnique(itemGrantedAbilities, ability);
            }
        }
    }
}

void UnitOnBoard::applyItemEffectValue(const Json& value) {
    if (!value.is_object()) return;
    for (const auto& [key, entry] : value.items()) {
        const auto read = jsonStrictInteger(entry);
        // Entries that do not read as an integer are skipped one by one, and the rest of the
        // object still counts.
        if (!read) continue;
        const std::int64_t amount = *read;
        addLayerStat(*this, BonusLayers::item(), key, amount);

        // The suffix picks the map and the text before it becomes the key: "fireDef" with 3 adds 3
        // to the "fire" defence entry.
        if (key.ends_with("Atk")) addToEntry(itemManifestAtkBonus, key.substr(0, key.size() - 3), amount);
        else if (key.ends_with("Def")) addToEntry(itemManifestDefBonus, key.substr(0, key.size() - 3), amount);
        else if (key.ends_with("Effectiveness"))
            addToEntry(itemEffectivenessBonus, key.substr(0, key.size() - 13), amount);
        else if (key.ends_with("Eff")) addToEntry(itemEffectivenessBonus, key.substr(0, key.size() - 3), amount);
    }
}

}  // namespace veyra
