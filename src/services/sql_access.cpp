/*
 * Builds and runs SQLite statements from JSON rows and argument lists. The functions that take a
 * table put checked names into the SQL text, leave a ? for each value and bind the values in the
 * order of their marks; query results come back through readRow as JSON objects. SQLiteCpp errors
 * pass to the caller as exceptions, except in the savepoint's destructor, which must not throw.
 */
#include "services/sql_access.h"

#include <stdexcept>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace veyra {
namespace {

void bindValue(SQLite::Statement& stmt, int index, const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: stmt.bind(index); break;
    // SQLite has no boolean type, so true is stored as 1 and readRow later returns the integer 1,
    // not a JSON boolean.
    case Json::value_t::boolean: stmt.bind(index, static_cast<std::int64_t>(value.get<bool>() ? 1 : 0)); break;
    case Json::value_t::number_integer: stmt.bind(index, value.get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: {
        // Not jsonInteger: that reading saturates, which is right for card
        // amounts but would store another number than the one given.
        auto u = value.get<std::uint64_t>();
        // SQLite integers are signed: 9223372036854775807 still binds, one more throws instead of
        // wrapping to a negative number.
        if (u > static_cast<std::uint64_t>(INT64_MAX))
            throw std::invalid_argument("SQL argument " + std::to_string(index) + " does not fit a 64-bit integer");
        stmt.bind(index, static_cast<std::int64_t>(u));
        break;
    }
    case Json::value_t::number_float: stmt.bind(index, value.get<double>()); break;
    case Json::value_t::string: stmt.bind(index, value.get_ref<const std::string&>()); break;
    default:
        throw std::invalid_argument("SQL argument " + std::to_string(index) + " must be null, a number or text, got " +
                                    jsonKindName(value));
    }
}

// SQLite numbers parameters from 1, hence the default for first.
void bindAll(SQLite::Statement& stmt, const SqlArgs& args, int first = 1) {
    int index = first;
    for (const Json& a : args) bindValue(stmt, index++, a);
}

SqlRow readRow(SQLite::Statement& stmt) {
    SqlRow row = SqlRow::object();
    const int n = stmt.getColumnCount();
    for (int i = 0; i < n; ++i) {
        SQLite::Column c = stmt.getColumn(i);
        const char* name = stmt.getColumnName(i);
        // The tests look at the value in this row, not at the column's declared type, so one
        // column may give different JSON kinds in different rows. A NULL still creates its key. If
        // two columns share a name, the later one overwrites the earlier.
        if (c.isNull()) row[name] = nullptr;
        else if (c.isInteger()) row[name] = c.getInt64();
        else if (c.isFloat()) row[name] = c.getDouble();
        else row[name] = c.getString();
    }
    return row;
}

std::vector<SqlRow> readAll(SQLite::Statement& stmt) {
    std::vector<SqlRow> rows;
    while (stmt.executeStep()) rows.push_back(readRow(stmt));
    return rows;
}

bool isIdentifier(const std::string& name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char ch = name[i];
        bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
        bool digit = ch >= '0' && ch <= '9';
        // A digit is refused only in first place: "v2" passes, "2v" does not.
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

const SqlRow& checkedObject(const SqlRow& row) {
    // An empty object would leave an INSERT or UPDATE without columns, which SQLite rejects as a
    // syntax error. The reference is returned so that callers can check and loop in one
    // expression.
    if (!row.is_object() || row.empty()) throw std::invalid_argument("SQL row must be a non-empty object");
    return row;
}

}  // namespace

const std::string& checkedIdentifier(const std::string& name) {
    if (!isIdentifier(name)) throw std::invalid_argument("Not a valid SQL identifier: \"" + name + "\"");
    return name;
}

std::vector<SqlRow> sqlQuery(SQLite::Database& db, const std::string& table, const SqlQuery& query) {
    std::string sql = "SELECT * FROM " + checkedIdentifier(table);
    if (!query.where.empty()) sql += " WHERE " + query.where;
    if (!query.orderBy.empty()) sql += " ORDER BY " + query.orderBy;
    if (query.limit) sql += " LIMIT ?";
    SQLite::Statement stmt(db, sql);
    bindAll(stmt, query.whereArgs);
    // The LIMIT mark comes last, so with two whereArgs it is parameter 3. This holds only if the
    // where text has one ? for each argument.
    if (query.limit) stmt.bind(static_cast<int>(query.whereArgs.size()) + 1, *query.limit);
    return readAll(stmt);
}

std::vector<SqlRow> sqlRawQuery(SQLite::Database& db, const std::string& sql, const SqlArgs& args) {
    SQLite::Statement stmt(db, sql);
    bindAll(stmt, args);
    return readAll(stmt);
}

std::int64_t sqlInsert(SQLite::Database& db, const std::string& table, const SqlRow& row, ConflictRule conflict) {
    std::string columns;
    std::string marks;
    SqlArgs args;
    // Columns, marks and args grow in the same pass, so the nth mark belongs to the nth column:
    // keys id and name give "(id, name) VALUES (?, ?)".
    for (const auto& [key, value] : checkedObject(row).items()) {
        if (!columns.empty()) {
            columns += ", ";
            marks += ", ";
        }
        columns += checkedIdentifier(key);
        marks += "?";
        args.push_back(value);
    }
    // On a conflict, REPLACE deletes the old row and inserts a new one, so columns missing from
    // row get their defaults instead of keeping their old values.
    std::string sql = conflict == ConflictRule::replace ? "INSERT OR REPLACE INTO " : "INSERT INTO ";
    sql += checkedIdentifier(table) + " (" + columns + ") VALUES (" + marks + ")";
    SQLite::Statement stmt(db, sql);
    bindAll(stmt, args);
    stmt.exec();
    return db.getLastInsertRowid();
}

std::int64_t sqlUpdate(SQLite::Database& db, const std::string& table, const SqlRow& values, const std::string& where,
                       const SqlArgs& whereArgs) {
    std::string sets;
    SqlArgs args;
    for (const auto& [key, value] : checkedObject(values).items()) {
        if (!sets.empty()) sets += ", ";
        sets += checkedIdentifier(key) + " = ?";
        args.push_back(value);
    }
    std::string sql = "UPDATE " + checkedIdentifier(table) + " SET " + sets;
    if (!where.empty()) sql += " WHERE " + where;
    // The SET marks stand before the WHERE marks in the text, so whereArgs must follow the new
    // values: two values and one condition argument bind as 1, 2 and 3.
    args.insert(args.end(), whereArgs.begin(), whereArgs.end());
    SQLite::Statement stmt(db, sql);
    bindAll(stmt, args);
    return stmt.exec();
}

std::int64_t sqlDelete(SQLite::Database& db, const std::string& table, const std::string& where,
                       const SqlArgs& whereArgs) {
    std::string sql = "DELETE FROM " + checkedIdentifier(table);
    // Without a condition the statement deletes every row of the table.
    if (!where.empty()) sql += " WHERE " + where;
    SQLite::Statement stmt(db, sql);
    bindAll(stmt, whereArgs);
    return stmt.exec();
}

std::int64_t sqlFirstInt(SQLite::Database& db, const std::string& sql, const SqlArgs& args) {
    SQLite::Statement stmt(db, sql);
    bindAll(stmt, args);
    // No row, a NULL (such as SUM over nothing), a real and a text each give 0, so a caller cannot
    // tell them from a stored 0.
    if (!stmt.executeStep() || stmt.getColumnCount() == 0) return 0;
    SQLite::Column c = stmt.getColumn(0);
    return c.isInteger() ? c.getInt64() : 0;
}

std::int64_t sqlUserVersion(SQLite::Database& db) { return sqlFirstInt(db, "PRAGMA user_version"); }

SqlSavepoint::SqlSavepoint(SQLite::Database& db, std::string name) : db_(db), name_(checkedIdentifier(name)) {
    // A savepoint name cannot be a bound parameter, which is why it is checked before being joined
    // in. If this throws, the destructor does not run, so no unopened savepoint is rolled back.
    db_.exec("SAVEPOINT " + name_);
}

SqlSavepoint::~SqlSavepoint() {
    if (done_) return;
    // The error that brought us here is what the caller sees; these only undo.
    db_.tryExec("ROLLBACK TO SAVEPOINT " + name_);
    // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes it.
    // tryExec returns an error code instead of throwing.
    db_.tryExec("RELEASE SAVEPOINT " + name_);
}

void SqlSavepoint::release() {
    db_.exec("RELEASE SAVEPOINT " + name_);
    // Set after the RELEASE has succeeded: if that throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace veyra
