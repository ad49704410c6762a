/*
 * Picks a star's opaque ARGB colour by the first letter of its class alone: "G2V" gives
 * 0xFFFFF4EA, while empty, lower-case or unknown classes get the default.
 */
#include "ui/screens/title/star_field_tables.h"

namespace veyra {

std::uint32_t spectralColor(std::string_view spectralClass) {
    if (spectralClass.empty()) return kDefaultSpectralColor;
    switch (spectralClass.front()) {
    case 'O': return 0xFF9BB0FF;
    case 'B': return 0xFFAABFFF;
    case 'A': return 0xFFCAD7FF;
    case 'F': return 0xFFF8F7FF;
    case 'G': return 0xFFFFF4EA;
    case 'K': return 0xFFFFD2A1;
    case 'M': return 0xFFFFCC6F;
    default: return kDefaultSpectralColor;
    }
}

}  // namespace veyra
