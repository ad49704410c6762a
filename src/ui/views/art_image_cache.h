#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The one loader of card art and portraits for the card, unit and player
// views and the gameplay screen. Each file is decoded once; a request for a
// size gets the picture scaled to cover it and cropped to it, kept per path and
// size in whole device pixels in a bounded cache. A picture that is refused,
// missing or undecodable gives a null image and the caller shows its
// fallback: nothing is thrown out of a paint.
namespace veyra {

class AssetBundle;

class ArtImageCache {
public:
    // The environment variable naming the developer image folder.
    static constexpr const char* kDeveloperFolderVariable = "VEYRA_DEV_IMAGE_DIR";

    // `bundle` null: the game's bundle, looked up when a file is first read.
    explicit ArtImageCache(const AssetBundle* bundle = nullptr);
    ~ArtImageCache();
    ArtImageCache(const ArtImageCache&) = delete;
    ArtImageCache& operator=(const ArtImageCache&) = delete;

    // The views' cache over the game's bundle.
    static ArtImageCache& game();

    // The bundle picture at `path` as decoded; null when it cannot be shown.
    QImage image(std::string_view path);
    // The bundle picture scaled to cover `pixels` and cropped to it (centred).
    QImage cover(std::string_view path, QSize pixels);

    // The developer folder's picture for `path`, else the bundle's: for the
    // views that prefer a developer's drawing while art is being made. The
    // folder is read only in debug builds; whether it holds a file is checked
    // once per path and remembered, so a file added later shows after a
    // restart.
    QImage preferredImage(std::string_view path);
    QImage preferredCover(std::string_view path, QSize pixels);

    // The developer folder's file standing for the bundle path `path`, or
    // empty when there is none (or the folder is not in use, or the path is
    // refused). Remembered per path like the pictures.
    std::string developerFile(std::string_view path);

    // The developer folder of this run, when it is in use.
    static std::optional<std::string> developerFolder();

    // Files decoded and scaled pictures made since the cache was made.
    std::size_t decodeCount() const;
    std::size_t scaleCount() const;
    void clear();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace veyra
