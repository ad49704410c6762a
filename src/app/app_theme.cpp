/*
 * Derives a dark palette from one seed colour and installs it on the application. The seed gives
 * only hue and saturation; each role's lightness is fixed here, so another seed changes the tint
 * but keeps the light-on-dark scheme.
 */
#include "app/app_theme.h"

#include <QApplication>
#include <QStyleFactory>

namespace veyra {
namespace {

// A colour of the seed's hue at the given lightness (0-255) and saturation.
QColor tone(const QColor& seed, int lightness, int saturation) {
    // A grey seed has hue -1, which fromHsl accepts, and saturation 0, so its tones are greys.
    return QColor::fromHsl(seed.hslHue(), saturation, lightness);
}

}  // namespace

QPalette darkPaletteFromSeed(QColor seed) {
    const int s = seed.hslSaturation();
    const QColor primary = tone(seed, 200, s);           // light accent on dark surfaces
    const QColor onPrimary = tone(seed, 50, s);
    const QColor surface = tone(seed, 18, s / 4);
    const QColor surfaceHigh = tone(seed, 32, s / 4);
    const QColor onSurface = tone(seed, 228, s / 6);
    const QColor muted = tone(seed, 140, s / 6);

    QPalette p;
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::WindowText, onSurface);
    p.setColor(QPalette::Base, tone(seed, 12, s / 4));
    p.setColor(QPalette::AlternateBase, surfaceHigh);
    p.setColor(QPalette::ToolTipBase, surfaceHigh);
    p.setColor(QPalette::ToolTipText, onSurface);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Text, onSurface);
    p.setColor(QPalette::Button, surfaceHigh);
    p.setColor(QPalette::ButtonText, onSurface);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, onPrimary);
    p.setColor(QPalette::Link, primary);
    p.setColor(QPalette::LinkVisited, tone(seed, 170, s));
    // Setting a role without a group fills every group, so these disabled overrides must come
    // after the general colours or they would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, muted);
    }
    return p;
}

void applyDarkTheme(QApplication& app) {
    // The factory returns null for a style it cannot make, and the current style then stays.
    // QApplication takes ownership of the new one. The palette follows because switching styles
    // can reset it.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    app.setPalette(darkPaletteFromSeed(QColor::fromRgba(kThemeSeedColor)));
}

}  // namespace veyra
