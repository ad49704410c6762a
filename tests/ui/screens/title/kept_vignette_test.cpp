#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>
#include <vector>

#include "ui/screens/title/kept_vignette.h"

namespace veyra {
namespace {

// An opaque frame with every level of every channel somewhere on it, as the
// sky under the vignette is.
QImage vignetteUnderlay(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) line[x] = qRgb((x * 7 + y) % 256, (y * 5 + x * 3) % 256, (x * y) % 256);
    }
    return image;
}

QImage vignetteFrame(QSize size, QPointF shift, const std::function<void(QPainter&)>& draw) {
    QImage image = vignetteUnderlay(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(shift);
    draw(painter);
    return image;
}

// Frame after frame, the kept vignette shows the very pixels of the gradient
// drawn directly; its picture is made on the second frame at a size and
// radius and reused while they stay, never while the radius moves, and never
// where a copy could not match (a shift by part of a pixel).
TEST(KeptVignetteTest, ShowsTheGradientsPixelsAndMakesAPictureOncePerSteadySizeAndRadius) {
    struct Step {
        const char* name;
        QSize size;
        double radius;
        QPointF shift;
        int madeAfter;
    };
    const std::vector<Step> steps = {
        {"first frame: drawn plainly", {320, 180}, 180, {0, 0}, 0},
        {"second frame: the picture is made", {320, 180}, 180, {0, 0}, 1},
        {"third frame: reused", {320, 180}, 180, {0, 0}, 1},
        {"moved by whole pixels: reused", {320, 180}, 180, {3, -2}, 1},
        {"moved by part of a pixel: drawn plainly", {320, 180}, 180, {0.5, 0.25}, 1},
        {"tightening", {320, 180}, 170, {0, 0}, 1},
        {"tightening further", {320, 180}, 150, {0, 0}, 1},
        {"tightened, first frame", {320, 180}, 126, {0, 0}, 1},
        {"tightened, steady", {320, 180}, 126, {0, 0}, 2},
        {"tightened, reused", {320, 180}, 126, {0, 0}, 2},
        {"new size, first frame", {200, 300}, 200, {0, 0}, 2},
        {"new size, steady", {200, 300}, 200, {0, 0}, 3},
        {"new size, reused", {200, 300}, 200, {0, 0}, 3},
        {"no radius: nothing drawn", {200, 300}, 0, {0, 0}, 3},
    };
    KeptVignette kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const QRectF area(QPointF(0, 0), QSizeF(step.size));
        const QImage direct = vignetteFrame(step.size, step.shift, [&](QPainter& p) {
            KeptVignette::paintDirect(p, area, step.radius);
        });
        const QImage shown = vignetteFrame(step.size, step.shift, [&](QPainter& p) { kept.paint(p, area, step.radius); });
        EXPECT_EQ(shown, direct);
        EXPECT_EQ(kept.made(), step.madeAfter);
    }
    // The gradient itself leaves the centre all but clear and darkens the edges.
    const QSize size(320, 180);
    const QImage under = vignetteUnderlay(size);
    const QImage over = vignetteFrame(size, {0, 0}, [&](QPainter& p) {
        KeptVignette::paintDirect(p, QRectF(QPointF(0, 0), QSizeF(size)), 180);
    });
    const QRgb centreUnder = under.pixel(160, 90);
    const QRgb centreOver = over.pixel(160, 90);
    EXPECT_LE(std::abs(qRed(centreOver) - qRed(centreUnder)), 1);
    EXPECT_LE(std::abs(qGreen(centreOver) - qGreen(centreUnder)), 1);
    EXPECT_LE(std::abs(qBlue(centreOver) - qBlue(centreUnder)), 1);
    EXPECT_EQ(qGreen(under.pixel(0, 90)), 194);
    EXPECT_LT(qGreen(over.pixel(0, 90)), 194 / 2);
}

}  // namespace
}  // namespace veyra
