#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/asset_bundle.h"

namespace veyra {

// A bundle read from folders on disk (tests and tools): each bundle prefix is
// mounted onto a folder, e.g. "assets/" onto <repo>/assets.
class DirectoryAssetBundle : public AssetBundle {
public:
    DirectoryAssetBundle() = default;

    // `prefix` is a bundle folder ("assets/"); mounts should not nest (a path
    // under two prefixes is read from the longer one).
    void mount(std::string prefix, std::string directory);

    // The repository's own layout: "assets/" -> <repo>/assets and
    // "lib/data/migrations/" -> <repo>/data/migrations.
    static DirectoryAssetBundle sourceTree(const std::string& repositoryDir);

protected:
    std::optional<QByteArray> load(const std::string& path) const override;
    std::vector<std::string> listFiles() const override;

private:
    std::vector<std::pair<std::string, std::string>> mounts_;  // prefix, folder (ends with '/')
};

}  // namespace veyra
