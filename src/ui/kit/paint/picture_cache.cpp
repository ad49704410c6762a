/*
 * Places ready-made pictures on exact device pixels and splits tall draws into bands of rows. A
 * caller asks pixelPlace first and, given a place, copies its picture there with drawAtPixel. The
 * band functions stand apart from that pair: each draws directly when the area is small and
 * otherwise walks down it, band by band.
 */
#include "ui/kit/paint/picture_cache.h"

#include <QPaintEngine>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace veyra {

std::optional<PixelPlace> pixelPlace(const QPainter& painter, QPointF topLeft) {
    const QTransform transform = painter.deviceTransform();
    // Transform types are ordered by complexity, so this turns away scaling too, including that of
    // a device pixel ratio other than 1.
    if (transform.type() > QTransform::TxTranslate || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return std::nullopt;
    const QPointF onDevice = topLeft + QPointF(transform.dx(), transform.dy());
    // Floor, not a plain cast, keeps `within` in 0..1 left of or above the origin: -0.25 gives
    // pixel -1 and rest 0.75, where a cast gives 0 and -0.25.
    const QPoint whole(static_cast<int>(std::floor(onDevice.x())), static_cast<int>(std::floor(onDevice.y())));
    return PixelPlace{whole, onDevice - QPointF(whole)};
}

void drawAtPixel(QPainter& painter, QPoint whole, const QImage& picture) {
    const QTransform transform = painter.deviceTransform();
    // The painter adds its translation again, so it is taken off first; this holds only under a
    // transform that pixelPlace accepts.
    painter.drawImage(QPointF(whole) - QPointF(transform.dx(), transform.dy()), picture);
}

void fillRectInBands(QPainter& painter, const QRectF& rect, const QColor& color) {
    if (painter.deviceTransform().type() > QTransform::TxTranslate || rect.height() <= kBandRows) {
        painter.fillRect(rect, color);
        return;
    }
    // Bands meet at whole rows of the device, so no row is covered twice.
    const double dy = painter.deviceTransform().dy();
    double top = rect.top();
    while (top < rect.bottom()) {
        // With top 10.3 and dy 0.5 the band ends at 10 + 64 - 0.5 = 73.5, which is device row 74;
        // later bands start on a whole row.
        const double bottom = std::min(rect.bottom(), std::floor(top + dy) + kBandRows - dy);
        painter.fillRect(QRectF(rect.left(), top, rect.width(), bottom - top), color);
        top = bottom;
    }
}

void drawImageInBands(QPainter& painter, QPointF topLeft, const QImage& image) {
    if (image.height() <= kBandRows) {
        painter.drawImage(topLeft, image);
        return;
    }
    for (int y = 0; y < image.height(); y += kBandRows)
        painter.drawImage(topLeft + QPointF(0, y), image, QRect(0, y, image.width(), std::min(kBandRows, image.height() - y)));
}

void drawInRowBands(QPainter& painter, const QRectF& bounds, const std::function<void()>& draw, int bandRows,
                    int margin) {
    const QTransform device = painter.deviceTransform();
    const QRect rows = device.mapRect(bounds).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    // With 64-row bands, 95 rows are drawn in one go and 96 become bands of 64 and 32. The height
    // includes the margin.
    if (!painter.isActive() || device.type() > QTransform::TxScale || bandRows <= 0 ||
        2 * rows.height() < 3 * bandRows) {
        draw();
        return;
    }
    // Each band's clip, given in the painter's coordinates, lands on whole
    // device rows (the engine rounds a rectangle clip to whole pixels), so
    // bands neither overlap nor leave a gap, at any device pixel ratio.
    const QTransform back = device.inverted();
    for (int top = rows.top(); top <= rows.bottom(); top += bandRows) {
        const QRect band(rows.left(), top, rows.width(), std::min(bandRows, rows.bottom() + 1 - top));
        // `draw` runs once per band, so it must paint the same each time; save and restore drop
        // the band's clip and any painter state it changed.
        painter.save();
        painter.setClipRect(back.mapRect(QRectF(band)), Qt::IntersectClip);
        draw();
        painter.restore();
    }
}

}  // namespace veyra
