#include "services/directory_asset_bundle.h"

namespace veyra {

void DirectoryAssetBundle::mount(std::string prefix, std::string directory) {
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    if (directory.empty() || directory.back() != '/') directory += '/';
    mounts_.emplace_back(std::move(prefix), std::move(directory));
}

DirectoryAssetBundle DirectoryAssetBundle::sourceTree(const std::string& repositoryDir) {
    DirectoryAssetBundle bundle;
    bundle.mount("assets/", repositoryDir + "/assets");
    bundle.mount("lib/data/migrations/", repositoryDir + "/data/migrations");
    return bundle;
}

std::optional<QByteArray> DirectoryAssetBundle::load(const std::string& path) const {
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& m : mounts_) {
        if (path.compare(0, m.first.size(), m.first) == 0 && (!best || m.first.size() > best->first.size())) {
            best = &m;
        }
    }
    if (!best) return std::nullopt;
    return detail::readWholeFile(best->second + path.substr(best->first.size()));
}

std::vector<std::string> DirectoryAssetBundle::listFiles() const {
    std::vector<std::string> out;
    for (const auto& [prefix, folder] : mounts_) detail::listFilesUnder(folder, prefix, out);
    return out;
}

}  // namespace veyra
