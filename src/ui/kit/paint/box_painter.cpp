#include "ui/kit/paint/box_painter.h"

#include <QHash>
#include <QLinearGradient>
#include <QPen>
#include <QRadialGradient>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/numeric.h"
#include "ui/kit/paint/alpha_blur.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/picture_cache.h"

namespace veyra {

double CornerRadii::largest() const { return std::max({topLeft, topRight, bottomRight, bottomLeft, 0.0}); }

QBrush linearFill(QPointF from, QPointF to, const QGradientStops& stops) {
    QLinearGradient gradient(from, to);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setStops(stops);
    return QBrush(gradient);
}

QBrush radialFill(QPointF centre, double radius, const QGradientStops& stops) {
    QRadialGradient gradient(centre, radius);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setStops(stops);
    return QBrush(gradient);
}

QPainterPath roundedBoxPath(const QRectF& rect, const CornerRadii& radii) {
    QPainterPath path;
    if (rect.isEmpty()) return path;
    const double limit = std::min(rect.width(), rect.height()) / 2.0;
    auto held = [limit](double r) { return clampSafe(std::isnan(r) ? 0.0 : r, 0.0, limit); };
    const double tl = held(radii.topLeft);
    const double tr = held(radii.topRight);
    const double br = held(radii.bottomRight);
    const double bl = held(radii.bottomLeft);
    // Clockwise from the end of the top-left corner; an arc of radius 0 is a
    // sharp corner.
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

namespace {

// The fill and the border, drawn straight onto the painter.
void drawBoxBody(QPainter& painter, const QRectF& rect, const BoxStyle& style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (style.fill.style() != Qt::NoBrush) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.fill);
        painter.drawPath(roundedBoxPath(rect, style.radii));
    }
    const double w = std::min(style.borderWidth, std::min(rect.width(), rect.height()) / 2.0);
    if (w > 0 && (style.borderColor >> 24) != 0) {
        // The pen is centred on its line: stroking a path inset by half the
        // width keeps the whole border inside the box.
        const double h = w / 2.0;
        const CornerRadii& r = style.radii;
        const CornerRadii inset{std::max(0.0, r.topLeft - h), std::max(0.0, r.topRight - h),
                                std::max(0.0, r.bottomRight - h), std::max(0.0, r.bottomLeft - h)};
        painter.setPen(QPen(argbColor(style.borderColor), w));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedBoxPath(rect.adjusted(h, h, -h, -h), inset));
    }
    painter.restore();
}

// Appends what a fill draws to `key`; false for a brush the cache does not
// describe (a texture, a transformed or conical gradient, one laid on the
// painter's coordinates), drawn directly.
bool appendBrush(QByteArray& key, const QBrush& brush) {
    auto put = [&key](const auto& value) { appendKey(key, value); };
    put(static_cast<int>(brush.style()));
    if (brush.style() == Qt::NoBrush) return true;
    if (brush.style() == Qt::SolidPattern) {
        put(brush.color().rgba64());
        return true;
    }
    const QGradient* gradient = brush.gradient();
    // Only gradients laid on the box itself look the same wherever it lies.
    if (!gradient || !brush.transform().isIdentity() ||
        (gradient->coordinateMode() != QGradient::ObjectMode &&
         gradient->coordinateMode() != QGradient::ObjectBoundingMode))
        return false;
    put(static_cast<int>(gradient->coordinateMode()));
    put(static_cast<int>(gradient->spread()));
    put(static_cast<int>(gradient->interpolationMode()));
    if (gradient->type() == QGradient::LinearGradient) {
        const auto* linear = static_cast<const QLinearGradient*>(gradient);
        put(linear->start());
        put(linear->finalStop());
    } else if (gradient->type() == QGradient::RadialGradient) {
        const auto* radial = static_cast<const QRadialGradient*>(gradient);
        put(radial->center());
        put(radial->centerRadius());
        put(radial->focalPoint());
        put(radial->focalRadius());
    } else {
        return false;
    }
    for (const QGradientStop& stop : gradient->stops()) {
        put(stop.first);
        put(stop.second.rgba64());
    }
    return true;
}

// Box bodies drawn once per look, size and place within a pixel; a panel
// repaints its boxes on every frame of an animation around it, and filling
// and stroking antialiased rounded paths is far dearer than copying the
// result.
PictureCache& boxBodies() {
    static PictureCache cache(16 * 1024 * 1024);
    return cache;
}

// Whether a fill leaves every pixel it covers fully opaque.
bool fillIsOpaque(const QBrush& brush) {
    if (brush.style() == Qt::SolidPattern) return brush.color().alpha() == 255;
    const QGradient* gradient = brush.gradient();
    if (!gradient || gradient->stops().isEmpty()) return false;
    return std::ranges::all_of(gradient->stops(), [](const QGradientStop& stop) { return stop.second.alpha() == 255; });
}

// Below this many pixels a box's opaque middle is blended with the rest.
constexpr qsizetype kLeastOpaqueMiddle = 64 * 64;

