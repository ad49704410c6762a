#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPen>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "ui/kit/paint/picture_cache.h"
#include "ui/screens/title/star_field_canvas.h"

namespace veyra {
namespace {

using starfield::LowResCanvas;

// The largest difference of one channel (alpha included) between two
// premultiplied pictures of one size.
int largestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qAlpha(p[x]) - qAlpha(q[x])), std::abs(qRed(p[x]) - qRed(q[x])),
                                std::abs(qGreen(p[x]) - qGreen(q[x])), std::abs(qBlue(p[x]) - qBlue(q[x]))});
        }
    }
    return largest;
}

QImage clearPicture(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// What `draw` (in the sky's coordinates, from `origin`) leaves on a clear
// picture of `size`, drawn `factor` times smaller, as the canvas draws it.
QImage reducedPicture(QSize size, int factor, QPointF origin, const std::function<void(QPainter&)>& draw) {
    QImage small = clearPicture(size);
    QPainter p(&small);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(1.0 / factor, 1.0 / factor);
    p.translate(-origin);
    draw(p);
    return small;
}

// A canvas eight times smaller is scaled up by the sky's own bilinear
// scaling, over the part where something was drawn: the result is the
// raster engine's smooth scaling of the same reduced picture within two
// levels (it rounds once per direction), wherever the drawing lies (touching the canvas's edges, or only its
// middle, which leaves the rest out of the scaling).
TEST(SkyCanvasTest, ScalingUpByEightMatchesSmoothScaling) {
    struct Case {
        const char* name;
        std::function<void(QPainter&)> draw;  // in the sky's coordinates
    };
    const QRectF region(16, 24, 320, 160);
    const std::vector<Case> cases = {
        {"glows over the whole canvas",
         [](QPainter& p) {
             QRadialGradient glow(QPointF(120, 90), 160);
             glow.setColorAt(0, QColor(255, 160, 40, 200));
             glow.setColorAt(1, QColor(40, 80, 255, 30));
             p.fillRect(QRectF(0, 0, 400, 300), glow);
         }},
        {"one glow in the middle",
         [](QPainter& p) {
             QRadialGradient glow(QPointF(180, 100), 40);
             glow.setColorAt(0, QColor(120, 255, 200, 180));
             glow.setColorAt(1, Qt::transparent);
             p.fillRect(QRectF(140, 60, 80, 80), glow);
         }},
        {"two glows far apart, rows between them empty",
         [](QPainter& p) {
             QRadialGradient first(QPointF(50, 45), 22);
             first.setColorAt(0, QColor(255, 120, 60, 220));
             first.setColorAt(1, Qt::transparent);
             p.fillRect(QRectF(28, 23, 44, 44), first);
             QRadialGradient second(QPointF(300, 168), 14);
             second.setColorAt(0, QColor(80, 200, 255, 160));
             second.setColorAt(1, Qt::transparent);
             p.fillRect(QRectF(286, 154, 28, 28), second);
         }},
        {"hard shapes at the edges",
         [](QPainter& p) {
             p.fillRect(QRectF(16, 24, 40, 40), QColor(255, 0, 0, 255));
             p.fillRect(QRectF(300, 150, 36, 34), QColor(0, 0, 255, 90));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage scaled = clearPicture(QSize(400, 240));
        {
            LowResCanvas canvas(region, 8);
            ASSERT_NE(canvas.painter(), nullptr);
            c.draw(*canvas.painter());
            QPainter target(&scaled);
            canvas.compose(target);
        }
        // The same reduced picture, scaled by the raster engine.
        const QImage small = reducedPicture(QSize(40, 20), 8, region.topLeft(), c.draw);
        QImage expected = clearPicture(QSize(400, 240));
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(region, small);
        }
        EXPECT_LE(largestChannelDifference(scaled, expected), 2);
    }
}

// A canvas three times smaller (the constellations' glows) is scaled up by
// the raster engine only where its pixels can leave anything: over a
// background that shows every blend, the frame is that of the whole canvas
// drawn smoothly in bands of rows, wherever the drawing lies and through the
// exit's zoom, within one level (the engine steps its sampling point along a
// span from the span's first pixel, so a span that starts at another column
// may round a sample the other way).
TEST(SkyCanvasTest, ACanvasComposedWhereItHoldsAnythingLeavesTheSamePixels) {
    struct Case {
        const char* name;
        double zoom;  // about the frame's centre
        std::function<void(QPainter&)> draw;  // in the sky's coordinates
    };
    const auto glow = [](QPainter& p, QPointF centre, double radius, QColor colour) {
        QRadialGradient g(centre, radius);
        g.setColorAt(0, colour);
        g.setColorAt(1, Qt::transparent);
        p.fillRect(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), g);
    };
    const auto scattered = [&](QPainter& p) {
        glow(p, QPointF(60, 50), 20, QColor(200, 160, 255, 180));
        glow(p, QPointF(400, 58), 12, QColor(120, 220, 255, 140));
        glow(p, QPointF(250, 300), 30, QColor(255, 200, 120, 200));
        p.fillRect(QRectF(300, 200, 2, 2), QColor(255, 255, 255, 255));
    };
    const std::vector<Case> cases = {
        {"glows far apart", 1.0, scattered},
        {"glows far apart, zoomed in", 1.08, scattered},
        {"glows over the edges", 1.0,
         [&](QPainter& p) {
             glow(p, QPointF(0, 0), 40, QColor(255, 120, 60, 220));
             glow(p, QPointF(480, 270), 50, QColor(80, 200, 255, 160));
         }},
        {"the whole canvas", 1.0, [](QPainter& p) { p.fillRect(QRectF(0, 0, 480, 270), QColor(40, 20, 90, 100)); }},
        {"nothing", 1.0, [](QPainter&) {}},
    };
    const QSize size(480, 270);
    const QRectF region(QPointF(0, 0), QSizeF(size));
    QImage background(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&background);
        QLinearGradient sky(QPointF(0, 0), QPointF(480, 270));
        sky.setColorAt(0, QColor(10, 20, 60));
        sky.setColorAt(1, QColor(90, 30, 40));
        p.fillRect(region, sky);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto zoomed = [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(region.center());
            p.scale(c.zoom, c.zoom);
            p.translate(-region.center());
        };
        QImage composed = background.copy();
        {
            LowResCanvas canvas(region, 3);
            ASSERT_NE(canvas.painter(), nullptr);
            c.draw(*canvas.painter());
            QPainter target(&composed);
            zoomed(target);
            canvas.compose(target);
        }
        const QImage small = reducedPicture(QSize(160, 90), 3, QPointF(0, 0), c.draw);
        QImage whole = background.copy();
        {
            QPainter p(&whole);
            zoomed(p);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            drawInRowBands(p, region, [&] { p.drawImage(region, small); }, kBandRows, 1);
        }
        EXPECT_LE(largestChannelDifference(composed, whole), 1);
    }
}

