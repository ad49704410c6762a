/*
 * Turns portrait pictures into images ready to draw: raster files scaled to fit, SVG files and SVG
 * assets scaled to cover a square. Each builder turns away an empty size first, then looks up its
 * source and size in one cache shared by all of them, and reads and decodes only on a miss. Both
 * SVG paths end in the same renderer. A failed read or decode comes back as a null image.
 */
#include "ui/views/player/ai_character_portrait_file_io.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <exception>
#include <tuple>

#include "services/asset_bundle.h"
#include "ui/kit/paint/lru_cache.h"
#include "ui/views/art_image_cache.h"

namespace veyra {
namespace {

// A screen shows two portraits, the pre-battle overlay two more, each at a
// size or two.
constexpr std::size_t kRenderedCapacity = 32;

using RenderKey = std::tuple<std::string, int, int>;

struct PortraitRenders {
    LruCache<RenderKey, QImage> images{kRenderedCapacity};
};

PortraitRenders& renders() {
    static PortraitRenders cache;
    return cache;
}

// The picture under `key`, made by `make` the first time.
template <typename Make>
QImage rendered(const RenderKey& key, Make make) {
    PortraitRenders& cache = renders();
    if (QImage* found = cache.images.find(key)) return *found;
    // A null image is stored like any other, so a source that failed is not read again while its
    // entry stays in the cache.
    return cache.images.insert(key, make());
}

QByteArray readFile(const std::string& filePath) {
    QFile in(QString::fromStdString(filePath));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

std::string checkFileExists(std::string_view assetPath, ArtImageCache* art) {
    return (art ? *art : ArtImageCache::game()).developerFile(assetPath);
}

QImage buildImageFromFile(const std::string& filePath, QSize pixels) {
    if (filePath.empty() || pixels.width() < 1 || pixels.height() < 1) return {};
    // The prefix keeps this entry apart from an SVG one with the same path and size, which is
    // scaled by another rule.
    return rendered({"file:" + filePath, pixels.width(), pixels.height()}, [&] {
        QImage image;
        image.loadFromData(readFile(filePath));
        if (image.isNull()) return QImage();
        return image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
}

QImage buildSvgFromFile(const std::string& filePath, int side) {
    if (filePath.empty() || side < 1) return {};
    return rendered({"svgfile:" + filePath, side, side}, [&] { return detail::renderSvgToCover(readFile(filePath), side); });
}

QImage buildSvgFromAsset(std::string_view assetPath, int side, const AssetBundle* bundle) {
    if (side < 1) return {};
    const AssetBundle& assets = bundle ? *bundle : AssetBundle::game();
    // Bundles of different tests may hold the same path.
    const std::string key = "svgasset:" + std::to_string(reinterpret_cast<std::uintptr_t>(&assets)) + ":" +
                            std::string(assetPath);
    return rendered({key, side, side}, [&] {
        // The path check and the read may throw; catching here turns a refusal into a null image,
        // which is then cached too.
        try {
            AssetBundle::checkPath(assetPath);
            if (!assets.contains(assetPath)) return QImage();
            return detail::renderSvgToCover(assets.readBytes(assetPath), side);
        } catch (const std::exception&) {
            return QImage();
        }
    });
}

namespace detail {

QImage renderSvgToCover(const QByteArray& svg, int side) {
    if (svg.isEmpty() || side < 1) return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QSizeF natural = renderer.viewBoxF().size();
    // A picture without a usable view box is measured by its default size; with neither there is
    // nothing to scale by.
    if (natural.isEmpty()) natural = renderer.defaultSize();
    if (natural.isEmpty()) return {};
    // The larger ratio covers the square: a 100 by 50 picture at side 40 scales by 0.8 to 80 by
    // 40, and its left edge falls at -20, so 20 px are cut on each side.
    const double scale = std::max(side / natural.width(), side / natural.height());
    const QSizeF drawn = natural * scale;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn));
    return image;
}

}  // namespace detail

}  // namespace veyra
