/*
 * Covers loading a translation file through an asset bundle, looking texts up by dotted key, and
 * the errors for a file that is absent or holds a wrong value. The bundle maps asset paths to
 * folders, initialize reads the language file through it, and tr then answers from what was
 * loaded.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "services/directory_asset_bundle.h"
#include "services/localization.h"

namespace veyra {
namespace {

TEST(LocalizationTest, LoadsTheBundledEnglishFile) {
    Localization l10n;
    l10n.initialize(DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR));
    EXPECT_TRUE(l10n.isInitialized());
    EXPECT_EQ(l10n.language(), "en");
    EXPECT_EQ(l10n.tr("app.title"), "Veyra Quellum");
    // A key without a text is answered with the key itself, so the gap shows instead of raising an
    // error.
    EXPECT_EQ(l10n.tr("no.such.key"), "no.such.key");
}

TEST(LocalizationTest, FlattensNestedKeysInOrder) {
    const auto texts = Localization::flatten(parseJson(R"({"a":{"b":"1","c":{"d":"2"}},"e":"3"})"));
    std::vector<std::pair<std::string, std::string>> items(texts.begin(), texts.end());
    EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{{"a.b", "1"}, {"a.c.d", "2"}, {"e", "3"}}));
}

TEST(LocalizationTest, ReportsMissingAndBrokenFiles) {
    QTemporaryDir dir;
    DirectoryAssetBundle bundle;
    bundle.mount("assets/", dir.path().toStdString());
    Localization l10n;
    try {
        l10n.initialize(bundle);
        FAIL() << "expected an error";
    } catch (const LocalizationError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("cannot read translation file assets/i18n/en.json: ", 0), 0u) << e.what();
    }
    QFile file(dir.filePath("en.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"app": {"title": 5}})");
    file.close();
    try {
        // Passing "assets" in place of the default folder makes the path assets/en.json, which the
        // mount maps to the file just written in the root of the temporary folder.
        l10n.initialize(bundle, "assets");
        FAIL() << "expected an error";
    } catch (const LocalizationError& e) {
        EXPECT_NE(std::string(e.what()).find("$.app.title: expected string or object, got integer"),
                  std::string::npos)
            << e.what();
    }
    // Neither failed load may leave the object looking ready.
    EXPECT_FALSE(l10n.isInitialized());
}

}  // namespace
}  // namespace veyra
