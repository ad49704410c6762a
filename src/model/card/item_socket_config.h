#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace veyra {

// Settings of an item or equipment card ("item_config").
struct ItemConfig {
    std::optional<std::int64_t> cooldownTurns{};  // 0 or less sets no wait
    bool consumable = false;
    std::optional<std::int64_t> uses{};  // absent: unlimited
    std::int64_t equipCost = 0;
    std::optional<std::int64_t> activateCost{};  // absent: cannot be activated
    std::optional<std::string> slotType{};
    std::optional<std::vector<std::string>> unitRestrictions{};  // "hero", "hero_king", ...
    bool possessed = false;
    std::optional<std::int64_t> possessedHp{};
    bool destructible = true;
    std::optional<bool> sacrificeable{};

    static ItemConfig fromJson(const Json& json);
    static ItemConfig fromJson(const JsonReader& reader);
    Json toJson() const;
};

// Settings of a socket card ("socket_config").
struct VeyraSocketConfig {
    bool oneShot = true;  // false: a continuous socket
    std::int64_t speed = 2;
    std::optional<std::int64_t> triggersPerTurn{};
    std::optional<std::int64_t> ignitionCost{};

    static VeyraSocketConfig fromJson(const Json& json);
    static VeyraSocketConfig fromJson(const JsonReader& reader);
    Json toJson() const;
};

}  // namespace veyra
