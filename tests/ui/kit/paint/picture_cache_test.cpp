#include "ui/kit/paint/picture_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// A picture with soft edges grown through a scaling transform (as a panel's
// entrance) and drawn in clipped bands of device rows shows the same pixels
// as one draw, at any device pixel ratio, with or without antialiasing, for
// any band height and margin; each case is split into several bands.
TEST(PictureCacheTest, RowBandsDrawTheSamePixelsAsOneScaledDraw) {
    QImage glow(90, 250, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < glow.height(); ++y)
        for (int x = 0; x < glow.width(); ++x) glow.setPixel(x, y, qRgba(y / 2, 20, x, std::max(y / 2, x)));
    struct Case {
        const char* name;
        double ratio;  // device pixels per painter pixel
        double grow;
        bool antialiased;
        int bandRows;
        int margin;
    };
    const std::vector<Case> cases = {
        {"growing", 1.0, 0.83, false, kBandRows, 0},
        {"growing, antialiased", 1.0, 0.91, true, kBandRows, 0},
        {"on a device of ratio 2", 2.0, 0.77, false, kBandRows, 0},
        {"ratio 1.5, bands of 16 rows and a margin", 1.5, 1.0, true, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        auto draw = [&](bool banded) {
            QImage image = bandsBackground();
            image.setDevicePixelRatio(c.ratio);
            QImage picture = glow;
            picture.setDevicePixelRatio(c.ratio);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, c.antialiased);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setOpacity(0.7);
            const QRectF panel(QPointF(10.5, 20.25) / c.ratio, QSizeF(picture.size()) / c.ratio);
            p.translate(panel.center());
            p.scale(c.grow, c.grow);
            p.translate(-panel.center());
            const auto once = [&] {
                ++runs;
                p.drawImage(panel.topLeft(), picture);
            };
            if (banded) drawInRowBands(p, panel, once, c.bandRows, c.margin);
            else once();
            p.end();
            return image;
        };
        const QImage banded = draw(true);
        EXPECT_GT(runs, 2);
        EXPECT_EQ(banded, draw(false));
    }
}

}  // namespace
}  // namespace veyra
