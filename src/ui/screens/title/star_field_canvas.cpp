#include "ui/screens/title/star_field_canvas.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/picture_cache.h"

namespace veyra::starfield {

namespace {
// Beyond three sigmas a blurred edge keeps under 1 % of its strength.
constexpr double kBlurReach = 3.0;
// Discs that reach further than this (device pixels) come from scaled sprites.
constexpr double kLargestExactDisc = 40.0;
constexpr double kSpriteRadius = 16.0;
constexpr int kRatioSteps = 32;
constexpr double kSpriteReach = 2.5;

// The discs' sprites, kept while a sky shows.
struct DiscSprites {
    QHash<int, QImage> white;     // by ratio
    QHash<quint64, QImage> tinted;  // by ratio and colour
};

DiscSprites& discSprites() {
    static DiscSprites kept;
    return kept;
}

// A white disc blurred at one blur-to-radius ratio, made once per ratio.
const QImage& whiteSprite(int ratioStep) {
    QHash<int, QImage>& sprites = discSprites().white;
    auto it = sprites.find(ratioStep);
    if (it != sprites.end()) return *it;
    const double sigma = kSpriteRadius * ratioStep / kRatioSteps;
    // Cut where the glow keeps under 4 % of its edge's strength.
    const int side = 2 * static_cast<int>(std::ceil(kSpriteRadius + kSpriteReach * sigma + 2));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        blur::drawDisc(p, QPointF(side / 2.0, side / 2.0), kSpriteRadius, sigma, QColor(Qt::white));
    }
    return *sprites.insert(ratioStep, std::move(image));
}

// The white sprite tinted once per colour.
const QImage& scaledSprite(int ratioStep, QRgb rgb) {
    QHash<quint64, QImage>& sprites = discSprites().tinted;
    const quint64 key = (static_cast<quint64>(ratioStep) << 32) | (rgb & 0xFFFFFFu);
    auto it = sprites.find(key);
    if (it != sprites.end()) return *it;
    QImage image = whiteSprite(ratioStep).copy();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]);
            line[x] = qRgba(qRed(rgb) * a / 255, qGreen(rgb) * a / 255, qBlue(rgb) * a / 255, a);
        }
    }
    return *sprites.insert(key, std::move(image));
}

// A separable Gaussian over the four premultiplied channels.
void gaussianBlur(QImage& image, double sigma) {
    if (!(sigma > 0.3) || image.isNull()) return;
    const int reach = static_cast<int>(std::ceil(kBlurReach * sigma));
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        kernel[static_cast<std::size_t>(i + reach)] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[static_cast<std::size_t>(i + reach)];
    }
    for (float& k : kernel) k /= sum;
    const int w = image.width();
    const int h = image.height();
    // Channels as floats, blurred along rows into `rows`, then along columns.
    std::vector<float> source(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        float* out = &source[static_cast<std::size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            out[4 * x] = static_cast<float>(qAlpha(line[x]));
            out[4 * x + 1] = static_cast<float>(qRed(line[x]));
            out[4 * x + 2] = static_cast<float>(qGreen(line[x]));
            out[4 * x + 3] = static_cast<float>(qBlue(line[x]));
        }
    }
    std::vector<float> rows(source.size(), 0.0f);
    for (int y = 0; y < h; ++y) {
        const float* in = &source[static_cast<std::size_t>(y) * w * 4];
        float* out = &rows[static_cast<std::size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const int from = std::max(0, x - reach);
            const int to = std::min(w - 1, x + reach);
            float c0 = 0, c1 = 0, c2 = 0, c3 = 0;
            for (int j = from; j <= to; ++j) {
                const float k = kernel[static_cast<std::size_t>(j - x + reach)];
                c0 += k * in[4 * j];
                c1 += k * in[4 * j + 1];
                c2 += k * in[4 * j + 2];
                c3 += k * in[4 * j + 3];
            }
            out[4 * x] = c0;
            out[4 * x + 1] = c1;
            out[4 * x + 2] = c2;
            out[4 * x + 3] = c3;
        }
    }
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int from = std::max(0, y - reach);
        const int to = std::min(h - 1, y + reach);
        for (int x = 0; x < w; ++x) {
            float c[4] = {0, 0, 0, 0};
            for (int j = from; j <= to; ++j) {
                const float k = kernel[static_cast<std::size_t>(j - y + reach)];
                const float* in = &rows[j * stride + 4 * static_cast<std::size_t>(x)];
                for (int ch = 0; ch < 4; ++ch) c[ch] += k * in[ch];
            }
            const int a = std::clamp(static_cast<int>(c[0] + 0.5f), 0, 255);
            auto channel = [&](int ch) { return std::min(a, std::clamp(static_cast<int>(c[ch] + 0.5f), 0, 255)); };
            line[x] = qRgba(channel(1), channel(2), channel(3), a);
        }
    }
}
// Two channels of a premultiplied pixel at once (red and blue, or alpha and
// green, 8 bits apart), mixed toward q by w of 128.
std::uint32_t mixPixels(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
    const std::uint32_t rb = ((p & 0x00ff00ffu) * (128 - w) + (q & 0x00ff00ffu) * w + 0x00400040u) >> 7;
    const std::uint32_t ag = (((p >> 8) & 0x00ff00ffu) * (128 - w) + ((q >> 8) & 0x00ff00ffu) * w + 0x00400040u) >> 7;
    return (rb & 0x00ff00ffu) | ((ag & 0x00ff00ffu) << 8);
}

