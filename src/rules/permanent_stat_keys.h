#pragma once

#include <string_view>

namespace veyra {

// Where a stat key of a permanent on-kill gain lands in a unit's permanent
// bonus layer.
enum class PermanentBonusSlot { atk, def, hp, speed, move, manifestAtk, manifestDef };

struct PermanentStatKey {
    std::string_view key;       // as written in card data, e.g. "strikeAtk"
    PermanentBonusSlot slot;
    std::string_view manifest;  // the damage type for the manifest slots, else empty
    std::string_view label;     // shown in messages, e.g. "Crush ATK"
};

// The entry of a known stat key, or nullptr.
const PermanentStatKey* findPermanentStatKey(std::string_view key);

}  // namespace veyra
