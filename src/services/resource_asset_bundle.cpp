/*
 * Serves bundle files from a root folder, limiting both loading and listing to the same top
 * folders.
 */
#include "services/resource_asset_bundle.h"

namespace veyra {

const std::vector<std::string>& ResourceAssetBundle::topFolders() {
    static const std::vector<std::string> folders = {"assets/", "lib/"};
    return folders;
}

ResourceAssetBundle::ResourceAssetBundle(std::string root) : root_(std::move(root)) {
    // Bundle paths are appended directly, so "dir" must become "dir/"; an empty root becomes "/".
    if (root_.empty() || root_.back() != '/') root_ += '/';
}

std::optional<QByteArray> ResourceAssetBundle::load(const std::string& path) const {
    for (const auto& top : topFolders()) {
        // The prefix includes its slash, so "assets2/a" does not match and gives nullopt.
        if (path.compare(0, top.size(), top) == 0) return detail::readWholeFile(root_ + path);
    }
    return std::nullopt;
}

std::vector<std::string> ResourceAssetBundle::listFiles() const {
    std::vector<std::string> out;
    for (const auto& top : topFolders()) detail::listFilesUnder(root_ + top, top, out);
    return out;
}

}  // namespace veyra