// The box body from its picture; false when it must be drawn directly.
bool drawCachedBoxBody(QPainter& painter, const QRectF& rect, const BoxStyle& style) {
    const std::optional<PixelPlace> place = pixelPlace(painter, rect.topLeft());
    if (!place) return false;
    const QSize size(static_cast<int>(std::ceil(place->within.x() + rect.width())),
                     static_cast<int>(std::ceil(place->within.y() + rect.height())));
    PictureCache& cache = boxBodies();
    if (size.isEmpty() || !cache.keeps(size)) return false;

    QByteArray key;
    key.reserve(160);
    appendKey(key, place->within);
    appendKey(key, rect.size());
    appendKey(key, style.borderWidth);
    appendKey(key, style.borderColor);
    appendKey(key, style.radii);
    if (!appendBrush(key, style.fill)) return false;

    // Shallow copies: making the next picture may empty the cache.
    QImage picture;
    if (const QImage* kept = cache.find(key)) {
        picture = *kept;
    } else {
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            drawBoxBody(p, QRectF(place->within, rect.size()), style);
        }
        cache.insert(key, picture);
    }
    // A large box with an opaque fill: its middle is kept apart as a picture
    // without alpha, which the raster engine copies line by line instead of
    // blending pixel by pixel, and blending opaque pixels lays them down as
    // they are, so the pixels are the same. The rim around it is blended.
    QRect middle;
    if (fillIsOpaque(style.fill)) {
        const QRectF core = opaqueCore(QRectF(place->within, rect.size()), style.radii.largest());
        if (!core.isEmpty()) {
            const QPoint from(static_cast<int>(std::ceil(core.left())), static_cast<int>(std::ceil(core.top())));
            const QPoint to(static_cast<int>(std::floor(core.right())), static_cast<int>(std::floor(core.bottom())));
            middle = QRect(from, to - QPoint(1, 1)).intersected(picture.rect());
        }
    }
    if (qsizetype(middle.width()) * middle.height() < kLeastOpaqueMiddle) {
        drawAtPixel(painter, place->whole, picture);
        return true;
    }
    key.append('m');
    QImage opaque;
    if (const QImage* kept = cache.find(key)) {
        opaque = *kept;
    } else {
        // Kept only when every pixel is opaque indeed; an empty picture says
        // the box is blended whole.
        const QImage part = picture.copy(middle);
        bool solid = true;
        for (int y = 0; y < part.height() && solid; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(part.constScanLine(y));
            solid = std::all_of(line, line + part.width(), [](QRgb p) { return qAlpha(p) == 255; });
        }
        if (solid) opaque = part.convertToFormat(QImage::Format_RGB32);
        cache.insert(key, opaque);
    }
    if (opaque.isNull()) {
        drawAtPixel(painter, place->whole, picture);
        return true;
    }
    const int w = picture.width();
    const QRect rim[] = {QRect(0, 0, w, middle.top()),
                         QRect(0, middle.bottom() + 1, w, picture.height() - middle.bottom() - 1),
                         QRect(0, middle.top(), middle.left(), middle.height()),
                         QRect(middle.right() + 1, middle.top(), w - middle.right() - 1, middle.height())};
    const QTransform transform = painter.deviceTransform();
    const QPointF origin = QPointF(place->whole) - QPointF(transform.dx(), transform.dy());
    for (const QRect& piece : rim)
        if (!piece.isEmpty()) painter.drawImage(origin + QPointF(piece.topLeft()), picture, piece);
    drawAtPixel(painter, place->whole + middle.topLeft(), opaque);
    return true;
}

// The rounded rectangle a shadow of a box at `rect` blurs: the box grown by
// its spread and moved by its offset.
QRectF shadowShape(const QRectF& rect, const BoxShadow& shadow) {
    const double s = shadow.spread;
    return rect.adjusted(-s, -s, s, s).translated(shadow.offset);
}

}  // namespace