// One channel of a pixel mixed toward another by w of 128, rounded: the
// sky's scale-up mixes so, first down the columns, then along the rows.
int mixedChannel(int p, int q, int w) { return (p * (128 - w) + q * w + 64) >> 7; }

QRgb mixedPixel(QRgb p, QRgb q, int w) {
    return qRgba(mixedChannel(qRed(p), qRed(q), w), mixedChannel(qGreen(p), qGreen(q), w),
                 mixedChannel(qBlue(p), qBlue(q), w), mixedChannel(qAlpha(p), qAlpha(q), w));
}

// A canvas eight times smaller, scaled up onto a clear picture, holds each
// pixel's plain bilinear mix to the bit: the source rows mixed at the pixel's
// row, then those mixes at its column (weights at the centres of the eight
// pixels between two source centres; the edges hold their pixels). Canvases
// of every pixel drawn and of clear stretches, at widths that leave columns
// past a multiple of four (the rows are mixed four pixels at a time).
TEST(SkyCanvasTest, ScalingUpByEightMixesEachPixelToTheBit) {
    struct Case {
        const char* name;
        QSize canvas;
        bool clearStretches;
    };
    const std::vector<Case> cases = {
        {"every pixel drawn", QSize(40, 20), false},
        {"clear stretches", QSize(37, 19), true},
        {"narrow", QSize(6, 9), false},
    };
    int weights[8];
    for (int k = 0; k < 8; ++k) weights[k] = static_cast<int>(std::lround((k + 0.5) / 8 * 128));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Premultiplied noise: every channel at most the alpha.
        QImage small = clearPicture(c.canvas);
        unsigned seed = 7;
        const auto next = [&seed](int below) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(below));
        };
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                if (c.clearStretches && ((x / 6 + y / 5) % 3 == 0)) continue;
                const int a = next(256);
                small.setPixel(x, y, qRgba(next(a + 1), next(a + 1), next(a + 1), a));
            }
        }
        const QPoint origin(16, 24);
        const QRectF region(QPointF(origin), QSizeF(8.0 * c.canvas.width(), 8.0 * c.canvas.height()));
        QImage scaled = clearPicture(QSize(400, 240));
        {
            LowResCanvas canvas(region, 8);
            ASSERT_NE(canvas.painter(), nullptr);
            QPainter& p = *canvas.painter();
            p.resetTransform();
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, small);
            QPainter target(&scaled);
            canvas.compose(target);
        }
        QImage expected = clearPicture(QSize(400, 240));
        const auto at = [&](int x, int y) {
            return small.pixel(std::clamp(x, 0, small.width() - 1), std::clamp(y, 0, small.height() - 1));
        };
        for (int y = 0; y < 8 * c.canvas.height(); ++y) {
            const int above = (y - 4 + 8) / 8 - 1;  // rounded down
            const int wy = weights[y - 4 - 8 * above];
            for (int x = 0; x < 8 * c.canvas.width(); ++x) {
                const int before = (x - 4 + 8) / 8 - 1;
                const int wx = weights[x - 4 - 8 * before];
                const QRgb p = mixedPixel(at(before, above), at(before, above + 1), wy);
                const QRgb q = mixedPixel(at(before + 1, above), at(before + 1, above + 1), wy);
                expected.setPixel(origin.x() + x, origin.y() + y, mixedPixel(p, q, wx));
            }
        }
        EXPECT_EQ(largestChannelDifference(scaled, expected), 0);
    }
}

