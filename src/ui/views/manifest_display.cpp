/*
 * Finds a damage type in one fixed table by exact id and gives its name, icon or colour, each with
 * its own fallback for an id that is not there.
 */
#include "ui/views/manifest_display.h"

#include <array>

#include "ui/views/info_panel_utils.h"

namespace veyra {
namespace {

struct ManifestRow {
    std::string_view id;
    std::string_view name;
    IconId icon;
    std::uint32_t color;
};

constexpr std::array<ManifestRow, 10> kManifests{{
    {"slash", "Slash", IconId::scissors, 0xFFBDBDBD},
    {"stab", "Stab", IconId::arrowUp, 0xFF78909C},
    {"crush", "Crush", IconId::dumbbell, 0xFF8D6E63},
    {"fire", "Fire", IconId::flame, 0xFFFB8C00},
    {"shock", "Shock", IconId::bolt, 0xFFFDD835},
    {"magic", "Magic", IconId::wand, 0xFFAB47BC},
    {"psychic", "Psychic", IconId::psychology, 0xFFF06292},
    {"void", "Void", IconId::moon, 0xFF512DA8},
    {"poison", "Poison", IconId::flask, 0xFF43A047},
    {"physical", "Physical", IconId::boxingGlove, 0xFF9E9E9E},
}};

// The same grey as the slash row, so the colour alone does not tell an unknown id from slash.
constexpr std::uint32_t kUnknownColor = 0xFFBDBDBD;

// A plain scan of ten rows. The pointer leads into the constant table, so it stays valid for the
// run; null means no match, and callers must test for it.
const ManifestRow* findManifest(std::string_view id) {
    for (const ManifestRow& row : kManifests)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace

std::string getManifestDisplayName(std::string_view manifest) {
    if (const ManifestRow* row = findManifest(manifest)) return std::string(row->name);
    return capitalize(manifest);
}

IconId getManifestIcon(std::string_view manifest) {
    const ManifestRow* row = findManifest(manifest);
    return row ? row->icon : IconId::helpOutline;
}

std::uint32_t getManifestColor(std::string_view manifest) {
    const ManifestRow* row = findManifest(manifest);
    return row ? row->color : kUnknownColor;
}

}  // namespace veyra
