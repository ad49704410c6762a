/*
 * Holds blurAlpha to exact agreement with a simple Gaussian blur written out here. The reference
 * builds a normalised kernel, sums across each row into a float buffer, then sums down each column
 * and rounds to bytes. Both blurs run on copies of the same masks, and the test counts the pixels
 * that differ. A sigma of zero or less must leave a mask unchanged.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/kit/paint/alpha_blur.h"

namespace veyra {
namespace {

// The blur as a plain sum per pixel, each tap in order and every tap that
// falls inside the image counted: what blurAlpha must give to the bit.
void plainAlphaBlurReference(QImage& alpha, double sigma) {
    if (sigma <= 0) return;
    // The kernel reaches three sigmas to each side, rounded up: sigma 1 gives 3 and 7 taps, sigma
    // 46.5 gives 140 and 281 taps.
    const int reach = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    // Sums are kept in float and taken from -reach upwards. Float addition depends on order, so a
    // change of type or order here could change the last bit of the result.
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const float k = static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma)));
        kernel[static_cast<std::size_t>(i + reach)] = k;
        sum += k;
    }
    // Scales the weights to add up to about 1, so an evenly inked area away from the edges keeps
    // its level.
    for (float& k : kernel) k /= sum;
    const int w = alpha.width();
    const int h = alpha.height();
    std::vector<float> src(static_cast<std::size_t>(w * h));
    // Holds the row pass unrounded, so rounding to bytes happens only once, after the column pass.
    std::vector<float> tmp(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) src[static_cast<std::size_t>(y * w + x)] = alpha.constScanLine(y)[x];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = -reach; i <= reach; ++i) {
                const int xx = x + i;
                // Taps outside the image are skipped without rescaling the rest, as if the outside
                // were empty. In a fully inked row the first pixel therefore keeps only a little
                // over half its level.
                if (xx >= 0 && xx < w)
                    acc += src[static_cast<std::size_t>(y * w + xx)] * kernel[static_cast<std::size_t>(i + reach)];
            }
            tmp[static_cast<std::size_t>(y * w + x)] = acc;
        }
    for (int y = 0; y < h; ++y) {
        // Writing into the image is fine at this point because the column pass reads only tmp.
        uchar* line = alpha.scanLine(y);
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = -reach; i <= reach; ++i) {
                const int yy = y + i;
                if (yy >= 0 && yy < h)
                    acc += tmp[static_cast<std::size_t>(yy * w + x)] * kernel[static_cast<std::size_t>(i + reach)];
            }
            // Rounds to the nearest integer, then clamps before narrowing so that the value cannot
            // wrap around in a byte.
            line[x] = static_cast<uchar>(std::clamp(std::lround(acc), 0L, 255L));
        }
    }
}

// Draws ink into an empty alpha mask. Antialiasing gives soft edges, so the masks hold partial
// levels as well as 0 and 255.
QImage maskOf(QSize size, const std::function<void(QPainter&)>& draw) {
    QImage mask(size, QImage::Format_Alpha8);
    // A new QImage has uninitialised pixels, so it is cleared before drawing.
    mask.fill(0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    draw(p);
    return mask;
}

// Reads one byte per pixel and loops over a's size, so both images must be Alpha8 and of equal
// size.
int differingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.constScanLine(y)[x] != b.constScanLine(y)[x];
    return differing;
}

// The masks the game blurs (a glow's disc, a box's shadow, a text's shadow),
// and the odd ones: ink on the edges, scattered dots, a mask smaller than the
// kernel, nothing drawn. Sigmas from the smallest to the logo's glow.
TEST(AlphaBlurTest, GivesThePlainSumToTheBit) {
    // A fixed seed gives the same dots on each run, so a mismatch can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // The unsigned arithmetic wraps modulo 2^32 by definition. The shift drops the low 8 bits,
        // which repeat with short periods in this kind of generator.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    QImage dots(97, 61, QImage::Format_Alpha8);
    dots.fill(0);
    // Draws may hit the same pixel, where the later value wins, or may have the value 0, so there
    // can be fewer than 300 visible dots.
    for (int n = 0; n < 300; ++n)
        dots.scanLine(static_cast<int>(next() % 61))[next() % 97] = static_cast<uchar>(next() % 256);

    struct Case {
        std::string name;
        QImage mask;
        double sigma;
    };
    const std::vector<Case> cases = {
        {"disc, small blur", maskOf({40, 40}, [](QPainter& p) { p.drawEllipse(QPointF(20, 20), 9.5, 9.5); }), 1.0},
        {"disc, half-pixel blur", maskOf({21, 21}, [](QPainter& p) { p.drawEllipse(QPointF(10.5, 10.5), 4, 4); }), 0.5},
        {"logo glow", maskOf({381, 381}, [](QPainter& p) { p.drawEllipse(QPointF(190.5, 190.5), 80, 80); }), 46.5},
        {"box shadow", maskOf({160, 90}, [](QPainter& p) { p.drawRoundedRect(QRectF(12, 12, 136, 66), 8, 8); }), 4.5},
        {"text shadow", maskOf({120, 40},
                               [](QPainter& p) {
                                   QFont font;
                                   font.setPixelSize(22);
                                   p.setFont(font);
                                   // Text is drawn with the pen, which maskOf has switched off, so
                                   // it must be set again here.
                                   p.setPen(Qt::white);
                                   p.drawText(QRectF(8, 4, 104, 32), Qt::AlignCenter, QStringLiteral("XIV"));
                               }),
         2.5},
        {"ink on every edge", maskOf({50, 30}, [](QPainter& p) { p.drawRect(QRectF(-2, -2, 54, 34)); }), 3.0},
        {"ink in one corner", maskOf({64, 48}, [](QPainter& p) { p.drawEllipse(QPointF(60, 44), 6, 6); }), 7.5},
        {"scattered dots", dots, 3.5},
        {"kernel wider than the mask", maskOf({9, 7}, [](QPainter& p) { p.drawEllipse(QPointF(4, 3), 2, 2); }), 12.0},
        {"nothing drawn", maskOf({30, 30}, [](QPainter&) {}), 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each blur works in place, so each gets its own copy and c.mask stays as the untouched
        // original for the last check.
        QImage fast = c.mask.copy();
        QImage plain = c.mask.copy();
        blurAlpha(fast, c.sigma);
        plainAlphaBlurReference(plain, c.sigma);
        EXPECT_EQ(differingPixels(fast, plain), 0);
        // The blur did something wherever there was ink.
        if (c.name != "nothing drawn") { EXPECT_GT(differingPixels(fast, c.mask), 0); }
    }
}

TEST(AlphaBlurTest, LeavesTheMaskAsItIsWithoutABlur) {
    const QImage mask = maskOf({20, 20}, [](QPainter& p) { p.drawEllipse(QPointF(10, 10), 5, 5); });
    // Covers both sides of the early return: sigma 0 would otherwise divide by zero in the
    // kernel's exponent, and a negative one has no meaning as a width.
    for (const double sigma : {0.0, -1.0}) {
        SCOPED_TRACE(sigma);
        QImage same = mask.copy();
        blurAlpha(same, sigma);
        EXPECT_EQ(differingPixels(same, mask), 0);
    }
}

}  // namespace
}  // namespace veyra
