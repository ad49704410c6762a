#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/log.h"
#include "base/ordered.h"
#include "services/database_helper.h"
#include "services/database_initializer.h"
#include "services/preferences_store.h"

namespace veyra::test_support {

// The database page size SQLite writes the game's file with.
inline constexpr std::int64_t kSavedDataPageSize = 4096;
// The length the person's file was cut to: 40 of its 67 pages.
inline constexpr std::int64_t kCutShortLength = 40 * kSavedDataPageSize;
inline constexpr const char* kDamagedSaveDeck = "Kept Deck";

// Every byte of a file, to compare before and after.
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The database the game's start-up builds in `databasesDirectory` from
// `bundle`, with a deck saved in it through the storage code, closed again.
// Answers the file's path.
inline std::string makeSave(const std::string& databasesDirectory, const AssetBundle& bundle,
                            const std::string& cardVersionsIni) {
    LogCapture quiet;
    PreferencesStore cardVersions(QString::fromStdString(cardVersionsIni));
    DatabaseHelper helper(databasesDirectory, bundle);
    DatabaseInitializer(helper, &cardVersions).initialize();
    OrderedMap<std::string, std::int64_t> counts;
    counts.insert_or_assign("any_card", 3);
    helper.saveDeck(counts, std::nullopt, kDamagedSaveDeck, "any_champion", {});
    return helper.databasePath();
}

// The person's saved data as an interrupted copy or a full disk leaves it:
// makeSave()'s file cut to `keptBytes`, a whole number of pages (a file not
// longer than that loses its last half instead).
inline std::string makeDamagedSave(const std::string& databasesDirectory, const AssetBundle& bundle,
                                   const std::string& cardVersionsIni, std::int64_t keptBytes = kCutShortLength) {
    const std::string path = makeSave(databasesDirectory, bundle, cardVersionsIni);
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
    if (keptBytes >= size) keptBytes = size / kSavedDataPageSize / 2 * kSavedDataPageSize;
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(keptBytes));
    return path;
}

}  // namespace veyra::test_support
