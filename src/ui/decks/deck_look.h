#pragma once

#include <cstdint>
#include <string>
#include <optional>
#include <span>
#include <string_view>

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

}  // namespace veyra
