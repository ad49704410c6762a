/*
 * Exercises ArtImageCache over a small art bundle: results are kept after the first request, paths
 * it can't serve give null images, and the preferred look-ups put a developer folder before the
 * bundle in debug mode. Each test builds its own bundle and caches, so the counts it reads come
 * from its own calls.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "services/app_mode_config.h"
#include "ui/views/art_image_cache.h"
#include "views_test_support.h"

namespace veyra {
namespace {

TEST(ArtImageCacheTest, DecodesOnceAndScalesOncePerSize) {
    viewstest::ArtBundle bundle;
    ArtImageCache cache(bundle.bundle());
    const QImage first = cache.cover(viewstest::kGoodArt, QSize(30, 20));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(30, 20));
    EXPECT_EQ(first.pixel(15, 10), viewstest::kArtColor);
    cache.cover(viewstest::kGoodArt, QSize(30, 20));
    cache.cover(viewstest::kGoodArt, QSize(12, 40));
    // The repeated 30x20 request adds nothing, while 12x40 scales again from the picture already
    // decoded: three calls, one decode, two scales.
    EXPECT_EQ(cache.decodeCount(), 1u);
    EXPECT_EQ(cache.scaleCount(), 2u);
}

TEST(ArtImageCacheTest, RefusedMissingAndBrokenPicturesGiveNothing) {
    viewstest::ArtBundle bundle;
    ArtImageCache cache(bundle.bundle());
    // With its dots resolved the first path would lead to the good picture, so it has to be
    // refused for its form.
    for (const char* path : {"assets/../assets/art/good.png", "/etc/hosts", "", viewstest::kMissingArt,
                             viewstest::kBrokenArt}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(cache.image(path).isNull());
        EXPECT_TRUE(cache.cover(path, QSize(10, 10)).isNull());
    }
    // Failures are remembered like pictures: each path is read once.
    const std::size_t decodes = cache.decodeCount();
    cache.image(viewstest::kBrokenArt);
    EXPECT_EQ(cache.decodeCount(), decodes);
}

TEST(ArtImageCacheTest, DeveloperFolderIsPreferredOnlyInDebugBuilds) {
    viewstest::ArtBundle bundle;
    QTemporaryDir developer;
    QDir().mkpath(developer.path() + "/assets/art");
    QImage blue(4, 4, QImage::Format_ARGB32);
    // The blue file has the same relative path as the bundle's good picture, so a pixel's colour
    // tells which of the two was read.
    blue.fill(QColor(0, 0, 255));
    blue.save(developer.path() + "/assets/art/good.png");

    {
        viewstest::ArtCacheDeveloperFolder folder(developer.path(), AppMode::debug);
        ArtImageCache cache(bundle.bundle());
        EXPECT_EQ(ArtImageCache::developerFolder(), developer.path().toStdString());
        EXPECT_EQ(cache.preferredImage(viewstest::kGoodArt).pixel(1, 1), qRgb(0, 0, 255));
        EXPECT_EQ(cache.preferredCover(viewstest::kGoodArt, QSize(6, 6)).pixel(3, 3), qRgb(0, 0, 255));
        // The plain bundle look-up never reads the folder.
        EXPECT_EQ(cache.image(viewstest::kGoodArt).pixel(1, 1), viewstest::kArtColor);
        // A path the bundle refuses is not joined below the folder either.
        EXPECT_TRUE(cache.preferredImage("assets/art/../art/good.png").isNull());
        // Without a developer file the bundle's picture shows.
        EXPECT_TRUE(cache.preferredImage(viewstest::kBrokenArt).isNull());
    }
    {
        // The folder and its blue file still exist here; only the mode differs from the block
        // above.
        viewstest::ArtCacheDeveloperFolder folder(developer.path(), AppMode::release);
        ArtImageCache cache(bundle.bundle());
        EXPECT_FALSE(ArtImageCache::developerFolder().has_value());
        EXPECT_EQ(cache.preferredImage(viewstest::kGoodArt).pixel(1, 1), viewstest::kArtColor);
    }
}

}  // namespace
}  // namespace veyra
