#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cstddef>
#include <cstdint>
#include <optional>

// Drawing helpers of the night sky: blurred discs from cached sprites, and a
// reduced-resolution canvas for the large smooth shapes, so that a frame
// blurs nothing it could have cached.
namespace veyra::starfield {

// Large smooth shapes are drawn this many times smaller, then scaled up.
inline constexpr double kHazeDownscale = 8;
// Small glows keep more detail.
inline constexpr double kGlowDownscale = 3;
// Blurred strokes are drawn smaller still and blurred whole.
inline constexpr double kStrokeDownscale = 8;

// A colour at an opacity (0..1): the colour with its alpha replaced.
QColor colorAt(std::uint32_t argb, double opacity);
// a blended toward b by t.
std::uint32_t lerpColor(std::uint32_t a, std::uint32_t b, double t);
// A colour that moves with an animation, rounded to 16 levels per channel so
// that the cached sprites it tints stay few.
std::uint32_t steppedColor(std::uint32_t argb);

// A filled circle of `radius` blurred with `sigma`. Small ones come from the
// kit's blur sprites at their exact size, large ones from one sprite per
// blur-to-radius ratio and colour, scaled to size (smooth shapes scale well).
void softDisc(QPainter& painter, QPointF centre, double radius, double sigma, const QColor& color);

// The large discs' sprites held: one per blur-to-radius ratio, and a tint
// of it per colour (the sky's twinkling colours make a hundred or more).
std::size_t keptDiscSpriteCount();
// Empties them: the next disc makes its sprite again.
void forgetDiscSprites();

// A reduced-resolution canvas over a region of the sky: what is drawn on its
// painter, in the sky's coordinates, lands on an image `downscale` times
// smaller, which compose() draws smoothly scaled up onto the target.
class LowResCanvas {
public:
    LowResCanvas(QRectF region, double downscale);
    ~LowResCanvas();
    LowResCanvas(const LowResCanvas&) = delete;
    LowResCanvas& operator=(const LowResCanvas&) = delete;

    // Null when the region is empty.
    QPainter* painter() { return painter_ ? &*painter_ : nullptr; }
    // Blurs what was drawn with `sigma` in sky pixels.
    void blur(double sigma);
    void compose(QPainter& target);

private:
    QRectF region_;
    double downscale_;
    QImage image_;
    std::optional<QPainter> painter_;
};

// The region covered by a disc of `radius` blurred with `sigma`.
QRectF discBounds(QPointF centre, double radius, double sigma);

}  // namespace veyra::starfield
