#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cstddef>
#include <functional>
#include <optional>

// Pictures that a painter would otherwise draw anew on every frame (rounded
// boxes, text), made once and copied from then on. A copy shows the very
// pixels the painter would have drawn only when the picture is made at the
// same place within a pixel and laid plainly over what is there, so the
// painters ask pixelPlace() first and draw directly when it says no.
namespace veyra {

// Pictures under binary keys, bounded by bytes and emptied all at once when
// full: the next frames make the few they need again. UI thread only.
class PictureCache {
public:
    explicit PictureCache(qsizetype maxBytes) : maxBytes_(maxBytes) {}

    const QImage* find(const QByteArray& key) const {
        const auto it = images_.constFind(key);
        return it == images_.constEnd() ? nullptr : &*it;
    }
    const QImage& insert(const QByteArray& key, QImage image) {
        if (bytes_ + image.sizeInBytes() > maxBytes_) clear();
        bytes_ += image.sizeInBytes();
        return *images_.insert(key, std::move(image));
    }
    // Whether a picture this large is worth keeping: at most a quarter of the bound.
    bool keeps(QSize size) const { return qsizetype(size.width()) * size.height() * 4 <= maxBytes_ / 4; }
    std::size_t size() const { return static_cast<std::size_t>(images_.size()); }
    void clear() {
        images_.clear();
        bytes_ = 0;
    }

private:
    qsizetype maxBytes_;
    qsizetype bytes_ = 0;
    QHash<QByteArray, QImage> images_;
};

// Where a rectangle's top-left corner lands on the painter's device, as the
// whole pixel and the rest within it.
struct PixelPlace {
    QPoint whole;
    QPointF within;
};

// The place of `topLeft`, when the painter only moves what it draws, at full
// opacity, laying it plainly over what is there on a raster device; none
// otherwise.
std::optional<PixelPlace> pixelPlace(const QPainter& painter, QPointF topLeft);

// Draws `picture` with its top-left corner on the device pixel `whole`: an
// unscaled copy, the raster engine's fast path.
void drawAtPixel(QPainter& painter, QPoint whole, const QImage& picture);

// The raster engine hands a blend of 96 rows or more that takes its general
// path (a colour with alpha, a composition other than source-over, a scaled
// picture) to its thread pool, and a shape of 96 spans or more (an
// antialiased stroke leaves a few spans a row); waking the pool costs several
// times the blend itself for the sizes a frame draws. These draw such areas
// in bands of fewer rows, which stay on the painting thread; the pixels are
// the same.
inline constexpr int kBandRows = 64;  // under the 96 rows from which the engine shares a blend out
// An antialiased shape leaves a few spans a row (every pixel of its edges
// whose coverage differs is one), a text's glyphs more: in bands of these
// rows a small picture's shape or a line of text stays under the 96 spans.
inline constexpr int kShapeBandRows = 12;
inline constexpr int kTextBandRows = 8;
void fillRectInBands(QPainter& painter, const QRectF& rect, const QColor& color);
// `image` unscaled with its top-left corner at `topLeft`.
void drawImageInBands(QPainter& painter, QPointF topLeft, const QImage& image);
// Runs `draw`, which paints within `bounds` (in the painter's coordinates,
// through a moving and scaling transform), once per band of `bandRows` device
// rows with the painter clipped to the band: the rows' pixels are the same as
// from one unclipped draw. The bands reach `margin` device pixels beyond
// `bounds` on every side, for antialiased edges that spill over. A draw under
// one and a half bands, or under a rotating transform, is run once, unclipped.
void drawInRowBands(QPainter& painter, const QRectF& bounds, const std::function<void()>& draw, int bandRows = kBandRows,
                    int margin = 0);

// Appends a value's bytes to a key.
template <class T>
void appendKey(QByteArray& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

}  // namespace veyra
