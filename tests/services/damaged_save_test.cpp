#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "services/damaged_save.h"
#include "services/database_helper.h"
#include "services/database_initializer.h"
#include "services/directory_asset_bundle.h"
#include "services/preferences_store.h"

namespace veyra {
namespace {

using test_support::fileBytes;
using test_support::kSavedDataPageSize;

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

TEST(SavedDataTextTest, NamesWhatTheFileHoldsAndWhereItIs) {
    EXPECT_EQ(savedDataUnreadableText("/home/ada/.local/share/VeyraQuellum/Veyra Quellum/databases/veyra_quellum.db"),
              "The saved data could not be read (saved decks, story progress and achievements, the card catalogue). "
              "The file is left as it is: /home/ada/.local/share/VeyraQuellum/Veyra Quellum/databases/veyra_quellum.db");
}

// The game's database over the shipped bundle, with a deck saved in it, cut
// short; then the next start of the program: the helper and the start-up step
// on that file.
TEST(DamagedSaveTest, ACutShortFileIsUnreadableSavedDataNamedByItsPathAndIsNeverWritten) {
    const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    struct Case {
        const char* name;
        // Pages kept; none: all but the last.
        std::optional<std::int64_t> keptPages;
    };
    const Case cases[] = {
        {"cut to 40 pages", 40},
        {"only the first page left", 1},
        {"one page short", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string databases = dir.filePath("databases").toStdString();
        const std::string cardVersions = dir.filePath("cards.ini").toStdString();
        const std::string path = test_support::makeSave(databases, bundle, cardVersions);
        const auto whole = static_cast<std::int64_t>(std::filesystem::file_size(path));
        const std::int64_t kept = c.keptPages ? *c.keptPages * kSavedDataPageSize : whole - kSavedDataPageSize;
        ASSERT_LT(kept, whole);
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(kept));
        const std::string bytes = fileBytes(path);

        DatabaseHelper helper(databases, bundle);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                helper.database();
                ADD_FAILURE() << "the cut-short file opened";
            } catch (const SavedDataUnreadable& e) {
                EXPECT_EQ(e.path(), path);
                EXPECT_EQ(e.reason(), "database disk image is malformed");
                EXPECT_EQ(std::string(e.what()), "Cannot open database " + path + ": database disk image is malformed");
            }
        }

        // The start-up step: no migration, no version, no player row, no
        // cards, no first-run file put in its place.
        PreferencesStore versions(QString::fromStdString(cardVersions));
        LogCapture log;
        EXPECT_THROW(DatabaseInitializer(helper, &versions).initialize(), SavedDataUnreadable);
        EXPECT_TRUE(log.contains("[DatabaseInitializer] Database already exists"));
        EXPECT_TRUE(log.contains("[DatabaseInitializer] Error: Cannot open database " + path +
                                 ": database disk image is malformed"));
        EXPECT_FALSE(log.containsSubstring("migration"));
        EXPECT_EQ(fileBytes(path), bytes);
        EXPECT_EQ(filesIn(databases), std::vector<std::string>{"veyra_quellum.db"});
    }
}

TEST(DamagedSaveTest, AFileThatIsNotThereYetIsNoSavedData) {
    // The folder cannot be made: a file stands where it would be.
    QTemporaryDir dir;
    const std::string databases = dir.filePath("databases").toStdString();
    std::ofstream(databases) << "in the way";
    const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    DatabaseHelper helper(databases, bundle);
    try {
        helper.database();
        ADD_FAILURE() << "the database opened";
    } catch (const SavedDataUnreadable&) {
        ADD_FAILURE() << "told as unreadable saved data";
    } catch (const DatabaseOpenError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Cannot create the databases folder " + databases + ": "))
            << e.what();
    }
}

}  // namespace
}  // namespace veyra