// Two rows mixed pixel by pixel, columns first..last into `out`: mixPixels
// (`b` by w of 128, rounded) four pixels at a time, to the same bits. Each
// output row of a scale-up is mixed so from its two source rows.
void mixRows(const std::uint32_t* a, const std::uint32_t* b, int first, int last, std::uint32_t w,
             std::uint32_t* out) {
    int x = first;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(64);
    const __m128i weightA = _mm_set1_epi16(static_cast<short>(128 - w));
    const __m128i weightB = _mm_set1_epi16(static_cast<short>(w));
    // Each channel at most 255 * 128 + 64: within 16 bits.
    const auto mix = [&](__m128i p, __m128i q) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, weightA), _mm_mullo_epi16(q, weightB)), half), 7);
    };
    for (; x + 3 <= last; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i low = mix(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x <= last; ++x) out[x] = mixPixels(a[x], b[x], w);
}

// One row scaled up 8 times between source pixels first..last (each pair's
// run of 8 output pixels written from `out`): the moons' glows and the haze
// are drawn 8 times smaller, so this is the factor that counts.
#if !defined(__SSE2__)
void expandRow8(const std::uint32_t* row, int first, int last, std::uint32_t* out, const int* weights) {
    for (int j = first; j < last; ++j, out += 8) {
        for (int k = 0; k < 8; ++k) out[k] = mixPixels(row[j], row[j + 1], static_cast<std::uint32_t>(weights[k]));
    }
}
#endif

#if defined(__SSE2__)
void expandRow8Sse2(const std::uint32_t* row, int first, int last, std::uint32_t* out, const int* weights) {
    __m128i w[4];
    for (int k = 0; k < 4; ++k) {
        const auto a = static_cast<short>(weights[2 * k]);
        const auto b = static_cast<short>(weights[2 * k + 1]);
        w[k] = _mm_set_epi16(b, b, b, b, a, a, a, a);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(64);
    for (int j = first; j < last; ++j, out += 8) {
        const __m128i p = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(row[j])), zero);
        const __m128i q = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(row[j + 1])), zero);
        const __m128i diff = _mm_sub_epi16(q, p);
        const __m128i base = _mm_add_epi16(_mm_slli_epi16(p, 7), half);
        for (int k = 0; k < 4; k += 2) {
            const __m128i a = _mm_srli_epi16(_mm_add_epi16(base, _mm_mullo_epi16(diff, w[k])), 7);
            const __m128i b = _mm_srli_epi16(_mm_add_epi16(base, _mm_mullo_epi16(diff, w[k + 1])), 7);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), _mm_packus_epi16(a, b));
        }
    }
}

#endif

using ExpandRow = void (*)(const std::uint32_t*, int, int, std::uint32_t*, const int*);

ExpandRow expandRowFunction() {
#if defined(__SSE2__)
    return expandRow8Sse2;
#else
    return expandRow8;
#endif
}

// The columns of a row of `small` that are not fully transparent, as
// [first, last]; first > last when none is.
std::pair<int, int> coveredColumns(const QImage& small, int y) {
    const int width = small.width();
    const auto* line = reinterpret_cast<const std::uint32_t*>(small.constScanLine(y));
    int x = 0;
    while (x < width && line[x] == 0) ++x;
    if (x == width) return {width, -1};
    int last = width - 1;
    while (line[last] == 0) --last;
    return {x, last};
}

