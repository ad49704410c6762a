#include "services/database_helper_io.h"

#include <filesystem>
#include <system_error>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "base/log.h"

namespace veyra {

void initializeFfiDatabase() {
    // SQLite is linked in and needs no set-up of its own; the line records which
    // library version the process runs on.
    Log::write("DatabaseHelper", std::string("Using SQLiteCpp ") + SQLITECPP_VERSION + " with SQLite " +
                                     sqlite3_libversion());
}

std::int64_t getFileSize(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace veyra
