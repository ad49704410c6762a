#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/json.h"
#include "base/ordered.h"
#include "services/sql_access.h"

namespace SQLite {
class Database;
}

namespace veyra {

class AssetBundle;

// The database file could not be opened or is not a usable SQLite database.
class DatabaseOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database file is there but could not be opened or read: cut short,
// written over, not a database at all, or not readable. Nothing is written to
// it. what() is the log's line with SQLite's own words; the person is told
// savedDataUnreadableText(path()).
class SavedDataUnreadable : public DatabaseOpenError {
public:
    SavedDataUnreadable(std::string path, std::string reason);
    const std::string& path() const { return path_; }
    // SQLite's words for what went wrong.
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// What the person reads when the saved data could not be read: what the file
// holds, in the words the README uses for it, and where it is.
inline constexpr std::string_view kSavedDataUnreadable =
    "The saved data could not be read (saved decks, story progress and achievements, the card catalogue).";
inline constexpr std::string_view kSavedDataLeftAsItIs = " The file is left as it is: ";
std::string savedDataUnreadableText(const std::string& path);

// The migration script cannot be split into statements as written.
class SqlScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Owner of the program's local SQLite database "veyra_quellum.db". The file is
// opened on first use of database(), created or upgraded to schema version 4 by
// the migration scripts of the asset bundle, and kept open for the rest of the
// run. Also holds the row operations on decks, cards and the local player.
// All calls are synchronous: the file is local and each call answers quickly;
// keep them off per-frame paths.
class DatabaseHelper {
public:
    static constexpr std::string_view kDatabaseName = "veyra_quellum.db";
    static constexpr int kDatabaseVersion = 4;
    static constexpr std::array<std::string_view, 4> kMigrationScripts = {
        "lib/data/migrations/001_initial_schema.sql",
        "lib/data/migrations/002_add_socket_slots.sql",
        "lib/data/migrations/003_story_state.sql",
        "lib/data/migrations/004_fix_deck_schema.sql",
    };

    // databasesDirectory holds the file (created when missing); the scripts are
    // read from bundle.
    DatabaseHelper(std::string databasesDirectory, const AssetBundle& bundle, const Clock& clock = Clock::system());
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    // The process-wide helper over the platform's app-data folder and the
    // game's bundle.
    static DatabaseHelper& instance();
    // QStandardPaths::AppDataLocation + "/databases".
    static std::string defaultDatabasesDirectory();

    // Sets the SQL layer up once per process.
    static void initializeDatabaseFactory();

    // Suffix of the file a first run builds before it becomes the database.
    static constexpr std::string_view kBuildingSuffix = "-new";

    // The first run of the program, as one step that either happens whole or
    // not at all. Made while the folder holds no database file and nothing is
    // open, it has the database built aside (under kBuildingSuffix) by all
    // that is done through the helper until commit(): with its rollback
    // journal in memory and no wait for the disk, since a half-built file is
    // never used. commit() syncs the file once and renames it into place, so
    // a kill at any moment leaves no database (the next start builds it
    // again) or the whole new one. Ended without commit (an error), it
    // removes what was built and leaves nothing open. Made over an existing
    // database it does nothing: later runs write as they always do.
    class FirstRun {
    public:
        explicit FirstRun(DatabaseHelper& helper);
        ~FirstRun();
        FirstRun(const FirstRun&) = delete;
        FirstRun& operator=(const FirstRun&) = delete;
        // Puts the built file in place and keeps it open there.
        void commit();

    private:
        DatabaseHelper* helper_;
        bool active_;
    };

    // The open database, opened (and migrated) first when needed. A failed open
    // throws and leaves nothing open; the next call tries again. An existing
    // file that cannot be opened or read throws SavedDataUnreadable, before
    // anything (a migration, the version) is written to it.
    SQLite::Database& database();
    std::string databasePath() const;

    // Statement texts of a migration script (see the .cpp for the rules).
    static std::vector<std::string> splitSqlStatements(std::string_view script);

    // --- General wrappers -------------------------------------------------
    std::vector<SqlRow> query(const std::string& table, const SqlQuery& options = {});
    // Insert with conflict rule "replace"; returns the new row id.
    std::int64_t insert(const std::string& table, const SqlRow& row);
    // Updates the local_player rows whose player_id equals args[0].
    std::int64_t update(const SqlRow& values, const SqlArgs& args);
    // Deletes every stored card definition; returns the number of rows deleted.
    std::int64_t deleteAllCards();

    // --- Cards --------------------------------------------------------------
    std::optional<SqlRow> getCardById(const std::string& cardId);
    // Rows with is_available 1, by card_name ascending.
    std::vector<SqlRow> getAllCards();

    // --- Decks --------------------------------------------------------------
    // Stores the deck under its name (updating a row of that name) and returns
    // its id. The row's total is `totalCards` where the caller counts the deck
    // itself (a builder leaves out ids its catalogue does not know, which stay
    // stored), else every copy; it is valid by that total's size (60 to 100).
    std::int64_t saveDeck(const OrderedMap<std::string, std::int64_t>& cardCounts,
                          const std::optional<std::string>& castleCardId, const std::string& deckName,
                          const std::string& kingCardId, const std::vector<std::string>& socketSlotCardIds,
                          std::optional<std::int64_t> totalCards = std::nullopt);
    // The deck map ("deck_id", "deck_name", "king_card_id", "castle_card_id",
    // "card_counts", "socket_slots", "total_cards", "is_valid", "created_at",
    // "updated_at"), or nullopt. Throws JsonFormatError on malformed stored JSON.
    std::optional<Json> loadDeck(const std::string& deckName);
    std::optional<Json> loadDeckById(std::int64_t deckId);
    // Raw rows, most recently saved first.
    std::vector<SqlRow> getAllDecks();
    std::int64_t deleteDeck(const std::string& deckName);

    // --- Local player ---------------------------------------------------------
    std::optional<SqlRow> getLocalPlayer();
    void upsertLocalPlayer(const SqlRow& row);

    // --- Statistics and file ------------------------------------------------
    Json getDatabaseStats();
    std::int64_t getDatabaseSize() const;
    std::vector<std::string> listTables();
    bool databaseExists() const;

    const Clock& clock() const { return *clock_; }
    const AssetBundle& bundle() const { return *bundle_; }

private:
    std::unique_ptr<SQLite::Database> initDatabase();
    // The file the open connection works on: the database, or the file a
    // first run is building.
    std::string openFilePath() const;
    void onCreate(SQLite::Database& db, int version);
    void onUpgrade(SQLite::Database& db, int oldVersion, int newVersion);
    void onOpen(SQLite::Database& db);
    void runMigration(SQLite::Database& db, std::string_view scriptPath, int number);
    std::string readMigrationScript(std::string_view scriptPath) const;
    static Json parseDeckRow(const SqlRow& row);

    std::string directory_;
    const AssetBundle* bundle_;
    const Clock* clock_;
    std::unique_ptr<SQLite::Database> database_;
    bool buildingAside_ = false;
    static bool factoryInitialized_;
};

}  // namespace veyra