// Drawn in bands that stay off the raster engine's thread pool, a picture
// scaled up under a moved and scaled painter (as on a reduced canvas) shows
// the same pixels as one draw: no row is left out or drawn twice where two
// bands meet.
TEST(SkyCanvasTest, DrawingInBandsLeavesTheSamePixels) {
    QImage sprite(64, 64, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
        QPainter p(&sprite);
        QRadialGradient glow(QPointF(32, 32), 32);
        glow.setColorAt(0, QColor(255, 220, 120, 160));
        glow.setColorAt(1, Qt::transparent);
        p.fillRect(sprite.rect(), glow);
    }
    struct Case {
        const char* name;
        double scale;
        QPointF move;
        QRectF rect;  // in the painter's coordinates
    };
    const std::vector<Case> cases = {
        {"unscaled", 1.0, QPointF(0, 0), QRectF(10.5, 7.25, 300, 290)},
        {"a reduced canvas", 1.0 / 8, QPointF(-13.7, -101.3), QRectF(40, 120, 2300, 2350)},
        {"zoomed in", 1.7, QPointF(3, 5), QRectF(2.5, 1.5, 170, 175)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto draw = [&](bool banded) {
            QImage image = clearPicture(QSize(320, 320));
            QPainter p(&image);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setOpacity(0.6);
            p.scale(c.scale, c.scale);
            p.translate(c.move);
            const auto once = [&] { p.drawImage(c.rect, sprite); };
            if (banded) {
                drawInRowBands(p, c.rect, once, kBandRows, 1);
            } else {
                once();
            }
            p.end();
            return image;
        };
        EXPECT_EQ(largestChannelDifference(draw(true), draw(false)), 0);
    }
}

// A long antialiased stroke with a gradient along it, drawn in bands of 16
// rows (as the shooting stars are), shows the same pixels as one stroke, at
// any slope.
TEST(SkyCanvasTest, StrokesInNarrowBandsLeaveTheSamePixels) {
    struct Case {
        const char* name;
        QPointF head;
        QPointF tail;
    };
    const std::vector<Case> cases = {
        {"shallow", QPointF(250.3, 90.6), QPointF(20.2, 30.1)},
        {"steep", QPointF(120.7, 300.2), QPointF(90.4, 10.9)},
        {"diagonal, rising", QPointF(30.5, 290.5), QPointF(290.25, 25.75)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto draw = [&](bool banded) {
            QImage image = clearPicture(QSize(320, 320));
            image.fill(QColor(20, 10, 40));
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient along(c.head, c.tail);
            along.setColorAt(0, QColor(255, 255, 255, 230));
            along.setColorAt(0.3, QColor(255, 255, 255, 115));
            along.setColorAt(1, Qt::transparent);
            const auto once = [&] {
                p.setPen(QPen(QBrush(along), 2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(c.head, c.tail);
            };
            if (banded) {
                drawInRowBands(p, QRectF(c.head, c.tail).normalized().adjusted(-2, -2, 2, 2), once, 16, 1);
            } else {
                once();
            }
            p.end();
            return image;
        };
        const QImage banded = draw(true);
        EXPECT_EQ(largestChannelDifference(banded, draw(false)), 0);
        EXPECT_NE(banded.pixel(static_cast<int>(c.head.x()), static_cast<int>(c.head.y())), qRgb(20, 10, 40));
    }
}

}  // namespace
}  // namespace veyra
