/*
 * Tests asset bundles that hand out files by bundle path, one kind over a source tree and one over
 * a resource root, using a small tree written into a temporary folder. The fixture writes the
 * files and then mounts the folder, and the tests list, read and refuse paths through that bundle.
 * What lies in data/migrations/ on disk appears as lib/data/migrations/ in the bundle, so disk
 * paths and bundle paths are not interchangeable. One test also swaps the game bundle shared by
 * the whole process and has to put it back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "services/asset_bundle.h"
#include "services/directory_asset_bundle.h"
#include "services/resource_asset_bundle.h"

using veyra::AssetBundle;
using veyra::AssetError;
using veyra::DirectoryAssetBundle;
using veyra::ResourceAssetBundle;

namespace {

// A repository-like tree on disk: assets/ and data/migrations/.
class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        write("assets/cards/units.json", "{\"id\": \"u1\"}");
        write("assets/cards/Zeta.json", "{}");
        write("assets/i18n/\xC3\xA9t\xC3\xA9.json", "{}");  // non-ASCII sorts after ASCII
        // The explicit length keeps the zero byte at the front; built from the literal alone, the
        // string would stop there and be empty.
        write("assets/images/icon.bin", std::string("\x00\x01\xFF", 3));
        // This file is missing from kExpectedManifest on purpose: a folder placeholder must not be
        // listed.
        write("assets/images/.gitkeep", "");
        write("data/migrations/001_init.sql", "CREATE TABLE t (x);");
        bundle_ = DirectoryAssetBundle::sourceTree(root());
    }

    std::string root() const { return dir_.path().toStdString(); }

    // A failed ASSERT in here leaves only this helper, so the caller carries on, though the test
    // is already marked as failed.
    void write(const std::string& relative, const std::string& content) {
        const QString path = dir_.filePath(QString::fromStdString(relative));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.data(), static_cast<qint64>(content.size()));
    }

    // Declared before bundle_, so it is destroyed after it and the folder outlives the bundle that
    // reads from it.
    QTemporaryDir dir_;
    DirectoryAssetBundle bundle_;
};

// Zeta.json precedes units.json because 'Z' is byte 0x5A and 'u' is 0x75; a sort that ignores case
// would swap them.
const std::vector<std::string> kExpectedManifest = {
    "assets/cards/Zeta.json",
    "assets/cards/units.json",
    "assets/i18n/\xC3\xA9t\xC3\xA9.json",
    "assets/images/icon.bin",
    "lib/data/migrations/001_init.sql",
};

}  // namespace

TEST_F(AssetBundleTest, ListsEveryFileByBundlePathInByteOrder) {
    EXPECT_EQ(bundle_.manifest(), kExpectedManifest);
}

TEST_F(AssetBundleTest, ReadsTextAndBytesByBundlePath) {
    EXPECT_EQ(bundle_.readText("assets/cards/units.json"), "{\"id\": \"u1\"}");
    EXPECT_EQ(bundle_.readText("lib/data/migrations/001_init.sql"), "CREATE TABLE t (x);");
    EXPECT_EQ(bundle_.readBytes("assets/images/icon.bin"), QByteArray("\x00\x01\xFF", 3));
    EXPECT_TRUE(bundle_.contains("assets/cards/Zeta.json"));
    // Differs from the real name only in case, and must be refused even on a file system that
    // ignores case.
    EXPECT_FALSE(bundle_.contains("assets/cards/zeta.json"));
    try {
        bundle_.readText("assets/cards/missing.json");
        ADD_FAILURE() << "expected AssetError";
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(), "Asset not found: assets/cards/missing.json");
    }
    // A folder is not a file; an unmounted prefix is not in the bundle.
    EXPECT_FALSE(bundle_.contains("assets/cards"));
    EXPECT_FALSE(bundle_.contains("data/migrations/001_init.sql"));
}

TEST_F(AssetBundleTest, RefusesPathsThatCouldLeaveTheBundle) {
    struct Case {
        std::string path;
        std::string message;
    };
    // A leading slash or backslash, a drive letter and Qt's ":/" prefix all make a path not
    // relative. A ".." segment is refused with either kind of slash around it, even where the path
    // would lead to a file that exists.
    const std::vector<Case> cases = {
        {"", "Asset path is empty"},
        {"/etc/passwd", "Asset path must be relative: /etc/passwd"},
        {"\\windows\\win.ini", "Asset path must be relative: \\windows\\win.ini"},
        {"C:/x.json", "Asset path must be relative: C:/x.json"},
        {":/assets/cards/units.json", "Asset path must be relative: :/assets/cards/units.json"},
        {"..", "Asset path must not contain '..': .."},
        {"assets/../data/migrations/001_init.sql",
         "Asset path must not contain '..': assets/../data/migrations/001_init.sql"},
        {"assets/cards/..", "Asset path must not contain '..': assets/cards/.."},
        {"assets\\..\\..\\x", "Asset path must not contain '..': assets\\..\\..\\x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // All three entry points must throw, contains included: it may not simply answer false for
        // such a path.
        for (const auto& read : std::vector<std::function<void()>>{
                 [&] { bundle_.readText(c.path); }, [&] { bundle_.readBytes(c.path); },
                 [&] { bundle_.contains(c.path); }}) {
            try {
                read();
                ADD_FAILURE() << "expected AssetError";
            } catch (const AssetError& e) {
                EXPECT_EQ(e.what(), c.message);
                EXPECT_EQ(e.path(), c.path);
            }
        }
    }
    // Dots inside names are fine.
    EXPECT_NO_THROW(AssetBundle::checkPath("assets/cards/..units.json"));
    EXPECT_NO_THROW(AssetBundle::checkPath("assets/a.b/c"));
}

TEST_F(AssetBundleTest, ResourceBundleServesTheSameLayoutFromItsRoot) {
    // Laid out like the compiled resources: bundle paths directly under the root.
    write("res/assets/cards/units.json", "{\"id\": \"u1\"}");
    write("res/lib/data/migrations/001_init.sql", "CREATE TABLE t (x);");
    // Lies under the root but outside the asset folders, so it must be neither listed nor found.
    write("res/qt-project.org/internal.txt", "not an asset");
    ResourceAssetBundle resources(root() + "/res");
    EXPECT_EQ(resources.manifest(),
              (std::vector<std::string>{"assets/cards/units.json", "lib/data/migrations/001_init.sql"}));
    EXPECT_EQ(resources.readText("lib/data/migrations/001_init.sql"), "CREATE TABLE t (x);");
    EXPECT_FALSE(resources.contains("qt-project.org/internal.txt"));
}

TEST_F(AssetBundleTest, GameBundleIsTheOneInstalledAtStartUp) {
    auto installed = std::make_shared<DirectoryAssetBundle>(DirectoryAssetBundle::sourceTree(root()));
    // This changes state shared by the whole process. Without the reset below, later tests would
    // get a bundle whose folder is gone.
    AssetBundle::setGame(installed);
    EXPECT_EQ(&AssetBundle::game(), installed.get());
    EXPECT_EQ(AssetBundle::game().manifest(), kExpectedManifest);
    // The local pointer still holds the old bundle, so its address can't be reused and the
    // comparison below means something.
    AssetBundle::setGame(nullptr);
    // Back to the compiled-in resources, which this test program has none of.
    EXPECT_NE(&AssetBundle::game(), installed.get());
    EXPECT_FALSE(AssetBundle::game().contains("assets/cards/units.json"));
}
