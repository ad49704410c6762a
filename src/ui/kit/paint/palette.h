#pragma once

#include <QColor>
#include <cstdint>
#include <string_view>

#include "model/board/board_enums.h"

// The game's colours as 0xAARRGGBB values, and the conversions every painter
// shares. Look values carry these plain numbers; QColor appears only where a
// painter draws.
namespace veyra {

namespace palette {

// Main shades of the hues the views name without a shade.
inline constexpr std::uint32_t green = 0xFF4CAF50;
inline constexpr std::uint32_t red = 0xFFF44336;
inline constexpr std::uint32_t purple = 0xFF9C27B0;
inline constexpr std::uint32_t cyan = 0xFF00BCD4;
inline constexpr std::uint32_t amber = 0xFFFFC107;
inline constexpr std::uint32_t teal = 0xFF009688;
inline constexpr std::uint32_t brown = 0xFF795548;
inline constexpr std::uint32_t orange = 0xFFFF9800;
inline constexpr std::uint32_t blue = 0xFF2196F3;
inline constexpr std::uint32_t pink = 0xFFE91E63;
inline constexpr std::uint32_t yellow = 0xFFFFEB3B;
inline constexpr std::uint32_t deepPurple = 0xFF673AB7;
inline constexpr std::uint32_t grey = 0xFF9E9E9E;
inline constexpr std::uint32_t white = 0xFFFFFFFF;
inline constexpr std::uint32_t black = 0xFF000000;
inline constexpr std::uint32_t transparent = 0x00000000;

// Sides are coloured by seat, not by who is human.
inline constexpr std::uint32_t player1 = blue;
inline constexpr std::uint32_t player2 = red;

// The day cycle.
inline constexpr std::uint32_t sun = amber;
inline constexpr std::uint32_t moon = blue;

// Karma of card views.
inline constexpr std::uint32_t karmaWhite = amber;
inline constexpr std::uint32_t karmaBlack = deepPurple;

// `argb` with its alpha set to `percent` % of full, rounded half away from
// zero (a percent outside 0..100 is held to it). Usable in constants.
constexpr std::uint32_t atPercent(std::uint32_t argb, int percent) {
    const int p = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    const auto alpha = static_cast<std::uint32_t>((p * 255 + 50) / 100);
    return (argb & 0x00FFFFFFu) | (alpha << 24);
}

// Dark shades (shade 700) and the amber shades of the story views.
inline constexpr std::uint32_t purpleDark = 0xFF7B1FA2;
inline constexpr std::uint32_t blueDark = 0xFF1976D2;
inline constexpr std::uint32_t amberDark = 0xFFFFA000;
inline constexpr std::uint32_t amberDarker = 0xFFFF6F00;
inline constexpr std::uint32_t amberLight = 0xFFFFD54F;
inline constexpr std::uint32_t redDark = 0xFFD32F2F;
inline constexpr std::uint32_t greyDark = 0xFF616161;
// Light green (green 300) and green 600: the board size pair of the layout editors.
inline constexpr std::uint32_t greenLight = 0xFF81C784;
inline constexpr std::uint32_t green600 = 0xFF43A047;

// The tones views use without a name of their own: the one place for them,
// so the same accent is the same number everywhere.
inline constexpr std::uint32_t greenAccent = 0xFF69F0AE;
inline constexpr std::uint32_t cyanAccent = 0xFF18FFFF;
inline constexpr std::uint32_t redAccent = 0xFFFF5252;
inline constexpr std::uint32_t purpleAccent = 0xFFE040FB;
inline constexpr std::uint32_t orangeAccent = 0xFFFFAB40;
inline constexpr std::uint32_t lightGreyText = 0xFFBDBDBD;
inline constexpr std::uint32_t dimmedWhite = atPercent(white, 70);
// Dark grey (grey 800): dialogs, sheets and notices.
inline constexpr std::uint32_t darkGrey = 0xFF424242;
// Light orange (orange 300) and light yellow (yellow 200): highlighted words
// on dark boxes.
inline constexpr std::uint32_t lightOrange = 0xFFFFB74D;
inline constexpr std::uint32_t lightYellow = 0xFFFFF59D;
// Notice bands across a dialog: orange 900 at 40 % under an orange line,
// purple 900 at 50 % under a purple line.
inline constexpr std::uint32_t orangeNoticeBand = atPercent(0xFFE65100, 40);
inline constexpr std::uint32_t purpleNoticeBand = atPercent(0xFF4A148C, 50);
// Host side panels: the moon badge (indigo), the light shades for text on
// dark boxes (green 200, red 200, blue 200), the deep boxes (green 800,
// blue 800, red 800) and the panels' ground.
inline constexpr std::uint32_t indigo = 0xFF3F51B5;
inline constexpr std::uint32_t lightGreen = 0xFFA5D6A7;
inline constexpr std::uint32_t lightRed = 0xFFEF9A9A;
inline constexpr std::uint32_t lightBlue = 0xFF90CAF9;
inline constexpr std::uint32_t greenDeep = 0xFF2E7D32;
inline constexpr std::uint32_t blueDeep = 0xFF1565C0;
inline constexpr std::uint32_t redDeep = 0xFFC62828;
inline constexpr std::uint32_t panelGround = 0xFF1E1E1E;
// The game-mode dialog: light deep purple (deep purple 300), the dark ends of
// its two backgrounds (purple 900, grey 900) and the ground of its unchosen
// chips and drop-downs (grey 850).
inline constexpr std::uint32_t lightDeepPurple = 0xFF9575CD;
inline constexpr std::uint32_t darkPurple = 0xFF4A148C;
inline constexpr std::uint32_t grey900 = 0xFF212121;
inline constexpr std::uint32_t grey850 = 0xFF303030;

}  // namespace palette

// The 8-bit alpha of a colour at `percent` % (roundHalfAway(N / 100 × 255))
// and at an opacity o in 0..1 (roundHalfAway(o × 255)). Values outside the
// range are held to it; a value that is not a number counts as 0.
int alphaForPercent(double percent);
int alphaForOpacity(double opacity);

// The side's colour.
std::uint32_t sideColor(Player side);
// Sun amber, moon blue.
std::uint32_t cycleColor(bool sunPhase);
// "white" amber, "black" deep purple, anything else `unknown`.
std::uint32_t karmaColor(std::string_view karma, std::uint32_t unknown = palette::grey);

QColor argbColor(std::uint32_t argb);
// The colour with its alpha set by the opacity rule above.
QColor argbAtOpacity(std::uint32_t argb, double opacity);
QColor atOpacity(QColor color, double opacity);
// The 8-bit alpha set to `alpha` (held to 0..255).
QColor withAlpha(std::uint32_t argb, long alpha);
// Per channel, alpha included, from a (t = 0) to b (t = 1).
QColor lerpColor(const QColor& a, const QColor& b, double t);

// `value` within lo..hi (the lower limit wins when they cross); a value that
// is not a number gives `nanValue`.
double clampOr(double value, double lo, double hi, double nanValue);

}  // namespace veyra
