#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/card/card_stats.h"
#include "model/unit/equipped_item.h"
#include "model/unit/unit_on_board.h"
#include "ui/views/info_panel/info_panel_model.h"

// A unit's or a card's level, a hero's zodiac sign and the item slots.
namespace veyra {

namespace leveltext {
inline constexpr const char* kLevel = "Level: ";
inline constexpr const char* kStartingLevel = "Starting Level: ";
inline constexpr const char* kMaxLevel = "Max: 5";
inline constexpr const char* kExp = "EXP";
inline constexpr const char* kItems = "ITEMS";
inline constexpr const char* kItemSlots = "Item Slots: ";
inline constexpr const char* kEmpty = "Empty ";
inline constexpr const char* kSlot = " slot";
inline constexpr const char* kAny = "Any";
}  // namespace leveltext

inline constexpr std::uint32_t kBrown200 = 0xFFBCAAA4;
inline constexpr std::uint32_t kBrown300 = 0xFFA1887F;

// The slot type's colour, icon and label; the types compare exactly, in
// lower case, and any other type ("any" included) has the outlined box in
// brown 300. The label is "Any" for "any" and for the empty type, else the
// type with its first letter upper-cased.
std::uint32_t slotTypeColor(std::string_view slotType);
IconId slotTypeIcon(std::string_view slotType);
QString slotTypeLabel(std::string_view slotType);

// e / n held to 0..1; the whole bar when n is below 1.
double expFraction(std::int64_t exp, std::int64_t expForNextLevel);

// Nothing when the unit's card has no stats.
std::optional<LevelSection> buildLevelSection(const UnitOnBoard& unit);
CardLevelDisplay buildCardLevelDisplay(const CardStats& stats);
ZodiacBadge buildZodiacBadge(std::string_view sign);
SlotIcon buildItemSlotIcon(const EquippedItem* item, std::string_view slotType);
ItemSlotsDisplay buildItemSlotsDisplay(const UnitOnBoard& unit);
SlotIcon buildCardSlotIcon(std::string_view slotType);
// Nothing for fewer than one slot.
std::optional<ItemSlotsDisplay> buildCardItemSlotsPreview(const CardStats& stats);

}  // namespace veyra
