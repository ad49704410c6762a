#pragma once

#include <array>
#include <string_view>

namespace veyra {

// The nine damage types ("manifests"). Every per-type map is keyed by these
// texts and every list of damage types follows this order.
inline constexpr std::array<std::string_view, 9> kManifests = {
    "slash", "stab", "crush", "fire", "shock", "magic", "psychic", "void", "poison",
};

// Names of the effectiveness values: two general ones in front of the nine
// damage types.
inline constexpr std::array<std::string_view, 11> kEffectivenessNames = {
    "healing", "weapon", "slash", "stab", "crush", "fire", "shock", "magic", "psychic", "void", "poison",
};

}  // namespace veyra
