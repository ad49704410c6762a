#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/random_source.h"

// The animated night sky behind the title screen: the objects generated for
// one showing, the pure geometry of where things are, and the painters of its
// nine layers. Positions and sizes are fractions of the painted area's width
// W and height H, so the sky follows the window's size and shape. Angles are
// radians and grow clockwise (y grows downward).
namespace veyra {

namespace starfield {
struct ConstellationLook;
}

struct StarData {
    double x = 0;  // fraction of W
    double y = 0;  // fraction of H
    double size = 0;
    double brightness = 0;
    double twinkleSpeed = 0;  // twinkles per run of the twinkle value
    double twinklePhase = 0;
    double tint = 0;  // white toward lilac
};

struct ShootingStarData {
    double startX = 0;
    double startY = 0;
    double angle = 0;     // fraction of a right angle below the horizontal, heading right
    double length = 0;    // fraction of W
    double duration = 0;  // visible part of the cycle
    double delay = 0;     // start within the cycle
    double brightness = 0;
};

struct NebulaData {
    double x = 0;
    double y = 0;
    double radius = 0;  // fraction of W
    double phase = 0;
    std::uint32_t color = 0;
};

struct StarClusterData {
    double x = 0;
    double y = 0;
    double radius = 0;
    double brightness = 0;
    double rotationSpeed = 0;  // turns per run of the twinkle value
    int starCount = 0;
    std::int64_t seed = 0;
};

struct OrbitingMoonData {
    int index = 0;
    std::string numeral;
    std::uint32_t color = 0;
    double orbitRadius = 0;
    double startAngle = 0;
    double orbitSpeed = 0;  // orbits per run of the orbit value
    double tilt = 0;
    double size = 0;  // fraction of W
};

struct ConstellationData {
    std::string name;  // the pattern's key
    double x = 0;
    double y = 0;
    double scale = 0;  // fraction of W
    double rotation = 0;
    double phase = 0;
};

struct SpaceObjects {
    std::vector<StarData> stars;
    std::vector<ShootingStarData> shootingStars;
    std::vector<NebulaData> nebulae;
    std::vector<StarClusterData> starClusters;
    std::vector<OrbitingMoonData> orbitingMoons;
    std::vector<ConstellationData> constellations;
};

inline constexpr int kStarCount = 100;
inline constexpr int kShootingStarCount = 3;
inline constexpr int kNebulaCount = 3;
inline constexpr int kStarClusterCount = 5;

// The sky of one showing, drawn from `random` in a fixed order: stars,
// shooting stars, nebulae, clusters, the shuffled list of moon speeds (seven
// 1s, eight 2s, seven 3s), one size per moon (Dysnomia takes none), three
// draws per constellation.
SpaceObjects generateSpaceObjects(RandomSource& random);

// ---- geometry ----

// The golden angle, between the start angles of neighbouring moons.
double goldenAngle();

// A pattern point (unit square) placed at `centre` with size `size` and
// rotated by `rotation`.
QPointF transformPoint(double px, double py, QPointF centre, double size, double rotation);
// The same for Aquarius's stars, placed by the Aquarius record in a sky of
// width `width` and height `height`.
QPointF transformAquariusPoint(const ConstellationData& aquarius, double px, double py, double width,
                               double height);
// Magnitude clamped to 0..5.5: opacity 0.4..1 and size 0.25..3.
double magnitudeToOpacity(double magnitude);
double magnitudeToSize(double magnitude);

// The planet: centre below the bottom-left corner, radius a quarter of W.
QPointF planetCentre(QSizeF area);
double planetRadius(QSizeF area);

struct MoonPlace {
    QPointF position;
    double sinTheta = 0;
    bool behind = false;  // hidden side of the orbit: drawn under the planet
};
// Where `moon` is at orbit value `orbit`.
MoonPlace moonPlace(const OrbitingMoonData& moon, double orbit, QSizeF area);
// Behind the planet exactly when sin θ is above 0.3.
bool isBehindPlanet(double sinTheta);
// Shrinks long numerals to fit the moon: 1 for one character or none, then
// 0.85, 0.7, 0.55 and 0.45 for five or more.
double numeralLengthFactor(const std::string& numeral);

struct ShootingStarMoment {
    double progress = 0;  // 0..1 through its window
    double opacity = 0;
};
// Where a shooting star is in its window at value `v`; none outside it.
std::optional<ShootingStarMoment> shootingStarMoment(const ShootingStarData& star, double v);

// The distant sun's centre, and the centre of lens-flare spot i (0..4) on
// the line from the sun toward the area's centre.
QPointF sunCentre(QSizeF area);
QPointF flareSpotCentre(QSizeF area, int i);
// Which of the five lens-flare spots lie inside the area (those outside are
// not drawn).
std::vector<bool> flareSpotsInside(QSizeF area);

struct Crater {
    QPointF centre;
    double radius = 0;
    bool drawn = false;  // false when it lies below the bottom edge
};
// The planet's twelve craters, the same on every paint.
std::vector<Crater> planetCraters(QSizeF area);
// Which of the four bands fall above the bottom edge and are drawn.
std::vector<bool> planetBandsDrawn(QSizeF area);

// The dark moon at `centre` with body radius `l`, twinkle `s` and depth
// factor `a`.
void drawDysnomia(QPainter& painter, QPointF centre, double l, double s, double a);
// The white highlight of a moon at `centre` with body radius `l`, at
// `opacity`: a soft spot up and left of the centre, made once per half-pixel
// radius at full strength and laid at the whole pixel nearest its place.
void drawMoonHighlight(QPainter& painter, QPointF centre, double l, double opacity);

// ---- painters: each draws one layer onto any painter of the area's size ----

class NebulaPainter {
public:
    NebulaPainter(const std::vector<NebulaData>* nebulae, double value) : nebulae_(nebulae), value_(value) {}
    void paint(QPainter& painter, QSizeF area) const;
    // The whole layer is soft: drawn on a reduced canvas's painter in the
    // sky's coordinates, to be scaled up by its owner.
    void paintSoft(QPainter& canvas, QSizeF area) const;
    bool shouldRepaint(const NebulaPainter& old) const { return old.value_ != value_; }

private:
    const std::vector<NebulaData>* nebulae_;
    double value_;
};

class DistantSunPainter {
public:
    explicit DistantSunPainter(double twinkle) : twinkle_(twinkle) {}
    void paint(QPainter& painter, QSizeF area) const;
    // Corona, sky tint, flare, rays and inner glow, for a reduced canvas.
    void paintSoft(QPainter& canvas, QSizeF area) const;
    // The parts of paintSoft: the corona and the sky's tint, then the flare
    // spots and the rays, then the inner glow. The corona, the tint and the
    // inner glow keep their shape and grow in strength with strength().
    void paintCorona(QPainter& canvas, QSizeF area) const;
    void paintFlaresAndRays(QPainter& canvas, QSizeF area) const;
    void paintInnerGlow(QPainter& canvas, QSizeF area) const;
    double strength() const;  // 0.8..1
    // The disc and its core, at full resolution over the soft part.
    void paintSharp(QPainter& painter, QSizeF area) const;
    bool shouldRepaint(const DistantSunPainter& old) const { return old.twinkle_ != twinkle_; }

private:
    double twinkle_;
};

class StarClusterPainter {
public:
    StarClusterPainter(const std::vector<StarClusterData>* clusters, double twinkle)
        : clusters_(clusters), twinkle_(twinkle) {}
    void paint(QPainter& painter, QSizeF area) const;
    bool shouldRepaint(const StarClusterPainter& old) const { return old.twinkle_ != twinkle_; }

private:
    const std::vector<StarClusterData>* clusters_;
    double twinkle_;
};

class StarFieldPainter {
public:
    StarFieldPainter(const std::vector<StarData>* stars, double twinkle) : stars_(stars), twinkle_(twinkle) {}
    void paint(QPainter& painter, QSizeF area) const;
    bool shouldRepaint(const StarFieldPainter& old) const { return old.twinkle_ != twinkle_; }

private:
    const std::vector<StarData>* stars_;
    double twinkle_;
};

class ConstellationPainter {
public:
    ConstellationPainter(const std::vector<ConstellationData>* constellations, double twinkle, double planet)
        : constellations_(constellations), twinkle_(twinkle), planet_(planet) {}
    void paint(QPainter& painter, QSizeF area) const;
    // The lines, cores and sparkles, and the stream from Pisces to Aquarius:
    // paint() without the glows. `linesFromPicture`, when given, is asked
    // to draw the lines of each constellation that is not highlighted, at its
    // base brightness, in their place among the others; where it answers
    // false they are drawn here.
    using LinesFromPicture = std::function<bool(const ConstellationData&, double brightness)>;
    void paintSharp(QPainter& painter, QSizeF area, const LinesFromPicture& linesFromPicture = {}) const;
    // The lines of one constellation that is not highlighted, at base
    // brightness `brightness`: they grow in strength with it and keep their
    // shape.
    static void paintLinesOf(QPainter& painter, QSizeF area, const ConstellationData& record, double brightness);

