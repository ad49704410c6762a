#include <gtest/gtest.h>

#include "ui/paint_test_support.h"
#include "ui/kit/box_painter.h"
#include "ui/kit/palette.h"

namespace veyra {
namespace {

QImage boxImage(const QRectF& rect, const BoxStyle& style) {
    return painttest::paintInto(100, 100, [&](QPainter& p) { paintBox(p, rect, style); });
}

TEST(BoxPainterTest, OneSpritePerShadowKey) {
    BoxStyle style;
    style.fill = argbColor(palette::white);
    // Sizes, blurs and hues no other test uses: the sprite cache is process-wide,
    // so a shared key would already be cached when tests run in another order.
    style.radii = CornerRadii::all(5);
    style.shadows = {{0x80000000u, 9, 0, QPointF(0, 2)}, {0xFF2196F4u, 5, 3, QPointF()}};
    const std::size_t before = cachedSpriteCount();
    boxImage(QRectF(20, 20, 31, 29), style);
    EXPECT_EQ(cachedSpriteCount(), before + 2);
    // Same size elsewhere, and the same shadows at another strength: no new sprite.
    boxImage(QRectF(40, 10, 31, 29), style);
    style.shadows[0].color = 0x20000000u;
    boxImage(QRectF(20, 20, 31, 29), style);
    EXPECT_EQ(cachedSpriteCount(), before + 2);
    // Another hue is tinted once more.
    style.shadows[0].color = 0x80FE0101u;
    boxImage(QRectF(20, 20, 31, 29), style);
    EXPECT_EQ(cachedSpriteCount(), before + 3);
}

TEST(BoxPainterTest, GlowsOutsideTheBoxOnlyWithAShadow) {
    BoxStyle style;
    style.fill = argbColor(0xFF202020u);
    const QRectF box(30, 30, 40, 40);
    const QImage plain = boxImage(box, style);
    EXPECT_EQ(painttest::alphaAt(plain, 25, 50), 0);
    EXPECT_EQ(painttest::alphaAt(plain, 50, 50), 255);

    style.shadows = {{0xFFFF5252u, 10, 0, QPointF()}};
    const QImage glowing = boxImage(box, style);
    EXPECT_GT(painttest::alphaAt(glowing, 25, 50), 0);
    // Faint at the glow's edge, so its channels carry some rounding.
    painttest::expectRgbNear(painttest::pixelAt(glowing, 25, 50), 0xFFFF5252u, 8);
    // An offset moves the glow: below the box, not above it.
    style.shadows = {{0xFFFF5252u, 2, 0, QPointF(0, 8)}};
    const QImage dropped = boxImage(box, style);
    EXPECT_GT(painttest::alphaAt(dropped, 50, 74), 0);
    EXPECT_EQ(painttest::alphaAt(dropped, 50, 26), 0);
}

TEST(BoxPainterTest, RoundsEachCornerByItsOwnRadius) {
    BoxStyle style;
    style.fill = argbColor(palette::white);
    style.radii = {.topLeft = 16, .topRight = 0, .bottomRight = 4, .bottomLeft = 0};
    const QImage image = boxImage(QRectF(10, 10, 40, 40), style);
    EXPECT_EQ(painttest::alphaAt(image, 11, 11), 0);    // rounded away
    EXPECT_EQ(painttest::alphaAt(image, 48, 11), 255);  // sharp
    EXPECT_EQ(painttest::alphaAt(image, 11, 48), 255);  // sharp
    EXPECT_EQ(painttest::alphaAt(image, 49, 49), 0);    // small radius
    EXPECT_EQ(painttest::alphaAt(image, 47, 47), 255);
}

TEST(BoxPainterTest, BorderInsideTheEdgeOverAGradientFill) {
    BoxStyle style;
    style.fill = linearFill(QPointF(0, 0), QPointF(1, 0), {{0.0, argbColor(palette::red)}, {1.0, argbColor(palette::blue)}});
    style.borderWidth = 4;
    style.borderColor = palette::amber;
    const QImage image = boxImage(QRectF(10, 10, 80, 40), style);
    painttest::expectRgbNear(painttest::pixelAt(image, 11, 30), palette::amber);
    painttest::expectRgbNear(painttest::pixelAt(image, 50, 12), palette::amber);
    EXPECT_EQ(painttest::alphaAt(image, 9, 30), 0);
    painttest::expectRgbNear(painttest::pixelAt(image, 16, 30), palette::red, 24);
    painttest::expectRgbNear(painttest::pixelAt(image, 84, 30), palette::blue, 24);
}

}  // namespace
}  // namespace veyra
