/*
 * Looks up display colours for buff categories and card suits, turns a vision range into text and
 * upper-cases a first letter, all without keeping state.
 */
#include "ui/views/info_panel_utils.h"

#include <QString>
#include <array>

namespace veyra {
namespace {

// Vision at or above this range is unlimited.
constexpr std::int64_t kUnlimitedVision = 99;

struct SuitRow {
    std::string_view suit;
    std::uint32_t color;
};

constexpr std::array<SuitRow, 4> kSuits{{
    {"diamonds", 0xFF00BCD4},
    {"clubs", 0xFF4CAF50},
    {"spades", 0xFF9575CD},
    {"hearts", 0xFFF44336},
}};

constexpr std::uint32_t kOtherSuit = 0xFF9E9E9E;

}  // namespace

std::uint32_t getCategoryColor(BuffDebuffCategory category) {
    switch (category) {
        case BuffDebuffCategory::physical: return 0xFFFF9800;
        case BuffDebuffCategory::spiritual: return 0xFF00BCD4;
        case BuffDebuffCategory::magical: return 0xFF9C27B0;
        case BuffDebuffCategory::poison: return 0xFF388E3C;
        case BuffDebuffCategory::disease: return 0xFF795548;
        case BuffDebuffCategory::curse: return 0xFF673AB7;
    }
    // Reached only by a value outside the listed categories, since the switch has no default.
    return kOtherSuit;
}

std::uint32_t getSuitColor(std::string_view suit) {
    for (const SuitRow& row : kSuits)
        if (row.suit == suit) return row.color;
    return kOtherSuit;
}

std::string getVisionDisplay(std::optional<std::int64_t> range) {
    if (!range) return "?";
    if (*range >= kUnlimitedVision) return "∞";
    return std::to_string(*range);
}

std::string capitalize(std::string_view text) {
    if (text.empty()) return {};
    // Working on decoded text lets a multi-byte UTF-8 letter such as "é" be upper-cased whole. The
    // empty text has returned already, which at(0) below relies on.
    const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The first code point may take two UTF-16 units.
    const qsizetype firstLength = whole.at(0).isHighSurrogate() && whole.size() > 1 ? 2 : 1;
    // Only the leading part goes through toUpper, which may lengthen it: "ß" becomes "SS".
    return (whole.left(firstLength).toUpper() + whole.mid(firstLength)).toStdString();
}

}  // namespace veyra
