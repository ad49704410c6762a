#include "ui/kit/paint/picture_cache.h"

#include <gtest/gtest.h>

#include "ui/paint_test_support.h"

namespace veyra {
namespace {

QImage bandsBackground() {
    QImage image(120, 300, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y % 256, 90));
    return image;
}

// Drawn in bands or at once, a tall blend leaves the same pixels: bands must
// neither overlap (a row blended twice) nor leave a gap.
TEST(PictureCacheTest, BandsDrawTheSamePixelsAsOneDraw) {
    const QColor veil(255, 255, 255, 70);
    const QRectF tall(3.5, 7.25, 100, 271.5);
    auto fill = [&](bool banded) {
        QImage image = bandsBackground();
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(0, 0.5);
        if (banded) fillRectInBands(p, tall, veil);
        else p.fillRect(tall, veil);
        return image;
    };
    EXPECT_EQ(fill(true), fill(false));

    QImage glow(90, 250, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < glow.height(); ++y)
        for (int x = 0; x < glow.width(); ++x) glow.setPixel(x, y, qRgba(y / 2, 20, x, std::max(y / 2, x)));
    auto add = [&](bool banded) {
        QImage image = bandsBackground();
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        if (banded) drawImageInBands(p, QPointF(10, 20), glow);
        else p.drawImage(QPointF(10, 20), glow);
        return image;
    };
    EXPECT_EQ(add(true), add(false));
}

}  // namespace
}  // namespace veyra
