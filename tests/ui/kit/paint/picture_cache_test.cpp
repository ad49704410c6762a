#include "ui/kit/paint/picture_cache.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <functional>
#include <vector>

#include "ui/kit/paint/fonts.h"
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

// A small picture's antialiased shape (a sprite's disc, a blurred mask's
// shape) drawn in the narrow bands that keep it off the raster engine's
// thread pool, and a line of large text under a gradient pen (the title)
// in narrower ones, leave the pixels of one draw: each band's clip cuts the
// spans at whole rows and a glyph's edge is not lost between two bands.
TEST(PictureCacheTest, ShapesAndTextInNarrowBandsLeaveTheSamePixels) {
    struct Case {
        const char* name;
        QSize size;
        QImage::Format format;
        int bandRows;
        int margin;
        QRectF bounds;  // in the painter's coordinates, after `setUp`
        std::function<void(QPainter&)> setUp;
        std::function<void(QPainter&)> draw;
    };
    QRadialGradient shading(QPointF(-9.4, -9.4), 23.5);
    shading.setColorAt(0, QColor(250, 240, 255));
    shading.setColorAt(0.7, QColor(120, 60, 200));
    shading.setColorAt(1, QColor(40, 20, 70));
    QFont title = withLetterSpacing(kitFont(KitFamily::sans, 44, fontWeight::bold), 10);
    const QRectF line(6.5, 9.25, 420, QFontMetricsF(title).height());
    QLinearGradient sweep(line.topLeft(), line.topRight());
    sweep.setColorAt(0.2, QColor(225, 190, 231));
    sweep.setColorAt(0.5, Qt::white);
    sweep.setColorAt(0.8, QColor(225, 190, 231));
    const std::vector<Case> cases = {
        {"a shaded disc centred on its picture", QSize(52, 52), QImage::Format_ARGB32_Premultiplied, kShapeBandRows, 0,
         QRectF(-26, -26, 52, 52), [](QPainter& p) { p.translate(26, 26); },
         [&](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(shading);
             p.drawEllipse(QPointF(0, 0), 23.5, 23.5);
         }},
        {"a mask's disc", QSize(61, 61), QImage::Format_Alpha8, kShapeBandRows, 0, QRectF(0, 0, 61, 61),
         [](QPainter&) {},
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(30.5, 30.5), 27.5, 27.5);
         }},
        {"a mask's rounded box", QSize(90, 70), QImage::Format_Alpha8, kShapeBandRows, 0, QRectF(0, 0, 90, 70),
         [](QPainter&) {},
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             p.drawRoundedRect(QRectF(7.5, 6.5, 75, 57.5), 20, 20);
         }},
        {"a title under a gradient pen", QSize(440, 80), QImage::Format_ARGB32_Premultiplied, kTextBandRows, 4, line,
         [](QPainter&) {},
         [&](QPainter& p) {
             p.setFont(title);
             p.setPen(QPen(QBrush(sweep), 1));
             p.drawText(line, Qt::AlignCenter, QStringLiteral("QUEST OF GLYPHS"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        auto paint = [&](bool banded) {
            QImage image(c.size, c.format);
            image.fill(0);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            c.setUp(p);
            const auto once = [&] {
                ++runs;
                c.draw(p);
            };
            if (banded) drawInRowBands(p, c.bounds, once, c.bandRows, c.margin);
            else once();
            p.end();
            return image;
        };
        const QImage whole = paint(false);
        const QImage banded = paint(true);
        EXPECT_GT(runs, 4);
        QImage blank(c.size, c.format);
        blank.fill(0);
        EXPECT_NE(whole, blank);
        EXPECT_EQ(banded, whole);
    }
}

}  // namespace
}  // namespace veyra
