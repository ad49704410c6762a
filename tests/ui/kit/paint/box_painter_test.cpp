#include <gtest/gtest.h>

#include <QPicture>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ui/paint_test_support.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/palette.h"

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
    forgetCachedSprites();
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

// Glow masks made ahead on their own thread and kept give the box the pixels
// of masks made in place: the splash's logo is painted so on its first frame.
TEST(BoxPainterTest, ABoxWhoseGlowMasksWereMadeAheadPaintsAsOneMadeInPlace) {
    struct Look {
        const char* name;
        double side;
        std::vector<BoxShadow> shadows;
    };
    // Sizes and blurs no other test uses (the caches are process-wide).
    const Look looks[] = {
        {"one glow, as the logo's", 37.5, {{0x995E35B1u, 23, 4, QPointF()}}},
        {"two glows, one moved", 29.0, {{0x80000000u, 7, 0, QPointF(1, 3)}, {0xFF7E57C2u, 13, 2.5, QPointF()}}},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        BoxStyle style;
        style.fill = argbAtOpacity(palette::purple, 0.35);
        style.radii = CornerRadii::all(look.side / 2);
        style.shadows = look.shadows;
        const QRectF box(50 - look.side / 2, 50 - look.side / 2, look.side, look.side);
        const QImage inPlace = boxImage(box, style);
        // Every sprite and mask made so far dropped: both caches empty
        // themselves when full, here with wide glows of their own.
        for (int i = 0; i < 6; ++i) {
            const QRectF wide(0, 0, 1500 + i, 1500);
            painttest::paintInto(4, 4, [&](QPainter& p) { blur::drawRoundedRect(p, wide, 0, 1.0, Qt::white); });
        }
        const std::size_t masks = cachedSpriteMaskCount();
        ShadowMasksAhead ahead(QRectF(0, 0, look.side, look.side), style);
        ahead.keep();
        ahead.keep();  // a second time does nothing
        EXPECT_EQ(cachedSpriteMaskCount(), masks + look.shadows.size());
        const QImage painted = boxImage(box, style);
        EXPECT_EQ(cachedSpriteMaskCount(), masks + look.shadows.size());
        EXPECT_TRUE(painted == inPlace);
    }
}

