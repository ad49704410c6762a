#pragma once

#include <cstdint>
#include <string>

namespace veyra {

// Platform file operations of the database helper.

// Prepares the native SQLite library for use and prints which one is used.
void initializeFfiDatabase();
// The file's length in bytes when it exists, else 0.
std::int64_t getFileSize(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace veyra
