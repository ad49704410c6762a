/*
 * Two bounded caches work in a chain here: a request first resolves to a key and a decoded
 * picture, and a sized request then finds or makes a scaled copy under that key plus width and
 * height. The preferred calls try the developer folder first and pass on the key of the source
 * that won, so scaled copies from the two sources stay apart. All working data sits in one State
 * object per cache, which takes no lock of its own.
 */
#include "ui/views/art_image_cache.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <map>
#include <tuple>

#include "services/app_mode_config.h"
#include "services/asset_bundle.h"
#include "ui/kit/paint/lru_cache.h"

namespace veyra {
namespace {

// Decoded files are the size the art ships at (a few hundred pixels); a
// screen shows a few dozen different cards at a handful of sizes.
constexpr std::size_t kDecodedCapacity = 96;
// Four sizes for each decoded picture when both caches are full.
constexpr std::size_t kScaledCapacity = 384;

// Bundle pictures and developer files share the decoded cache under
// different key spaces.
constexpr std::string_view kDeveloperKeyPrefix = "dev:";

// Expanding makes both sides at least as large as asked, so the centred copy() cuts off only the
// overhang. A 200x300 source asked for at 100x100 becomes 100x150, and the crop starts at x = 0, y
// = 25.
QImage scaledToCover(const QImage& source, QSize pixels) {
    const QImage scaled = source.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const int x = (scaled.width() - pixels.width()) / 2;
    const int y = (scaled.height() - pixels.height()) / 2;
    return scaled.copy(x, y, pixels.width(), pixels.height()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

struct ArtImageCache::State {
    const AssetBundle* bundle = nullptr;
    LruCache<std::string, QImage> decoded{kDecodedCapacity};
    LruCache<std::tuple<std::string, int, int>, QImage> scaled{kScaledCapacity};
    // Developer folder look-ups: the file path found for a bundle path, or
    // empty when there is none. Remembered for the run.
    std::map<std::string, std::string> developerFiles;
    // Counts attempts, failed ones included; a cache hit leaves it unchanged.
    std::size_t decodes = 0;
    std::size_t scales = 0;

    // The decoded picture under `key`, read by `read` the first time.
    template <typename Read>
    QImage decode(const std::string& key, Read read) {
        if (QImage* found = decoded.find(key)) return *found;
        QImage image;
        try {
            const QByteArray bytes = read();
            if (!bytes.isEmpty()) image.loadFromData(bytes);
        } catch (const std::exception&) {
            // A refused or missing path shows the caller's fallback.
            image = QImage();
        }
        ++decodes;
        if (!image.isNull()) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A null image is stored too, so a path that failed is not read again until its entry is
        // evicted or clear() runs.
        return decoded.insert(key, std::move(image));
    }

    QImage bundleImage(std::string_view path) {
        const std::string key(path);
        return decode(key, [&] {
            // checkPath() reports a refused path by throwing, which decode() turns into a null
            // image.
            AssetBundle::checkPath(path);
            const AssetBundle& assets = bundle ? *bundle : AssetBundle::game();
            if (!assets.contains(path)) return QByteArray();
            return assets.readBytes(path);
        });
    }

    // The developer file standing for `path`, or empty.
    std::string developerFile(std::string_view path) {
        const std::optional<std::string> folder = ArtImageCache::developerFolder();
        if (!folder) return {};
        try {
            AssetBundle::checkPath(path);
        } catch (const std::exception&) {
            return {};
        }
        // The folder is part of the key, so a different folder gets its own look-ups.
        const std::string joined = *folder + "/" + std::string(path);
        auto found = developerFiles.find(joined);
        if (found == developerFiles.end()) {
            const bool exists = QFileInfo(QString::fromStdString(joined)).isFile();
            found = developerFiles.emplace(joined, exists ? joined : std::string()).first;
        }
        return found->second;
    }

    QImage preferred(std::string_view path, std::string* key) {
        const std::string file = developerFile(path);
        if (!file.empty()) {
            *key = std::string(kDeveloperKeyPrefix) + file;
            // A file that cannot be opened or decoded falls through to the bundle picture. Its
            // null result stays cached under the developer key, so the next request goes to the
            // bundle without reading the file again.
            QImage image = decode(*key, [&] {
                QFile in(QString::fromStdString(file));
                return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
            });
            if (!image.isNull()) return image;
        }
        *key = std::string(path);
        return bundleImage(path);
    }

    QImage cover(const std::string& key, const QImage& source, QSize pixels) {
        // Tested before the cache is asked, so null sources and empty sizes never take up an
        // entry.
        if (source.isNull() || pixels.width() < 1 || pixels.height() < 1) return {};
        const auto scaledKey = std::make_tuple(key, pixels.width(), pixels.height());
        if (QImage* found = scaled.find(scaledKey)) return *found;
        ++scales;
        return scaled.insert(scaledKey, scaledToCover(source, pixels));
    }
};

ArtImageCache::ArtImageCache(const AssetBundle* bundle) : state_(std::make_unique<State>()) {
    state_->bundle = bundle;
}

ArtImageCache::~ArtImageCache() = default;

ArtImageCache& ArtImageCache::game() {
    static ArtImageCache cache;
    return cache;
}

QImage ArtImageCache::image(std::string_view path) { return state_->bundleImage(path); }

QImage ArtImageCache::cover(std::string_view path, QSize pixels) {
    return state_->cover(std::string(path), state_->bundleImage(path), pixels);
}

QImage ArtImageCache::preferredImage(std::string_view path) {
    std::string key;
    return state_->preferred(path, &key);
}

QImage ArtImageCache::preferredCover(std::string_view path, QSize pixels) {
    std::string key;
    const QImage source = state_->preferred(path, &key);
    return state_->cover(key, source, pixels);
}

std::string ArtImageCache::developerFile(std::string_view path) { return state_->developerFile(path); }

std::optional<std::string> ArtImageCache::developerFolder() {
    // Outside debug mode the variable is not even read. Unset and empty both mean that no folder
    // is in use.
    if (AppModeConfig::current() != AppMode::debug) return std::nullopt;
    const char* folder = std::getenv(kDeveloperFolderVariable);
    if (!folder || !*folder) return std::nullopt;
    return std::string(folder);
}

std::size_t ArtImageCache::decodeCount() const { return state_->decodes; }
std::size_t ArtImageCache::scaleCount() const { return state_->scales; }

// The two counters keep running. The developer look-ups are dropped as well, so the next request
// checks the disk again.
void ArtImageCache::clear() {
    state_->decoded.clear();
    state_->scaled.clear();
    state_->developerFiles.clear();
}

}  // namespace veyra