// `small` scaled up bilinearly 8 times (sampled at pixel centres, as the
// raster engine's smooth scaling does) and blitted at `origin` on `target`,
// only where its non-transparent pixels reach: in bands of rows, each over
// the columns its own source rows cover (the glows are round, and several
// moons' glows far apart leave much of their box empty). Premultiplied pixels
// stay valid: every channel is mixed with the same weights. `out` is a reused
// picture each band is scaled up on in turn.
void upscale8Onto(const QImage& small, QImage& out, QPainter& target, QPoint origin) {
    constexpr int f = 8;
    constexpr int half = f / 2;
    // Source rows per band: a band of them is 32 rows of the sky, under the 96
    // from which the raster engine hands a blit to its thread pool, and its
    // scaled-up picture stays in the cache between the scaling and the blit.
    constexpr int kBandSourceRows = 4;
    const int sw = small.width();
    const int sh = small.height();
    if (out.width() < sw * f || out.height() < f * (kBandSourceRows + 1))
        out = QImage(QSize(sw * f, f * (kBandSourceRows + 1)).expandedTo(out.size()), QImage::Format_ARGB32_Premultiplied);
    std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(sh));
    for (int y = 0; y < sh; ++y) spans[static_cast<std::size_t>(y)] = coveredColumns(small, y);
    const auto spanOf = [&](int y) { return spans[static_cast<std::size_t>(std::clamp(y, 0, sh - 1))]; };

    int weights[f];
    for (int k = 0; k < f; ++k) weights[k] = static_cast<int>(std::lround((k + 0.5) / f * 128));
    static const ExpandRow expand = expandRowFunction();
    std::vector<std::uint32_t> row(static_cast<std::size_t>(sw));
    // Output rows between the centres of source rows `above` and `above + 1`
    // (the half rows at the picture's edges from the edge rows alone).
    for (int first = -1; first < sh; first += kBandSourceRows) {
        const int end = std::min(sh, first + kBandSourceRows);  // source pairs first..end-1
        int coveredLeft = sw;
        int coveredRight = -1;
        for (int y = first; y <= end; ++y) {
            if (y < 0 || y >= sh) continue;
            coveredLeft = std::min(coveredLeft, spanOf(y).first);
            coveredRight = std::max(coveredRight, spanOf(y).second);
        }
        if (coveredRight < 0) continue;
        const int firstColumn = std::max(0, coveredLeft - 1);
        const int lastColumn = std::min(sw - 1, coveredRight + 1);
        const int left = firstColumn == 0 ? 0 : half + firstColumn * f;
        const int right = lastColumn == sw - 1 ? sw * f : half + lastColumn * f;
        const int top = std::max(0, half + first * f);
        const int bottom = std::min(sh * f, half + end * f);
        if (right <= left || bottom <= top) continue;
        for (int y = top; y < bottom; ++y) {
            const int t = y - half;
            const int above = t >= 0 ? t / f : -1;
            const auto w = static_cast<std::uint32_t>(weights[t - above * f]);
            const auto* a = reinterpret_cast<const std::uint32_t*>(small.constScanLine(std::clamp(above, 0, sh - 1)));
            const auto* b = reinterpret_cast<const std::uint32_t*>(small.constScanLine(std::clamp(above + 1, 0, sh - 1)));
            mixRows(a, b, firstColumn, lastColumn, w, row.data());
            std::uint32_t* o = reinterpret_cast<std::uint32_t*>(out.scanLine(y - top));
            if (left == 0) std::fill(o, o + half, row.front());
            if (right == sw * f) std::fill(o + right - half, o + right, row.back());
            expand(row.data(), firstColumn, lastColumn, o + half + firstColumn * f, weights);
        }
        target.drawImage(origin + QPoint(left, top), out, QRect(left, 0, right - left, bottom - top));
    }
}

// Runs of columns [first, last] that hold anything in rows first..last of
// `small`, joined where under `gap` clear columns lie between them.
std::vector<std::pair<int, int>> coveredRuns(const QImage& small, int firstRow, int lastRow, int gap) {
    const int width = small.width();
    std::vector<char> covered(static_cast<std::size_t>(width), 0);
    for (int y = firstRow; y <= lastRow; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(small.constScanLine(y));
        for (int x = 0; x < width; ++x) covered[static_cast<std::size_t>(x)] |= line[x] != 0;
    }
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < width; ++x) {
        if (!covered[static_cast<std::size_t>(x)]) continue;
        if (!runs.empty() && x - runs.back().second <= gap) {
            runs.back().second = x;
        } else {
            runs.emplace_back(x, x);
        }
    }
    return runs;
}

