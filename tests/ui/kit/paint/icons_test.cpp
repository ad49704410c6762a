/*
 * Paints icons into transparent images and reads pixels back, so shape, colour, place and scale
 * are judged by the result. Two tests look at the shared game bundle and the id-to-file mapping.
 * The later ones build a private IconLibrary over a directory bundle, because its render and cache
 * counters must start at zero to mean anything. Those counters, with a captured log, show when a
 * file was rendered, when a kept picture was reused and how a failed load is handled.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "services/asset_bundle.h"
#include "services/directory_asset_bundle.h"
#include "ui/kit/paint/icons.h"
#include "ui/paint_test_support.h"

namespace veyra {
namespace {

// A transparent image of `size` logical pixels at `dpr`, with `id` painted
// into `box` in `argb` by `library` (null: the game's, through paintIcon).
QImage iconPainted(IconId id, QSize size, QRectF box, std::uint32_t argb, qreal dpr = 1.0,
                   IconLibrary* library = nullptr) {
    // The image is allocated in device pixels: 24 logical pixels at a ratio of 2 give 48, which is
    // why the probe points further down are given in device pixels.
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that the painter scales logical coordinates; `box` can then
    // stay in logical pixels at any ratio.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (library) {
        library->paint(painter, id, box, QColor::fromRgba(argb));
    } else {
        paintIcon(painter, id, box, QColor::fromRgba(argb));
    }
    // Painting must be finished before the image is handed back, since the painter would otherwise
    // still be open on it during the return.
    painter.end();
    return image;
}

}  // namespace

TEST(IconsTest, EveryIconHasItsFileInTheBundleAndItParsesOnTheGrid) {
    const AssetBundle& bundle = AssetBundle::game();
    std::set<std::string> paths;
    for (IconId id : allIcons()) {
        const std::string path = iconPath(id);
        SCOPED_TRACE(path);
        EXPECT_EQ(path, "assets/icons/" + std::string(iconFileName(id)));
        // insert() reports false for a path already in the set, which is how two ids mapped to one
        // file are caught.
        EXPECT_TRUE(paths.insert(path).second) << "two icons share a file";
        // Asserted rather than expected, as the lines below read and parse this file.
        ASSERT_TRUE(bundle.contains(path));
        QSvgRenderer renderer(bundle.readBytes(path));
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 24, 24));
    }
    // Relies on the ids counting up from 0 with moreVertical as the last one. An id added after it
    // has to take its place here, or the count no longer matches allIcons().
    EXPECT_EQ(paths.size(), static_cast<std::size_t>(IconId::moreVertical) + 1);

    // The folder holds the icons and nothing else.
    std::set<std::string> inFolder;
    for (const std::string& path : bundle.manifest()) {
        // rfind() with position 0 can match at the start of the string alone, so this is a prefix
        // test.
        if (path.rfind("assets/icons/", 0) == 0) inFolder.insert(path);
    }
    // Comparing whole sets fails both for a stray file in the folder and for an icon that the
    // manifest does not list.
    EXPECT_EQ(inFolder, paths);
}

TEST(IconsTest, FileNamesAreTheIdsInSnakeCase) {
    struct Case {
        IconId id;
        const char* file;
    };
    for (const Case& c : {Case{IconId::grass, "grass.svg"}, Case{IconId::waterRipples, "water_ripples.svg"},
                          Case{IconId::stackedCards, "stacked_cards.svg"},
                          Case{IconId::checkCircleOutline, "check_circle_outline.svg"}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(iconFileName(c.id), c.file);
    }
}

TEST(IconsTest, PaintsItsShapeInTheGivenColourCentredInTheBox) {
    struct Case {
        const char* name;
        IconId id;
        QSize image;
        // With a 48-pixel box one grid unit is 2 pixels, so the square spans 8..40: (24, 24) is
        // inside and (4, 4) is clear. In the 96-pixel wide box it spans 32..64, so x = 28 is
        // clear; stretched to the box it would span 16..80 and cover that point.
        QRectF box;
        std::uint32_t argb;
        // At a ratio of 2 the 24-pixel box fills 48 device pixels and the square again spans
        // 8..40. Were the ratio ignored, it would end at 20 and miss the probe at (24, 24).
        qreal dpr;
        QPoint inside;   // device pixel covered by the shape
        QPoint outside;  // device pixel the icon leaves clear
    };
    // The square covers 4..20 of the 24-unit grid.
    const Case cases[] = {
        {"opaque", IconId::square, {48, 48}, {0, 0, 48, 48}, 0xFF2196F3, 1.0, {24, 24}, {4, 4}},
        {"translucent colour keeps its alpha", IconId::square, {48, 48}, {0, 0, 48, 48}, 0x80FF5252, 1.0, {24, 24}, {44, 44}},
        {"wide box: the square sits in its middle", IconId::square, {96, 48}, {0, 0, 96, 48}, 0xFF4CAF50, 1.0, {48, 24}, {28, 24}},
        {"box away from the origin", IconId::square, {64, 64}, {32, 32, 32, 32}, 0xFF9C27B0, 1.0, {48, 48}, {16, 16}},
        {"device pixel ratio 2", IconId::square, {24, 24}, {0, 0, 24, 24}, 0xFFFFC107, 2.0, {24, 24}, {6, 6}},
        {"a shape with a hole: the info sign's stem is clear", IconId::info, {48, 48}, {0, 0, 48, 48}, 0xFF00BCD4, 1.0, {6, 24}, {24, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = iconPainted(c.id, c.image, c.box, c.argb, c.dpr);
        // Exact alpha; the colour channels within the one step that a
        // premultiplied pixel of partial alpha can round by.
        const QRgb got = image.pixelColor(c.inside).rgba();
        EXPECT_EQ(qAlpha(got), qAlpha(c.argb));
        EXPECT_NEAR(qRed(got), qRed(c.argb), 1);
        // For example, green 0x52 (82) at alpha 0x80 is stored as 41, which reads back as about
        // 81.7.
        EXPECT_NEAR(qGreen(got), qGreen(c.argb), 1);
        EXPECT_NEAR(qBlue(got), qBlue(c.argb), 1);
        // pixel() takes device coordinates and ignores the image's pixel ratio.
        EXPECT_EQ(qAlpha(image.pixel(c.outside)), 0);
    }
}

TEST(IconsTest, NothingIsPaintedIntoAnEmptyBoxOrInATransparentColour) {
    // The first pair has an opaque colour but a box of no width; the second has a full box but a
    // colour whose alpha byte is 0. Each condition alone must suppress the painting.
    for (const auto& [box, argb] : {std::pair{QRectF(0, 0, 0, 32), 0xFF2196F3u}, std::pair{QRectF(0, 0, 32, 32), 0x002196F3u}}) {
        const QImage image = iconPainted(IconId::square, {32, 32}, box, argb);
        // x = 0 is where a box of no width would leave a sliver, and (16, 16) is the middle of the
        // square in the full box.
        for (const QPoint at : {QPoint(0, 16), QPoint(16, 16)}) EXPECT_EQ(qAlpha(image.pixel(at)), 0);
    }
}

TEST(IconsTest, APictureIsRenderedOncePerIconSizeColourAndPixelRatio) {
    // The library gets a pointer to this bundle, so the bundle is declared first and outlives it.
    const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    IconLibrary library(&bundle);
    constexpr std::uint32_t kColour = 0xFF123456;

    const QImage first = iconPainted(IconId::heart, {40, 40}, {0, 0, 40, 40}, kColour, 1.0, &library);
    EXPECT_EQ(library.renderCount(), 1u);
    EXPECT_EQ(library.cachedCount(), 1u);

    // The same picture elsewhere, and under a painter's scaling, comes from
    // the cache; it looks the same.
    const QImage again = iconPainted(IconId::heart, {80, 40}, {40, 0, 40, 40}, kColour, 1.0, &library);
    QImage scaled(80, 80, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    {
        // The inner scope closes the painter before `scaled` is examined.
        QPainter painter(&scaled);
        // The scaling doubles the drawn size without changing the box or the device's pixel ratio,
        // so it must not cause a second render.
        painter.scale(2, 2);
        library.paint(painter, IconId::heart, {0, 0, 40, 40}, QColor::fromRgba(kColour));
    }
    EXPECT_EQ(library.renderCount(), 1u);
    // The second picture was drawn from x = 40, so its right half has to equal the first image
    // pixel for pixel.
    EXPECT_EQ(again.copy(40, 0, 40, 40), first);
    EXPECT_FALSE(painttest::isBlank(scaled));

    struct Case {
        const char* name;
        IconId id;
        QRectF box;
        // One case differs from kColour by a single step of blue (0x57 against 0x56), so a lookup
        // that rounded colours would wrongly reuse the heart.
        std::uint32_t argb;
        qreal dpr;
    };
    const Case others[] = {
        {"another icon", IconId::star, {0, 0, 40, 40}, kColour, 1.0},
        {"another size", IconId::heart, {0, 0, 20, 20}, kColour, 1.0},
        {"another colour", IconId::heart, {0, 0, 40, 40}, 0xFF123457, 1.0},
        {"another alpha", IconId::heart, {0, 0, 40, 40}, 0x80123456, 1.0},
        {"another pixel ratio", IconId::heart, {0, 0, 40, 40}, kColour, 2.0},
    };
    // Starts at 1 for the heart rendered above; the five cases below take it to 6.
    std::size_t expected = 1;
    for (const Case& c : others) {
        SCOPED_TRACE(c.name);
        iconPainted(c.id, {40, 40}, c.box, c.argb, c.dpr, &library);
        EXPECT_EQ(library.renderCount(), ++expected);
        // The same request again must be served from the cache, leaving both counters where they
        // were.
        iconPainted(c.id, {40, 40}, c.box, c.argb, c.dpr, &library);
        EXPECT_EQ(library.renderCount(), expected);
        // Equal counts also show that none of the earlier pictures was dropped to make room.
        EXPECT_EQ(library.cachedCount(), expected);
    }
}

TEST(IconsTest, AMissingOrBrokenFilePaintsNothingAndIsReportedOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("assets/icons"));
    QFile broken(dir.filePath("assets/icons/heart.svg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Cut off inside a tag, so the file exists but cannot be parsed; star.svg is not created at
    // all, which gives the other kind of failure.
    broken.write("<svg><path d=");
    // Closing flushes the bytes to disk before the library reads the file.
    broken.close();
    const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(dir.path().toStdString());
    IconLibrary library(&bundle);

    struct Case {
        IconId id;
        const char* line;
    };
    for (const Case& c : {Case{IconId::heart, "[Icons] Not a valid SVG: assets/icons/heart.svg"},
                          Case{IconId::star, "[Icons] Asset not found: assets/icons/star.svg"}}) {
        SCOPED_TRACE(c.line);
        // A new capture for each case keeps the first icon's message out of the second icon's
        // list.
        LogCapture log;
        // The second pass must stay blank without adding a log line, so the failure has to be
        // remembered rather than reported again.
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(painttest::isBlank(iconPainted(c.id, {32, 32}, {0, 0, 32, 32}, 0xFF2196F3, 1.0, &library)));
        }
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
    // A failed load counts neither as a render nor as a cached picture.
    EXPECT_EQ(library.renderCount(), 0u);
    EXPECT_EQ(library.cachedCount(), 0u);
}

}  // namespace veyra