QRectF opaqueCore(const QRectF& rect, double radius) {
    if (rect.isEmpty()) return {};
    const double r = std::clamp(std::isnan(radius) ? 0.0 : radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    const QRectF across = rect.adjusted(1, r + 1, -1, -r - 1);
    const QRectF down = rect.adjusted(r + 1, 1, -r - 1, -1);
    auto area = [](const QRectF& a) { return a.isEmpty() ? 0.0 : a.width() * a.height(); };
    if (area(across) == 0 && area(down) == 0) return {};
    return area(across) >= area(down) ? across : down;
}

void paintBox(QPainter& painter, const QRectF& rect, const BoxStyle& style, const QRectF& opaqueAbove) {
    if (rect.isEmpty()) return;
    const double largest = style.radii.largest();
    const bool hasBorder = style.borderWidth > 0 && (style.borderColor >> 24) != 0;
    // Where an opaque layer covers the shadows at once: their pixels there
    // never show, and a large box's shadow is mostly under its body.
    QRectF hidden;
    if (!style.shadows.empty() && painter.opacity() == 1.0 &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver) {
        if (fillIsOpaque(style.fill)) hidden = opaqueCore(rect, largest);
        if (opaqueAbove.width() * opaqueAbove.height() > hidden.width() * hidden.height()) hidden = opaqueAbove;
    }
    for (const BoxShadow& shadow : style.shadows) {
        blur::drawRoundedRect(painter, shadowShape(rect, shadow), largest, sigmaForBlurRadius(shadow.blurRadius), argbColor(shadow.color),
                              hidden);
    }
    if (style.fill.style() == Qt::NoBrush && !hasBorder) return;
    if (!drawCachedBoxBody(painter, rect, style)) drawBoxBody(painter, rect, style);
}

std::size_t cachedBoxBodyCount() { return boxBodies().size(); }

double sigmaForBlurRadius(double blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0.0; }

namespace blur {
namespace {

// Sprites are dropped all at once when they pass this many bytes; the next
// frames make the few they need again.
constexpr qsizetype kMaxSpriteBytes = 48 * 1024 * 1024;

double quantize(double value) { return std::round(value * 2.0) / 2.0; }

// How far a blur reaches beyond its shape, in sigmas: past 2.5 sigma a
// Gaussian edge keeps under 1 % of its strength, below one step of 8-bit alpha
// for the soft glows drawn here, and every pixel less is one less to blend.
constexpr double kBlurReach = 2.5;

// An opaque-colour sprite from a mask: the colour premultiplied by the mask.
QImage tint(const QImage& mask, QRgb rgb) {
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* m = mask.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const int a = m[x];
            line[x] = qRgba(qRed(rgb) * a / 255, qGreen(rgb) * a / 255, qBlue(rgb) * a / 255, a);
        }
    }
    return out;
}

// A binary cache key: the values' bytes one after another, kept on the stack
// so that a lookup that hits allocates nothing.
class Key {
public:
    explicit Key(char kind) { bytes_.append(kind); }
    template <class T>
    Key& operator<<(const T& value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof(T));
        return *this;
    }
    Key& operator<<(const QString& text) {
        bytes_.append(reinterpret_cast<const char*>(text.constData()), text.size() * 2);
        bytes_.append('\0');
        return *this;
    }
    // A picture's name (Latin-1, no zero byte) as it is: a lookup that hits
    // converts and allocates nothing.
    Key& operator<<(const QByteArray& name) {
        bytes_.append(name.constData(), name.size());
        bytes_.append('\0');
        return *this;
    }
    // A view of the bytes, valid while the key lives.
    QByteArray view() const { return QByteArray::fromRawData(bytes_.constData(), bytes_.size()); }
    QByteArray copy() const { return QByteArray(bytes_.constData(), bytes_.size()); }

private:
    QVarLengthArray<char, 256> bytes_;
};

// The sprites under their binary keys; a lookup views the key's bytes in
// place, so a hit allocates nothing.
struct SpriteCache {
    PictureCache pictures{kMaxSpriteBytes};

    const QImage* find(const Key& key) const { return pictures.find(key.view()); }
    const QImage& insert(const Key& key, QImage image) { return pictures.insert(key.copy(), std::move(image)); }
};

SpriteCache& cache() {
    static SpriteCache instance;
    return instance;
}

// The blurred masks, apart from their tints: the sky's stars come in a few
// dozen sizes and hundreds of colours, and drawing and blurring a mask costs
// several times tinting it, so each shape is drawn and blurred once and
// tinted once per colour. A quarter of the bytes of a tinted sprite each.
PictureCache& masks() {
    static PictureCache cache(8 * 1024 * 1024);
    return cache;
}

// Runs `draw` on `p`, a fresh painter over a sprite's picture of `size`, in
// bands of rows (see drawInRowBands: the same pixels). From 96 spans a draw
// the raster engine shares its blend out to its thread pool, whose waking
// costs more than a sprite's blend, and a sky's first frame makes a few
// hundred sprites.
void drawSpriteShape(QPainter& p, QSize size, const std::function<void(QPainter&)>& draw) {
    drawInRowBands(p, QRectF(QPointF(0, 0), QSizeF(size)), [&] { draw(p); }, kShapeBandRows);
}

// A mask of `size` with what `draw` paints on it, blurred with `sigma`. It
// reads and writes nothing else, so any thread may make one. Its shape is
// drawn in bands (drawSpriteShape) unless `inBands` is false: a draw that
// sets a clip of its own, or glyphs, which a band's clip moves by a few
// levels.
QImage makeMask(QSize size, double sigma, const std::function<void(QPainter&)>& draw, bool inBands = true) {
    QImage mask(size.expandedTo(QSize(1, 1)), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (inBands) {
            drawSpriteShape(p, mask.size(), draw);
        } else {
            draw(p);
        }
    }
    blurAlpha(mask, sigma);
    return mask;
}

// The cached sprite under `key`, made by drawing into a mask of `size` with
// `draw`, blurring it with `sigma` and tinting it with `rgb`. The mask is
// kept under `key` (which names the shape and the sigma) and `size` alone.
// The key a mask is kept under: its shape's key and its size.
Key maskKey(Key key, QSize size) {
    key << size.width() << size.height();
    return key;
}

