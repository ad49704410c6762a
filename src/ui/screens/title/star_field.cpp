/*
 * Builds the random data of the title screen's night sky once, then answers pure questions about
 * where things lie for a given area and animation value. The random source is consumed in a fixed
 * sequence, so the same source state gives the same sky. The geometry functions keep no state:
 * planetCentre and planetRadius anchor the moons, craters and bands, while sunCentre anchors the
 * flare spots. Results scale with the area passed in, so a resize needs no new sky.
 */
#include "ui/screens/title/star_field.h"

#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/screens/title/star_field_tables.h"

namespace veyra {

namespace {
constexpr double kTau = 2 * std::numbers::pi;
constexpr std::uint32_t kNebulaColors[kNebulaCount] = {0xFF4A148C, 0xFF1A237E, 0xFF880E4F};
// Clamped magnitudes: brightest and faintest drawn.
constexpr double kBrightestMagnitude = 0;
constexpr double kFaintestMagnitude = 5.5;
}  // namespace

SpaceObjects generateSpaceObjects(RandomSource& random) {
    SpaceObjects sky;
    // Each call advances the shared source, so adding, removing or reordering a draw changes
    // everything generated after it. Keep one draw per statement, since C++ leaves the evaluation
    // order of most operands open.
    auto r = [&random] { return random.nextDouble(); };
    for (int i = 0; i < kStarCount; ++i) {
        StarData star;
        star.x = r();
        star.y = r();
        star.size = 0.5 + 2 * r();
        star.brightness = 0.5 + 0.5 * r();
        star.twinkleSpeed = 1 + 2 * r();
        star.twinklePhase = kTau * r();
        star.tint = r();
        sky.stars.push_back(star);
    }
    for (int i = 0; i < kShootingStarCount; ++i) {
        ShootingStarData star;
        star.startX = 0.2 + 0.6 * r();
        star.startY = 0.4 * r();
        star.angle = 0.3 + 0.5 * r();
        star.length = 0.1 + 0.15 * r();
        star.duration = 0.2 + 0.3 * r();
        // Spreads the starts over the cycle at 0, 1/3 and 2/3; a duration above 1/3 overlaps the
        // next star's window.
        star.delay = i / 3.0;
        star.brightness = 0.7 + 0.3 * r();
        sky.shootingStars.push_back(star);
    }
    for (int i = 0; i < kNebulaCount; ++i) {
        NebulaData nebula;
        nebula.x = 0.1 + 0.8 * r();
        nebula.y = 0.1 + 0.8 * r();
        nebula.radius = 0.15 + 0.2 * r();
        nebula.phase = kTau * r();
        nebula.color = kNebulaColors[i];
        sky.nebulae.push_back(nebula);
    }
    for (int i = 0; i < kStarClusterCount; ++i) {
        // The draws run x, y, the star count, radius, brightness, rotation, seed.
        StarClusterData cluster;
        cluster.x = r();
        cluster.y = r();
        cluster.starCount = 10 + static_cast<int>(random.nextInt(15));
        cluster.radius = 0.02 + 0.03 * r();
        cluster.brightness = 0.3 + 0.4 * r();
        cluster.rotationSpeed = (r() - 0.5) * 0.1;
        cluster.seed = random.nextInt(10000);
        sky.starClusters.push_back(cluster);
    }
    // The list holds 7 + 8 + 7 = 22 speeds and is indexed by moon number, so a moon other than
    // Dysnomia needs an index below 22. Whole speeds bring a moon back to its start when the orbit
    // value goes from 0 to 1.
    std::vector<int> speeds;
    for (int i = 0; i < 7; ++i) speeds.push_back(1);
    for (int i = 0; i < 8; ++i) speeds.push_back(2);
    for (int i = 0; i < 7; ++i) speeds.push_back(3);
    random.shuffle(speeds);
    for (int i = 0; i < kMoonCount; ++i) {
        const MoonRow& row = moonRow(i);
        OrbitingMoonData moon;
        moon.index = i;
        moon.numeral = row.numeral;
        moon.color = row.color;
        if (i == kDysnomiaIndex) {
            moon.orbitRadius = 0.35;
            moon.startAngle = 0;
            // Negative, so it circles against the other moons, whose speeds are 1 to 3.
            moon.orbitSpeed = -3;
            moon.tilt = 0;
            moon.size = 0.027;
        } else {
            moon.orbitRadius = 0.5 + 0.5 * i / 22.0;
            moon.startAngle = std::fmod(i * goldenAngle(), kTau);
            moon.orbitSpeed = speeds[static_cast<std::size_t>(i)];
            // Cycles through seven values from -0.21 to 0.21; moonPlace uses them to flatten or
            // stretch the orbit vertically.
            moon.tilt = ((i % 7) - 3) * 0.07;
            moon.size = 0.018 + 0.012 * r();
        }
        sky.orbitingMoons.push_back(moon);
    }
    for (int i = 0; i < kZodiacCount; ++i) {
        const ZodiacPlace& place = zodiacPlace(i);
        ConstellationData constellation;
        constellation.name = place.key;
        constellation.x = place.x;
        constellation.y = place.y;
        // Patterns near the middle are larger: before the random part, x = 0.5 gives 0.12 and x =
        // 0 gives 0.105.
        constellation.scale = (1 - std::abs(place.x - 0.5)) * 0.03 + 0.09 + 0.02 * r();
        constellation.rotation = (r() - 0.5) * 0.12;
        constellation.phase = kTau * r();
        sky.constellations.push_back(constellation);
    }
    return sky;
}

double goldenAngle() { return (3 - std::sqrt(5.0)) * std::numbers::pi; }

QPointF transformPoint(double px, double py, QPointF centre, double size, double rotation) {
    // The pattern's middle (0.5, 0.5) is the pivot and lands on `centre`. With size 100 and a
    // quarter turn, point (1, 0.5) goes from 50 right of the centre to 50 below it.
    const double dx = (px - 0.5) * size;
    const double dy = (py - 0.5) * size;
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    return centre + QPointF(dx * c - dy * s, dx * s + dy * c);
}

QPointF transformAquariusPoint(const ConstellationData& aquarius, double px, double py, double width,
                               double height) {
    // The scale multiplies the width on both axes, so the pattern keeps its proportions when the
    // window's shape changes.
    return transformPoint(px, py, QPointF(aquarius.x * width, aquarius.y * height), aquarius.scale * width,
                          aquarius.rotation);
}

double magnitudeToOpacity(double magnitude) {
    const double m = std::clamp(magnitude, kBrightestMagnitude, kFaintestMagnitude);
    return (5.5 - m) / 5.5 * 0.6 + 0.4;
}

double magnitudeToSize(double magnitude) {
    const double m = std::clamp(magnitude, kBrightestMagnitude, kFaintestMagnitude);
    // Starts from 6 rather than 5.5 so the faintest star keeps a size of 0.25 instead of
    // vanishing.
    return (6 - m) / 2;
}

// The drop below the bottom edge is measured in widths, so the planet's top stays 0.15 W above
// that edge at any height.
QPointF planetCentre(QSizeF area) { return {0.1 * area.width(), area.height() + 0.1 * area.width()}; }

double planetRadius(QSizeF area) { return 0.25 * area.width(); }

bool isBehindPlanet(double sinTheta) { return sinTheta > 0.3; }

MoonPlace moonPlace(const OrbitingMoonData& moon, double orbit, QSizeF area) {
    const double theta = kTau * orbit * moon.orbitSpeed + moon.startAngle;
    const double distance = (1 + moon.orbitRadius) * planetRadius(area);
    const QPointF q = planetCentre(area);
    MoonPlace place;
    place.sinTheta = std::sin(theta);
    // Tilt scales just the vertical offset; sinTheta stays unscaled, so the switch between front
    // and behind comes at the same angle for every moon.
    place.position = QPointF(q.x() + distance * std::cos(theta), q.y() + distance * place.sinTheta * (1 + moon.tilt));
    place.behind = isBehindPlanet(place.sinTheta);
    return place;
}

double numeralLengthFactor(const std::string& numeral) {
    // Counts bytes, which equal characters only for single-byte text such as plain Roman letters.
    switch (numeral.size()) {
    case 0:
    case 1: return 1.0;
    case 2: return 0.85;
    case 3: return 0.7;
    case 4: return 0.55;
    default: return 0.45;
    }
}

std::optional<ShootingStarMoment> shootingStarMoment(const ShootingStarData& star, double v) {
    // Written as a negated comparison so that NaN is rejected along with zero and negatives,
    // before the division below.
    if (!(star.duration > 0)) return std::nullopt;
    double local = std::fmod(v - star.delay, 1.0);
    // fmod keeps the sign of its first argument, so a value before the delay is wrapped into the
    // previous run's window. For v = 0.1, delay 2/3 and duration 0.5, local becomes about 0.433
    // and q about 0.867, which fades the star to 0.44 of its brightness.
    if (local < 0) local += 1.0;
    if (local > star.duration) return std::nullopt;
    const double q = local / star.duration;
    double opacity = star.brightness;
    if (q < 0.1) {
        opacity = star.brightness * q / 0.1;
    } else if (q > 0.7) {
        opacity = star.brightness * (1 - q) / 0.3;
    }
    return ShootingStarMoment{q, opacity};
}

namespace {
constexpr double kFlareDistances[5] = {0.15, 0.3, 0.5, 0.7, 0.85};

// The unit vector from the sun toward the area's centre (zero at the centre).
QPointF towardCentre(QSizeF area) {
    const QPointF d = QPointF(area.width() / 2, area.height() / 2) - sunCentre(area);
    const double length = std::hypot(d.x(), d.y());
    return length > 0 ? d / length : QPointF();
}

bool inside(QSizeF area, QPointF p) {
    return p.x() >= 0 && p.x() <= area.width() && p.y() >= 0 && p.y() <= area.height();
}
}  // namespace

QPointF sunCentre(QSizeF area) { return {0.85 * area.width(), 0.12 * area.height()}; }

QPointF flareSpotCentre(QSizeF area, int i) {
    // Spots sit 0.06 W to 0.34 W from the sun. The index is not checked and must be 0 to 4.
    return sunCentre(area) + towardCentre(area) * (kFlareDistances[i] * 0.4 * area.width());
}

std::vector<bool> flareSpotsInside(QSizeF area) {
    std::vector<bool> out;
    for (int i = 0; i < 5; ++i) out.push_back(inside(area, flareSpotCentre(area, i)));
    return out;
}

std::vector<Crater> planetCraters(QSizeF area) {
    // A fresh generator with a constant seed on each call keeps the craters from jumping between
    // paints; the draws run angle, distance, radius.
    RandomSource random(42);
    const QPointF q = planetCentre(area);
    const double radius = planetRadius(area);
    std::vector<Crater> craters;
    for (int i = 0; i < 12; ++i) {
        const double angle = kTau * random.nextDouble();
        const double distance = 0.8 * radius * random.nextDouble();
        Crater crater;
        crater.radius = 0.02 * radius + 0.08 * radius * random.nextDouble();
        crater.centre = q + distance * QPointF(std::cos(angle), std::sin(angle));
        // Compares the crater's top with the bottom edge, so one that is partly visible still
        // counts as drawn.
        crater.drawn = crater.centre.y() < area.height() + crater.radius;
        craters.push_back(crater);
    }
    return craters;
}

std::vector<bool> planetBandsDrawn(QSizeF area) {
    const QPointF q = planetCentre(area);
    const double radius = planetRadius(area);
    std::vector<bool> out;
    for (int j = 0; j < 4; ++j) {
        // With W = 400 and H = 800 the radius is 100 and the centre's y is 840, so the bands lie
        // at 780, 805, 830 and 855 and just the first is above the edge.
        const double y = q.y() - 0.6 * radius + 0.25 * radius * j;
        // Half the planet's width at this band's height; the clamp keeps the root real for a band
        // outside the disc, which then gets 0 and is not drawn.
        const double h = std::sqrt(std::max(0.0, radius * radius - (y - q.y()) * (y - q.y())));
        out.push_back(y < area.height() && h > 0);
    }
    return out;
}

QFont moonNumeralFont(double pixelSize, int cssWeight, double letterSpacing) {
    return withLetterSpacing(kitFont(KitFamily::serif, pixelSize, cssWeight), letterSpacing);
}


}  // namespace veyra
