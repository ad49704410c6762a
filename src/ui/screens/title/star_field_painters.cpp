/*
 * Draws an animated night sky in layers, each computed afresh from the area's size and a few
 * animation values; apart from cached sprites and pictures, nothing carries over between frames.
 * paintStarField sets the back-to-front order: nebulae and sun, clusters, stars, constellations,
 * the moons behind the planet, the planet, the moons in front, shooting stars. Large soft shapes
 * are drawn on a LowResCanvas, which must be composed before the sharp shapes that belong on top.
 * Colours that move with the animation are mostly stepped before they tint a cached sprite, and
 * the name of a kept picture must carry whatever its drawing depends on.
 */
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/picture_cache.h"
#include "ui/screens/title/star_field.h"
#include "ui/screens/title/star_field_canvas.h"
#include "ui/screens/title/star_field_tables.h"

namespace veyra {

using starfield::colorAt;
using starfield::discBounds;
using starfield::lerpColor;
using starfield::LowResCanvas;
using starfield::softDisc;
using starfield::steppedColor;

namespace {

// One full turn, so a value running from 0 to 1 takes a sine through one whole period and back to
// its start.
constexpr double kTau = 2 * std::numbers::pi;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
using starfield::kGlowDownscale;
using starfield::kHazeDownscale;
using starfield::kStrokeDownscale;

// The painters test this before they dereference a canvas's painter, which is null over an empty
// region. A width or height that is not a number fails the comparison too.
bool drawable(QSizeF area) { return area.width() > 0 && area.height() > 0; }

QRectF areaRect(QSizeF area) { return {QPointF(0, 0), area}; }

// The sun's rays and the planet's bands share this: a line shaded by a
// linear gradient that runs across its bounding box from left to right.
QLinearGradient acrossBox(QPointF a, QPointF b, const QGradientStops& stops) {
    // The order of a and b is lost here: stop 0 sits at the smaller x. A line from x = 100 to x =
    // 40 has its first stop at 40.
    const double left = std::min(a.x(), b.x());
    const double right = std::max(a.x(), b.x());
    // Both ends share one y, so the colours change only across. A vertical line has no width to
    // run over, and the added thousandth keeps the gradient's two ends apart.
    QLinearGradient gradient(QPointF(left, a.y()), QPointF(right == left ? left + 1e-3 : right, a.y()));
    gradient.setStops(stops);
    return gradient;
}

// Leaves the painter without a pen, so shapes filled afterwards get no outline; a caller with a
// pen of its own must set it again. The round caps reach half the width beyond a and b.
void strokeLine(QPainter& painter, QPointF a, QPointF b, double width, const QBrush& brush) {
    QPen pen(brush, width, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(a, b);
    painter.setPen(Qt::NoPen);
}

// The moons' shared frame values.
struct MoonLook {
    QPointF position;
    double sinTheta = 0;
    // From 0.4 to 1.0. It scales the opacity of the glows and the highlight, and above 0.75 it
    // reveals the numeral.
    double twinkle = 0;  // s
    // 0.5 for a moon behind the planet, 1 for one in front; multiplied with the twinkle to dim the
    // glows and the highlight.
    double depth = 0;    // a
    double radius = 0;   // l
};

MoonLook moonLook(const OrbitingMoonData& moon, const MoonPlace& place, double t, QSizeF area) {
    MoonLook look;
    look.position = place.position;
    look.sinTheta = place.sinTheta;
    // The index sets the pace and the start angle the offset, so the moons don't pulse in step:
    // index 3 runs 1.3 periods while t goes from 0 to 1.
    look.twinkle = 0.7 + 0.3 * std::sin(kTau * t * (1 + 0.1 * moon.index) + moon.startAngle);
    look.depth = place.behind ? 0.5 : 1.0;
    // The middle factor goes from 0.8 at sinTheta 1 to 1.2 at sinTheta -1. With size 0.01 on an
    // area 1000 wide the radius therefore swings between 12 and 18 pixels.
    look.radius = moon.size * area.width() * (0.8 + 0.2 * (1 - place.sinTheta)) * 1.5;
    return look;
}

// Tests the centre alone, whatever the radius. The margin of 50 pixels keeps a moon whose centre
// has just left the area while part of its body or glow may still show.
bool moonOnScreen(QPointF p, QSizeF area) {
    return p.x() >= -50 && p.x() <= area.width() + 50 && p.y() >= -50 && p.y() <= area.height() + 50;
}

// Widest and faintest first, each narrower disc adding strength towards the middle. The first
// disc's 3.5 and 3 are repeated in OrbitingMoonsPainter::paint to size the glow canvas, so change
// them together or the glow is cut off.
void moonGlows(QPainter& glow, const OrbitingMoonData& moon, const MoonLook& m) {
    const double l = m.radius;
    const double sa = m.twinkle * m.depth;
    softDisc(glow, m.position, 3.5 * l, 3 * l, colorAt(moon.color, 0.16 * sa));
    softDisc(glow, m.position, 2 * l, 1.5 * l, colorAt(moon.color, 0.32 * sa));
    softDisc(glow, m.position, 1.3 * l, 0.5 * l, colorAt(lerpColor(moon.color, kWhite, 0.3), 0.448 * sa));
}

// A kept picture of `side` pixels square laid centred on `centre` in bands
// of rows: a large moon's picture blitted whole reaches the rows from which
// the raster engine shares a blit out to its thread pool, whose waking costs
// more than the blit.
void inBands(QPainter& painter, QPointF centre, int side, const std::function<void()>& draw) {
    // The bands cover one pixel more than the picture on each side, because a blit rounded to
    // whole pixels can land slightly off `centre`.
    const double half = side / 2.0 + 1;
    drawInRowBands(painter, QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half), draw, kBandRows);
}

// The body's shading, drawn once per colour and half-pixel radius (as the
// kit's discs are) and blitted at the whole pixel nearest its place; then its
// highlight at the twinkle's strength.
void moonBody(QPainter& painter, const OrbitingMoonData& moon, const MoonLook& m) {
    // A radius of 7.3 becomes 7.5, so a moon that slowly changes size needs a new picture only at
    // each half pixel. The floor of 0.5 keeps the gradient and the picture from shrinking to
    // nothing.
    const double l = std::max(0.5, std::round(m.radius * 2) / 2);
    // Leaves at least two clear pixels on each side of the disc for its antialiased edge: radius
    // 7.5 gives a side of 20.
    const int side = 2 * static_cast<int>(std::ceil(l)) + 4;
    // The key must hold everything the drawing below reads. Here that is the rounded radius and
    // the colour, and the side follows from the radius; a further input left out of the name would
    // bring back a stale picture.
    const QByteArray name = QByteArray("moonBody:") + QByteArray::number(l) + ':' + QByteArray::number(moon.color, 16);
    inBands(painter, m.position, side, [&] {
        sprite::drawCachedPicture(
            painter, m.position, name, QSize(side, side),
            [&moon, l, side](QPainter& p) {
                // The picture's origin is its middle. The gradient's centre lies up and to the
                // left, so the light seems to come from there; the far lower right rim is about
                // 1.57 l away, past the last stop, and keeps the darkest colour.
                QRadialGradient body(QPointF(-0.4 * l, -0.4 * l), l);
                body.setColorAt(0, QColor::fromRgba(lerpColor(moon.color, kWhite, 0.6)));
                body.setColorAt(0.3, QColor::fromRgba(lerpColor(moon.color, kWhite, 0.2)));
                body.setColorAt(0.7, QColor::fromRgba(moon.color));
                body.setColorAt(1.0, QColor::fromRgba(lerpColor(moon.color, kBlack, 0.3)));
                p.setPen(Qt::NoPen);
                p.setBrush(body);
                // In bands, each under the spans the raster engine shares out
                // to its thread pool: every moon's picture is made on the first
                // frame it shows, which is the window's first.
                drawInRowBands(p, QRectF(-side / 2.0, -side / 2.0, side, side),
                               [&] { p.drawEllipse(QPointF(0, 0), l, l); }, kShapeBandRows);
            },
            1.0);
    });
    // Kept out of the body's picture because its opacity changes with every frame; baked in, it
    // would need a picture for each twinkle value.
    drawMoonHighlight(painter, m.position, m.radius, 0.8 * m.twinkle * m.depth);
}

// The numeral of a moon in front, at full reveal, drawn once per numeral,
// colour and size step (6 % apart) and scaled to the moon's size; each frame
// blits it at the reveal's opacity.
void moonNumeral(QPainter& painter, const OrbitingMoonData& moon, const MoonLook& m, double reveal) {
    // Steps are even in the logarithm, so neighbouring sizes differ by a ratio rather than by
    // pixels. Radius 20.5 has logarithm 3.02, which is step 50, and exp(3.0) rounds to 20: the
    // picture is made for 20 and scaled by 1.025. Radii below 1 count as 1 here, so the logarithm
    // is not negative.
    constexpr double kSizeStep = 0.06;
    const int step = static_cast<int>(std::lround(std::log(std::max(1.0, m.radius)) / kSizeStep));
    const int l = std::max(1, static_cast<int>(std::lround(std::exp(step * kSizeStep))));
    const int side = 2 * l + 2;
    // The reveal is not part of the key: the picture is made at full strength and the reveal is
    // passed as the opacity of the blit.
    const QByteArray name = QByteArray("moonNumeral:") + QByteArray::fromStdString(moon.numeral) + ':' +
                            QByteArray::number(l) + ':' + QByteArray::number(moon.color, 16);
    // The save and restore keep the shift, the scale and the switched-off antialiasing from
    // reaching whatever is drawn next.
    painter.save();
    painter.translate(m.position);
    painter.scale(m.radius / l, m.radius / l);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The picture is clear at its edges: drawn without antialiasing, a row
    // is one span and the bands stay off the raster thread pool.
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawInRowBands(painter, QRectF(-side / 2.0 - 1, -side / 2.0 - 1, side + 2, side + 2), [&] {
    sprite::drawCachedPicture(
        painter, QPointF(0, 0), name, QSize(side, side),
        [&moon, l](QPainter& p) {
            const QString text = QString::fromStdString(moon.numeral);
            const double n = 1.4 * l * numeralLengthFactor(moon.numeral);
            // The box serves only to centre the text on the origin. It is wider than the picture,
            // and the flags let long text run on; the circular clip below does the cutting.
            const QRectF box(-2.0 * l, -1.0 * l, 4.0 * l, 2.0 * l);
            const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
            QPainterPath clip;
            clip.addEllipse(QPointF(0, 0), 0.95 * l, 0.95 * l);
            // Holds glow, shadows and text inside 0.95 of the radius. This also keeps the
            // picture's edges clear, which drawing it without antialiasing relies on.
            p.setClipPath(clip);
            // Glow, then the two shadows, then the numeral itself.
            blur::drawText(p, box, flags, text, moonNumeralFont(n, 400, 1.0), 0.12 * l, colorAt(moon.color, 0.7));
            // Smaller and heavier than the glow's font. Both shadows use this same font and box,
            // so they lie exactly beneath the numeral.
            const QFont front = moonNumeralFont(0.9 * n, 600, 0.5);
            blur::drawText(p, box, flags, text, front, sigmaForBlurRadius(0.2 * l), colorAt(moon.color, 0.9));
            blur::drawText(p, box, flags, text, front, sigmaForBlurRadius(1.5), colorAt(kBlack, 0.3));
            p.setFont(front);
            p.setPen(colorAt(kWhite, 0.95));
            p.drawText(box, flags, text);
            // The rim tint only colours what is already there.
            QRadialGradient rim(QPointF(0, 0), 0.95 * l);
            rim.setColorAt(0, Qt::transparent);
            rim.setColorAt(0.65, Qt::transparent);
            rim.setColorAt(0.88, colorAt(moon.color, 0.07));
            rim.setColorAt(1.0, colorAt(moon.color, 0.18));
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            p.setPen(Qt::NoPen);
            p.setBrush(rim);
            p.drawEllipse(QPointF(0, 0), 0.95 * l, 0.95 * l);
        },
        reveal);
    });
    painter.restore();
}

// The first disc's 4 and 3.5 are also the reach and sigma by which OrbitingMoonsPainter::paint
// sizes its glow canvas for this moon; they must stay equal.
void dysnomiaGlows(QPainter& painter, QPointF c, double l, double sa) {
    softDisc(painter, c, 4 * l, 3.5 * l, colorAt(0xFFFF0000, 0.15 * sa));
    softDisc(painter, c, 2.5 * l, 2 * l, colorAt(0xFF8B0000, 0.25 * sa));
    softDisc(painter, c, 1.5 * l, 0.8 * l, colorAt(0xFF8B0000, 0.35 * sa));
}

// The dark body, its red rim and a spot.
void dysnomiaBody(QPainter& painter, QPointF c, double l, double sa) {
    // The body is opaque whatever `sa` is; only the rim and the spot follow the twinkle and the
    // depth.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFF0A0A0A));
    painter.drawEllipse(c, l, l);
    // Clear up to 0.85 of its radius, so the tint forms a ring from about 0.87 l outwards and
    // reaches slightly past the body's edge.
    QRadialGradient rim(c, 1.02 * l);
    rim.setColorAt(0, Qt::transparent);
    rim.setColorAt(0.85, Qt::transparent);
    rim.setColorAt(1.0, colorAt(0xFF8B0000, 0.6 * sa));
    painter.setBrush(rim);
    painter.drawEllipse(c, 1.02 * l, 1.02 * l);
    painter.setBrush(Qt::NoBrush);
    softDisc(painter, c + QPointF(-0.3 * l, -0.3 * l), 0.15 * l, 0.1 * l, colorAt(0xFF330000, 0.4 * sa));
}

}  // namespace

// Drawn smoothly scaled at its strength on every frame, the highlights cost
// about as much as all the moons' glows drawn on their canvas; from a picture
// kept at full strength each is one plain blend at the twinkle's.
void drawMoonHighlight(QPainter& painter, QPointF centre, double l, double opacity) {
    // Rounded to half pixels like the body, so one picture serves many frames. For r = 10 the blur
    // reaches 0.25 * 10 + 3 * 2 = 8.5 pixels, and the side of 24 gives 12 on each side of the
    // middle.
    const double r = std::max(0.5, std::round(l * 2) / 2);
    // Room for the blur: a scaled sprite reaches 0.8 body radii, the kit's
    // exact one 0.85 and two pixels.
    const int side = 2 * static_cast<int>(std::ceil(0.9 * r)) + 6;
    // Uses the exact radius, not the rounded one: only the picture's size moves in steps, while
    // the spot keeps its place on the body.
    const QPointF spot = centre + QPointF(-0.35 * l, -0.35 * l);
    inBands(painter, spot, side, [&] {
        // The size alone names the picture, since each highlight is the same white disc; the
        // strength comes in as the blit's opacity.
        sprite::drawCachedPicture(
            painter, spot, QByteArray("moonHighlight:") + QByteArray::number(r), QSize(side, side),
            [r](QPainter& p) { softDisc(p, QPointF(0, 0), 0.25 * r, 0.2 * r, QColor(Qt::white)); }, opacity);
    });
}

// Draws glows and body straight onto the painter, without a reduced canvas. Written as a negated
// comparison, the test turns away a radius that is not a number as well as zero and negative ones.
void drawDysnomia(QPainter& painter, QPointF c, double l, double s, double a) {
    if (!(l > 0)) return;
    dysnomiaGlows(painter, c, l, s * a);
    dysnomiaBody(painter, c, l, s * a);
}

// For nebulae drawn on their own. paintStarField calls paintSoft instead, so that they share a
// canvas with the sun.
void NebulaPainter::paint(QPainter& painter, QSizeF area) const {
    if (!drawable(area) || !nebulae_) return;
    LowResCanvas canvas(areaRect(area), kHazeDownscale);
    paintSoft(*canvas.painter(), area);
    canvas.compose(painter);
}

void NebulaPainter::paintSoft(QPainter& p, QSizeF area) const {
    if (!drawable(area) || !nebulae_) return;
    for (const NebulaData& nebula : *nebulae_) {
        // The pulse moves size and opacity together: from 0.8 to 1.0 of the nebula's radius and
        // from 0.04 to 0.12 in opacity.
        const double s = std::sin(nebula.phase + kTau * value_);
        const QPointF centre(nebula.x * area.width(), nebula.y * area.height());
        // Largest and faintest first. With radius 0.1, width 1000 and s = 1, the outer disc is 190
        // pixels at opacity 0.03 and the inner one 100 pixels at 0.12.
        for (int k = 3; k >= 0; --k) {
            const double radius = nebula.radius * (0.9 + 0.1 * s) * area.width() * (1 + 0.3 * k);
            softDisc(p, centre, radius, radius / 2, colorAt(nebula.color, (0.08 + 0.04 * s) / (k + 1)));
        }
    }
}

namespace {
constexpr std::uint32_t kSunBase = 0xFFFFF8E1;
}  // namespace

void DistantSunPainter::paint(QPainter& painter, QSizeF area) const {
    if (!drawable(area)) return;
    LowResCanvas haze(areaRect(area), kHazeDownscale);
    paintSoft(*haze.painter(), area);
    haze.compose(painter);
    paintSharp(painter, area);
}

// The painter may be that of a reduced canvas shared with other shapes, since coordinates stay
// those of the sky. The order puts the inner glow over the rays that start at the sun's centre.
void DistantSunPainter::paintSoft(QPainter& h, QSizeF area) const {
    if (!drawable(area)) return;
    paintCorona(h, area);
    paintFlaresAndRays(h, area);
    paintInnerGlow(h, area);
}

// Swings between 0.8 and 1.0, once per run of the twinkle.
double DistantSunPainter::strength() const { return 0.9 + 0.1 * std::sin(kTau * twinkle_); }

void DistantSunPainter::paintCorona(QPainter& h, QSizeF area) const {
    if (!drawable(area)) return;
    const QPointF sun = sunCentre(area);
    // The radius of the sun's disc, 18 pixels on an area 1000 wide, and the unit for its rays,
    // flares and glows. The other sun methods repeat the formula, so a change must reach all of
    // them.
    const double g = 0.018 * area.width();
    const double p = strength();
    constexpr std::uint32_t base = kSunBase;
    // Nine discs from 79 g down to 15 g. Their opacities fall off as 1/(k + 1), so the overlapping
    // discs add up to a glow that fades outwards.
    for (int k = 8; k >= 0; --k) {
        const double radius = (15 + 8 * k) * g;
        softDisc(h, sun, radius, 0.6 * radius, colorAt(base, 0.012 * p / (k + 1)));
    }
    // Reaches 1.2 times the shorter side; beyond that the last, transparent stop goes on, so
    // filling the whole area leaves the rest untouched.
    QRadialGradient tint(sun, 1.2 * std::min(area.width(), area.height()));
    tint.setColorAt(0, colorAt(0xFFFFF3E0, 0.04 * p));
    tint.setColorAt(0.3, colorAt(0xFFFFE0B2, 0.02 * p));
    tint.setColorAt(1.0, Qt::transparent);
    h.fillRect(areaRect(area), tint);
}

void DistantSunPainter::paintFlaresAndRays(QPainter& h, QSizeF area) const {
    if (!drawable(area)) return;
    const QPointF sun = sunCentre(area);
    const double g = 0.018 * area.width();
    const double p = strength();
    constexpr std::uint32_t base = kSunBase;
    constexpr double sizes[5] = {0.4, 0.25, 0.6, 0.2, 0.35};
    constexpr std::uint32_t colors[5] = {0xFFFFEB3B, 0xFFFF9800, 0xFFE1BEE7, 0xFF81D4FA, 0xFFFFCC80};
    // One entry per flare spot, indexed below without a check, so it must hold at least as many
    // entries as the tables above.
    const std::vector<bool> shown = flareSpotsInside(area);
    for (int i = 0; i < 5; ++i) {
        if (!shown[static_cast<std::size_t>(i)]) continue;
        const QPointF spot = flareSpotCentre(area, i);
        // The strength scales the size here and the opacity below, so a flare shrinks as it dims.
        const double z = sizes[i] * g * p;
        softDisc(h, spot, 3 * z, 2 * z, colorAt(colors[i], 0.15 * p));
        softDisc(h, spot, z, z, colorAt(colors[i], 0.25 * p));
    }

    // The rays: thin blurred strokes, blurred together on a small canvas.
    QRectF raysBox;
    std::vector<std::pair<QPointF, QPointF>> rays;
    for (int j = 0; j < 12; ++j) {
        // Twelve rays 30 degrees apart, which drift together by 0.3 radians, about 17 degrees,
        // while the twinkle runs from 0 to 1.
        const double alpha = kTau * j / 12 + 0.3 * twinkle_;
        // Between 12 g and 28 g. The factor 3 on the angle makes long and short rays alternate
        // around the sun instead of all stretching at once.
        const double length = (20 + 8 * std::sin(3 * alpha + 4 * twinkle_)) * g;
        const QPointF end = sun + length * QPointF(std::cos(alpha), std::sin(alpha));
        rays.emplace_back(sun, end);
        // A ray pointing left or up gives a rectangle of negative width or height; it is
        // normalized before it joins the box.
        raysBox = raysBox.united(QRectF(sun, end).normalized());
    }
    const double raySigma = 0.5 * g;
    // Three sigmas of margin leave room for the blur to fade out. Cut to the area, the box can
    // come out empty; the painter is then null and the rays are skipped.
    LowResCanvas raysCanvas(raysBox.adjusted(-3 * raySigma, -3 * raySigma, 3 * raySigma, 3 * raySigma)
                                .intersected(areaRect(area)),
                            kStrokeDownscale);
    if (QPainter* r = raysCanvas.painter()) {
        for (const auto& [from, to] : rays) {
            const QGradientStops stops = {{0.0, colorAt(base, 0.08 * p)},
                                          {0.4, colorAt(base, 0.02 * p)},
                                          {1.0, Qt::transparent}};
            strokeLine(*r, from, to, 0.3 * g, acrossBox(from, to, stops));
        }
        // One blur for all the rays, and it must come before the compose. `h` may itself belong to
        // a reduced canvas; both use the sky's coordinates, so nothing needs converting.
        raysCanvas.blur(raySigma);
        raysCanvas.compose(h);
    }
}

void DistantSunPainter::paintInnerGlow(QPainter& h, QSizeF area) const {
    if (!drawable(area)) return;
    const QPointF sun = sunCentre(area);
    const double g = 0.018 * area.width();
    const double p = strength();
    constexpr std::uint32_t base = kSunBase;
    // From 6.3 g at a fifth of the strength down to 1.5 g at the full 0.2 p, so the glow is
    // brightest close around the disc.
    for (int k = 4; k >= 0; --k) {
        const double radius = (1.5 + 1.2 * k) * g;
        softDisc(h, sun, radius, 0.4 * radius, colorAt(base, 0.2 * p / (k + 1)));
    }
}

// Goes on the full-resolution painter after the haze is composed, or the haze would veil the disc.
void DistantSunPainter::paintSharp(QPainter& painter, QSizeF area) const {
    if (!drawable(area)) return;
    const QPointF sun = sunCentre(area);
    const double g = 0.018 * area.width();
    // The same pulse as strength(); the two must agree, or the core would beat apart from the
    // corona.
    const double p = 0.9 + 0.1 * std::sin(kTau * twinkle_);
    // The disc's own colours are opaque and constant. Only the small white core drawn after it
    // follows the pulse.
    sprite::drawGradientDisc(painter, sun, g,
                             {{0.0, QColor(Qt::white)},
                              {0.3, QColor::fromRgba(0xFFFFFDE7)},
                              {0.7, QColor::fromRgba(0xFFFFEB3B)},
                              {1.0, QColor::fromRgba(0xFFFF9800)}});
    softDisc(painter, sun, 0.4 * g, 0.2 * g, colorAt(kWhite, 0.95 * p));
}

void StarClusterPainter::paint(QPainter& painter, QSizeF area) const {
    if (!drawable(area) || !clusters_) return;
    for (const StarClusterData& cluster : *clusters_) {
        // Seeded anew on every paint, so the cluster's stars stay in place.
        RandomSource random(static_cast<std::uint64_t>(cluster.seed));
        const QPointF centre(cluster.x * area.width(), cluster.y * area.height());
        for (int j = 0; j < cluster.starCount; ++j) {
            // Five numbers per star, drawn in a fixed order. An added, dropped or swapped draw
            // would move the stars of every cluster, because each star takes up the sequence where
            // the last one left it.
            const double r1 = random.nextDouble();
            const double r2 = random.nextDouble();
            const double r3 = random.nextDouble();
            const double r4 = random.nextDouble();
            const double r5 = random.nextDouble();
            // The product of two random numbers crowds the stars towards the middle: two halves
            // give a quarter of the cluster's radius.
            const double distance = r1 * r2 * cluster.radius * area.width();
            // The same turn is added to each star's angle, so the cluster rotates as one; a speed
            // of 1 makes one full turn per run of the twinkle.
            const double angle = kTau * r3 + kTau * cluster.rotationSpeed * twinkle_;
            const double s = std::sin(kTau * twinkle_ * (r5 + 1) + j);
            const QPointF at = centre + distance * QPointF(std::cos(angle), std::sin(angle));
            softDisc(painter, at, r4 + 0.3, 1.0, colorAt(kWhite, (0.5 + 0.5 * s) * cluster.brightness * 0.6));
        }
    }
}

void StarFieldPainter::paint(QPainter& painter, QSizeF area) const {
    if (!drawable(area) || !stars_) return;
    for (const StarData& star : *stars_) {
        const double s = std::sin(kTau * star.twinkleSpeed * twinkle_ + star.twinklePhase);
        const std::uint32_t color = lerpColor(kWhite, 0xFFB388FF, star.tint);
        // The sine is first brought to 0..1, so a star dims to 0.3 of its brightness at the lowest
        // and does not go out.
        const double a = star.brightness * (0.3 + 0.7 * (s + 1) / 2);
        const QPointF at(star.x * area.width(), star.y * area.height());
        // In pixels, not scaled with the area as the positions are. A wide faint glow, a tighter
        // one and a sharp core are laid over each other in multiples of it.
        const double u = star.size;
        softDisc(painter, at, 3 * u, 2 * u, colorAt(color, 0.2 * a));
        softDisc(painter, at, 1.5 * u, u, colorAt(color, 0.5 * a));
        sprite::drawDisc(painter, at, 0.5 * u, colorAt(color, a));
    }
}

namespace starfield {
// One constellation's frame values: where its stars are and how it shines.
struct ConstellationLook {
    // Borrowed, like the pattern: the records must stay in place for as long as the look is used.
    const ConstellationData* record = nullptr;
    const ConstellationPattern* pattern = nullptr;
    // In pixels, with the order and count of the pattern's stars, so one index serves both lists.
    std::vector<QPointF> placed;
    QPointF centre;
    double size = 0;  // Z
    // Already includes the highlight's pulse, so the drawing functions must not apply that again.
    double brightness = 0;  // b
    bool highlighted = false;
    std::uint32_t highlight = 0;  // K
    // From 0 to 1; it and the highlight colour matter only when `highlighted` is set.
    double emphasis = 0;  // e
};
}  // namespace starfield

using starfield::ConstellationLook;

namespace {


// Gathers what the glow and line passes share. `w` runs from 0 to 1 and drives the two highlighted
// constellations against each other: pisces peaks at 0, aquarius at 1, each dimming to 0.6 of its
// brightness while the other peaks.
ConstellationLook constellationLook(const ConstellationData& record, const ConstellationPattern& pattern,
                                    double brightness, double w, QSizeF area) {
    ConstellationLook look;
    look.record = &record;
    look.pattern = &pattern;
    look.brightness = brightness;
    const double wc = 1 - w;
    if (record.name == "pisces") {
        look.highlighted = true;
        look.highlight = lerpColor(0xFFFFD700, 0xFFFF8C00, wc);
        look.emphasis = wc;
        look.brightness *= 0.6 + 0.4 * wc;
    } else if (record.name == "aquarius") {
        look.highlighted = true;
        look.highlight = lerpColor(0xFF87CEEB, 0xFFE0FFFF, w);
        look.emphasis = w;
        look.brightness *= 0.6 + 0.4 * w;
    }
    look.size = record.scale * area.width();
    look.centre = QPointF(record.x * area.width(), record.y * area.height());
    for (const ConstellationStarData& star : pattern.stars)
        look.placed.push_back(transformPoint(star.x, star.y, look.centre, look.size, record.rotation));
    return look;
}

// A highlighted constellation's stars gain up to half again at full emphasis; the others keep the
// plain product.
double starOpacity(const ConstellationLook& c, const ConstellationStarData& star) {
    const double o = magnitudeToOpacity(star.magnitude) * c.brightness;
    return c.highlighted ? o * (1 + 0.5 * c.emphasis) : o;
}

// Only the highlighted mix moves with the animation, so only it is stepped to limit the cached
// sprites; a plain spectral colour is constant for its star.
std::uint32_t starColor(const ConstellationLook& c, const ConstellationStarData& star) {
    const std::uint32_t color = spectralColor(star.spectralClass);
    return c.highlighted ? steppedColor(lerpColor(color, c.highlight, 0.6 * c.emphasis)) : color;
}

// The soft parts of a constellation: its halo and its stars' glows.
void constellationGlows(QPainter& glow, const ConstellationLook& c, bool halo = true, bool stars = true) {
    const double e = c.emphasis;
    if (c.highlighted && halo) {
        // The halo grows from 0.6 to 1.0 of the constellation's size with the emphasis. Its
        // opacity is a multiple of the emphasis, so it vanishes entirely at 0.
        const double o = c.size * (0.6 + 0.4 * e);
        for (int i = 3; i >= 0; --i)
            softDisc(glow, c.centre, (1 + 0.3 * i) * o, 0.4 * o, colorAt(steppedColor(c.highlight), 0.08 * e / (i + 1)));
    }
    if (!stars) return;
    const double q = 0.018 * c.size;
    // Extra stars that some patterns have, drawn smaller and fainter than the main ones. They are
    // not in `placed`, so connections can't refer to them, and they keep their spectral colour
    // even under a highlight.
    if (c.pattern->clusterStars) {
        for (const ConstellationStarData& star : *c.pattern->clusterStars) {
            const QPointF at = transformPoint(star.x, star.y, c.centre, c.size, c.record->rotation);
            const double o = magnitudeToOpacity(star.magnitude) * c.brightness * 0.8;
            const double z = magnitudeToSize(star.magnitude) * 0.7 * q;
            softDisc(glow, at, 2.5 * z, 2 * z, colorAt(spectralColor(star.spectralClass), 0.3 * o));
        }
    }
    for (std::size_t i = 0; i < c.placed.size(); ++i) {
        const ConstellationStarData& star = c.pattern->stars[i];
        const double o = starOpacity(c, star);
        const double z = magnitudeToSize(star.magnitude) * q;
        const std::uint32_t color = starColor(c, star);
        softDisc(glow, c.placed[i], 3.5 * z, 2.5 * z, colorAt(color, 0.2 * o));
        softDisc(glow, c.placed[i], 1.8 * z, 1.2 * z, colorAt(color, 0.5 * o));
    }
}

// The sharp parts: lines, cores and sparkles.
void constellationLinesAndCores(QPainter& painter, const ConstellationLook& c, bool lines = true, bool cores = true) {
    const double e = c.emphasis;
    const int count = static_cast<int>(c.placed.size());
    for (const StarConnection& line : c.pattern->connections) {
        if (!lines) break;
        // Connections are indices into the pattern's stars; one that points outside the list is
        // skipped rather than read out of bounds.
        if (line.from < 0 || line.to < 0 || line.from >= count || line.to >= count) continue;
        std::uint32_t color = lerpColor(spectralColor(c.pattern->stars[line.from].spectralClass),
                                        spectralColor(c.pattern->stars[line.to].spectralClass), 0.5);
        // A highlighted constellation's lines rise to 1.8 times this at full emphasis, while their
        // colour moves halfway to the highlight.
        double opacity = 0.24 * c.brightness;
        if (c.highlighted) {
            color = lerpColor(color, c.highlight, 0.5 * e);
            opacity *= 1 + 0.8 * e;
        }
        strokeLine(painter, c.placed[line.from], c.placed[line.to], 0.6, colorAt(color, opacity));
    }
    if (!cores) return;
    const double q = 0.018 * c.size;
    if (c.pattern->clusterStars) {
        for (const ConstellationStarData& star : *c.pattern->clusterStars) {
            const QPointF at = transformPoint(star.x, star.y, c.centre, c.size, c.record->rotation);
            const double o = magnitudeToOpacity(star.magnitude) * c.brightness * 0.8;
            const double z = magnitudeToSize(star.magnitude) * 0.7 * q;
            sprite::drawDisc(painter, at, 0.8 * z, colorAt(spectralColor(star.spectralClass), 0.7 * o));
        }
    }
    for (std::size_t i = 0; i < c.placed.size(); ++i) {
        const ConstellationStarData& star = c.pattern->stars[i];
        const double o = starOpacity(c, star);
        const double z = magnitudeToSize(star.magnitude) * q;
        sprite::drawDisc(painter, c.placed[i], 0.6 * z, colorAt(starColor(c, star), 0.9 * o));
        // Bright stars sparkle in white: magnitude 0 gives 0.7 of the star's opacity, magnitude 1
        // gives 0.35, and it reaches 0 at magnitude 2, so there is no jump at the limit. In a
        // highlighted constellation each star sparkles, by the emphasis instead of the magnitude.
        if (star.magnitude < 2 || c.highlighted) {
            const QColor sparkle = c.highlighted ? colorAt(steppedColor(c.highlight), o * 0.8 * e * 0.7)
                                                 : colorAt(kWhite, o * (2 - star.magnitude) / 2 * 0.7);
            softDisc(painter, c.placed[i], 0.3 * z, 0.2 * z, sparkle);
        }
    }
}

}  // namespace

// Between 0.15 and 0.35, with the record's phase setting the constellations out of step.
double ConstellationPainter::baseBrightness(const ConstellationData& record, double twinkle) {
    return 0.25 + 0.1 * std::sin(record.phase + kTau * twinkle);
}

// The same curve as PlanetPainter::light(), so with one shared planet value aquarius peaks when
// the planet is lightest and pisces when it is darkest.
double ConstellationPainter::highlightValue(double planet) { return (std::sin(kTau * planet) + 1) / 2; }

// Must list the same names as the branches in constellationLook, because the callers treat the
// lines of these constellations as changing from frame to frame.
bool ConstellationPainter::isHighlighted(const ConstellationData& record) {
    return record.name == "pisces" || record.name == "aquarius";
}

// `halo` and `stars` each draw that part alone; another value draws both. A record without a known
// pattern draws nothing.
void ConstellationPainter::paintGlows(QPainter& canvas, QSizeF area, const ConstellationData& record, double brightness,
                                      double w, GlowParts parts) {
    if (!drawable(area)) return;
    const ConstellationPattern* pattern = findConstellationPattern(record.name);
    if (!pattern) return;
    constellationGlows(canvas, constellationLook(record, *pattern, brightness, w, area), parts != GlowParts::stars,
                       parts != GlowParts::halo);
}

// Reads the constellations without a null test, so callers check first. Records without a pattern
// are left out and the rest keep their order.
std::vector<ConstellationLook> ConstellationPainter::drawableLooks(QSizeF area, double w) const {
    std::vector<ConstellationLook> result;
    for (const ConstellationData& record : *constellations_) {
        const ConstellationPattern* pattern = findConstellationPattern(record.name);
        if (!pattern) continue;
        result.push_back(constellationLook(record, *pattern, baseBrightness(record, twinkle_), w, area));
    }
    return result;
}

void ConstellationPainter::paint(QPainter& painter, QSizeF area) const {
    if (!drawable(area) || !constellations_) return;
    const double w = highlightValue(planet_);
    const std::vector<ConstellationLook> looks = drawableLooks(area, w);
    if (looks.empty()) return;
    // Every halo and glow on one reduced canvas beneath the lines and cores:
    // soft shapes need no full resolution.
    LowResCanvas glows(areaRect(area), kGlowDownscale);
    for (const ConstellationLook& look : looks) constellationGlows(*glows.painter(), look);
    glows.compose(painter);
    paintSharpLooks(painter, area, looks, w);
}

// Leaves out the glows, which belong beneath and are the caller's to draw. linesFromPicture
// returns true when it has put a constellation's lines on the painter itself; false makes them be
// drawn here, and an empty callback means all of them are.
void ConstellationPainter::paintSharp(QPainter& painter, QSizeF area, const LinesFromPicture& linesFromPicture) const {
    if (!drawable(area) || !constellations_) return;
    const double w = highlightValue(planet_);
    const std::vector<ConstellationLook> looks = drawableLooks(area, w);
    if (!linesFromPicture) {
        paintSharpLooks(painter, area, looks, w);
        return;
    }
    for (const ConstellationLook& look : looks) {
        // The callback isn't asked about highlighted constellations: their line colour and opacity
        // move with the emphasis.
        const bool drawn = !look.highlighted && linesFromPicture(*look.record, look.brightness);
        constellationLinesAndCores(painter, look, !drawn, true);
        if (look.record->name == "pisces") paintPiscesToAquarius(painter, area, look.placed, w);
    }
}

// Draws the lines alone, the part that linesFromPicture may supply. Highlighted records are
// refused, so the fixed highlight value of 0 passed on has no effect.
void ConstellationPainter::paintLinesOf(QPainter& painter, QSizeF area, const ConstellationData& record,
                                        double brightness) {
    if (!drawable(area) || isHighlighted(record)) return;
    const ConstellationPattern* pattern = findConstellationPattern(record.name);
    if (!pattern) return;
    constellationLinesAndCores(painter, constellationLook(record, *pattern, brightness, 0.0, area), true, false);
}

void ConstellationPainter::paintSharpLooks(QPainter& painter, QSizeF area, const std::vector<ConstellationLook>& looks,
                                           double w) const {
    for (const ConstellationLook& look : looks) {
        constellationLinesAndCores(painter, look);
        if (look.record->name == "pisces") paintPiscesToAquarius(painter, area, look.placed, w);
    }
}

void ConstellationPainter::paintPiscesToAquarius(QPainter& painter, QSizeF area, const std::vector<QPointF>& pisces,
                                                 double w) const {
    const auto record = std::find_if(constellations_->begin(), constellations_->end(),
                                     [](const ConstellationData& c) { return c.name == "aquarius"; });
    const ConstellationPattern* pattern = findConstellationPattern("aquarius");
    // Without both constellations there is no path to draw, and an empty aquarius would make the
    // `j % m` below divide by zero.
    if (record == constellations_->end() || !pattern || pattern->stars.empty() || pisces.empty()) return;
    std::vector<QPointF> aquarius;
    for (const ConstellationStarData& star : pattern->stars)
        aquarius.push_back(transformAquariusPoint(*record, star.x, star.y, area.width(), area.height()));
    const std::size_t n = pisces.size();
    const std::size_t m = aquarius.size();
    for (std::size_t j = 0; j < n; ++j) {
        for (int k = 0; k < 2; ++k) {
            // Two dots per star, half a path apart: with n = 4, j = 1, k = 1 and a twinkle of 0.2,
            // phi is 0.25 + 0.5 + 0.1 = 0.85. A whole run of the twinkle moves a dot by half a
            // path, onto its partner's starting place, so the wrap from 1 to 0 doesn't show.
            const double phi = std::fmod(static_cast<double>(j) / n + 0.5 * k + 0.5 * twinkle_, 1.0);
            // Zero at both ends of the path, so dots fade in and out instead of popping. `w` lifts
            // the peak from 0.18 to 0.9.
            const double a = std::sin(std::numbers::pi * phi) * (0.8 * w + 0.2) * 0.9;
            const std::uint32_t color = steppedColor(lerpColor(0xFFFFD700, 0xFF00CED1, phi));
            // When pisces has more stars than aquarius, the targets are used again from the first.
            const QPointF at = pisces[j] + phi * (aquarius[j % m] - pisces[j]);
            softDisc(painter, at, 2, 2.5, colorAt(color, 0.6 * a));
            sprite::drawDisc(painter, at, 0.8, colorAt(color, a));
        }
    }
}

void OrbitingMoonsPainter::paint(QPainter& painter, QSizeF area) const {
    if (!drawable(area) || !moons_) return;
    std::vector<std::pair<const OrbitingMoonData*, MoonLook>> shown;
    QRectF glowBox;
    for (const OrbitingMoonData& moon : *moons_) {
        const MoonPlace place = moonPlace(moon, orbit_, area);
        // Each call paints one layer: the moons on the side of the planet that `behind_` names.
        if (place.behind != behind_ || !moonOnScreen(place.position, area)) continue;
        const MoonLook look = moonLook(moon, place, twinkle_, area);
        shown.emplace_back(&moon, look);
        // Must equal the widest disc in moonGlows and dysnomiaGlows, in multiples of the radius;
        // smaller values would cut the glows off at the canvas's edge.
        const double reach = moon.index == kDysnomiaIndex ? 4 : 3.5;
        const double sigma = moon.index == kDysnomiaIndex ? 3.5 : 3;
        glowBox = glowBox.united(discBounds(look.position, reach * look.radius, sigma * look.radius));
    }
    if (shown.empty()) return;
    // The soft glows of all the layer's moons go beneath their bodies.
    LowResCanvas glows(glowBox.intersected(areaRect(area)), kHazeDownscale);
    // Null when no glow meets the area. The bodies below are still drawn.
    if (QPainter* g = glows.painter()) {
        for (const auto& [moon, look] : shown) {
            if (moon->index == kDysnomiaIndex) {
                dysnomiaGlows(*g, look.position, look.radius, look.twinkle * look.depth);
            } else {
                moonGlows(*g, *moon, look);
            }
        }
        glows.compose(painter);
    }
    for (const auto& [moon, look] : shown) {
        if (moon->index == kDysnomiaIndex) {
            dysnomiaBody(painter, look.position, look.radius, look.twinkle * look.depth);
            continue;
        }
        moonBody(painter, *moon, look);
        // The numeral fades in over the top quarter of the twinkle: nothing at 0.75, 0.6 at a
        // twinkle of 0.9, full at 1. Moons behind the planet show none.
        if (!behind_ && look.twinkle > 0.75) moonNumeral(painter, *moon, look, (look.twinkle - 0.75) / 0.25);
    }
}

double PlanetPainter::light() const { return (std::sin(kTau * planet_) + 1) / 2; }

void PlanetPainter::paint(QPainter& painter, QSizeF area) const { paintLit(painter, area, light()); }

// `c` is the planet's light, from 0 for its dark colours to 1 for the pale ones. It needs no
// painter state, so a caller can ask for a given light directly.
void PlanetPainter::paintLit(QPainter& painter, QSizeF area, double c) {
    if (!drawable(area)) return;
    const QPointF q = planetCentre(area);
    const double r = planetRadius(area);
    const std::uint32_t light = lerpColor(0xFF2D1B4E, 0xFFF3E5F5, c);
    const std::uint32_t mid = lerpColor(0xFF1A0F2E, 0xFFE1BEE7, c);
    const std::uint32_t dark = lerpColor(0xFF0D0816, 0xFFCE93D8, c);
    // Stepped because it tints cached sprites; the three body colours above go straight into a
    // gradient and can move freely.
    const std::uint32_t glow = steppedColor(lerpColor(0xFF7C4DFF, kWhite, c));
    const double f = 0.8 + 0.4 * c;

    // Sized for the widest disc of the loop below, k = 5, with radius 1.75 r and sigma 0.3 of
    // that. The two must change together, or the outer glow is cut off.
    LowResCanvas atmosphere(discBounds(q, 1.75 * r, 0.3 * 1.75 * r).intersected(areaRect(area)), kHazeDownscale);
    if (QPainter* a = atmosphere.painter()) {
        for (int k = 5; k >= 0; --k) {
            const double radius = r * (1 + 0.15 * k);
            softDisc(*a, q, radius, 0.3 * radius, colorAt(glow, (0.03 + 0.05 * c) * f / (k + 1)));
        }
        softDisc(*a, q, 1.05 * r, 0.1 * r, colorAt(glow, (0.15 + 0.15 * c) * f));
        atmosphere.compose(painter);
    }

    // Centred up and to the left, like the moons' shading; the far rim lies beyond the last stop
    // and stays dark.
    QRadialGradient body(q + QPointF(-0.3 * r, -0.3 * r), r);
    body.setColorAt(0, QColor::fromRgba(light));
    body.setColorAt(0.5, QColor::fromRgba(mid));
    body.setColorAt(1.0, QColor::fromRgba(dark));
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    // In bands, as the moons' bodies: drawn plainly on the window's first frame.
    drawInRowBands(painter, QRectF(q.x() - r, q.y() - r, 2 * r, 2 * r).intersected(areaRect(area)),
                   [&] { painter.drawEllipse(q, r, r); }, kShapeBandRows, 1);
    painter.setBrush(Qt::NoBrush);

    const std::uint32_t craterColor = steppedColor(lerpColor(0xFF1A0F2E, 0xFFCE93D8, c));
    for (const Crater& crater : planetCraters(area)) {
        if (!crater.drawn) continue;
        softDisc(painter, crater.centre, crater.radius, 0.5 * crater.radius, colorAt(craterColor, 0.3 - 0.15 * c));
    }

    // Bands and terminator: thin blurred strokes over the top of the planet,
    // blurred together.
    const double sigma = 0.02 * r;
    // Three sigmas for the blur plus the widest pen: 9 pixels for a radius of 100.
    const double reach = 3 * sigma + 0.03 * r;
    // Holds the arc, whose ends lie about 0.81 r to either side and 0.59 r above the centre, and
    // the first band, 0.6 r above it and 0.8 r to either side.
    const QRectF strokes = QRectF(q.x() - 0.82 * r, q.y() - r, 1.64 * r, 0.42 * r)
                               .adjusted(-reach, -reach, reach, reach)
                               .intersected(areaRect(area));
    LowResCanvas canvas(strokes, kStrokeDownscale);
    if (QPainter* s = canvas.painter()) {
        const std::uint32_t band = lerpColor(0xFF3D2066, 0xFFB39DDB, c);
        const std::vector<bool> drawn = planetBandsDrawn(area);
        for (int j = 0; j < 4; ++j) {
            if (!drawn[static_cast<std::size_t>(j)]) continue;
            const double y = q.y() - 0.6 * r + 0.25 * r * j;
            // Half the chord at this height, so a band ends on the planet's rim: for r = 100 the
            // first band is 60 above the centre and h is 80. The max keeps the root from a
            // negative number.
            const double h = std::sqrt(std::max(0.0, r * r - (y - q.y()) * (y - q.y())));
            QPainterPath path(QPointF(q.x() - h, y));
            path.quadTo(QPointF(q.x(), y + 0.02 * r), QPointF(q.x() + h, y));
            s->setPen(QPen(colorAt(band, 0.15), 0.02 * r));
            s->drawPath(path);
        }
        QPainterPath arc;
        const QRectF circle(q.x() - r, q.y() - r, 2 * r, 2 * r);
        // Qt's angles run counter-clockwise in degrees: -0.8π clockwise is 144°.
        arc.arcMoveTo(circle, 144);
        // The negative sweep runs clockwise over the top, from 144 to 36 degrees. Without the
        // arcMoveTo before it, a straight line would join the path's origin to the arc.
        arc.arcTo(circle, 144, -108);
        s->setPen(QPen(colorAt(lerpColor(0xFFE1BEE7, kWhite, c), 0.08 + 0.15 * c), 0.03 * r));
        s->drawPath(arc);
        canvas.blur(sigma);
        canvas.compose(painter);
    }
}

void ShootingStarPainter::paint(QPainter& painter, QSizeF area) const {
    if (!drawable(area) || !stars_) return;
    for (const ShootingStarData& star : *stars_) {
        const std::optional<ShootingStarMoment> moment = shootingStarMoment(star, value_);
        if (!moment) continue;
        const double q = moment->progress;
        const double a = moment->opacity;
        // The angle is in quarter turns, and y grows downwards: 0 flies right, 0.5 down to the
        // right, 1 straight down.
        const double alpha = star.angle * std::numbers::pi / 2;
        const QPointF dir(std::cos(alpha), std::sin(alpha));
        // Both parts of the motion scale with the width, so the area's shape doesn't bend the
        // direction. A length of 0.2 on 1000 pixels travels 300, while the trail shrinks from 80
        // to 40.
        const double travel = star.length * area.width() * 1.5;
        const QPointF head = QPointF(star.startX * area.width(), star.startY * area.height()) + dir * (q * travel);
        const double trail = star.length * area.width() * 0.4 * (1 - 0.5 * q);
        const QPointF tail = head - trail * dir;
        const QGradientStops stops = {{0.0, colorAt(kWhite, a)}, {0.3, colorAt(kWhite, a / 2)}, {1.0, Qt::transparent}};
        // An antialiased line leaves a few spans a row: in bands of 16 rows
        // it stays under the spans the raster engine hands to its thread
        // pool, which costs more to wake than the line to draw.
        const QRectF box = QRectF(head, tail).normalized().adjusted(-2, -2, 2, 2);
        drawInRowBands(painter, box, [&] { strokeLine(painter, head, tail, 2, acrossBox(head, tail, stops)); }, 16, 1);
        softDisc(painter, head, 2, 3, colorAt(kWhite, a));
    }
}

void paintStarField(QPainter& painter, QSizeF area, const SpaceObjects& sky, const SkyValues& values) {
    if (!drawable(area)) return;
    // The painters below rely on this hint being set once here; one that turns it off must put it
    // back.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The nebulae and the sun's soft light share one reduced canvas: nothing
    // sharp lies between them.
    const DistantSunPainter sun(values.twinkle);
    {
        // The inner block ends the canvas's life once it is composed, before anything sharp is
        // drawn.
        LowResCanvas haze(areaRect(area), kHazeDownscale);
        NebulaPainter(&sky.nebulae, values.nebula).paintSoft(*haze.painter(), area);
        sun.paintSoft(*haze.painter(), area);
        haze.compose(painter);
    }
    sun.paintSharp(painter, area);
    StarClusterPainter(&sky.starClusters, values.twinkle).paint(painter, area);
    StarFieldPainter(&sky.stars, values.twinkle).paint(painter, area);
    ConstellationPainter(&sky.constellations, values.twinkle, values.planet).paint(painter, area);
    // The moons are painted in two passes around the planet, so that its opaque body covers those
    // behind it and the others pass in front. Both passes need the same orbit value, or a moon
    // could be missed or drawn twice.
    OrbitingMoonsPainter(&sky.orbitingMoons, values.orbit, values.twinkle, true).paint(painter, area);
    PlanetPainter(values.planet).paint(painter, area);
    OrbitingMoonsPainter(&sky.orbitingMoons, values.orbit, values.twinkle, false).paint(painter, area);
    ShootingStarPainter(&sky.shootingStars, values.shootingStar).paint(painter, area);
}

}  // namespace veyra
