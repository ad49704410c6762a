/*
 * Paints soft discs and blurs whole layers, with a few colour helpers beside them. A disc is drawn
 * exactly or, when it reaches far on the device, from a cached sprite stretched to size. A
 * LowResCanvas gathers drawing in a shrunken image, can blur it once, and is then stretched back
 * over its region; blur must come before compose, since both end the painter.
 */
#include "ui/title/star_field_canvas.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/kit/box_painter.h"

namespace veyra::starfield {

namespace {
// Beyond three sigmas a blurred edge keeps under 1 % of its strength.
constexpr double kBlurReach = 3.0;
// Discs that reach further than this (device pixels) come from scaled sprites.
constexpr double kLargestExactDisc = 40.0;
constexpr double kSpriteRadius = 24.0;
constexpr int kRatioSteps = 32;

// Keeps one opaque sprite per blur step and RGB; alpha is left out of the key because softDisc
// applies it as painter opacity. Step 32 gives sigma 24 and a side of 2 * (24 + 72 + 2) = 196. Use
// the reference before the next call, as an insert can move the entries.
const QImage& scaledSprite(int ratioStep, QRgb rgb) {
    static QHash<quint64, QImage> sprites;
    const quint64 key = (static_cast<quint64>(ratioStep) << 32) | (rgb & 0xFFFFFFu);
    auto it = sprites.find(key);
    if (it != sprites.end()) return *it;
    const double sigma = kSpriteRadius * ratioStep / kRatioSteps;
    const int side = 2 * static_cast<int>(std::ceil(kSpriteRadius + kBlurReach * sigma + 2));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is moved into the cache.
        QPainter p(&image);
        blur::drawDisc(p, QPointF(side / 2.0, side / 2.0), kSpriteRadius, sigma, QColor::fromRgb(rgb));
    }
    return *sprites.insert(key, std::move(image));
}

// A separable Gaussian over the four premultiplied channels.
void gaussianBlur(QImage& image, double sigma) {
    // Written as a negation so that a NaN sigma returns here as well.
    if (!(sigma > 0.3) || image.isNull()) return;
    const int reach = static_cast<int>(std::ceil(kBlurReach * sigma));
    std::vector<double> kernel(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        kernel[static_cast<std::size_t>(i + reach)] = std::exp(-(i * i) / (2 * sigma * sigma));
        sum += kernel[static_cast<std::size_t>(i + reach)];
    }
    // Weights that sum to 1 keep the overall strength unchanged.
    for (double& k : kernel) k /= sum;
    const int w = image.width();
    const int h = image.height();
    // Results wait here until the row or column is finished, because the pass still reads its
    // unblurred pixels.
    std::vector<double> line(static_cast<std::size_t>(std::max(w, h)) * 4);
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto pixel = [&](int i) -> QRgb& {
                const int x = horizontal ? i : o;
                const int y = horizontal ? o : i;
                return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
            };
            for (int i = 0; i < inner; ++i) {
                double c[4] = {0, 0, 0, 0};
                for (int k = -reach; k <= reach; ++k) {
                    const int j = i + k;
                    // Skipped neighbours count as transparent, since the weights are not rescaled,
                    // so content fades towards the image border.
                    if (j < 0 || j >= inner) continue;
                    const QRgb v = pixel(j);
                    const double weight = kernel[static_cast<std::size_t>(k + reach)];
                    c[0] += weight * qAlpha(v);
                    c[1] += weight * qRed(v);
                    c[2] += weight * qGreen(v);
                    c[3] += weight * qBlue(v);
                }
                for (int ch = 0; ch < 4; ++ch) line[static_cast<std::size_t>(i * 4 + ch)] = c[ch];
            }
            for (int i = 0; i < inner; ++i) {
                const auto at = [&](int ch) {
                    return std::clamp(static_cast<int>(std::lround(line[static_cast<std::size_t>(i * 4 + ch)])), 0,
                                      255);
                };
                const int a = at(0);
                // A premultiplied colour channel may not exceed alpha, which separate rounding
                // could otherwise cause.
                pixel(i) = qRgba(std::min(at(1), a), std::min(at(2), a), std::min(at(3), a), a);
            }
        }
    };
    pass(true);
    pass(false);
}
}  // namespace