TEST(BoxPainterTest, ABlurredShapeIsDrawnAndBlurredOnceAndTintedPerColour) {
    struct Shape {
        const char* name;
        double radius;
        double sigma;
    };
    // Sizes and blurs no other test uses (the caches are process-wide); the
    // second and third differ from the first only by the blur or the size.
    const Shape shapes[] = {{"disc", 9.5, 2.5}, {"more blur", 9.5, 3.5}, {"larger", 11.5, 2.5}};
    const QColor colours[] = {QColor(255, 255, 255), QColor(40, 160, 250), QColor(250, 90, 30), QColor(1, 2, 3)};
    std::vector<QImage> firsts;
    forgetCachedSprites();
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::size_t sprites = cachedSpriteCount();
        const std::size_t masks = cachedSpriteMaskCount();
        std::vector<QImage> painted;
        for (const QColor& colour : colours) {
            painted.push_back(painttest::paintInto(60, 60, [&](QPainter& p) {
                blur::drawDisc(p, QPointF(30, 30), shape.radius, shape.sigma, colour);
            }));
        }
        EXPECT_EQ(cachedSpriteCount(), sprites + std::size(colours));
        EXPECT_EQ(cachedSpriteMaskCount(), masks + 1);
        // Every colour is the first one's coverage tinted: the pixels a mask
        // drawn and blurred for that colour alone would give.
        const QImage& first = painted.front();
        for (std::size_t i = 1; i < painted.size(); ++i) {
            SCOPED_TRACE(colours[i].name().toStdString());
            const QRgb rgb = colours[i].rgb();
            int wrong = 0;
            for (int y = 0; y < 60; ++y) {
                for (int x = 0; x < 60; ++x) {
                    const int a = qAlpha(first.pixel(x, y));
                    const QRgb want = qRgba(qRed(rgb) * a / 255, qGreen(rgb) * a / 255, qBlue(rgb) * a / 255, a);
                    if (painted[i].pixel(x, y) != want) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
        firsts.push_back(first);
    }
    // Each shape has its own mask.
    EXPECT_NE(firsts[0], firsts[1]);
    EXPECT_NE(firsts[0], firsts[2]);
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

// Box bodies are kept as pictures: a box that differs in any way a picture
// shows must not be drawn from another one's picture.
TEST(BoxPainterTest, AChangedLookOrPlaceWithinAPixelDrawsANewPicture) {
    BoxStyle base;
    base.fill = argbColor(0xFF204060u);
    base.borderWidth = 3;
    base.borderColor = 0xFFE0C010u;
    base.radii = CornerRadii::all(6);
    const QRectF rect(20, 20, 41, 37);
    const QImage first = boxImage(rect, base);
    // The same box again comes from its picture, pixel for pixel.
    EXPECT_EQ(boxImage(rect, base), first);

    struct Case {
        const char* name;
        std::function<void(BoxStyle&)> change;
    };
    const Case cases[] = {
        {"fill", [](BoxStyle& s) { s.fill = argbColor(0xFF206040u); }},
        {"fill alpha", [](BoxStyle& s) { s.fill = argbColor(0x80204060u); }},
        {"gradient", [](BoxStyle& s) { s.fill = linearFill(QPointF(0, 0), QPointF(0, 1), {{0.0, argbColor(0xFF204060u)}, {1.0, argbColor(0xFFFFFFFFu)}}); }},
        {"border colour", [](BoxStyle& s) { s.borderColor = 0xFF10C0E0u; }},
        {"border width", [](BoxStyle& s) { s.borderWidth = 5; }},
        {"radius", [](BoxStyle& s) { s.radii.topLeft = 14; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxStyle changed = base;
        c.change(changed);
        const QImage drawn = boxImage(rect, changed);
        EXPECT_NE(drawn, first);
        // And it is the look itself, not a leftover: drawn again, the same.
        EXPECT_EQ(boxImage(rect, changed), drawn);
    }

    // Half a pixel to the right: the left column is half covered, although a
    // picture of the same box at a whole pixel is kept.
    BoxStyle square;
    square.fill = argbColor(palette::white);
    boxImage(QRectF(20, 20, 30, 30), square);
    const QImage shifted = boxImage(QRectF(10.5, 20, 30, 30), square);
    EXPECT_NEAR(painttest::alphaAt(shifted, 10, 30), 128, 2);
    EXPECT_EQ(painttest::alphaAt(shifted, 11, 30), 255);
    EXPECT_NEAR(painttest::alphaAt(shifted, 40, 30), 128, 2);
}

TEST(BoxPainterTest, AKeptBoxMatchesOneDrawnDirectly) {
    // A recording painter cannot take a picture: the box is recorded as its
    // paths, and played back they must give the kept picture's pixels.
    BoxStyle style;
    style.fill = argbColor(0xC0306090u);
    style.borderWidth = 2;
    style.borderColor = 0xFFF0F0F0u;
    style.radii = CornerRadii::all(7);
    const QRectF rect(12.25, 15.75, 50, 44);
    const QImage kept = boxImage(rect, style);
    QPicture recorded;
    {
        QPainter recorder(&recorded);
        paintBox(recorder, rect, style);
    }
    const QImage direct = painttest::paintInto(100, 100, [&](QPainter& p) { recorded.play(&p); });
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb a = kept.pixel(x, y);
            const QRgb b = direct.pixel(x, y);
            ASSERT_LE(std::abs(qAlpha(a) - qAlpha(b)), 1) << x << "," << y;
            ASSERT_LE(std::abs(qRed(a) - qRed(b)), 1) << x << "," << y;
        }
}

TEST(BoxPainterTest, AFadedPictureIsKeptPerStrength) {
    auto draw = [](QPainter& p) { p.fillRect(QRectF(-10, -10, 20, 20), Qt::white); };
    auto at = [&](double opacity) {
        return painttest::paintInto(40, 40, [&](QPainter& p) {
            sprite::drawCachedFadedPicture(p, QPointF(20, 20), "box-test-faded", QSize(24, 24), draw, opacity);
        });
    };
    EXPECT_EQ(painttest::alphaAt(at(1.0), 20, 20), 255);
    EXPECT_EQ(painttest::alphaAt(at(0.5), 20, 20), 128);
    EXPECT_EQ(painttest::alphaAt(at(0.25), 20, 20), 64);
    EXPECT_EQ(painttest::alphaAt(at(0.5), 20, 20), 128);
    EXPECT_TRUE(painttest::isBlank(at(0.0)));
}

// A sprite drawn at a strength must give the pixels of the same disc drawn
// directly in that colour, under source-over and under the additive mode,
// small and large, over a background bright enough for the sum to saturate;
// and a new strength must show, not an earlier strength's kept copy.
TEST(BoxPainterTest, ADiscAtAStrengthMatchesTheDiscDrawnDirectly) {
    struct Case {
        const char* name;
        QPainter::CompositionMode mode;
        double radius;
    };
    const Case cases[] = {
        {"small over", QPainter::CompositionMode_SourceOver, 7},
        {"large over", QPainter::CompositionMode_SourceOver, 23},
        {"small additive", QPainter::CompositionMode_Plus, 7},
        {"large additive", QPainter::CompositionMode_Plus, 23},
    };
    auto onGrey = [](QPainter::CompositionMode mode, const std::function<void(QPainter&)>& draw) {
        return painttest::paintInto(60, 60, [&](QPainter& p) {
            p.fillRect(QRect(0, 0, 60, 60), QColor(200, 120, 60));
            p.setRenderHint(QPainter::Antialiasing);
            p.setCompositionMode(mode);
            draw(p);
        });
    };
    for (const Case& c : cases) {
        for (int alpha : {255, 170, 97, 40}) {
            SCOPED_TRACE(std::string(c.name) + " at alpha " + std::to_string(alpha));
            const QColor color(90, 230, 250, alpha);
            const QImage kept = onGrey(c.mode, [&](QPainter& p) { sprite::drawDisc(p, QPointF(30, 30), c.radius, color); });
            const QImage direct = onGrey(c.mode, [&](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(color);
                p.drawEllipse(QPointF(30, 30), c.radius, c.radius);
            });
            // Inside the disc, away from its antialiased edge.
            for (const QPoint at : {QPoint(30, 30), QPoint(30, 25), QPoint(26, 33)}) {
                const QRgb a = kept.pixel(at);
                const QRgb b = direct.pixel(at);
                EXPECT_NEAR(qRed(a), qRed(b), 2) << at.x() << "," << at.y();
                EXPECT_NEAR(qGreen(a), qGreen(b), 2) << at.x() << "," << at.y();
                EXPECT_NEAR(qBlue(a), qBlue(b), 2) << at.x() << "," << at.y();
            }
        }
    }
}

// A kept picture is cut down to what it holds; drawn, it must still land on
// the pixels the full picture would cover, at every strength and through
// the faded copies, and a picture with nothing in it draws nothing.
TEST(BoxPainterTest, APictureCutToItsContentDrawsWhereTheWholePictureWould) {
    const QSize room(40, 30);
    auto corner = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 180, 20));
        p.drawRect(QRectF(6, -13, 9, 5));  // up and to the right of the centre
    };
    const QPointF centre(30.3, 29.6);
    // The whole room laid at the rounded top-left corner, drawn directly.
    auto direct = [&](double opacity) {
        return painttest::paintInto(60, 60, [&](QPainter& p) {
            p.setOpacity(opacity);
            p.translate(std::round(centre.x() - room.width() / 2.0) + room.width() / 2.0,
                        std::round(centre.y() - room.height() / 2.0) + room.height() / 2.0);
            corner(p);
        });
    };
    struct Case {
        const char* name;
        double opacity;
        bool faded;
    };
    for (const Case& c : {Case{"whole", 1.0, false}, Case{"at half", 0.5, false}, Case{"faded", 0.6, true}}) {
        SCOPED_TRACE(c.name);
        const QImage kept = painttest::paintInto(60, 60, [&](QPainter& p) {
            if (c.faded) sprite::drawCachedFadedPicture(p, centre, "box-test-cut", room, corner, c.opacity);
            else sprite::drawCachedPicture(p, centre, "box-test-cut", room, corner, c.opacity);
        });
        const QImage expected = direct(c.opacity);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_NEAR(qAlpha(kept.pixel(x, y)), qAlpha(expected.pixel(x, y)), 1) << x << "," << y;
        EXPECT_GT(painttest::alphaAt(kept, 30 + 8, 30 - 10), 0);
    }
    const QImage nothing = painttest::paintInto(60, 60, [&](QPainter& p) {
        sprite::drawCachedPicture(p, centre, "box-test-empty", room, [](QPainter&) {}, 1.0);
    });
    EXPECT_TRUE(painttest::isBlank(nothing));
}

// A ring of particles draws one disc at many places: the same pixels as the
// discs drawn one by one, also where they overlap under the additive mode.
TEST(BoxPainterTest, DiscsAtManyPlacesMatchTheDiscsDrawnOneByOne) {
    const std::array<QPointF, 4> centres{{{12.3, 14.8}, {20.5, 15.5}, {40, 40}, {47.7, 33.2}}};
    const std::array<QGradientStop, 3> stops{{{0, QColor(250, 250, 255, 150)}, {0.5, QColor(0, 212, 255, 60)},
                                              {1, QColor(0, 212, 255, 0)}}};
    for (const auto mode : {QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Plus}) {
        SCOPED_TRACE(mode);
        auto paint = [&](bool together) {
            return painttest::paintInto(60, 60, [&](QPainter& p) {
                p.fillRect(QRect(0, 0, 60, 60), QColor(90, 60, 140));
                p.setCompositionMode(mode);
                if (together) sprite::drawGradientDiscs(p, centres, 9, stops);
                else
                    for (const QPointF& c : centres) sprite::drawGradientDisc(p, c, 9, stops);
            });
        };
        const QImage together = paint(true);
        EXPECT_EQ(together, paint(false));
        EXPECT_NE(together.pixel(40, 40), QColor(90, 60, 140).rgba());
    }
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

// A ground of every shade and strength, so that a shadow blended where it
// should not be, or left out where it shows, changes pixels.
QImage noisyGround(int width, int height) {
    QImage ground(width, height, QImage::Format_ARGB32_Premultiplied);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(ground.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int a = static_cast<int>(seed >> 24);
            line[x] = qPremultiply(qRgba(static_cast<int>(seed >> 16) & 255, static_cast<int>(seed >> 8) & 255,
                                         static_cast<int>(seed) & 255, a));
        }
    }
    return ground;
}

TEST(BoxPainterTest, ShadowsLeftOutUnderAnOpaqueLayerLeaveThePixelsOfTheWholeShadows) {
    // Each case against the same box with every shadow blended in full first.
    struct Case {
        const char* what;
        QRectF box;
        QBrush fill;
        double radius;
        QPointF translation;
        double opacity;
        bool pictureAbove;  // no fill: an opaque picture is laid over the box after it
    };
    const QBrush opaqueGradient =
        linearFill(QPointF(0, 0), QPointF(1, 1), {{0, QColor(0xFF3050A0u)}, {1, QColor(0xFFA03050u)}});
    const QBrush clearGradient =
        linearFill(QPointF(0, 0), QPointF(1, 1), {{0, QColor(0xFF3050A0u)}, {1, QColor(0x80A03050u)}});
    const Case cases[] = {
        {"opaque fill on whole pixels", QRectF(40, 30, 150, 110), QColor(0xFF212121u), 8, {}, 1, false},
        {"opaque fill within pixels", QRectF(40.5, 30.25, 149.5, 110.75), QColor(0xFF212121u), 8, {}, 1, false},
        {"tall box, large corners", QRectF(70, 20, 60, 170), QColor(0xFF445566u), 24, {}, 1, false},
        {"opaque gradient", QRectF(40, 30, 150, 110), opaqueGradient, 10, {}, 1, false},
        {"moved by whole pixels", QRectF(20, 10, 150, 110), QColor(0xFF212121u), 8, QPointF(17, 23), 1, false},
        {"moved within a pixel", QRectF(20, 10, 150, 110), QColor(0xFF212121u), 8, QPointF(17.5, 23.25), 1, false},
        {"translucent fill", QRectF(40, 30, 150, 110), QColor(0xF0212121u), 8, {}, 1, false},
        {"translucent gradient", QRectF(40, 30, 150, 110), clearGradient, 8, {}, 1, false},
        {"painter at half opacity", QRectF(40, 30, 150, 110), QColor(0xFF212121u), 8, {}, 0.5, false},
        {"a picture laid over the shadows", QRectF(40, 30, 150, 110), Qt::NoBrush, 10, {}, 1, true},
        {"a picture within pixels", QRectF(40.5, 30.5, 150, 110), Qt::NoBrush, 10, QPointF(3, 4), 1, true},
    };
    const QImage ground = noisyGround(240, 220);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxStyle style;
        style.fill = c.fill;
        style.borderWidth = 2;
        style.borderColor = 0x90FFC107u;
        style.radii = CornerRadii::all(c.radius);
        style.shadows = {{0x99000000u, 12, 0, QPointF(0, 6)}, {0xB02196F3u, 16, 4, QPointF()}};
        // The opaque picture a card face would be: its corners rounded.
        const QRectF pictureRect(std::round(c.box.x()), std::round(c.box.y()), std::floor(c.box.width()),
                                 std::floor(c.box.height()));
        QImage picture(pictureRect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF7E57C2u));
            p.drawPath(roundedBoxPath(QRectF(QPointF(), pictureRect.size()), style.radii));
        }
        auto paint = [&](bool whole) {
            QImage image = ground.copy();
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(c.translation);
            p.setOpacity(c.opacity);
            if (whole) {
                // What the shadows were: each blended in full, then the body.
                for (const BoxShadow& shadow : style.shadows)
                    blur::drawRoundedRect(p, c.box.adjusted(-shadow.spread, -shadow.spread, shadow.spread, shadow.spread)
                                                 .translated(shadow.offset),
                                          c.radius, sigmaForBlurRadius(shadow.blurRadius), argbColor(shadow.color));
                BoxStyle body = style;
                body.shadows.clear();
                paintBox(p, c.box, body);
            } else {
                paintBox(p, c.box, style, c.pictureAbove ? opaqueCore(pictureRect, c.radius) : QRectF());
            }
            if (c.pictureAbove) p.drawImage(pictureRect.topLeft(), picture);
            p.end();
            return image;
        };
        const QImage expected = paint(true);
        const QImage drawn = paint(false);
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (expected.pixel(x, y) != drawn.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
        // The shadows do show beside the box.
        const QPoint beside = (c.box.topLeft() + c.translation + QPointF(-6, c.box.height() / 2)).toPoint();
        EXPECT_NE(drawn.pixel(beside), ground.pixel(beside));
    }
}

