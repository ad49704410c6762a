#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPen>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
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
        QImage small = clearPicture(QSize(40, 20));
        {
            QPainter p(&small);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(1.0 / 8, 1.0 / 8);
            p.translate(-region.topLeft());
            c.draw(p);
        }
        QImage expected = clearPicture(QSize(400, 240));
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(region, small);
        }
        EXPECT_LE(largestChannelDifference(scaled, expected), 2);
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
