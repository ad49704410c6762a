#pragma once

#include <cstdint>

// The player column marks each side with one hue: red for the upper (or
// opponent's) views, blue for the lower (or human's), in the shades below.
namespace veyra {

struct SidePalette {
    std::uint32_t shade200;
    std::uint32_t shade400;
    std::uint32_t shade700;
    std::uint32_t shade800;
    std::uint32_t shade900;

    bool operator==(const SidePalette&) const = default;
};

inline constexpr SidePalette kRedSide{0xFFEF9A9A, 0xFFEF5350, 0xFFD32F2F, 0xFFC62828, 0xFFB71C1C};
inline constexpr SidePalette kBlueSide{0xFF90CAF9, 0xFF42A5F5, 0xFF1976D2, 0xFF1565C0, 0xFF0D47A1};

constexpr const SidePalette& sidePalette(bool red) { return red ? kRedSide : kBlueSide; }

}  // namespace veyra