TEST(BoxPainterTest, TheOpaqueCoreKeepsClearOfTheCornersAndEdges) {
    // A pixel in the core is fully covered by the box's fill: a filled box
    // over any ground shows its fill there unchanged.
    struct Case {
        QRectF box;
        double radius;
    };
    const Case cases[] = {{QRectF(10.5, 10.25, 60.5, 40.75), 12}, {QRectF(10, 10, 30, 70), 20},
                          {QRectF(10, 10, 80, 60), 0}, {QRectF(10, 10, 10, 10), 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const QRectF core = opaqueCore(c.box, c.radius);
        if (c.box.width() <= 2 * c.radius + 2 && c.box.height() <= 2 * c.radius + 2) {
            EXPECT_TRUE(core.isEmpty());
            continue;
        }
        ASSERT_FALSE(core.isEmpty());
        EXPECT_TRUE(c.box.contains(core));
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(roundedBoxPath(c.box, CornerRadii::all(c.radius)));
        }
        for (int y = static_cast<int>(std::ceil(core.top())); y < static_cast<int>(std::floor(core.bottom())); ++y)
            for (int x = static_cast<int>(std::ceil(core.left())); x < static_cast<int>(std::floor(core.right())); ++x)
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
    }
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

TEST(BoxPainterTest, ALargeOpaqueBoxLaysItsMiddleAsItsPictureWould) {
    // The kept picture of each box blended over the ground is what a box
    // was; its opaque middle copied apart must give the very same pixels.
    struct Case {
        const char* what;
        QRectF box;
        QBrush fill;
        double radius;
        QPointF translation;
    };
    const QBrush opaqueGradient =
        linearFill(QPointF(0, 0), QPointF(0, 1), {{0, QColor(0xFF203040u)}, {1, QColor(0xFF405060u)}});
    const Case cases[] = {
        {"on whole pixels", QRectF(20, 20, 180, 150), QColor(0xFF1E1E1Eu), 8, {}},
        {"within pixels", QRectF(20.5, 20.25, 180.25, 150.5), QColor(0xFF1E1E1Eu), 12, {}},
        {"moved", QRectF(10, 10, 180, 150), QColor(0xFF2A2A2Au), 6, QPointF(13, 7)},
        {"a gradient", QRectF(20, 20, 180, 150), opaqueGradient, 10, {}},
        {"square corners", QRectF(20, 20, 180, 150), QColor(0xFF1E1E1Eu), 0, {}},
        {"translucent: blended whole", QRectF(20, 20, 180, 150), QColor(0xE01E1E1Eu), 8, {}},
    };
    const QImage ground = noisyGround(240, 220);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxStyle style;
        style.fill = c.fill;
        style.borderWidth = 1.5;
        style.borderColor = 0x80FFFFFFu;
        style.radii = CornerRadii::all(c.radius);
        // The box alone on a clear page, drawn as its picture is: the fill,
        // then the border inside the edge.
        QImage alone(ground.size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        {
            QPainter p(&alone);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(c.translation);
            p.setPen(Qt::NoPen);
            p.setBrush(style.fill);
            p.drawPath(roundedBoxPath(c.box, style.radii));
            const double h = style.borderWidth / 2;
            p.setPen(QPen(argbColor(style.borderColor), style.borderWidth));
            p.setBrush(Qt::NoBrush);
            p.drawPath(roundedBoxPath(c.box.adjusted(h, h, -h, -h), CornerRadii::all(std::max(0.0, c.radius - h))));
        }
        QImage expected = ground.copy();
        {
            QPainter p(&expected);
            p.drawImage(0, 0, alone);
        }
        QImage drawn = ground.copy();
        {
            QPainter p(&drawn);
            p.translate(c.translation);
            paintBox(p, c.box, style);
        }
        EXPECT_EQ(drawn, expected);
        // A second paint, from the kept pictures, lays the same pixels.
        QImage again = ground.copy();
        {
            QPainter p(&again);
            p.translate(c.translation);
            paintBox(p, c.box, style);
        }
        EXPECT_EQ(again, expected);
    }
}

// A small sprite at a strength is laid as its own pixels with every channel
// scaled by the strength to 1/255, rounded to the nearest, whatever strengths
// came before (more than a sprite keeps, one asked again while kept, one
// asked again after): sprites an odd number of pixels wide and not, over a
// ground of every shade, plainly and added.
TEST(BoxPainterTest, ASmallSpriteAtAStrengthLaysItsPixelsScaledByTheStrength) {
    struct Case {
        const char* name;
        double radius;
        double sigma;
        QPainter::CompositionMode mode;
    };
    const Case cases[] = {
        {"17 wide over", 3.5, 1.5, QPainter::CompositionMode_SourceOver},
        {"20 wide over", 4, 2, QPainter::CompositionMode_SourceOver},
        {"17 wide additive", 3.5, 1.5, QPainter::CompositionMode_Plus},
    };
    const QPointF centre(12.3, 11.6);
    const QImage ground = noisyGround(24, 24);
    for (const Case& c : cases) {
        const QColor full(90, 230, 250);
        // At full strength on a clear picture the sprite lays its own pixels.
        const QImage sprite = painttest::paintInto(24, 24, [&](QPainter& p) {
            blur::drawDisc(p, centre, c.radius, c.sigma, full);
        });
        for (const int level : {254, 1, 97, 128, 2, 200, 37, 253, 97, 37}) {
            SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
            QImage faded = sprite;
            for (int y = 0; y < faded.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(faded.scanLine(y));
                for (int x = 0; x < faded.width(); ++x) {
                    auto scaled = [level](int v) { return (v * level + 127) / 255; };
                    line[x] = qRgba(scaled(qRed(line[x])), scaled(qGreen(line[x])), scaled(qBlue(line[x])),
                                    scaled(qAlpha(line[x])));
                }
            }
            QImage expected = ground;
            {
                QPainter p(&expected);
                p.setCompositionMode(c.mode);
                p.drawImage(0, 0, faded);
            }
            QImage laid = ground;
            {
                QPainter p(&laid);
                p.setCompositionMode(c.mode);
                QColor color = full;
                color.setAlpha(level);
                blur::drawDisc(p, centre, c.radius, c.sigma, color);
            }
            EXPECT_EQ(laid, expected);
        }
    }
}

}  // namespace
}  // namespace veyra
