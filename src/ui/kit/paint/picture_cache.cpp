#include "ui/kit/paint/picture_cache.h"

#include <QPaintEngine>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace veyra {

std::optional<PixelPlace> pixelPlace(const QPainter& painter, QPointF topLeft) {
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return std::nullopt;
    const QPointF onDevice = topLeft + QPointF(transform.dx(), transform.dy());
    const QPoint whole(static_cast<int>(std::floor(onDevice.x())), static_cast<int>(std::floor(onDevice.y())));
    return PixelPlace{whole, onDevice - QPointF(whole)};
}

void drawAtPixel(QPainter& painter, QPoint whole, const QImage& picture) {
    const QTransform transform = painter.deviceTransform();
    painter.drawImage(QPointF(whole) - QPointF(transform.dx(), transform.dy()), picture);
}

namespace {
// Under the 96 rows from which the engine shares a blend out.
constexpr int kBandRows = 64;
}  // namespace

void fillRectInBands(QPainter& painter, const QRectF& rect, const QColor& color) {
    if (painter.deviceTransform().type() > QTransform::TxTranslate || rect.height() <= kBandRows) {
        painter.fillRect(rect, color);
        return;
    }
    // Bands meet at whole rows of the device, so no row is covered twice.
    const double dy = painter.deviceTransform().dy();
    double top = rect.top();
    while (top < rect.bottom()) {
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

void drawInRowBands(QPainter& painter, const QRectF& bounds, const std::function<void()>& draw) {
    const QTransform world = painter.worldTransform();
    const QRect rows = world.mapRect(bounds).toAlignedRect();
    if (painter.deviceTransform().type() > QTransform::TxScale || painter.device() == nullptr ||
        painter.device()->devicePixelRatio() != 1 || rows.height() <= kBandRows) {
        draw();
        return;
    }
    for (int top = rows.top(); top <= rows.bottom(); top += kBandRows) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(QRect(rows.left(), top, rows.width(), std::min(kBandRows, rows.bottom() + 1 - top)),
                            Qt::IntersectClip);
        painter.setWorldTransform(world);
        draw();
        painter.restore();
    }
}

}  // namespace veyra
