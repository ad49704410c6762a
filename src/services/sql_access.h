#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace SQLite {
class Database;
}

namespace veyra {

// The small SQL layer over SQLiteCpp that the database code and the story
// services share. Rows are JSON objects from column name to value (null,
// integer, real or text), in the column order SQLite reports. Every value is
// passed as a bound parameter; table and column names must be plain
// identifiers and are checked, and where/order fragments are written by the
// program, never built from data.
using SqlRow = Json;
using SqlArgs = std::vector<Json>;

enum class ConflictRule { none, replace };

struct SqlQuery {
    std::string where = {};  // without "WHERE"; empty: every row
    SqlArgs whereArgs = {};
    std::string orderBy = {};  // without "ORDER BY"; empty: SQLite's order
    std::optional<std::int64_t> limit = {};
};

// Throws std::invalid_argument unless name is [A-Za-z_][A-Za-z0-9_]*.
const std::string& checkedIdentifier(const std::string& name);

std::vector<SqlRow> sqlQuery(SQLite::Database& db, const std::string& table, const SqlQuery& query = {});
std::vector<SqlRow> sqlRawQuery(SQLite::Database& db, const std::string& sql, const SqlArgs& args = {});
// Returns the new row id.
std::int64_t sqlInsert(SQLite::Database& db, const std::string& table, const SqlRow& row,
                       ConflictRule conflict = ConflictRule::none);
// Returns the number of rows changed.
std::int64_t sqlUpdate(SQLite::Database& db, const std::string& table, const SqlRow& values,
                       const std::string& where = "", const SqlArgs& whereArgs = {});
// Returns the number of rows deleted.
std::int64_t sqlDelete(SQLite::Database& db, const std::string& table, const std::string& where = "",
                       const SqlArgs& whereArgs = {});
// The first column of the first row as an integer; 0 when there is no integer.
std::int64_t sqlFirstInt(SQLite::Database& db, const std::string& sql, const SqlArgs& args = {});

// SQLite's user version of the file (PRAGMA user_version).
std::int64_t sqlUserVersion(SQLite::Database& db);

// A savepoint: inside an open transaction it joins that transaction (release
// commits nothing yet); on its own it acts as a transaction. Unless released,
// it undoes its changes when it goes out of scope.
class SqlSavepoint {
public:
    SqlSavepoint(SQLite::Database& db, std::string name);
    ~SqlSavepoint();
    SqlSavepoint(const SqlSavepoint&) = delete;
    SqlSavepoint& operator=(const SqlSavepoint&) = delete;
    void release();

private:
    SQLite::Database& db_;
    std::string name_;
    bool done_ = false;
};

}  // namespace veyra
