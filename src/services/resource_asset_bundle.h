#pragma once

#include <string>
#include <vector>

#include "services/asset_bundle.h"

namespace veyra {

// The bundle compiled into the game executable as Qt resources: every bundle
// path is a resource alias under ":/" (":/assets/...", ":/lib/data/migrations/...").
// The root can point elsewhere (a folder laid out the same way) for tests.
class ResourceAssetBundle : public AssetBundle {
public:
    // The top-level folders that belong to the bundle; the resource system
    // holds other files (Qt's own) that are not assets.
    static const std::vector<std::string>& topFolders();

    explicit ResourceAssetBundle(std::string root = ":/");

protected:
    std::optional<QByteArray> load(const std::string& path) const override;
    std::vector<std::string> listFiles() const override;

private:
    std::string root_;  // ends with '/'
};

}  // namespace veyra