// `small` scaled smoothly onto `region` of `target`, drawn only where it can
// leave anything: in bands of rows that stay on this thread (a row of a
// scaled picture is one span), each clipped to the columns that the band's
// source rows cover. A pixel of the smooth scaling reads the two source
// pixels nearest on each axis, so outside the covered columns and rows (and
// one source pixel around them) it is clear and would leave the target as
// it was: the pixels are those of one draw over the whole region. A
// full-size canvas of small glows is mostly clear, and its whole scaled
// blend cost the window's first frame more than any of its layers.
void composeWhereCovered(QPainter& target, const QRectF& region, const QImage& small) {
    const auto whole = [&] { drawInRowBands(target, region, [&] { target.drawImage(region, small); }, kBandRows, 1); };
    const QTransform device = target.deviceTransform();
    if (!target.isActive() || device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0) {
        whole();
        return;
    }
    const QRectF mapped = device.mapRect(region);
    const QRect rows = mapped.toAlignedRect().adjusted(-1, -1, 1, 1);
    // Device pixel x has its centre at source column (x + 0.5 - left) / sx - 0.5.
    const double sx = mapped.width() / small.width();
    const double sy = mapped.height() / small.height();
    const auto sourceAt = [](double device, double origin, double scale) { return (device + 0.5 - origin) / scale - 0.5; };
    const auto deviceAt = [](double source, double origin, double scale) { return origin + (source + 0.5) * scale - 0.5; };
    // Clear columns between two covered runs under which they stay one draw.
    const int gap = std::max(6, static_cast<int>(std::ceil(48 / sx)));
    const QTransform back = device.inverted();
    const int lastSourceRow = small.height() - 1;
    for (int top = rows.top(); top <= rows.bottom(); top += kBandRows) {
        const int height = std::min(kBandRows, rows.bottom() + 1 - top);
        // The source rows this band's pixels read, with one more each side.
        const int first = std::max(0, static_cast<int>(std::floor(sourceAt(top, mapped.top(), sy))) - 1);
        const int last =
            std::min(lastSourceRow, static_cast<int>(std::floor(sourceAt(top + height - 1, mapped.top(), sy))) + 2);
        if (first > last) continue;
        // The device columns whose pixels read a covered column, with a source
        // pixel's margin; runs whose columns meet are one draw (a pixel drawn
        // twice would be blended twice).
        std::vector<std::pair<int, int>> columns;
        for (const auto& [from, to] : coveredRuns(small, first, last, gap)) {
            const int left = std::max(rows.left(), static_cast<int>(std::floor(deviceAt(from - 2, mapped.left(), sx))));
            const int right =
                std::min(rows.right() + 1, static_cast<int>(std::ceil(deviceAt(to + 2, mapped.left(), sx))) + 1);
            if (right <= left) continue;
            if (!columns.empty() && left <= columns.back().second) {
                columns.back().second = std::max(columns.back().second, right);
            } else {
                columns.emplace_back(left, right);
            }
        }
        for (const auto& [left, right] : columns) {
            target.save();
            target.setClipRect(back.mapRect(QRectF(QRect(left, top, right - left, height))), Qt::IntersectClip);
            target.drawImage(region, small);
            target.restore();
        }
    }
}

// Whether a canvas `downscale` times smaller is scaled up by upscale8().
bool scalesByEight(double downscale) { return downscale == 8; }

}  // namespace

