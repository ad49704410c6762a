#pragma once

#include <cstdint>
#include <string>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/kit/paint/icons.h"

// The deck builder's look decisions as pure functions, so tests read texts,
// colours and counts without painting anything.
namespace veyra {

// The deck builder's own four-case karma colour ("white" amber, "black"
// purple, "neutral" grey, anything else blue). The card face keeps the card
// views' colour; this one frames the preview and tints the karma badge.
std::uint32_t deckKarmaColor(std::string_view karma);

// Grid geometry: one column per 160 of the view's whole width, never fewer
// than 2 nor more than 6.
inline constexpr int kCardGridColumnWidth = 160;
inline constexpr int kCardGridMinColumns = 2;
inline constexpr int kCardGridMaxColumns = 6;
int cardGridColumnCount(int width);

// Copies badge on a tile: shown from one copy on, green below the limit and
// red at it.
bool tileShowsCopyBadge(int copies);
std::string tileCopyBadgeText(int copies, int limit);
std::uint32_t tileCopyBadgeColor(int copies, int limit);

// Hover strip across a tile's bottom.
inline constexpr std::string_view kTileMaxCopiesText = "Max copies";
inline constexpr std::string_view kTileClickToAddText = "Click to add";
std::string_view tileHoverStripText(int copies, int limit);

// Notice shown when a tap could not add another copy.
std::string maxCopiesNoticeText(std::string_view cardName);

// Preview header badges.
std::string typeBadgeText(std::string_view type);
std::uint32_t typeBadgeColor(std::string_view type);
std::string formatSubtype(std::string_view subtype);
std::string_view karmaBadgeIcon(std::string_view karma);
std::string karmaBadgeText(std::string_view karma);
std::string_view suitBadgeText(std::string_view suit);

// Manifest chip glyph by manifest id.
std::string_view manifestIcon(std::string_view id);

// One option of a filter chip: its label and the value it sets; the first
// option of each table (an empty value) clears the filter.
struct FilterChipOption {
    std::string_view label;
    std::string_view value;
};
std::span<const FilterChipOption> typeFilterOptions();
std::span<const FilterChipOption> karmaFilterOptions();
std::span<const FilterChipOption> suitFilterOptions();
std::span<const FilterChipOption> rarityFilterOptions();
// The sort keys of the sort buttons and the header's drop-down, in order.
std::span<const FilterChipOption> sortKeyOptions();
// Cost options carry whole numbers; "5+" stands for 5 and up.
struct CostChipOption {
    std::string_view label;
    std::optional<int> value;
};
std::span<const CostChipOption> costFilterOptions();

// Manifest chips come in this order, and only for values above 0.
std::span<const std::string_view> manifestChipOrder();
// "<glyph> <id>: <value>", plus " (Range <n>)" when the id is a basic attack.
std::string manifestChipText(std::string_view id, int value, std::optional<int> attackRange);

// Tones of the deck builder's surfaces and of the outlined "any" slot.
namespace deckTone {
inline constexpr std::uint32_t pageBackground = 0xFF121212;
inline constexpr std::uint32_t panelFill = 0xFF1E1E1E;
inline constexpr std::uint32_t sectionFill = 0xFF2A2A2A;
inline constexpr std::uint32_t chipFill = 0xFF303030;
inline constexpr std::uint32_t chipBorder = 0xFF505050;
inline constexpr std::uint32_t chipText = 0xFFE0E0E0;
inline constexpr std::uint32_t hintText = 0xFF9E9E9E;
inline constexpr std::uint32_t lightBrown = 0xFFBCAAA4;
}  // namespace deckTone

// The preview's art fallback icon by card type: a person for a unit, a wand
// for a spell, a bolt for a socket, a box for an item or equipment, else a
// question mark.
IconId previewTypeIcon(std::string_view type);

// A coloured section's colour and icon.
struct SectionLook {
    std::uint32_t color;
    IconId icon;

    bool operator==(const SectionLook&) const = default;
};
// The cast cost section by the cost's type.
SectionLook castCostLook(std::string_view costType);
// One item slot's square by its type; `outlined` for the catch-all box.
struct SlotLook {
    IconId icon;
    std::uint32_t color;

    bool operator==(const SlotLook&) const = default;
};
SlotLook slotLook(std::string_view slotType);
// "Any" for "any", else the type with its first letter in capitals.
std::string slotToolTip(std::string_view slotType);
// The type of each of `slots` slots: the listed type, else "any".
std::vector<std::string> itemSlotTypes(std::int64_t slots, const std::vector<std::string>& listed);

// A figure of the stats section, "-" when the stats give none.
std::string statValueText(const std::optional<std::int64_t>& value);
// "Jack", "Queen", "King"; "?" for no or another rank.
std::string heroRankText(const std::optional<std::string>& rank);
// "Hero Unit (Queen)".
std::string heroBoxText(const std::optional<std::string>& rank);
// The level box: a hero's starting level, another unit's level.
std::string levelBoxText(bool hero, const std::optional<std::int64_t>& level);
inline constexpr std::string_view kMaxLevelText = "Max Level: 5";
inline constexpr std::string_view kCanLevelUpText = "Can level up";
// "In deck: 2 / 4".
std::string inDeckText(std::int64_t copies, std::int64_t limit);

// The socket section: a trigger socket fires once, any other (no settings
// included) is continuous.
struct SocketKindLook {
    IconId icon;
    std::string_view title;
    std::string_view description;
};
SocketKindLook socketKindLook(std::optional<bool> oneShot);

}  // namespace veyra