    // The soft parts of one constellation for a reduced canvas, at base
    // brightness `brightness` and highlight value `w`: the halo (Pisces and
    // Aquarius only), the stars' glows, or both. The stars' glows grow in
    // strength with the brightness and keep their shape.
    enum class GlowParts { both, halo, stars };
    static void paintGlows(QPainter& canvas, QSizeF area, const ConstellationData& record, double brightness, double w,
                           GlowParts parts);
    // The base brightness at twinkle value `twinkle` (0.15..0.35).
    static double baseBrightness(const ConstellationData& record, double twinkle);
    // 0..1: how far the highlight has moved from Pisces to Aquarius.
    static double highlightValue(double planet);
    static bool isHighlighted(const ConstellationData& record);

    bool shouldRepaint(const ConstellationPainter& old) const {
        return old.twinkle_ != twinkle_ || old.planet_ != planet_;
    }

private:
    void paintPiscesToAquarius(QPainter& painter, QSizeF area, const std::vector<QPointF>& pisces, double w) const;
    void paintSharpLooks(QPainter& painter, QSizeF area, const std::vector<starfield::ConstellationLook>& looks,
                         double w) const;
    // Every drawable constellation's look at this painter's twinkle.
    std::vector<starfield::ConstellationLook> drawableLooks(QSizeF area, double w) const;

