#pragma once

#include <QColor>
#include <QPalette>

class QApplication;

namespace veyra {

// The game's dark look: Qt's Fusion style with a palette generated from one
// seed colour (deep purple).
inline constexpr QRgb kThemeSeedColor = 0xFF673AB7;

// A dark palette whose accents are tones of the seed's hue and whose surfaces
// are near-black tints of it.
QPalette darkPaletteFromSeed(QColor seed);

// Sets the Fusion style and the dark palette on the application.
void applyDarkTheme(QApplication& app);

}  // namespace veyra