// The opacity replaces the alpha in argb rather than multiplying it.
QColor colorAt(std::uint32_t argb, double opacity) {
    QColor color = QColor::fromRgba(argb);
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

// A t outside 0..1 extrapolates, and the clamp stops a channel from spilling into its neighbour.
std::uint32_t lerpColor(std::uint32_t a, std::uint32_t b, double t) {
    auto channel = [&](int shift) {
        const double from = (a >> shift) & 0xFF;
        const double to = (b >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::clamp(std::lround(from + (to - from) * t), 0L, 255L)) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

// Rounds colour channels to multiples of 17 and keeps alpha: 100 becomes 108 / 17 * 17 = 102. That
// leaves 4096 colours, which limits how many sprites softDisc can cache.
std::uint32_t steppedColor(std::uint32_t argb) {
    auto channel = [&](int shift) {
        const std::uint32_t v = (argb >> shift) & 0xFF;
        return (std::min<std::uint32_t>(255, (v + 8) / 17 * 17)) << shift;
    };
    return (argb & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

QRectF discBounds(QPointF centre, double radius, double sigma) {
    const double reach = radius + kBlurReach * std::max(0.0, sigma);
    return {centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach};
}

void softDisc(QPainter& painter, QPointF centre, double radius, double sigma, const QColor& color) {
    if (!(radius > 0) || color.alpha() == 0) return;
    sigma = std::max(0.0, sigma);
    const double scale = std::abs(painter.worldTransform().m11());
    if ((radius + kBlurReach * sigma) * scale <= kLargestExactDisc) {
        blur::drawDisc(painter, centre, radius, sigma, color);
        return;
    }
    // With radius 10 and sigma 5 the step is 16, so the sprite has sigma 12 at radius 24 and is
    // drawn at 10/24 of its size.
    const int step = std::clamp(static_cast<int>(std::lround(sigma / radius * kRatioSteps)), 0, 8 * kRatioSteps);
    const QImage& sprite = scaledSprite(step, color.rgb());
    const double factor = radius / kSpriteRadius;
    const double half = sprite.width() / 2.0 * factor;
    const double old = painter.opacity();
    painter.setOpacity(old * color.alphaF());
    painter.drawImage(QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half), sprite);
    painter.setOpacity(old);
}

// An empty region or a non-positive downscale leaves no image and no painter, and blur and compose
// then do nothing.
LowResCanvas::LowResCanvas(QRectF region, double downscale) : region_(region), downscale_(downscale) {
    if (region.isEmpty() || !(downscale > 0)) return;
    const QSize size(std::max(1, static_cast<int>(std::ceil(region.width() / downscale))),
                     std::max(1, static_cast<int>(std::ceil(region.height() / downscale))));
    image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    painter_.emplace(&image_);
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
    // Uses the rounded-up size, not 1 / downscale, so the region fills the image exactly: width
    // 101 at downscale 4 gives 26 / 101.
    painter_->scale(size.width() / region.width(), size.height() / region.height());
    painter_->translate(-region.topLeft());
}

LowResCanvas::~LowResCanvas() = default;

// Sigma is in region units: 8 at downscale 4 blurs by 2 image pixels. The painter ends before the
// pixels are rewritten and is not reopened.
void LowResCanvas::blur(double sigma) {
    if (!painter_) return;
    painter_->end();
    gaussianBlur(image_, sigma / downscale_);
    painter_.reset();
}

// The image is kept, so it can be composed again.
void LowResCanvas::compose(QPainter& target) {
    if (image_.isNull()) return;
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    const bool smooth = target.testRenderHint(QPainter::SmoothPixmapTransform);
    target.setRenderHint(QPainter::SmoothPixmapTransform, true);
    target.drawImage(region_, image_);
    target.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace veyra::starfield
