#pragma once

#include <QColor>
#include <QFont>
#include <QGradient>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

#include "feedback/vfx_definition.h"
#include "model/board/position.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

// Shared pieces of the board's feedback layers: colour and blend conversion,
// the text font, a frame ticker that runs only while a layer shows something
// live, and cached blur sprites so that no frame computes a blur.
namespace veyra {

// The top-left corner of a board cell (row, column) in the layer's coordinates.
using CellToScreen = std::function<QPointF(std::int64_t row, std::int64_t col)>;
// The same for a Position.
using PositionToScreen = std::function<QPointF(const Position&)>;

// Additive adds, multiply and screen use their modes; normal and overlay draw
// over (an overlay mode would darken the board the effect sits on).
QPainter::CompositionMode compositionFor(VfxBlend blend);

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
// A filled rounded rectangle (`rect` already grown by any spread).
void drawRoundedRect(QPainter& painter, const QRectF& rect, double cornerRadius, double sigma, const QColor& color);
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
void drawDisc(QPainter& painter, QPointF centre, double radius, const QColor& color);
// A picture of several parts drawn once by `draw` into an image of `size`
// (origin at its centre), cached under `name`, and blitted centred on
// `centre` at `opacity`: for parts whose strengths rise and fall together.
void drawCachedPicture(QPainter& painter, QPointF centre, const QByteArray& name, QSize size,
                       const std::function<void(QPainter&)>& draw, double opacity);
// A shape drawn once in white by `draw` into a mask of `size` (origin at its
// centre), cached under `name`, and blitted centred on `centre` in `color`.
void drawCachedShape(QPainter& painter, QPointF centre, const QByteArray& name, QSize size,
                     const std::function<void(QPainter&)>& draw, const QColor& color);
}  // namespace sprite

// Sprites held (blurs and discs).
std::size_t cachedSpriteCount();

// A ~60 Hz timer for one layer. setLive(true) starts it, setLive(false) stops
// it, so a layer with nothing to animate costs no frames.
class FrameTicker : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 16;

    explicit FrameTicker(std::function<void()> onFrame, QObject* parent = nullptr);
    void setLive(bool live);
    bool isRunning() const { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> onFrame_;
};

}  // namespace veyra
