#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/log.h"
#include "services/directory_asset_bundle.h"
#include "services/database_helper.h"

namespace veyra::test_support {

// A directory bundle whose manifest can be made to fail.
class TestBundle : public DirectoryAssetBundle {
public:
    bool failManifest = false;

protected:
    std::vector<std::string> listFiles() const override {
        if (failManifest) throw std::runtime_error("manifest unreadable");
        return DirectoryAssetBundle::listFiles();
    }
};

// A temporary bundle folder laid out like the game's bundle (the repository's
// migration scripts under "lib/data/migrations/") and a temporary databases
// folder, with a helper over both on a frozen clock.
class DatabaseFixture : public ::testing::Test {
protected:
    DatabaseFixture() {
        bundleRoot_ = dir_.filePath("bundle").toStdString();
        databaseDir_ = dir_.filePath("databases").toStdString();
        const std::filesystem::path migrations = std::filesystem::path(bundleRoot_) / "lib/data/migrations";
        std::filesystem::create_directories(migrations);
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(VEYRA_SOURCE_DIR) / "data/migrations"))
            std::filesystem::copy_file(entry.path(), migrations / entry.path().filename());
        std::filesystem::create_directories(std::filesystem::path(bundleRoot_) / "assets");
        bundle_ = std::make_unique<TestBundle>();
        bundle_->mount("assets/", bundleRoot_ + "/assets");
        bundle_->mount("lib/data/migrations/", migrations.string());
        helper_ = std::make_unique<DatabaseHelper>(databaseDir_, *bundle_, clock_);
    }

    // A new helper over the same file, as on the next start of the program.
    DatabaseHelper& reopen() {
        helper_ = std::make_unique<DatabaseHelper>(databaseDir_, *bundle_, clock_);
        return *helper_;
    }

    void writeAsset(const std::string& path, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path(bundleRoot_) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void removeAsset(const std::string& path) { std::filesystem::remove(std::filesystem::path(bundleRoot_) / path); }
    std::string migration(int number) const { return std::string(DatabaseHelper::kMigrationScripts[number - 1]); }

    DatabaseHelper& helper() { return *helper_; }
    const AssetBundle& bundle() const { return *bundle_; }
    const std::string& databaseDir() const { return databaseDir_; }
    std::string tempPath(const char* name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
    std::string bundleRoot_;
    std::string databaseDir_;
    FakeClock clock_;
    std::unique_ptr<TestBundle> bundle_;
    std::unique_ptr<DatabaseHelper> helper_;
};

}  // namespace veyra::test_support