const QImage& sprite(Key key, QSize size, double sigma, QRgb rgb, const std::function<void(QPainter&)>& draw,
                     bool inBands = true) {
    key = maskKey(std::move(key), size);
    const qsizetype shapeBytes = key.view().size();
    key << static_cast<quint32>(rgb & 0xFFFFFFu);
    if (const QImage* found = cache().find(key)) return *found;
    const QByteArray shape = key.view().first(shapeBytes);
    QImage mask;  // shares the kept mask's pixels
    if (const QImage* kept = masks().find(shape)) {
        mask = *kept;
    } else {
        mask = makeMask(size, sigma, draw, inBands);
        masks().insert(shape, mask);
    }
    return cache().insert(key, tint(mask, rgb));
}

// A rounded rectangle's sprite: its size quantized to half pixels, room for
// the blur around it, and its shape's key.
struct RoundedRectSprite {
    double wq = 0;
    double hq = 0;
    double sq = 0;
    double pad = 0;
    double radius = 0;
    QSize size;

    Key key() const {
        Key key('q');
        key << wq << hq << radius << sq;
        return key;
    }
    void draw(QPainter& p) const {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(pad, pad, wq, hq), radius, radius);
    }
};

RoundedRectSprite roundedRectSprite(const QRectF& rect, double cornerRadius, double sigma) {
    RoundedRectSprite sprite;
    sprite.wq = std::max(0.5, quantize(rect.width()));
    sprite.hq = std::max(0.5, quantize(rect.height()));
    sprite.sq = quantize(std::max(0.0, sigma));
    sprite.pad = std::ceil(kBlurReach * sprite.sq) + 1.0;
    sprite.radius = cornerRadius;
    sprite.size = QSize(static_cast<int>(std::ceil(sprite.wq + 2 * sprite.pad)),
                        static_cast<int>(std::ceil(sprite.hq + 2 * sprite.pad)));
    return sprite;
}

// `count` pixels of `in` with every channel scaled by level / 255, rounded
// to the nearest (c * level + 127) / 255, into `out`. Four pixels at a time
// where SSE2 is there: c * level + 127 stays under 65536, and below that
// (x * 0x8081) >> 23 is x / 255 exactly.
void fadePixels(const QRgb* in, QRgb* out, int count, int level) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i factor = _mm_set1_epi16(static_cast<short>(level));
    const __m128i rounding = _mm_set1_epi16(127);
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i zero = _mm_setzero_si128();
    const auto fade = [&](__m128i channels) {
        const __m128i scaled = _mm_add_epi16(_mm_mullo_epi16(channels, factor), rounding);
        return _mm_srli_epi16(_mm_mulhi_epu16(scaled, magic), 7);
    };
    for (; x + 4 <= count; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i low = fade(_mm_unpacklo_epi8(p, zero));
        const __m128i high = fade(_mm_unpackhi_epi8(p, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < count; ++x) {
        const QRgb p = in[x];
        auto scaled = [level](int c) { return (c * level + 127) / 255; };
        out[x] = qRgba(scaled(qRed(p)), scaled(qGreen(p)), scaled(qBlue(p)), scaled(qAlpha(p)));
    }
}

// `image` with every channel scaled by level / 255: the picture at that
// opacity, ready to be laid down plainly.
QImage fadedCopy(const QImage& source, int level) {
    QImage image(source.size(), source.format());
    image.setOffset(source.offset());
    image.setDevicePixelRatio(source.devicePixelRatio());
    for (int y = 0; y < image.height(); ++y) {
        fadePixels(reinterpret_cast<const QRgb*>(source.constScanLine(y)), reinterpret_cast<QRgb*>(image.scanLine(y)),
                   image.width(), level);
    }
    return image;
}

// `image` cut down to the rows and columns that hold anything, with its
// place in the original as its offset, which blit() adds: a picture made
// with room to spare (blur tails that fade out, text of unknown width, a
// strength that rounds its faint edge away) is often transparent at its
// edges, and every transparent pixel still costs a blend on every frame.
QImage trimmed(const QImage& image) {
    int top = image.height();
    int bottom = -1;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(line[first]) == 0) ++first;
        if (first == image.width()) continue;
        int last = image.width() - 1;
        while (qAlpha(line[last]) == 0) --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) {
        // Nothing drawn: one clear pixel stands for it.
        QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return clear;
    }
    if (top == 0 && left == 0 && bottom == image.height() - 1 && right == image.width() - 1) return image;
    QImage out = image.copy(QRect(left, top, right - left + 1, bottom - top + 1));
    out.setOffset(image.offset() + QPoint(left, top));
    return out;
}

