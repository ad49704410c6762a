#include "services/database_helper.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <QStandardPaths>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>

#include "base/log.h"
#include "services/asset_bundle.h"
#include "services/database_helper_io.h"
#include "base/text.h"

namespace veyra {
namespace {

constexpr std::string_view kComponent = "DatabaseHelper";

// A file being built aside and the journal SQLite could have left beside it.
void removeBuildingFiles(const std::string& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(file + "-journal", ignored);
}

}  // namespace

SavedDataUnreadable::SavedDataUnreadable(std::string path, std::string reason)
    : DatabaseOpenError("Cannot open database " + path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

std::string savedDataUnreadableText(const std::string& path) {
    return std::string(kSavedDataUnreadable) + std::string(kSavedDataLeftAsItIs) + path;
}

bool DatabaseHelper::factoryInitialized_ = false;

DatabaseHelper::DatabaseHelper(std::string databasesDirectory, const AssetBundle& bundle, const Clock& clock)
    : directory_(std::move(databasesDirectory)), bundle_(&bundle), clock_(&clock) {}

DatabaseHelper::~DatabaseHelper() = default;

DatabaseHelper& DatabaseHelper::instance() {
    static DatabaseHelper helper(defaultDatabasesDirectory(), AssetBundle::game());
    return helper;
}

std::string DatabaseHelper::defaultDatabasesDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/databases";
}

void DatabaseHelper::initializeDatabaseFactory() {
    if (factoryInitialized_) return;
    initializeFfiDatabase();
    factoryInitialized_ = true;
}

std::string DatabaseHelper::databasePath() const {
    return (std::filesystem::path(directory_) / std::string(kDatabaseName)).string();
}

std::string DatabaseHelper::openFilePath() const {
    return buildingAside_ ? databasePath() + std::string(kBuildingSuffix) : databasePath();
}

SQLite::Database& DatabaseHelper::database() {
    if (!database_) database_ = initDatabase();
    return *database_;
}

std::unique_ptr<SQLite::Database> DatabaseHelper::initDatabase() {
    const std::string path = databasePath();
    Log::write(kComponent, "Initializing database at: " + path);

    std::unique_ptr<SQLite::Database> db;
    std::int64_t stored = 0;
    // A file that was there holds the person's saved data, whatever state it
    // is in; one made by this open holds nothing yet.
    const bool saved = !buildingAside_ && fileExists(path);
    try {
        std::error_code ec;
        std::filesystem::create_directories(directory_, ec);
        if (ec) throw DatabaseOpenError("Cannot create the databases folder " + directory_ + ": " + ec.message());
        const std::string file = openFilePath();
        // What an earlier first run left half-built is never used.
        if (buildingAside_) removeBuildingFiles(file);
        db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        if (buildingAside_) {
            db->exec("PRAGMA journal_mode = MEMORY");
            db->exec("PRAGMA synchronous = OFF");
        }
        // The first read of the file is where SQLite notices a file that is not
        // a database at all.
        stored = sqlUserVersion(*db);
    } catch (const SQLite::Exception& e) {
        if (saved) throw SavedDataUnreadable(path, e.what());
        throw DatabaseOpenError("Cannot open database " + path + ": " + e.what());
    }

    // A file written by a newer program (version above ours) is left as it is:
    // recording our lower version would make that program re-run its own
    // migrations on a schema that already has them.
    if (stored >= 0 && stored < kDatabaseVersion) {
        // All migrations of this open and the new version commit together or
        // not at all. On an error the transaction rolls back and the connection
        // closes as the exception leaves this function.
        SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::EXCLUSIVE);
        if (stored == 0) onCreate(*db, kDatabaseVersion);
        else onUpgrade(*db, static_cast<int>(stored), kDatabaseVersion);
        db->exec("PRAGMA user_version = " + std::to_string(kDatabaseVersion));
        transaction.commit();
    }
    onOpen(*db);
    return db;
}

DatabaseHelper::FirstRun::FirstRun(DatabaseHelper& helper)
    : helper_(&helper), active_(!helper.database_ && !helper.databaseExists()) {
    helper_->buildingAside_ = active_;
}

DatabaseHelper::FirstRun::~FirstRun() {
    if (!active_) return;
    const std::string built = helper_->openFilePath();
    helper_->database_.reset();
    helper_->buildingAside_ = false;
    removeBuildingFiles(built);
}

