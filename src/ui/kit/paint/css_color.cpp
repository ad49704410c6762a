/*
 * Splits a packed ARGB colour into decimal channels, alpha written as 0..255 too.
 */
#include "ui/kit/paint/css_color.h"

#include "ui/kit/paint/palette.h"

namespace veyra {

QString cssColor(std::uint32_t argb) {
    const QColor c = argbColor(argb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

}  // namespace veyra
