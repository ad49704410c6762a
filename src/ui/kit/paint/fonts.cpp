/*
 * Builds fonts from a family, size and weight, with a family list that puts the typeface first and
 * the emoji font behind it as the fallback.
 */
#include "ui/kit/paint/fonts.h"

#include <QStringList>
#include <algorithm>

#include "base/numeric.h"

namespace veyra {
namespace {

const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

QString primaryFamily(KitFamily family) {
    switch (family) {
    case KitFamily::mono: return QStringLiteral("DejaVu Sans Mono");
    case KitFamily::serif: return QStringLiteral("DejaVu Serif");
    case KitFamily::sans: break;
    }
    return QStringLiteral("DejaVu Sans");
}

}  // namespace

QStringList kitFamilies(KitFamily family) { return {primaryFamily(family), kEmojiFamily}; }

QFont kitFont(KitFamily family, double pixelSize, int cssWeight, bool italic) {
    QFont font(primaryFamily(family));
    font.setFamilies(kitFamilies(family));
    // A size of 0.4 rounds to 0 and is raised to 1, since Qt accepts only pixel sizes above zero.
    font.setPixelSize(static_cast<int>(std::max<std::int64_t>(1, roundHalfAway(pixelSize))));
    // The enum's values follow the CSS scale, so the clamped number is cast as it stands: 950
    // becomes 900.
    font.setWeight(static_cast<QFont::Weight>(clampSafe(static_cast<std::int64_t>(cssWeight), 100, 900)));
    font.setItalic(italic);
    if (family == KitFamily::mono) font.setStyleHint(QFont::Monospace);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont withLetterSpacing(QFont font, double pixels) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, pixels);
    return font;
}

}  // namespace veyra
