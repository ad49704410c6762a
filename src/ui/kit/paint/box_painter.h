#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGradient>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <thread>
#include <vector>

// Rounded boxes with borders, gradients and outer shadows, and the cached blur
// sprites the shadows and glows are drawn from, so that no frame computes a
// blur: one look for every glow in the game.
namespace veyra {

// Radii of a box's corners, clockwise from the top left.
struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    static constexpr CornerRadii all(double radius) { return {radius, radius, radius, radius}; }
    double largest() const;
    bool operator==(const CornerRadii&) const = default;
};

// An outer shadow: the box grown by `spread`, moved by `offset` and blurred
// with sigma = sigmaForBlurRadius(blurRadius).
struct BoxShadow {
    std::uint32_t color = 0;
    double blurRadius = 0;
    double spread = 0;
    QPointF offset;
};

struct BoxStyle {
    // A colour, a gradient (see linearFill, radialFill) or Qt::NoBrush.
    QBrush fill = Qt::NoBrush;
    // Drawn inside the box's edge; none at width 0.
    double borderWidth = 0;
    std::uint32_t borderColor = 0;
    CornerRadii radii;
    // Painted first to last, all beneath the box.
    std::vector<BoxShadow> shadows;
};

// Gradients laid out on the box itself: (0, 0) is its top-left corner and
// (1, 1) its bottom-right one, whatever its size.
QBrush linearFill(QPointF from, QPointF to, const QGradientStops& stops);
QBrush radialFill(QPointF centre, double radius, const QGradientStops& stops);

// The outline of `rect` with its corners rounded; each radius is held to
// 0..half the shorter side.
QPainterPath roundedBoxPath(const QRectF& rect, const CornerRadii& radii);

// The shadows, then the fill, then the border. Shadows come from the blur
// sprites with one corner radius, the box's largest. The fill and border are
// drawn once per look, size and place within a pixel into a kept picture,
// and copied from it while the painter only moves what it draws at full
// opacity (see cachedBoxBodyCount).
//
// A shadow is not blended where an opaque layer lies over it at once, which
// shows nothing of it: under the body when its fill is opaque, and under
// `opaqueAbove` (the painter's coordinates), an area the caller covers right
// after with fully opaque pixels through the same painter (a face picture
// laid over shadows drawn without a fill). Either holds only while the
// painter lays things plainly (full opacity, source-over); the pixels are
// those of the whole shadows drawn first.
void paintBox(QPainter& painter, const QRectF& rect, const BoxStyle& style, const QRectF& opaqueAbove = QRectF());
// The blurred masks of `style`'s shadows around a box at `rect`, drawn and
// blurred on a thread of their own from now on, for a box that a frame will
// paint a while later (the splash's logo, painted after its whole sky): a
// glow's mask costs milliseconds, its tint and blend little. keep() waits for
// them and keeps them where paintBox looks its masks up, so that paintBox
// only tints them: the same pixels as masks made in place. Masks already
// kept are not made again; a box painted at another size or look makes its
// own, as it would.
class ShadowMasksAhead {
public:
    ShadowMasksAhead(const QRectF& rect, const BoxStyle& style);
    ~ShadowMasksAhead();
    ShadowMasksAhead(const ShadowMasksAhead&) = delete;
    ShadowMasksAhead& operator=(const ShadowMasksAhead&) = delete;

    // On the painting thread. Does nothing the second time.
    void keep();

private:
    struct Work;
    std::unique_ptr<Work> work_;
    std::thread worker_;
};

// The part of a box with corners of `radius` that its fill covers fully,
// whatever the place within a pixel: the larger of its two bands between
// the corners, a pixel in from its edges (antialiasing).
QRectF opaqueCore(const QRectF& rect, double radius);
// Box pictures held; bounded like the sprites.
std::size_t cachedBoxBodyCount();

// The blur radius of a box or text shadow as a Gaussian sigma.
double sigmaForBlurRadius(double blurRadius);

