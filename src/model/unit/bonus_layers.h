#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace veyra {

class UnitOnBoard;

// One flat stat field of a bonus layer, by the stat key card data uses.
struct LayerStatField {
    std::string_view key;  // "atk", "def", "speed", "move", "visionRange", "hp"
    std::int64_t UnitOnBoard::*field;
};

// The flat stat fields of each bonus layer. The layers keep their own field
// names (socketAtkBonus, itemAtkBonus, ...); these tables say which key lands
// where, once, for every reader and writer of the layer.
struct BonusLayers {
    static std::span<const LayerStatField> socket();
    static std::span<const LayerStatField> item();
    static std::span<const LayerStatField> shield();
    static std::span<const LayerStatField> buff();
    // "atk", "def", "hp", "speed", "move" (the permanent layer has no vision field).
    static std::span<const LayerStatField> permanent();
};

// Adds `amount` to the layer's field for `key`; false (and nothing changed)
// when the layer has no field for it.
bool addLayerStat(UnitOnBoard& unit, std::span<const LayerStatField> layer, std::string_view key,
                  std::int64_t amount);
// The layer's value for `key`; 0 when the layer has no field for it.
std::int64_t layerStat(const UnitOnBoard& unit, std::span<const LayerStatField> layer, std::string_view key);
// Sets every flat stat field of the layer to 0.
void resetLayerStats(UnitOnBoard& unit, std::span<const LayerStatField> layer);

}  // namespace veyra
