/*
 * Turns plain ARGB numbers into the colours painters use, and picks the number for a side, a day
 * phase or a karma name. Opacities and percents pass through clampOr and then one rounding to 8
 * bits, so the same opacity gives the same alpha in each conversion. No state is kept.
 */
#include "ui/kit/paint/palette.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"

namespace veyra {

// The alpha is set as 8 bits on purpose: QColor::setAlphaF keeps 16 bits and
// reads back through its own rounding, which for some opacities lands one
// step away from the rule.
int alphaForPercent(double percent) {
    // 50 gives 127.5 and so 128, matching palette::atPercent in whole numbers: (50 × 255 + 50) /
    // 100 = 128.
    return static_cast<int>(roundHalfAway(clampOr(percent, 0.0, 100.0, 0.0) / 100.0 * 255.0));
}

int alphaForOpacity(double opacity) {
    return static_cast<int>(roundHalfAway(clampOr(opacity, 0.0, 1.0, 0.0) * 255.0));
}

std::uint32_t sideColor(Player side) { return side == Player::player1 ? palette::player1 : palette::player2; }

std::uint32_t cycleColor(bool sunPhase) { return sunPhase ? palette::sun : palette::moon; }

std::uint32_t karmaColor(std::string_view karma, std::uint32_t unknown) {
    if (karma == "white") return palette::karmaWhite;
    if (karma == "black") return palette::karmaBlack;
    return unknown;
}

QColor argbColor(std::uint32_t argb) { return QColor::fromRgba(argb); }

QColor argbAtOpacity(std::uint32_t argb, double opacity) { return atOpacity(QColor::fromRgba(argb), opacity); }

QColor atOpacity(QColor color, double opacity) {
    // Replaces the alpha instead of scaling it: a colour at alpha 128 given opacity 0.5 stays at
    // 128, not 64.
    color.setAlpha(alphaForOpacity(opacity));
    return color;
}

QColor withAlpha(std::uint32_t argb, long alpha) {
    QColor color = QColor::fromRgba(argb);
    // Clamped before the narrowing to int, so a large `alpha` can't wrap: 300 gives 255.
    color.setAlpha(static_cast<int>(clampSafe(static_cast<std::int64_t>(alpha), 0, 255)));
    return color;
}

QColor lerpColor(const QColor& a, const QColor& b, double t) {
    auto mix = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    QColor out;
    out.setRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                mix(a.alphaF(), b.alphaF()));
    return out;
}

double clampOr(double value, double lo, double hi, double nanValue) {
    // NaN compares false with both limits, so it is settled before the clamp.
    if (std::isnan(value)) return nanValue;
    return clampSafe(value, lo, hi);
}

}  // namespace veyra