// A sprite drawn at an opacity is laid down plainly with the opacity (to
// 1/255) in its pixels:
// - small sprites (particles, glows, badges' parts, the sky's stars) are
//   drawn by the hundred, mostly at an opacity, which the raster engine
//   blends pixel by pixel at about twice the cost of a plain blend. Fading
//   a copy costs less than one blend at an opacity;
// - under any other composition than source-over (additive glows), at every
//   size: the engine's opacity there mixes the saturated result back with
//   what was there, so a faint glow over a bright spot came out dimmer than
//   the same glow drawn directly; with the strength in the pixels it is the
//   one drawing gives, and the blend is the cheaper one too.
// A small sprite keeps its last few strengths, each copy faded again in its
// own place when the sprite is asked at a strength it does not hold: the
// sky's stars twinkle, so their strengths change every frame or two, and
// copies kept per sprite and strength were found again only now and then
// (40 % of the look-ups missed, and the copies filled their cache, which
// then emptied every second), while the match's particles hold a strength
// for many frames and find their copy. Eight: one particle sprite serves
// every shield on the board in a frame, each at its own strength (its fill),
// and a board shows more than four fills at once; with fewer places than
// strengths every look-up of the frame missed and faded a copy again. A
// larger sprite's copies are kept once per strength: it has 254 at most.
constexpr qsizetype kFadedSpriteMaxPixels = 32 * 32;
constexpr int kStrengthsKept = 8;

struct FadedStrengths {
    std::array<int, kStrengthsKept> levels{};
    std::array<QImage, kStrengthsKept> copies;
    int next = 0;  // the copy faded again next
};

// The small sprites' copies by their sprite, bounded by bytes like the
// caches and emptied all at once when full: 2 MB for each strength a sprite
// keeps, so that as many twinkling sprites fit before it empties whatever
// the number of places.
constexpr qsizetype kSmallFadedBytes = kStrengthsKept * 2 * 1024 * 1024;

struct SmallFadedSprites {
    QHash<qint64, FadedStrengths> sprites;
    qsizetype bytes = 0;
};

SmallFadedSprites& smallFadedSprites() {
    static SmallFadedSprites instance;
    return instance;
}

// The small `image` at `level` (1..254). The copy holds until the next one
// is asked for.
const QImage& fadedSmallSprite(const QImage& image, int level) {
    SmallFadedSprites& kept = smallFadedSprites();
    if (kept.bytes > kSmallFadedBytes) {
        kept.sprites.clear();
        kept.bytes = 0;
    }
    FadedStrengths& strengths = kept.sprites[image.cacheKey()];
    for (int i = 0; i < kStrengthsKept; ++i) {
        if (strengths.levels[static_cast<std::size_t>(i)] == level) return strengths.copies[static_cast<std::size_t>(i)];
    }
    const auto slot = static_cast<std::size_t>(strengths.next);
    strengths.next = (strengths.next + 1) % kStrengthsKept;
    QImage& copy = strengths.copies[slot];
    if (copy.size() != image.size() || copy.format() != image.format()) {
        kept.bytes += image.sizeInBytes() - copy.sizeInBytes();
        copy = QImage(image.size(), image.format());
    }
    for (int y = 0; y < image.height(); ++y) {
        fadePixels(reinterpret_cast<const QRgb*>(image.constScanLine(y)), reinterpret_cast<QRgb*>(copy.scanLine(y)),
                   image.width(), level);
    }
    copy.setOffset(image.offset());
    copy.setDevicePixelRatio(image.devicePixelRatio());
    strengths.levels[slot] = level;
    return copy;
}

// The faded copies, apart from the sprites: a sprite's copies are keyed by
// its image, and emptying either cache on its own leaves no copy pointing at
// a picture that is gone, only copies nobody asks for any more.
PictureCache& fadedSprites() {
    static PictureCache cache(8 * 1024 * 1024);
    return cache;
}

// The copy of `image` at `level` (1..254).
const QImage& fadedSprite(const QImage& image, int level) {
    Key key('o');
    key << image.cacheKey() << level;
    if (const QImage* found = fadedSprites().find(key.view())) return *found;
    return fadedSprites().insert(key.copy(), fadedCopy(image, level));
}

// A sprite ready to be laid down at an opacity: the picture to draw (none
// when nothing shows) and the opacity left to apply while drawing it.
struct Prepared {
    const QImage* image = nullptr;
    double opacity = 1;
};

// What laying `source` down at `opacity` takes. The picture stays valid
// until the next sprite is made.
Prepared prepare(const QPainter& painter, const QImage& source, double opacity) {
    if (!(opacity > 0)) return {};
    const bool small = qsizetype(source.width()) * source.height() <= kFadedSpriteMaxPixels;
    if (opacity < 1 && (painter.compositionMode() != QPainter::CompositionMode_SourceOver || small)) {
        const int level = static_cast<int>(std::lround(255 * opacity));
        if (level == 0) return {};
        if (level == 255) return {&source, 1.0};
        return {small && source.depth() == 32 ? &fadedSmallSprite(source, level) : &fadedSprite(source, level), 1.0};
    }
    return {&source, std::min(1.0, opacity)};
}