void DatabaseHelper::FirstRun::commit() {
    if (!active_ || !helper_->database_) return;
    SQLite::Database& db = *helper_->database_;
    // The one wait for the disk of the whole run: a write whose commit syncs
    // the file, so that every page is on disk before the file gets its name.
    db.exec("PRAGMA synchronous = FULL");
    db.exec("PRAGMA user_version = " + std::to_string(kDatabaseVersion));
    const std::string built = helper_->openFilePath();
    const std::string path = helper_->databasePath();
    helper_->database_.reset();
    // Another start of the program that finished its first run meanwhile keeps
    // its database (it may be using it): ours is dropped, never put over it.
    if (std::filesystem::exists(path)) removeBuildingFiles(built);
    else std::filesystem::rename(built, path);
    active_ = false;
    helper_->buildingAside_ = false;
    try {
        auto reopened = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE);
        reopened->exec("PRAGMA foreign_keys = ON");
        helper_->database_ = std::move(reopened);
    } catch (const SQLite::Exception& e) {
        throw DatabaseOpenError("Cannot open database " + path + ": " + e.what());
    }
}

std::string DatabaseHelper::readMigrationScript(std::string_view scriptPath) const {
    return bundle_->readText(scriptPath);
}

void DatabaseHelper::onCreate(SQLite::Database& db, int version) {
    Log::write(kComponent, "Creating database (version " + std::to_string(version) + ")");
    for (int n = 1; n <= static_cast<int>(kMigrationScripts.size()) && n <= version; ++n)
        runMigration(db, kMigrationScripts[n - 1], n);
    Log::write(kComponent, "Database created successfully");
}

void DatabaseHelper::onUpgrade(SQLite::Database& db, int oldVersion, int newVersion) {
    Log::write(kComponent,
               "Upgrading database from v" + std::to_string(oldVersion) + " to v" + std::to_string(newVersion));
    for (int n = oldVersion + 1; n <= newVersion && n <= static_cast<int>(kMigrationScripts.size()); ++n)
        runMigration(db, kMigrationScripts[n - 1], n);
    Log::write(kComponent, "Database upgraded successfully");
}

void DatabaseHelper::onOpen(SQLite::Database& db) {
    Log::write(kComponent, "Database opened");
    db.exec("PRAGMA foreign_keys = ON");
    Log::write(kComponent, "Database version: " + std::to_string(sqlUserVersion(db)));
}

void DatabaseHelper::runMigration(SQLite::Database& db, std::string_view scriptPath, int number) {
    const std::string n = std::to_string(number);
    Log::write(kComponent, "Running migration " + n + ": " + std::string(scriptPath));
    try {
        const std::string script = readMigrationScript(scriptPath);
        const std::vector<std::string> statements = splitSqlStatements(script);
        // Joins the version-change transaction: nothing commits before the
        // new version is recorded.
        SqlSavepoint savepoint(db, "migration_" + n);
        for (const std::string& statement : statements) db.exec(std::string(trimmed(statement)));
        savepoint.release();
    } catch (const std::exception& e) {
        Log::write(kComponent, "ERROR: Migration " + n + " failed: " + e.what());
        throw;
    }
    Log::write(kComponent, "Migration " + n + " completed successfully");
}

// Statements end at a line whose trimmed text ends with ";". Lines whose
// trimmed text is empty or begins with "--" are left out, and so is every line
// from one beginning with "/*" up to and including the first that ends with
// "*/" (comments elsewhere in a line stay in the statement for SQLite). Kept
// lines keep their indentation. A last statement without a closing ";" is
// still a statement, and a block comment that never closes is an error.
// Beware: the comment rule works on whole lines. A line such as
// "/* note */ CREATE TABLE t (x);" begins a comment that does not end on that
// line (the line ends with ";"), so it and every line up to the next one
// ending with "*/" are dropped without a word. Migrations put comments on
// lines of their own.
std::vector<std::string> DatabaseHelper::splitSqlStatements(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    bool inBlockComment = false;
    int lineNumber = 0;
    int blockStart = 0;
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = script.find('\n', pos);
        const std::string_view line = script.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        const std::string_view t = trimmed(line);
        ++lineNumber;
        if (t.starts_with("/*") && !inBlockComment) {
            inBlockComment = true;
            blockStart = lineNumber;
        }
        if (inBlockComment) {
            if (t.ends_with("*/")) inBlockComment = false;
        } else if (!t.empty() && !t.starts_with("--")) {
            current += line;
            current += '\n';
            if (t.ends_with(";")) {
                statements.push_back(std::move(current));
                current.clear();
            }
        }
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    if (inBlockComment)
        throw SqlScriptError("Unterminated block comment starting at line " + std::to_string(blockStart));
    if (!current.empty()) statements.push_back(std::move(current));
    return statements;
}

}  // namespace veyra
