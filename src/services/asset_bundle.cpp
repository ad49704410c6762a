/*
 * Checks bundle paths, reads files through whichever bundle is installed, and walks directories
 * for the bundles that list them. The public reads run checkPath() first and then call the virtual
 * load(), so an implementation sees only paths that passed. A missing file is an empty optional
 * inside load(), which readBytes() turns into an exception and contains() into false.
 */
#include "services/asset_bundle.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "services/resource_asset_bundle.h"

namespace veyra {

// The base class is built before path_ takes the string, so the message can still use it: "Asset
// not found" with "a/b.json" gives "Asset not found: a/b.json".
AssetError::AssetError(const std::string& problem, std::string path)
    : std::runtime_error(path.empty() ? problem : problem + ": " + path), path_(std::move(path)) {}

void AssetBundle::checkPath(std::string_view path) {
    const std::string p(path);
    if (p.empty()) throw AssetError(kEmptyPath, p);
    const bool driveLetter = p.size() >= 2 && p[1] == ':' &&
                             ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
    // ':' also starts Qt resource paths, which would bypass the bundle's root.
    if (p[0] == '/' || p[0] == '\\' || p[0] == ':' || driveLetter) throw AssetError(kAbsolutePath, p);
    // Backslashes count as separators too: Windows file APIs treat them so.
    std::size_t start = 0;
    // Compares whole segments, so "a..b/c" passes while "a/.." is refused: the second segment runs
    // from 2 to 4 and equals "..". The last segment sets start to size + 1, which ends the loop.
    while (start <= p.size()) {
        std::size_t end = p.find_first_of("/\\", start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0) throw AssetError(kParentSegment, p);
        start = end + 1;
    }
}

std::string AssetBundle::readText(std::string_view path) const {
    const QByteArray bytes = readBytes(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray AssetBundle::readBytes(std::string_view path) const {
    checkPath(path);
    auto bytes = load(std::string(path));
    if (!bytes) throw AssetError(kNotFound, std::string(path));
    return *bytes;
}

bool AssetBundle::contains(std::string_view path) const {
    checkPath(path);
    // Loads the whole file to answer, so a contains() before readBytes() costs two loads.
    return load(std::string(path)).has_value();
}

std::vector<std::string> AssetBundle::manifest() const {
    auto paths = listFiles();
    // std::string compares as unsigned bytes, which is the manifest's order.
    std::sort(paths.begin(), paths.end());
    // unique() drops only neighbouring duplicates, so it needs the sort above.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

namespace {
std::shared_ptr<AssetBundle>& gameBundle() {
    static std::shared_ptr<AssetBundle> bundle;
    return bundle;
}
}  // namespace

AssetBundle& AssetBundle::game() {
    auto& bundle = gameBundle();
    // Also runs after setGame() was given null, which brings the compiled-in bundle back.
    if (!bundle) bundle = std::make_shared<ResourceAssetBundle>();
    return *bundle;
}

void AssetBundle::setGame(std::shared_ptr<AssetBundle> bundle) { gameBundle() = std::move(bundle); }

namespace detail {

void listFilesUnder(const std::string& directory, const std::string& prefix, std::vector<std::string>& out) {
    const QString dir = QString::fromStdString(directory);
    if (!QFileInfo(dir).isDir()) return;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The base includes the slash, so "/data/cards/a.json" under "/data" loses six characters and
    // becomes "cards/a.json".
    const QString base = dir.endsWith('/') ? dir : dir + '/';
    while (it.hasNext()) {
        const QString file = it.next();
        if (it.fileName() == QLatin1String(".gitkeep")) continue;
        out.push_back(prefix + file.mid(base.size()).toStdString());
    }
}

std::optional<QByteArray> readWholeFile(const std::string& filePath) {
    const QString name = QString::fromStdString(filePath);
    if (!QFileInfo(name).isFile()) return std::nullopt;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // An empty file gives an empty array, not nullopt, and so still counts as present.
    return file.readAll();
}

}  // namespace detail
}  // namespace veyra