// The whole device pixels inside `area` (the painter's coordinates) while
// the painter moves what it draws by whole pixels; none otherwise.
QRect devicePixelsInside(const QPainter& painter, const QRectF& area) {
    if (area.isEmpty()) return {};
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return {};
    const QRectF onDevice = area.translated(transform.dx(), transform.dy());
    const int left = static_cast<int>(std::ceil(onDevice.left()));
    const int top = static_cast<int>(std::ceil(onDevice.top()));
    const int right = static_cast<int>(std::floor(onDevice.right()));
    const int bottom = static_cast<int>(std::floor(onDevice.bottom()));
    if (right <= left || bottom <= top) return {};
    return QRect(left, top, right - left, bottom - top);
}

// Below this many pixels a hole is not worth the extra copies around it.
constexpr qsizetype kLeastHole = 32 * 32;

// Draws a prepared sprite unscaled with the top-left corner of the picture
// it was cut from at `topLeft`: an unscaled image at a whole pixel takes the
// raster engine's fast blend. Under source-over, nothing is drawn on the
// device pixels of `hidden` (see devicePixelsInside): the picture goes down
// in up to four pieces around them, each pixel blended as in one copy.
void lay(QPainter& painter, QPointF topLeft, const Prepared& sprite, const QRect& hidden = QRect()) {
    if (!sprite.image) return;
    const QImage& image = *sprite.image;
    const QPointF at = QPointF(std::round(topLeft.x()), std::round(topLeft.y())) + QPointF(image.offset());
    const bool over = painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    QRect hole;
    if (over && !hidden.isEmpty()) {
        const QTransform transform = painter.deviceTransform();
        const QPoint corner(static_cast<int>(at.x() + transform.dx()), static_cast<int>(at.y() + transform.dy()));
        hole = hidden.intersected(QRect(corner, image.size())).translated(-corner);
        if (qsizetype(hole.width()) * hole.height() < kLeastHole) hole = QRect();
    }
    // Source-over is the engine's own fast path; any other composition (the
    // additive glows) takes its general one, kept on this thread.
    auto draw = [&] {
        if (!hole.isEmpty()) {
            const int w = image.width();
            const QRect pieces[] = {QRect(0, 0, w, hole.top()),
                                    QRect(0, hole.bottom() + 1, w, image.height() - hole.bottom() - 1),
                                    QRect(0, hole.top(), hole.left(), hole.height()),
                                    QRect(hole.right() + 1, hole.top(), w - hole.right() - 1, hole.height())};
            for (const QRect& piece : pieces)
                if (!piece.isEmpty()) painter.drawImage(at + QPointF(piece.topLeft()), image, piece);
        } else if (over) {
            painter.drawImage(at, image);
        } else {
            drawImageInBands(painter, at, image);
        }
    };
    if (sprite.opacity >= 1) {
        draw();
        return;
    }
    const double old = painter.opacity();
    painter.setOpacity(old * sprite.opacity);
    draw();
    painter.setOpacity(old);
}

// Draws `source` with the top-left corner of the picture it was cut from at
// `topLeft`, at `opacity`.
void blit(QPainter& painter, QPointF topLeft, const QImage& source, double opacity, const QRect& hidden = QRect()) {
    lay(painter, topLeft, prepare(painter, source, opacity), hidden);
}

}  // namespace

void drawDisc(QPainter& painter, QPointF centre, double radius, double sigma, const QColor& color) {
    if (!(radius > 0) || color.alpha() == 0) return;
    const double rq = std::max(0.5, quantize(radius));
    const double sq = quantize(std::max(0.0, sigma));
    const double pad = std::ceil(kBlurReach * sq) + 1.0;
    const double half = rq + pad;
    const int side = static_cast<int>(std::ceil(2 * half));
    const QImage& image = sprite(Key('d') << rq << sq, QSize(side, side), sq, color.rgb(),
                                 [&](QPainter& p) {
                                     p.setPen(Qt::NoPen);
                                     p.setBrush(Qt::white);
                                     p.drawEllipse(QPointF(side / 2.0, side / 2.0), rq, rq);
                                 });
    blit(painter, centre - QPointF(side / 2.0, side / 2.0), image, color.alphaF());
}

void drawRing(QPainter& painter, QPointF centre, double radius, double width, double sigma, const QColor& color) {
    if (!(radius > 0) || !(width > 0) || color.alpha() == 0) return;
    const double rq = std::max(0.5, quantize(radius));
    const double wq = std::max(0.5, quantize(width));
    const double sq = quantize(std::max(0.0, sigma));
    const double pad = std::ceil(kBlurReach * sq) + wq + 1.0;
    const double half = rq + pad;
    const int side = static_cast<int>(std::ceil(2 * half));
    const QImage& image = sprite(Key('r') << rq << wq << sq, QSize(side, side), sq,
                                 color.rgb(), [&](QPainter& p) {
                                     p.setPen(QPen(Qt::white, wq));
                                     p.setBrush(Qt::NoBrush);
                                     p.drawEllipse(QPointF(side / 2.0, side / 2.0), rq, rq);
                                 });
    blit(painter, centre - QPointF(side / 2.0, side / 2.0), image, color.alphaF());
}

