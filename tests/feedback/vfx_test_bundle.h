/*
 * Gives tests an asset bundle over a temporary folder, which QTemporaryDir deletes when the object
 * goes away.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "services/directory_asset_bundle.h"

namespace veyra::vfxtest {

// A bundle over a fresh folder; files are written under "assets/".
class TempVfxBundle {
public:
    TempVfxBundle() { bundle_.mount("assets/", dir_.path().toStdString() + "/assets"); }

    void write(const std::string& bundlePath, const std::string& text) {
        const QString full = dir_.path() + "/" + QString::fromStdString(bundlePath);
        // Opening a file for writing does not create its parent folders, so they are made first.
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        // A failed assertion leaves only this function; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    const AssetBundle& bundle() const { return bundle_; }

private:
    // Declared before the bundle, so the folder outlives the bundle that reads from it.
    QTemporaryDir dir_;
    DirectoryAssetBundle bundle_;
};

}  // namespace veyra::vfxtest
