#pragma once

#include <iosfwd>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/card/card_model.h"

namespace veyra {

// Trigger of an item effect that grows with the carrier's kills.
inline constexpr const char* kTriggerOnEquippedUnitKills = "on_equipped_unit_kills";

// Where an item card goes when it is taken off a unit.
enum class ItemDestination { hand, scrap };

std::string_view valueName(ItemDestination value);
// "ItemDestination.hand".
std::string toString(ItemDestination value);
// The text form, so that test failures and streams show names, not numbers.
std::ostream& operator<<(std::ostream& out, ItemDestination value);

// The optional parts of a freshly equipped item.
struct EquippedItemOptions {
    std::int64_t currentCooldown = 0;
    std::int64_t killStacks = 0;
    // Absent: the config's uses, or -1 (unlimited) without them.
    std::optional<std::int64_t> remainingUses{};
};

// One item card sitting in an item slot of a unit.
class EquippedItem {
public:
    explicit EquippedItem(CardPtr card, EquippedItemOptions options = {});

    // The item card; its item config and effects drive everything here.
    CardPtr card;
    // Turns left before the activated ability is ready again; 0 or less means ready.
    std::int64_t currentCooldown = 0;
    // -1 means unlimited, 0 means used up.
    std::int64_t remainingUses = -1;
    // Hit points of a possessed item.
    std::optional<std::int64_t> possessedHp;
    std::int64_t killStacks = 0;

    // Ready, not used up, and the item has an activation cost at all.
    bool canActivate() const;
    // Spends one use and starts the cooldown; true when the item is now used up.
    bool use();
    bool hasOnKillEffect() const;
    // The limit of the first kill-stack effect; -1 for no limit.
    std::int64_t maxKillStacks() const;
    bool canGainKillStacks() const;
    // Possessed items go back to the hand; everything else to the scrap pile.
    ItemDestination getDestinationOnUnequip() const;

    friend bool operator==(const EquippedItem&, const EquippedItem&) = default;

private:
    const ItemConfig* config() const;
};

}  // namespace veyra