void drawRoundedRect(QPainter& painter, const QRectF& rect, double cornerRadius, double sigma, const QColor& color,
                     const QRectF& hidden) {
    if (rect.width() <= 0 || rect.height() <= 0 || color.alpha() == 0) return;
    const RoundedRectSprite shape = roundedRectSprite(rect, cornerRadius, sigma);
    const QSize size = shape.size;
    const QImage& image =
        sprite(shape.key(), size, shape.sq, color.rgb(), [&](QPainter& p) { shape.draw(p); });
    blit(painter, rect.center() - QPointF(size.width() / 2.0, size.height() / 2.0), image, color.alphaF(),
         devicePixelsInside(painter, hidden));
}

void drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QFont& font, double sigma,
              const QColor& color) {
    if (text.isEmpty() || color.alpha() == 0) return;
    const double sq = quantize(std::max(0.0, sigma));
    const double pad = std::ceil(kBlurReach * sq) + 1.0;
    const double wq = std::ceil(rect.width());
    const double hq = std::ceil(rect.height());
    const QSize size(static_cast<int>(wq + 2 * pad), static_cast<int>(hq + 2 * pad));
    const QImage& image = sprite(
        Key('t') << text << font.key() << flags << wq << hq << sq, size, sq,
        color.rgb(), [&](QPainter& p) {
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRectF(pad, pad, wq, hq), flags, text);
        },
        // Glyphs drawn under a band's clip come out a few levels apart
        // from glyphs drawn whole: a text's shadow is made at once.
        false);
    blit(painter, QPointF(rect.x() - pad, rect.y() - pad), image, color.alphaF());
}

}  // namespace blur

