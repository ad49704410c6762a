/*
 * Reads, adds to and clears a unit's flat bonuses by stat key instead of by field name. Each
 * constexpr table pairs a key with a pointer to a UnitOnBoard member, so it holds no values itself
 * and can serve any unit. A caller picks a layer through BonusLayers and hands the span to
 * addLayerStat, layerStat or resetLayerStats, which apply the member pointers to the given unit.
 */
#include "model/unit/bonus_layers.h"

#include <array>

#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

using U = UnitOnBoard;

constexpr std::array<LayerStatField, 5> kSocket = {{
    {"atk", &U::socketAtkBonus},
    {"def", &U::socketDefBonus},
    {"speed", &U::socketSpeedBonus},
    {"move", &U::socketMoveBonus},
    {"visionRange", &U::socketVisionBonus},
}};
constexpr std::array<LayerStatField, 5> kItem = {{
    {"atk", &U::itemAtkBonus},
    {"def", &U::itemDefBonus},
    {"speed", &U::itemSpeedBonus},
    {"move", &U::itemMoveBonus},
    {"visionRange", &U::itemVisionBonus},
}};
constexpr std::array<LayerStatField, 5> kShield = {{
    {"atk", &U::shieldAtkBonus},
    {"def", &U::shieldDefBonus},
    {"speed", &U::shieldSpeedBonus},
    {"move", &U::shieldMoveBonus},
    {"visionRange", &U::shieldVisionBonus},
}};
constexpr std::array<LayerStatField, 5> kBuff = {{
    {"atk", &U::buffAtkBonus},
    {"def", &U::buffDefBonus},
    {"speed", &U::buffSpeedBonus},
    {"move", &U::buffMoveBonus},
    {"visionRange", &U::buffVisionBonus},
}};
// Here "hp" takes the place that "visionRange" has in the other tables, so adding "visionRange" to
// this layer, or "hp" to another, returns false.
constexpr std::array<LayerStatField, 5> kPermanent = {{
    {"atk", &U::permanentAtkBonus},
    {"def", &U::permanentDefBonus},
    {"hp", &U::permanentHpBonus},
    {"speed", &U::permanentSpeedBonus},
    {"move", &U::permanentMoveBonus},
}};

const LayerStatField* fieldFor(std::span<const LayerStatField> layer, std::string_view key) {
    for (const LayerStatField& entry : layer) {
        if (entry.key == key) return &entry;
    }
    // Null tells the callers that the layer lacks the key, so both test it before using the member
    // pointer.
    return nullptr;
}

}  // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const LayerStatField> BonusLayers::socket() { return kSocket; }
std::span<const LayerStatField> BonusLayers::item() { return kItem; }
std::span<const LayerStatField> BonusLayers::shield() { return kShield; }
std::span<const LayerStatField> BonusLayers::buff() { return kBuff; }
std::span<const LayerStatField> BonusLayers::permanent() { return kPermanent; }

bool addLayerStat(UnitOnBoard& unit, std::span<const LayerStatField> layer, std::string_view key,
                  std::int64_t amount) {
    const LayerStatField* entry = fieldFor(layer, key);
    if (!entry) return false;
    unit.*(entry->field) += amount;
    return true;
}

std::int64_t layerStat(const UnitOnBoard& unit, std::span<const LayerStatField> layer, std::string_view key) {
    const LayerStatField* entry = fieldFor(layer, key);
    return entry ? unit.*(entry->field) : 0;
}

void resetLayerStats(UnitOnBoard& unit, std::span<const LayerStatField> layer) {
    for (const LayerStatField& entry : layer) unit.*(entry.field) = 0;
}

}  // namespace veyra