    const std::vector<ConstellationData>* constellations_;
    double twinkle_;
    double planet_;
};

class OrbitingMoonsPainter {
public:
    OrbitingMoonsPainter(const std::vector<OrbitingMoonData>* moons, double orbit, double twinkle, bool behind)
        : moons_(moons), orbit_(orbit), twinkle_(twinkle), behind_(behind) {}
    void paint(QPainter& painter, QSizeF area) const;
    bool shouldRepaint(const OrbitingMoonsPainter& old) const {
        return old.orbit_ != orbit_ || old.twinkle_ != twinkle_;
    }

private:
    const std::vector<OrbitingMoonData>* moons_;
    double orbit_;
    double twinkle_;
    bool behind_;
};

class PlanetPainter {
public:
    explicit PlanetPainter(double planet) : planet_(planet) {}
    void paint(QPainter& painter, QSizeF area) const;
    // The planet lit by `light` (0 dark .. 1 bright): everything of it
    // follows this one value.
    static void paintLit(QPainter& painter, QSizeF area, double light);
    double light() const;
    bool shouldRepaint(const PlanetPainter& old) const { return old.planet_ != planet_; }

private:
    double planet_;
};

class ShootingStarPainter {
public:
    ShootingStarPainter(const std::vector<ShootingStarData>* stars, double value) : stars_(stars), value_(value) {}
    void paint(QPainter& painter, QSizeF area) const;
    bool shouldRepaint(const ShootingStarPainter& old) const { return old.value_ != value_; }

private:
    const std::vector<ShootingStarData>* stars_;
    double value_;
};

// The animation values the nine layers read.
struct SkyValues {
    double nebula = 0;
    double twinkle = 0;
    double planet = 0;
    double orbit = 0;
    double shootingStar = 0;
};

// All nine layers, bottom to top.
void paintStarField(QPainter& painter, QSizeF area, const SpaceObjects& sky, const SkyValues& values);

// The moons' numerals are drawn in the title typeface.
QFont moonNumeralFont(double pixelSize, int cssWeight, double letterSpacing);

}  // namespace veyra
