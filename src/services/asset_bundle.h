#pragma once

#include <QByteArray>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veyra {

// A refused or missing bundle path; the message names the path.
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& problem, std::string path);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The read-only asset bundle: files addressed by bundle paths such as
// "assets/cards/units.json" or "lib/data/migrations/001_init.sql". Paths are
// relative and use '/'; absolute paths and ".." are refused so that paths
// built from data cannot leave the bundle.
class AssetBundle {
public:
    static constexpr const char* kEmptyPath = "Asset path is empty";
    static constexpr const char* kAbsolutePath = "Asset path must be relative";
    static constexpr const char* kParentSegment = "Asset path must not contain '..'";
    static constexpr const char* kNotFound = "Asset not found";

    virtual ~AssetBundle() = default;

    // The file's bytes as UTF-8 text.
    std::string readText(std::string_view path) const;
    QByteArray readBytes(std::string_view path) const;
    bool contains(std::string_view path) const;
    // Every file's bundle path, sorted by byte order.
    std::vector<std::string> manifest() const;

    // Throws AssetError unless `path` is a relative bundle path without "..".
    static void checkPath(std::string_view path);

    // The game's bundle: the one installed at start-up, else the bundle
    // compiled into the executable.
    static AssetBundle& game();
    static void setGame(std::shared_ptr<AssetBundle> bundle);

protected:
    // `path` has passed checkPath. nullopt when there is no such file.
    virtual std::optional<QByteArray> load(const std::string& path) const = 0;
    // Bundle paths of every file, in any order.
    virtual std::vector<std::string> listFiles() const = 0;
};

namespace detail {
// Appends the bundle path (prefix + path below `directory`) of every file under
// `directory`, leaving out placeholder files that only keep folders in git.
void listFilesUnder(const std::string& directory, const std::string& prefix, std::vector<std::string>& out);
// The whole file, or nullopt when it is missing or not a file.
std::optional<QByteArray> readWholeFile(const std::string& filePath);
}  // namespace detail

}  // namespace veyra
