#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/card/card_catalogue.h"
#include "ui/kit/paint/icons.h"

// The look decisions of the deck panel, the selectors and the deck dialogs as
// pure functions: tests read these texts and colours without painting.
namespace veyra {

class DeckDraft;

// Shades the deck views name; kept here so each is one number.
namespace deckTone {
inline constexpr std::uint32_t green700 = 0xFF388E3C;
inline constexpr std::uint32_t red700 = 0xFFD32F2F;
inline constexpr std::uint32_t green300 = 0xFF81C784;
inline constexpr std::uint32_t orange300 = 0xFFFFB74D;
inline constexpr std::uint32_t red300 = 0xFFE57373;
inline constexpr std::uint32_t red900 = 0xFFB71C1C;
inline constexpr std::uint32_t blue300 = 0xFF64B5F6;
inline constexpr std::uint32_t purple300 = 0xFFBA68C8;
inline constexpr std::uint32_t cyan300 = 0xFF4DD0E1;
inline constexpr std::uint32_t grey300 = 0xFFE0E0E0;
inline constexpr std::uint32_t grey600 = 0xFF757575;
inline constexpr std::uint32_t grey850 = 0xFF303030;
inline constexpr std::uint32_t grey900 = 0xFF212121;
inline constexpr std::uint32_t panelBackground = 0xFF1A1A1A;
inline constexpr std::uint32_t green400 = 0xFF66BB6A;
inline constexpr std::uint32_t teal400 = 0xFF26A69A;
inline constexpr std::uint32_t blue400 = 0xFF42A5F5;
inline constexpr std::uint32_t indigo400 = 0xFF5C6BC0;
inline constexpr std::uint32_t purple400 = 0xFFAB47BC;
inline constexpr std::uint32_t pink400 = 0xFFEC407A;
inline constexpr std::uint32_t divider = 0xFF424242;
}  // namespace deckTone

// --- Header -----------------------------------------------------------------
inline constexpr std::string_view kDeckValidText = "Deck is valid and ready to play!";
// "42 / 60-100".
std::string deckCountBadgeText(std::int64_t total);
// Green 700 within 60 to 100, red 700 otherwise.
std::uint32_t getCountColor(std::int64_t total);
// "1 issue to fix", "3 issues to fix".
std::string issuesText(std::size_t errors);
// "(1 warning)", "(2 warnings)".
std::string warningsText(std::size_t warnings);

// The pill and the stored rows: orange below 60 or above 100, else green.
std::uint32_t deckSizeColor(std::int64_t total);
// "42 cards".
std::string cardsText(std::int64_t total);

// --- Deck list --------------------------------------------------------------
struct CardGroupLook {
    std::string label;
    IconId icon;
    std::uint32_t color;
};
CardGroupLook cardGroupLook(std::string_view typeKey);

struct DeckGroup {
    std::string key;
    std::vector<std::pair<CardPtr, std::int64_t>> entries;
    std::int64_t total = 0;
};
// The deck's cards by type: "unit", "spell", "veyra_socket", "equipment", then
// other types in order of first appearance; within a group by cost, then by
// name in byte order. Unknown ids and empty groups are left out.
std::vector<DeckGroup> groupDeckCards(const DeckDraft& draft);

// "Remove all 3 copies".
std::string removeAllToolTip(std::int64_t copies);

// --- Statistics -------------------------------------------------------------
inline constexpr double kCostBarMaxHeight = 55;
// By cost: green, teal, blue, indigo, purple, pink (shade 400); grey otherwise.
std::uint32_t getCostColor(std::int64_t cost);
// count / scale x 55, 0 when the scale is below 1.
double costBarHeight(std::int64_t count, std::int64_t scale);
// "0" to "4", and "5+" for 5.
std::string costLabel(std::int64_t cost);
// count / total x 100, halves up; 0 for a total below 1.
std::int64_t karmaPercent(std::int64_t count, std::int64_t total);
// "30 (50%)".
std::string karmaLegendText(std::int64_t count, std::int64_t total);

// --- Suits and ranks ----------------------------------------------------------
// "♦", "♣", "♠", "♥", "?" for anything else.
std::string_view suitSign(std::string_view suit);
// "Diamonds" … "Hearts", "Unknown" for anything else.
std::string_view suitName(std::string_view suit);
// "King", "Queen", "Jack", "?" for anything else.
std::string_view heroRankText(std::string_view rank);

}  // namespace veyra