QColor colorAt(std::uint32_t argb, double opacity) {
    QColor color = QColor::fromRgba(argb);
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

std::uint32_t lerpColor(std::uint32_t a, std::uint32_t b, double t) {
    auto channel = [&](int shift) {
        const double from = (a >> shift) & 0xFF;
        const double to = (b >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::clamp(std::lround(from + (to - from) * t), 0L, 255L)) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

std::uint32_t steppedColor(std::uint32_t argb) {
    auto channel = [&](int shift) {
        const std::uint32_t v = (argb >> shift) & 0xFF;
        return (std::min<std::uint32_t>(255, (v + 8) / 17 * 17)) << shift;
    };
    return (argb & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

std::size_t keptDiscSpriteCount() {
    const DiscSprites& kept = discSprites();
    return static_cast<std::size_t>(kept.white.size() + kept.tinted.size());
}

void forgetDiscSprites() {
    DiscSprites& kept = discSprites();
    kept.white.clear();
    kept.tinted.clear();
}

QRectF discBounds(QPointF centre, double radius, double sigma) {
    const double reach = radius + kBlurReach * std::max(0.0, sigma);
    return {centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach};
}

void softDisc(QPainter& painter, QPointF centre, double radius, double sigma, const QColor& color) {
    if (!(radius > 0) || color.alpha() == 0) return;
    sigma = std::max(0.0, sigma);
    // The sky's painters only move and scale: m11 is the scale.
    const QTransform transform = painter.worldTransform();
    const double scale = std::abs(transform.m11());
    const double deviceRadius = radius * scale;
    const double deviceSigma = sigma * scale;
    if (deviceRadius + kBlurReach * deviceSigma <= kLargestExactDisc) {
        // Small discs come from sprites of their exact device size, drawn
        // unscaled: the raster engine's fastest path.
        if (scale > 0.99 && scale < 1.01) {
            blur::drawDisc(painter, centre, radius, sigma, color);
            return;
        }
        painter.save();
        painter.resetTransform();
        blur::drawDisc(painter, transform.map(centre), deviceRadius, deviceSigma, color);
        painter.restore();
        return;
    }
    const int step = std::clamp(static_cast<int>(std::lround(sigma / radius * kRatioSteps)), 0, 8 * kRatioSteps);
    const QImage& sprite = scaledSprite(step, color.rgb());
    const double factor = radius / kSpriteRadius;
    const double half = sprite.width() / 2.0 * factor;
    const double old = painter.opacity();
    painter.setOpacity(old * color.alphaF());
    const QRectF target(centre.x() - half, centre.y() - half, 2 * half, 2 * half);
    // The sprite fades out before its edge, so its edge needs no
    // antialiasing; without it a row of the draw is one span, and the bands
    // stay under the thread pool's threshold.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawInRowBands(painter, target, [&] { painter.drawImage(target, sprite); }, kBandRows, 1);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setOpacity(old);
}

LowResCanvas::LowResCanvas(QRectF region, double downscale) : region_(region), downscale_(downscale) {
    if (region.isEmpty() || !(downscale > 0)) return;
    const QSize size(std::max(1, static_cast<int>(std::ceil(region.width() / downscale))),
                     std::max(1, static_cast<int>(std::ceil(region.height() / downscale))));
    if (scalesByEight(downscale)) {
        // Whole pixels of the sky, `downscale` to a canvas pixel: scaled up
        // by the fast path of compose().
        region_ = QRectF(std::floor(region.left()), std::floor(region.top()), size.width() * downscale,
                         size.height() * downscale);
    }
    region = region_;
    image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    painter_.emplace(&image_);
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
    painter_->scale(size.width() / region.width(), size.height() / region.height());
    painter_->translate(-region.topLeft());
}

LowResCanvas::~LowResCanvas() = default;

void LowResCanvas::blur(double sigma) {
    if (!painter_) return;
    painter_->end();
    gaussianBlur(image_, sigma / downscale_);
    painter_.reset();
}

void LowResCanvas::compose(QPainter& target) {
    if (image_.isNull()) return;
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    const QTransform& transform = target.worldTransform();
    const bool wholePixels = transform.type() <= QTransform::TxTranslate && transform.dx() == std::round(transform.dx()) &&
                             transform.dy() == std::round(transform.dy());
    if (scalesByEight(downscale_) && wholePixels && image_.width() > 1 && image_.height() > 1) {
        // The raster engine's smooth scaling of a large region costs several
        // times an unscaled blit; this one scales up on a reused picture,
        // only where something was drawn, and blits it.
        static QImage scaled;
        // Plain blits: the smooth hint would send them down the engine's
        // general path.
        const bool smooth = target.testRenderHint(QPainter::SmoothPixmapTransform);
        target.setRenderHint(QPainter::SmoothPixmapTransform, false);
        upscale8Onto(image_, scaled, target, region_.topLeft().toPoint());
        target.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        return;
    }
    const bool smooth = target.testRenderHint(QPainter::SmoothPixmapTransform);
    target.setRenderHint(QPainter::SmoothPixmapTransform, true);
    composeWhereCovered(target, region_, image_);
    target.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace veyra::starfield