namespace sprite {

namespace {

const QImage& cachedPicture(const QByteArray& name, QSize size, const std::function<void(QPainter&)>& draw) {
    blur::Key key('p');
    key << name;
    if (const QImage* image = blur::cache().find(key)) return *image;
    QImage made(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    made.fill(Qt::transparent);
    {
        QPainter p(&made);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(size.width() / 2.0, size.height() / 2.0);
        draw(p);
    }
    return blur::cache().insert(key, blur::trimmed(made));
}

}  // namespace

void drawCachedPicture(QPainter& painter, QPointF centre, const QByteArray& name, QSize size,
                       const std::function<void(QPainter&)>& draw, double opacity) {
    if (!(opacity > 0)) return;
    const QImage& image = cachedPicture(name, size, draw);
    blur::blit(painter, centre - QPointF(size.width() / 2.0, size.height() / 2.0), image, std::min(1.0, opacity));
}

void drawCachedFadedPicture(QPainter& painter, QPointF centre, const QByteArray& name, QSize size,
                            const std::function<void(QPainter&)>& draw, double opacity) {
    const int level = static_cast<int>(std::lround(255 * std::clamp(std::isnan(opacity) ? 0.0 : opacity, 0.0, 1.0)));
    if (level == 0) return;
    if (level == 255) {
        drawCachedPicture(painter, centre, name, size, draw, 1.0);
        return;
    }
    blur::Key key('f');
    key << level << name;
    const QImage* faded = blur::cache().find(key);
    if (!faded) {
        // Made from the full-strength picture, which is kept too (it is the
        // one the next strength is made from); a copy, as inserting may empty
        // the cache that holds it.
        QImage image = blur::trimmed(blur::fadedCopy(cachedPicture(name, size, draw), level));
        faded = &blur::cache().insert(key, std::move(image));
    }
    blur::blit(painter, centre - QPointF(size.width() / 2.0, size.height() / 2.0), *faded, 1.0);
}

void drawCachedShape(QPainter& painter, QPointF centre, const QByteArray& name, QSize size,
                     const std::function<void(QPainter&)>& draw, const QColor& color) {
    if (color.alpha() == 0) return;
    blur::Key key('s');
    key << name.size();
    // The caller's drawing may set a clip of its own, which would replace a band's.
    const QImage& image = blur::sprite(std::move(key) << name, size, 0, color.rgb(),
                                       [&](QPainter& p) {
                                           p.translate(size.width() / 2.0, size.height() / 2.0);
                                           draw(p);
                                       },
                                       false);
    blur::blit(painter, centre - QPointF(size.width() / 2.0, size.height() / 2.0), image, color.alphaF());
}

void drawGradientDisc(QPainter& painter, QPointF centre, double radius, std::span<const QGradientStop> stops) {
    drawGradientDiscs(painter, std::span<const QPointF>(&centre, 1), radius, stops);
}

void drawGradientDiscs(QPainter& painter, std::span<const QPointF> centres, double radius,
                       std::span<const QGradientStop> stops) {
    if (!(radius > 0) || stops.empty() || centres.empty()) return;
    // Stops are cached at full strength and drawn at the strongest stop's
    // alpha, so a disc that only fades reuses one sprite.
    int strongest = 0;
    for (const auto& stop : stops) strongest = std::max(strongest, stop.second.alpha());
    if (strongest == 0) return;
    const double rq = std::max(0.5, blur::quantize(radius));
    const int side = static_cast<int>(std::ceil(2 * rq)) + 2;
    blur::Key key('g');
    key << rq;
    for (const auto& stop : stops) {
        const QRgb rgba = stop.second.rgba();
        const auto alpha = static_cast<unsigned>(std::lround(qAlpha(rgba) * 255.0 / strongest));
        key << stop.first << static_cast<quint32>((rgba & 0xFFFFFFu) | (alpha << 24));
    }
    const QImage* image = blur::cache().find(key);
    if (!image) {
        QImage made(side, side, QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        {
            QPainter p(&made);
            p.setRenderHint(QPainter::Antialiasing);
            QRadialGradient gradient(QPointF(side / 2.0, side / 2.0), rq);
            for (const auto& stop : stops) {
                QColor color = stop.second;
                color.setAlpha(static_cast<int>(std::lround(stop.second.alpha() * 255.0 / strongest)));
                gradient.setColorAt(stop.first, color);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(gradient);
            blur::drawSpriteShape(p, made.size(),
                                  [&](QPainter& q) { q.drawEllipse(QPointF(side / 2.0, side / 2.0), rq, rq); });
        }
        image = &blur::cache().insert(key, std::move(made));
    }
    const blur::Prepared sprite = blur::prepare(painter, *image, strongest / 255.0);
    for (const QPointF& centre : centres) blur::lay(painter, centre - QPointF(side / 2.0, side / 2.0), sprite);
}

void drawGradientDisc(QPainter& painter, QPointF centre, double radius, std::initializer_list<QGradientStop> stops) {
    drawGradientDisc(painter, centre, radius, std::span<const QGradientStop>(stops.begin(), stops.size()));
}

void drawGradientDisc(QPainter& painter, QPointF centre, double radius, const QGradientStops& stops) {
    drawGradientDisc(painter, centre, radius, std::span<const QGradientStop>(stops.constData(), stops.size()));
}

void drawDisc(QPainter& painter, QPointF centre, double radius, const QColor& color) {
    drawGradientDisc(painter, centre, radius, {{0.0, color}, {1.0, color}});
}

}  // namespace sprite

std::size_t cachedSpriteCount() { return blur::cache().pictures.size(); }
void forgetCachedSprites() {
    blur::cache().pictures.clear();
    blur::masks().clear();
    // The faded copies are keyed by their sprite's picture: with the sprites
    // gone no look-up reaches them again.
    blur::fadedSprites().clear();
    blur::smallFadedSprites().sprites.clear();
    blur::smallFadedSprites().bytes = 0;
}

void releaseCachedSprites() {
    forgetCachedSprites();
    boxBodies().clear();
    // The allocator keeps freed blocks for itself, the large pictures' ones
    // too once it has carved them from its heap: handed back, other
    // processes and the pages that follow can have them.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::size_t cachedSpriteMaskCount() { return blur::masks().size(); }

void paintPageGradient(QPainter& painter, const QRectF& area, std::uint32_t top, std::uint32_t bottom) {
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, argbColor(top));
    gradient.setColorAt(1, argbColor(bottom));
    painter.fillRect(area, gradient);
}

struct ShadowMasksAhead::Work {
    struct Mask {
        QByteArray shape;  // the key paintBox looks the mask up by
        blur::RoundedRectSprite sprite;
        QImage mask;
    };
    std::vector<Mask> masks;
};

ShadowMasksAhead::ShadowMasksAhead(const QRectF& rect, const BoxStyle& style) : work_(std::make_unique<Work>()) {
    if (rect.isEmpty()) return;
    // The shapes as paintBox asks for them, worked out here; the thread only
    // draws and blurs.
    const double largest = style.radii.largest();
    for (const BoxShadow& shadow : style.shadows) {
        const QRectF shape = shadowShape(rect, shadow);
        if (shape.width() <= 0 || shape.height() <= 0 || (shadow.color >> 24) == 0) continue;
        const blur::RoundedRectSprite sprite =
            blur::roundedRectSprite(shape, largest, sigmaForBlurRadius(shadow.blurRadius));
        const blur::Key key = blur::maskKey(sprite.key(), sprite.size);
        if (blur::masks().find(key.view())) continue;
        work_->masks.push_back({key.copy(), sprite, {}});
    }
    if (work_->masks.empty()) return;
    try {
        worker_ = std::thread([work = work_.get()] {
            for (Work::Mask& made : work->masks) {
                const blur::RoundedRectSprite& sprite = made.sprite;
                made.mask = blur::makeMask(sprite.size, sprite.sq, [&](QPainter& p) { sprite.draw(p); });
            }
        });
    } catch (...) {
        // No thread: paintBox makes them when it needs them, as it would.
        work_->masks.clear();
    }
}

ShadowMasksAhead::~ShadowMasksAhead() {
    if (worker_.joinable()) worker_.join();
}

void ShadowMasksAhead::keep() {
    if (!worker_.joinable()) return;
    worker_.join();
    for (Work::Mask& made : work_->masks) {
        if (!made.mask.isNull() && !blur::masks().find(made.shape)) blur::masks().insert(made.shape, made.mask);
    }
    work_->masks.clear();
}

}  // namespace veyra
