#pragma once

#include <QFont>

// The game's typefaces. Every text is drawn in a DejaVu family that ships with
// the game's set-up, so that text measures and renders alike on every
// machine, offscreen included; the system's colour emoji font follows it for
// the emoji DejaVu lacks.
namespace veyra {

enum class KitFamily {
    sans,   // DejaVu Sans: every text
    mono,   // DejaVu Sans Mono: monospace dumps
    serif,  // DejaVu Serif: the title typeface
};

namespace fontWeight {
inline constexpr int regular = 400;
inline constexpr int medium = 500;
inline constexpr int bold = 700;
}  // namespace fontWeight

// The family's font at a size in logical pixels (rounded half away from zero,
// at least 1) and a CSS weight (100..900; bold is 700, medium 500).
QFont kitFont(KitFamily family, double pixelSize, int cssWeight = fontWeight::regular, bool italic = false);

// The font with an absolute letter spacing of `pixels` added between letters.
QFont withLetterSpacing(QFont font, double pixels);

// The family names kitFont sets, the emoji font last.
QStringList kitFamilies(KitFamily family);

}  // namespace veyra
