#include <gtest/gtest.h>

#include "services/directory_asset_bundle.h"
#include "services/resource_asset_bundle.h"

using veyra::DirectoryAssetBundle;
using veyra::ResourceAssetBundle;

// The build compiles assets/ and data/migrations/ into the program; every file
// must be there under its bundle path, with the same bytes.
TEST(ResourceBundleTest, CompiledBundleMatchesTheRepositoryFolders) {
    const ResourceAssetBundle compiled;
    const DirectoryAssetBundle folders = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    const auto manifest = compiled.manifest();
    ASSERT_EQ(manifest, folders.manifest());
    EXPECT_TRUE(compiled.contains("lib/data/migrations/001_initial_schema.sql"));
    for (const auto& path : manifest) {
        SCOPED_TRACE(path);
        EXPECT_EQ(compiled.readBytes(path), folders.readBytes(path));
    }
}
