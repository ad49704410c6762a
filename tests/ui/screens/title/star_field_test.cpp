/*
 * Checks the title sky from its data to its pixels. The generation tests draw the sky's objects
 * from seeded random sources and replay the same stream to pin the order of the draws. The table
 * and geometry tests compare the fixed constellations and the placing functions with values worked
 * out by hand. The painter tests ask each layer when it must repaint, then draw into images and
 * read back single pixels or whole pictures. Geometry helpers such as planetCentre and moonPlace
 * also tell the pixel tests where to look, so those follow the layout at whatever size they use.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>
#include <set>

#include "ui/screens/title/star_field.h"
#include "ui/screens/title/star_field_canvas.h"
#include "ui/screens/title/star_field_tables.h"

namespace veyra {
namespace {

constexpr double kSkyPi = std::numbers::pi;
const QSizeF kSkyArea(1920, 1080);

// Counts and fixed values hold for whatever seed is used; the drawn values are only checked for
// their ranges. Lower ends are included. Upper ends are excluded for the real numbers and included
// for the whole ones.
TEST(StarFieldGenerationTest, CountsRangesAndFixedValues) {
    RandomSource random(11);
    const SpaceObjects sky = generateSpaceObjects(random);
    EXPECT_EQ(sky.stars.size(), 100u);
    EXPECT_EQ(sky.shootingStars.size(), 3u);
    EXPECT_EQ(sky.nebulae.size(), 3u);
    EXPECT_EQ(sky.starClusters.size(), 5u);
    EXPECT_EQ(sky.orbitingMoons.size(), 23u);
    EXPECT_EQ(sky.constellations.size(), 12u);
    for (const StarData& s : sky.stars) {
        EXPECT_GE(s.size, 0.5);
        EXPECT_LT(s.size, 2.5);
        EXPECT_GE(s.twinkleSpeed, 1.0);
        EXPECT_LT(s.twinkleSpeed, 3.0);
    }
    // The delays spread the three shooting stars evenly over one cycle: 0, 1/3 and 2/3.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(sky.shootingStars[i].delay, i / 3.0);
    EXPECT_EQ(sky.nebulae[0].color, 0xFF4A148Cu);
    EXPECT_EQ(sky.nebulae[2].color, 0xFF880E4Fu);
    for (const StarClusterData& c : sky.starClusters) {
        EXPECT_GE(c.starCount, 10);
        EXPECT_LE(c.starCount, 24);
        EXPECT_GE(c.seed, 0);
        EXPECT_LE(c.seed, 9999);
        EXPECT_GE(c.rotationSpeed, -0.05);
        EXPECT_LT(c.rotationSpeed, 0.05);
    }
    // The 23 moons are 22 numbered ones, at 0 to 21, and Dysnomia after them, the one with a
    // negative speed.
    const OrbitingMoonData& dysnomia = sky.orbitingMoons[kDysnomiaIndex];
    EXPECT_EQ(dysnomia.numeral, "");
    EXPECT_EQ(dysnomia.color, 0xFF8B0000u);
    EXPECT_DOUBLE_EQ(dysnomia.orbitRadius, 0.35);
    EXPECT_DOUBLE_EQ(dysnomia.startAngle, 0.0);
    EXPECT_DOUBLE_EQ(dysnomia.orbitSpeed, -3.0);
    EXPECT_DOUBLE_EQ(dysnomia.tilt, 0.0);
    EXPECT_DOUBLE_EQ(dysnomia.size, 0.027);
    // Whole speeds are exact as doubles, so they can serve as map keys. The counts 7 + 8 + 7 make
    // up the 22 numbered moons; Dysnomia's -3 would show as a fourth key.
    std::map<double, int> speeds;
    for (int i = 0; i < 22; ++i) ++speeds[sky.orbitingMoons[i].orbitSpeed];
    EXPECT_EQ(speeds, (std::map<double, int>{{1, 7}, {2, 8}, {3, 7}}));
    EXPECT_EQ(sky.orbitingMoons[18].numeral, "XVIII");
    EXPECT_DOUBLE_EQ(sky.orbitingMoons[7].tilt, -0.21);
    // The outermost numbered moon, at about 0.977: the radii start from 0.5 and stay below 1.
    EXPECT_DOUBLE_EQ(sky.orbitingMoons[22 - 1].orbitRadius, 0.5 + 0.5 * 21 / 22.0);
    EXPECT_EQ(sky.constellations[0].name, "aries");
    EXPECT_EQ(sky.constellations[11].name, "pisces");
}

// A second source with the same seed yields the same stream, so each expected value is the next
// draw from it. A draw added, dropped or moved in the generator shifts everything after it and
// changes the sky a given seed shows.
TEST(StarFieldGenerationTest, DrawsAreTakenInTheirOrder) {
    RandomSource random(5);
    const SpaceObjects sky = generateSpaceObjects(random);
    RandomSource replay(5);
    EXPECT_DOUBLE_EQ(sky.stars[0].x, replay.nextDouble());
    EXPECT_DOUBLE_EQ(sky.stars[0].y, replay.nextDouble());
    // Past the stars (7 draws each), shooting stars (6) and nebulae (4), the
    // first cluster draws x, y, then its star count.
    RandomSource clusters(5);
    // Skips 700 + 18 + 12 = 730 draws. The reads below must then keep the generator's order, since
    // the star count is drawn between the position and the radius.
    for (int i = 0; i < 100 * 7 + 3 * 6 + 3 * 4; ++i) clusters.nextDouble();
    EXPECT_DOUBLE_EQ(sky.starClusters[0].x, clusters.nextDouble());
    EXPECT_DOUBLE_EQ(sky.starClusters[0].y, clusters.nextDouble());
    EXPECT_EQ(sky.starClusters[0].starCount, 10 + clusters.nextInt(15));
    EXPECT_DOUBLE_EQ(sky.starClusters[0].radius, 0.02 + 0.03 * clusters.nextDouble());
}

// Only what is drawn at random may differ between two skies. Constellation centres must match
// exactly, and planetCraters takes nothing but the area, so two calls have to agree.
TEST(StarFieldGenerationTest, TwoUnseededSkiesDifferWhileCratersAndCentresStay) {
    RandomSource first;
    RandomSource second;
    const SpaceObjects a = generateSpaceObjects(first);
    const SpaceObjects b = generateSpaceObjects(second);
    EXPECT_NE(a.stars[0].x, b.stars[0].x);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(a.constellations[i].x, b.constellations[i].x);
        EXPECT_EQ(a.constellations[i].y, b.constellations[i].y);
    }
    const std::vector<Crater> c1 = planetCraters(kSkyArea);
    const std::vector<Crater> c2 = planetCraters(kSkyArea);
    ASSERT_EQ(c1.size(), 12u);
    for (std::size_t i = 0; i < c1.size(); ++i) EXPECT_EQ(c1[i].centre, c2[i].centre);
}

TEST(StarFieldTablesTest, EveryPatternHasItsStarsLinesAndValidIndices) {
    struct Case {
        const char* key;
        std::size_t stars;
        std::size_t lines;
        std::size_t cluster;
    };
    // Each row gives the key, then the numbers of stars, lines and cluster stars. Only taurus and
    // cancer have a cluster.
    const std::vector<Case> cases = {
        {"aries", 4, 3, 0},       {"taurus", 7, 7, 7},       {"gemini", 11, 10, 0}, {"cancer", 5, 4, 1},
        {"leo", 9, 9, 0},         {"virgo", 7, 6, 0},        {"libra", 6, 5, 0},    {"scorpio", 14, 13, 0},
        {"sagittarius", 8, 11, 0}, {"capricorn", 8, 7, 0},   {"aquarius", 10, 8, 0}, {"pisces", 10, 10, 0},
    };
    EXPECT_EQ(constellationPatterns().size(), 12u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const ConstellationPattern* pattern = findConstellationPattern(c.key);
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(pattern->stars.size(), c.stars);
        EXPECT_EQ(pattern->connections.size(), c.lines);
        // A pattern without a cluster has no list at all, which counts as 0 here; the list may be
        // read only after this test.
        EXPECT_EQ(pattern->clusterStars ? pattern->clusterStars->size() : 0u, c.cluster);
        // Lines name their two ends by index into the pattern's stars, so an index equal to the
        // star count would already read past the end.
        for (const StarConnection& line : pattern->connections) {
            EXPECT_LT(line.from, static_cast<int>(c.stars));
            EXPECT_LT(line.to, static_cast<int>(c.stars));
        }
    }
    EXPECT_EQ(findConstellationPattern("ophiuchus"), nullptr);
    const ConstellationStarData& aldebaran = findConstellationPattern("taurus")->stars[0];
    EXPECT_EQ(aldebaran.name, "Aldebaran");
    EXPECT_DOUBLE_EQ(aldebaran.magnitude, 0.85);
    // A class is looked up with or without its digit, and one that is not known, such as X9, gets
    // a near-white.
    EXPECT_EQ(spectralColor("K5"), 0xFFFFD2A1u);
    EXPECT_EQ(spectralColor("A"), 0xFFCAD7FFu);
    EXPECT_EQ(spectralColor("X9"), 0xFFF8F7FFu);
    EXPECT_EQ(spectralColor(""), 0xFFF8F7FFu);
    // Made a std::string so that the text is compared, whatever type the table keeps it in.
    EXPECT_EQ(std::string(moonRow(13).numeral), "XIII");
    EXPECT_EQ(moonRow(13).color, 0xFF000000u);
}

// Between 0 and 5.5 the values lie on straight lines: opacity 1 - 0.6 * m / 5.5 and size 3 - m /
// 2. At 2.75 that is 1 - 0.3 = 0.7 and 3 - 1.375 = 1.625. Outside the range the nearer end
// applies, so -1 gives what 0 gives and 7 what 5.5 gives.
TEST(StarFieldGeometryTest, MagnitudesAreClamped) {
    const std::vector<std::tuple<double, double, double>> cases = {
        {-1.0, 1.0, 3.0}, {0.0, 1.0, 3.0}, {2.75, 0.7, 1.625}, {5.5, 0.4, 0.25}, {7.0, 0.4, 0.25},
    };
    for (const auto& [m, opacity, size] : cases) {
        SCOPED_TRACE(m);
        EXPECT_DOUBLE_EQ(magnitudeToOpacity(m), opacity);
        EXPECT_DOUBLE_EQ(magnitudeToSize(m), size);
    }
}

TEST(StarFieldGeometryTest, MoonsAreBehindOnlyAboveTheBoundaryAndDysnomiaGoesBackwardThreeTimes) {
    // The boundary itself still counts as in front; only a value above 0.3 is behind.
    EXPECT_FALSE(isBehindPlanet(0.3));
    EXPECT_TRUE(isBehindPlanet(0.3000001));
    EXPECT_FALSE(isBehindPlanet(-1.0));

    OrbitingMoonData dysnomia;
    dysnomia.index = kDysnomiaIndex;
    dysnomia.orbitRadius = 0.35;
    dysnomia.orbitSpeed = -3;
    const QPointF q = planetCentre(kSkyArea);
    // The orbit radius is measured from the planet's surface, in planet radii: 1 + 0.35 = 1.35
    // from the centre.
    const double d = 1.35 * planetRadius(kSkyArea);
    struct Case {
        double orbit;
        QPointF position;
        bool behind;
    };
    // The angle in turns is orbit times speed: 1/12 * -3 is a quarter turn backward. On a screen y
    // grows downward, so that leads straight up, with a sine of -1 and so in front. At 1/4 it is
    // three quarters backward, straight down, with a sine of 1, which is above 0.3 and so behind.
    const std::vector<Case> cases = {
        {0.0, q + QPointF(d, 0), false},
        {1.0 / 12, q + QPointF(0, -d), false},  // backward: a quarter turn up, in front
        {1.0 / 4, q + QPointF(0, d), true},     // three quarters back: down, behind
        {1.0 / 3, q + QPointF(d, 0), false},    // three orbits per run: home again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orbit);
        const MoonPlace place = moonPlace(dysnomia, c.orbit, kSkyArea);
        EXPECT_NEAR(place.position.x(), c.position.x(), 1e-6);
        EXPECT_NEAR(place.position.y(), c.position.y(), 1e-6);
        EXPECT_EQ(place.behind, c.behind);
    }
    // In radians, about 137.5 degrees.
    EXPECT_NEAR(goldenAngle(), 2.39996, 1e-5);
}

// The factor depends on the number of characters, not on the value: V and 0 keep full size, IV
// with two characters gets 0.85, and XVIII with five gets 0.45.
TEST(StarFieldGeometryTest, NumeralsShrinkWithTheirLength) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"", 1.0}, {"0", 1.0}, {"V", 1.0}, {"IV", 0.85}, {"III", 0.7}, {"VIII", 0.55}, {"XVIII", 0.45},
    };
    for (const auto& [numeral, factor] : cases) {
        SCOPED_TRACE(numeral);
        EXPECT_DOUBLE_EQ(numeralLengthFactor(numeral), factor);
    }
}

TEST(StarFieldGeometryTest, AShootingStarShowsOnlyInItsWindow) {
    ShootingStarData star;
    star.delay = 1.0 / 3;
    star.duration = 0.2;
    star.brightness = 0.8;
    struct Case {
        double v;
        std::optional<double> progress;
        double opacity;
    };
    // Progress is the time since the delay divided by the duration: 0.01 / 0.2 = 0.05, and 0.17 /
    // 0.2 = 0.85. At both the star has half its brightness of 0.8, on the way in and on the way
    // out. The start of the window counts as inside, with no light yet. Time repeats after 1, so
    // 1.1 past the delay is again 0.1 / 0.2 = 0.5.
    const std::vector<Case> cases = {
        {1.0 / 3, 0.0, 0.0},        {1.0 / 3 + 0.01, 0.05, 0.4}, {1.0 / 3 + 0.1, 0.5, 0.8},
        {1.0 / 3 + 0.17, 0.85, 0.4}, {1.0 / 3 + 0.21, std::nullopt, 0}, {0.2, std::nullopt, 0},
        {1.0 / 3 + 1.1, 0.5, 0.8},   // the next cycle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        const auto moment = shootingStarMoment(star, c.v);
        // Both must have a value or both have none; otherwise the lines below would read an empty
        // optional.
        ASSERT_EQ(moment.has_value(), c.progress.has_value());
        if (!moment) continue;
        EXPECT_NEAR(moment->progress, *c.progress, 1e-9);
        EXPECT_NEAR(moment->opacity, c.opacity, 1e-9);
    }
}

TEST(StarFieldGeometryTest, FlareSpotsCratersAndBandsOutsideTheAreaAreSkipped) {
    // A wide, a tall and a very flat area, so that the result does not hang on one aspect ratio.
    for (const QSizeF area : {QSizeF(1920, 1080), QSizeF(400, 1200), QSizeF(2000, 200)}) {
        SCOPED_TRACE(area.width());
        // The spots lie between the sun and the centre, so all stay inside.
        EXPECT_EQ(flareSpotsInside(area), std::vector<bool>(5, true));
        // The planet's centre is 0.4 R below the edge: only the first band shows.
        EXPECT_EQ(planetBandsDrawn(area), (std::vector<bool>{true, false, false, false}));
        int drawn = 0;
        for (const Crater& crater : planetCraters(area)) {
            // A crater is drawn while its top edge is above the bottom of the area. With height
            // 1080 and radius 20, a centre at y 1099 still shows and one at 1100 does not.
            EXPECT_EQ(crater.drawn, crater.centre.y() < area.height() + crater.radius);
            drawn += crater.drawn ? 1 : 0;
        }
        // Some craters must show and some must not, or the check above would have tried only one
        // side of the rule.
        EXPECT_GT(drawn, 0);
        EXPECT_LT(drawn, 12);
    }
}

// Nothing is painted here, so empty lists will do. The painters take the lists by address, so both
// sides of a comparison get the same one and only the animation values can make a difference.
// Painters with two values have each changed alone, so that neither can be forgotten in the
// comparison.
TEST(StarFieldPainterTest, EachLayerRepaintsExactlyWhenOneOfItsValuesChanged) {
    const std::vector<NebulaData> nebulae;
    EXPECT_FALSE(NebulaPainter(&nebulae, 0.5).shouldRepaint(NebulaPainter(&nebulae, 0.5)));
    EXPECT_TRUE(NebulaPainter(&nebulae, 0.5).shouldRepaint(NebulaPainter(&nebulae, 0.6)));
    EXPECT_FALSE(DistantSunPainter(0.1).shouldRepaint(DistantSunPainter(0.1)));
    EXPECT_TRUE(DistantSunPainter(0.1).shouldRepaint(DistantSunPainter(0.2)));
    EXPECT_FALSE(PlanetPainter(0.1).shouldRepaint(PlanetPainter(0.1)));
    EXPECT_TRUE(PlanetPainter(0.1).shouldRepaint(PlanetPainter(0.2)));
    const std::vector<ConstellationData> records;
    const ConstellationPainter constellations(&records, 0.1, 0.2);
    EXPECT_FALSE(constellations.shouldRepaint(ConstellationPainter(&records, 0.1, 0.2)));
    EXPECT_TRUE(constellations.shouldRepaint(ConstellationPainter(&records, 0.3, 0.2)));
    EXPECT_TRUE(constellations.shouldRepaint(ConstellationPainter(&records, 0.1, 0.3)));
    const std::vector<OrbitingMoonData> moons;
    const OrbitingMoonsPainter layer(&moons, 0.1, 0.2, true);
    EXPECT_FALSE(layer.shouldRepaint(OrbitingMoonsPainter(&moons, 0.1, 0.2, true)));
    EXPECT_TRUE(layer.shouldRepaint(OrbitingMoonsPainter(&moons, 0.5, 0.2, true)));
    EXPECT_TRUE(layer.shouldRepaint(OrbitingMoonsPainter(&moons, 0.1, 0.5, true)));
    const std::vector<StarData> stars;
    EXPECT_TRUE(StarFieldPainter(&stars, 0.1).shouldRepaint(StarFieldPainter(&stars, 0.2)));
    const std::vector<StarClusterData> clusters;
    EXPECT_FALSE(StarClusterPainter(&clusters, 0.1).shouldRepaint(StarClusterPainter(&clusters, 0.1)));
    const std::vector<ShootingStarData> shooting;
    EXPECT_TRUE(ShootingStarPainter(&shooting, 0.1).shouldRepaint(ShootingStarPainter(&shooting, 0.2)));
}

// A new QImage holds arbitrary memory, so it is filled before anything is painted over it.
QImage skyImage(QSize size, QColor fill = Qt::black) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

TEST(StarFieldPainterTest, RobustPixelsOfTheSunThePlanetAndDysnomia) {
    const QSize size(640, 360);
    {
        QImage image = skyImage(size);
        QPainter painter(&image);
        DistantSunPainter(0.25).paint(painter, size);
        painter.end();
        // The bounds are loose on purpose: the middle of the sun only has to be close to white, so
        // small changes in blending do not matter.
        const QColor core = image.pixelColor(sunCentre(size).toPoint());
        EXPECT_GT(core.red(), 240);
        EXPECT_GT(core.green(), 240);
    }
    {
        QImage image = skyImage(size);
        QPainter painter(&image);
        PlanetPainter(0.75).paint(painter, size);  // darkest: c = 0
        painter.end();
        const QPointF q = planetCentre(size);
        // The centre lies 0.4 R below the bottom edge. A point 0.3 R to the side and just above
        // that edge is therefore about 0.5 R from it, by the 3-4-5 triangle, well inside the body.
        const QColor body = image.pixelColor(QPointF(q.x() + 0.3 * planetRadius(size), size.height() - 3).toPoint());
        EXPECT_GT(body.blue(), body.green());  // a dark violet body, not the black sky
        EXPECT_GT(body.red() + body.blue(), 20);
    }
    {
        // On white, the near-black expected at the moon's middle can only come from the moon
        // itself; on the usual black sky a missing moon would look almost the same.
        QImage image = skyImage(size, Qt::white);
        QPainter painter(&image);
        OrbitingMoonData dysnomia;
        dysnomia.index = kDysnomiaIndex;
        dysnomia.orbitRadius = 0.35;
        dysnomia.orbitSpeed = -3;
        dysnomia.size = 0.027;
        dysnomia.color = 0xFF8B0000;
        const std::vector<OrbitingMoonData> moons = {dysnomia};
        const double orbit = 1.0 / 12;  // in front, above the planet
        OrbitingMoonsPainter(&moons, orbit, 0.3, false).paint(painter, size);
        painter.end();
        // moonPlace gives the same place the test above works out: straight over the planet, 1.35
        // R from its centre and so clear of its disc.
        const QPoint centre = moonPlace(dysnomia, orbit, size).position.toPoint();
        EXPECT_EQ(image.pixelColor(centre), QColor(0x0A, 0x0A, 0x0A));
    }
}

// A moon's highlight comes from a picture kept per half-pixel radius and laid
// at the nearest whole pixel. Against its soft spot drawn in place at its
// strength, at fractional places: the same pixels where the spot is the kit's
// exact sprite (laid at whole pixels too), within a few levels where it is a
// scaled sprite (drawn at its fractional place), and the same light in all.
TEST(StarFieldPainterTest, AMoonsHighlightIsItsSoftSpotDrawnInPlace) {
    struct Case {
        double radius;
        QPointF centre;
        double opacity;
        int largestDifference;
    };
    // The radii round to 20.5, 31, 60 and 86.5, so both halves up, halves down and an exact one
    // are tried.
    const Case cases[] = {
        {20.3, QPointF(100.4, 90.7), 0.8, 0},
        {31.0, QPointF(120.5, 130.25), 0.56, 0},
        {60.2, QPointF(140.3, 150.6), 1.0, 8},
        {86.7, QPointF(160.8, 170.1), 0.35, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        QImage kept(320, 320, QImage::Format_ARGB32_Premultiplied);
        kept.fill(Qt::transparent);
        // Copied while still clear, so both pictures start alike; painting one leaves the other as
        // it is.
        QImage inPlace = kept;
        {
            QPainter p(&kept);
            p.setRenderHint(QPainter::Antialiasing);
            drawMoonHighlight(p, c.centre, c.radius, c.opacity);
        }
        {
            QPainter p(&inPlace);
            p.setRenderHint(QPainter::Antialiasing);
            // Only the size of the spot uses the rounded radius; its offset uses the true one. For
            // 20.3 the spot is 7.105 up and left of the centre, with sizes 0.25 * 20.5 = 5.125 and
            // 0.2 * 20.5 = 4.1.
            const double r = std::round(c.radius * 2) / 2;
            starfield::softDisc(p, c.centre - QPointF(0.35 * c.radius, 0.35 * c.radius), 0.25 * r, 0.2 * r,
                                starfield::colorAt(0xFFFFFFFF, c.opacity));
        }
        int largest = 0;
        double keptLight = 0;
        double inPlaceLight = 0;
        for (int y = 0; y < kept.height(); ++y) {
            for (int x = 0; x < kept.width(); ++x) {
                // The spot is white on a clear ground, so alpha alone tells how much light a pixel
                // holds.
                const int a = qAlpha(kept.pixel(x, y));
                const int b = qAlpha(inPlace.pixel(x, y));
                largest = std::max(largest, std::abs(a - b));
                keptLight += a;
                inPlaceLight += b;
            }
        }
        // Compared for equality, not as a limit: a change in how either spot is drawn shows up
        // even when it makes the two more alike.
        EXPECT_EQ(largest, c.largestDifference);
        EXPECT_NEAR(keptLight / inPlaceLight, 1.0, 0.01);
    }
}

TEST(StarFieldPainterTest, NothingIsDrawnOnAnEmptyAreaOrForAnUnknownConstellation) {
    RandomSource random(3);
    const SpaceObjects sky = generateSpaceObjects(random);
    QImage image = skyImage({64, 64});
    // Taken before any painting. All the calls below share one image, so a single pixel from any
    // of them breaks the comparison at the end.
    const QImage untouched = image;
    {
        QPainter painter(&image);
        for (const QSizeF area : {QSizeF(0, 0), QSizeF(-10, 50), QSizeF(50, -1)})
            paintStarField(painter, area, sky, SkyValues{0.3, 0.3, 0.3, 0.3, 0.3});
        ConstellationData unknown;
        // No pattern has this name, so the lookup finds nothing and the painter must pass over the
        // record.
        unknown.name = "ophiuchus";
        unknown.x = 0.5;
        unknown.y = 0.5;
        unknown.scale = 0.5;
        const std::vector<ConstellationData> records = {unknown};
        ConstellationPainter(&records, 0.2, 0.2).paint(painter, QSizeF(64, 64));
    }
    EXPECT_EQ(image, untouched);
}

TEST(StarFieldPainterTest, NumeralsUseTheTitleTypeface) {
    const QFont font = moonNumeralFont(24, 600, 0.5);
    // QFontInfo reports the font really found on the system, while QFont would only repeat the
    // family it was asked for.
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Serif");
    EXPECT_EQ(font.weight(), QFont::DemiBold);
}

}  // namespace
}  // namespace veyra
