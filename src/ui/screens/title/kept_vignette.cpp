#include "ui/screens/title/kept_vignette.h"

#include <QPainter>
#include <QRadialGradient>

#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/picture_cache.h"
#include "ui/screens/title/title_look.h"

namespace veyra {

void KeptVignette::paintDirect(QPainter& painter, const QRectF& area, double radius) {
    if (radius <= 0) return;
    QRadialGradient vignette(area.center(), radius);
    vignette.setColorAt(0, Qt::transparent);
    vignette.setColorAt(0.6, argbAtOpacity(titleTone::space, 0.3));
    vignette.setColorAt(1.0, argbAtOpacity(titleTone::space, 0.85));
    // In bands that stay on this thread: the first frame draws it so, and
    // there waking the raster engine's thread pool costs more than it shares.
    drawInRowBands(painter, area, [&] { painter.fillRect(area, vignette); });
}

void KeptVignette::paint(QPainter& painter, const QRectF& area, double radius) {
    if (radius <= 0 || area.isEmpty()) return;
    const bool steady = area == lastArea_ && radius == lastRadius_;
    lastArea_ = area;
    lastRadius_ = radius;
    // A copy matches the gradient only laid plainly at the same place within a pixel.
    const auto place = pixelPlace(painter, area.topLeft());
    const QSize size = area.size().toSize();
    if (!place || place->within != QPointF(0, 0) || QSizeF(size) != area.size()) {
        paintDirect(painter, area, radius);
        return;
    }
    const bool kept = !picture_.isNull() && pictureArea_ == area && pictureRadius_ == radius;
    if (!kept) {
        if (!steady) {
            paintDirect(painter, area, radius);
            return;
        }
        // Over a clear picture the gradient leaves its own colours, which the
        // copy then lays over the frame as the gradient would have.
        if (picture_.size() != size) picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        picture_.fill(Qt::transparent);
        QPainter p(&picture_);
        p.setRenderHints(painter.renderHints());
        p.translate(-area.topLeft());
        paintDirect(p, area, radius);
        pictureArea_ = area;
        pictureRadius_ = radius;
        ++made_;
    }
    drawAtPixel(painter, place->whole, picture_);
}

}  // namespace veyra
