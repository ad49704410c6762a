/*
 * Looks the key up in a small compile-time table, one entry after another, and copies the label
 * out.
 */
#include "match/stat_names.h"

#include <array>
#include <utility>

namespace veyra {

std::string formatStatName(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kLabels{{
        {"slashAtk", "Slash ATK"},
        {"stabAtk", "Stab ATK"},
        {"strikeAtk", "Strike ATK"},
        {"shockAtk", "Shock ATK"},
        {"magicAtk", "Magic ATK"},
        {"slashDef", "Slash DEF"},
        {"stabDef", "Stab DEF"},
        {"strikeDef", "Strike DEF"},
        {"shockDef", "Shock DEF"},
        {"magicDef", "Magic DEF"},
    }};
    // The match is exact and case-sensitive, so "SlashAtk" finds no label and comes back
    // unchanged.
    for (const auto& [name, label] : kLabels)
        if (name == key) return std::string(label);
    return std::string(key);
}

}  // namespace veyra
