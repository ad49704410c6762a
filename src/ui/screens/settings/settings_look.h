#pragma once

#include <cstdint>

#include "ui/kit/paint/palette.h"

// The tones the settings pages share, so that the same accent is the same
// number on each of them.
namespace veyra::settingsTone {

// Greys, darkest first (the grey shades 900, 850, 800, 500, 400).
inline constexpr std::uint32_t veryDarkGrey = 0xFF212121;
inline constexpr std::uint32_t panelGrey = 0xFF303030;
inline constexpr std::uint32_t darkGrey = palette::darkGrey;
inline constexpr std::uint32_t midGrey = palette::grey;
inline constexpr std::uint32_t lightGrey = palette::lightGreyText;

// Blues of the online page (blue 900, 300, 200, 100).
inline constexpr std::uint32_t darkBlue = 0xFF0D47A1;
inline constexpr std::uint32_t lightBlue = 0xFF64B5F6;
inline constexpr std::uint32_t paleBlue = 0xFF90CAF9;
inline constexpr std::uint32_t palerBlue = 0xFFBBDEFB;

// The preview's panels (the shades 900 of blue, green, red, purple and
// orange) and their labels.
inline constexpr std::uint32_t previewInfo = 0xFF0D47A1;
inline constexpr std::uint32_t previewBoard = 0xFF1B5E20;
inline constexpr std::uint32_t previewPlayers = 0xFFB71C1C;
inline constexpr std::uint32_t previewHand = 0xFF4A148C;
inline constexpr std::uint32_t previewActions = 0xFFE65100;
inline constexpr std::uint32_t previewLabel = 0xFFF5F5F5;

}  // namespace veyra::settingsTone