// Blurred shapes, computed once per size and sigma and tinted once per colour,
// then drawn as unscaled images at whole pixels (the raster engine's fast
// path). Sizes and sigmas are rounded to half pixels.
namespace blur {
// A filled circle of `radius` blurred with `sigma`, centred on `centre`.
void drawDisc(QPainter& painter, QPointF centre, double radius, double sigma, const QColor& color);
// A stroked circle.
void drawRing(QPainter& painter, QPointF centre, double radius, double width, double sigma, const QColor& color);
// A filled rounded rectangle (`rect` already grown by any spread). Nothing
// is drawn on the whole device pixels inside `hidden`, which the caller
// covers with opaque pixels next (see paintBox).
void drawRoundedRect(QPainter& painter, const QRectF& rect, double cornerRadius, double sigma, const QColor& color,
                     const QRectF& hidden = QRectF());
// `text` drawn with `flags` in `rect`, blurred: a text shadow.
void drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QFont& font,
              double sigma, const QColor& color);
}  // namespace blur

// Filled circles drawn from cached images: antialiased ellipses are costly
// to rasterise, and the overlays draw hundreds a frame. A sprite is made
// once per radius (rounded to half pixels) and colour stops.
namespace sprite {
// Shaded by a radial gradient over the radius, stops from the centre out.
void drawGradientDisc(QPainter& painter, QPointF centre, double radius, std::span<const QGradientStop> stops);
void drawGradientDisc(QPainter& painter, QPointF centre, double radius, std::initializer_list<QGradientStop> stops);
void drawGradientDisc(QPainter& painter, QPointF centre, double radius, const QGradientStops& stops);
// The same disc at each of `centres`, looked up once: for a ring of particles.
void drawGradientDiscs(QPainter& painter, std::span<const QPointF> centres, double radius,
                       std::span<const QGradientStop> stops);
void drawDisc(QPainter& painter, QPointF centre, double radius, const QColor& color);
// A picture of several parts drawn once by `draw` into an image of `size`
// (origin at its centre), cached under `name`, and blitted centred on
// `centre` at `opacity`: for parts whose strengths rise and fall together.
void drawCachedPicture(QPainter& painter, QPointF centre, const QByteArray& name, QSize size,
                       const std::function<void(QPainter&)>& draw, double opacity);
// The same for a picture whose opacity takes few values (a steady strength,
// a gentle pulse): it is kept once per strength to 1/255 with the opacity in
// its pixels, which the raster engine lays down on its fast path, about
// half again as fast as blending it at an opacity.
void drawCachedFadedPicture(QPainter& painter, QPointF centre, const QByteArray& name, QSize size,
                            const std::function<void(QPainter&)>& draw, double opacity);
// A shape drawn once in white by `draw` into a mask of `size` (origin at its
// centre), cached under `name`, and blitted centred on `centre` in `color`.
void drawCachedShape(QPainter& painter, QPointF centre, const QByteArray& name, QSize size,
                     const std::function<void(QPainter&)>& draw, const QColor& color);
}  // namespace sprite

// Sprites held (blurs and discs). The cache is bounded and, like every
// painter, used from the UI thread only.
std::size_t cachedSpriteCount();
// Empties the sprites, masks and faded copies held, as a full cache does: a
// test that counts what a paint adds starts from here, so a cache the tests
// before it filled near its bound cannot empty itself in the middle of the count.
void forgetCachedSprites();
// Empties them and the box bodies' pictures, and hands the memory the
// allocator kept (theirs and whatever else was freed) back to the system:
// for a page that went or is covered, whose pictures no page on show draws.
// A page shown again makes its own on its next paint.
void releaseCachedSprites();
// The blurred masks held, each shared by a shape's sprites in every colour.
std::size_t cachedSpriteMaskCount();

// Fills `area` with a vertical gradient from `top` to `bottom` (ARGB): the
// ground of a full page.
void paintPageGradient(QPainter& painter, const QRectF& area, std::uint32_t top, std::uint32_t bottom);

}  // namespace veyra
