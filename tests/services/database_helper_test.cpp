/*
 * Checks how SQL scripts are cut into statements and how a database file is brought to version 4
 * on its first use. The splitter tests work on plain text. The others put a file in some starting
 * state (absent, older, newer or not a database), call the helper's database(), and compare the
 * log, the stored user_version and the tables with what that state should lead to. Files are
 * prepared through separate connections that are closed before the helper opens the same path, and
 * a log capture must exist before the open whose lines it checks.
 */
#include <SQLiteCpp/Database.h>

#include "services/sql_access.h"
#include "services/database_fixture.h"

namespace veyra {
namespace {

using test_support::DatabaseFixture;

// The expected statements are in script order, and each keeps its line ends, so the comparison
// also covers whitespace.
struct SplitCase {
    const char* name;
    const char* script;
    std::vector<std::string> statements;
};

// A statement ends only where a line ends with a semicolon. In "CREATE TABLE a (x); -- note" the
// line ends with the note, so the next line joins it and one statement comes out instead of two.
TEST(SqlStatementSplitterTest, SplitsScriptsAtLinesEndingWithSemicolon) {
    const std::vector<SplitCase> cases = {
        {"comment lines inside a statement are left out, indentation kept",
         "CREATE TABLE t (\n    a INTEGER,\n-- a note\n    b TEXT\n);\n",
         {"CREATE TABLE t (\n    a INTEGER,\n    b TEXT\n);\n"}},
        {"trailing comment after the last statement",
         "CREATE TABLE a (x);\nCREATE TABLE b (y);\n-- the end\n",
         {"CREATE TABLE a (x);\n", "CREATE TABLE b (y);\n"}},
        {"windows line ends", "CREATE TABLE a (\r\n  x\r\n);\r\nDROP TABLE a;\r\n",
         {"CREATE TABLE a (\r\n  x\r\n);\r\n", "DROP TABLE a;\r\n"}},
        {"final statement without a semicolon is kept", "CREATE TABLE a (x);\nCREATE TABLE b (y)",
         {"CREATE TABLE a (x);\n", "CREATE TABLE b (y)\n"}},
        {"block comments on one line and over several lines",
         "CREATE TABLE a (x);\n/* one line */\n/*\n  several\n  lines */\nCREATE TABLE b (y);\n",
         {"CREATE TABLE a (x);\n", "CREATE TABLE b (y);\n"}},
        {"a semicolon followed by a comment does not end the statement",
         "CREATE TABLE a (x); -- note\nCREATE TABLE b (y);\n",
         {"CREATE TABLE a (x); -- note\nCREATE TABLE b (y);\n"}},
        {"blank and comment-only script", "\n  \n-- nothing\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DatabaseHelper::splitSqlStatements(c.script), c.statements);
    }
}

TEST(SqlStatementSplitterTest, RefusesABlockCommentThatNeverCloses) {
    try {
        DatabaseHelper::splitSqlStatements("CREATE TABLE a (x);\n/* opened\nCREATE TABLE b (y);\n");
        FAIL() << "expected SqlScriptError";
    } catch (const SqlScriptError& e) {
        EXPECT_STREQ(e.what(), "Unterminated block comment starting at line 2");
    }
}

// Sorting by name lets two lists be compared directly. Tables that SQLite makes for itself, such
// as sqlite_sequence, are included.
std::vector<std::string> tableNames(SQLite::Database& db) {
    std::vector<std::string> names;
    for (const auto& row : sqlRawQuery(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        names.push_back(row.at("name").get<std::string>());
    return names;
}

std::vector<std::string> columnNames(SQLite::Database& db, const std::string& table) {
    std::vector<std::string> names;
    for (const auto& row : sqlRawQuery(db, "SELECT name FROM pragma_table_info(?)", {table}))
        names.push_back(row.at("name").get<std::string>());
    return names;
}

class DatabaseHelperTest : public DatabaseFixture {
protected:
    // Asking for the path does not open the database, so tests can use it to prepare the file
    // first.
    std::string path() { return helper().databasePath(); }

    // Builds a file as an older program left it: the first `version` scripts
    // run, plus one saved deck.
    void writeFileAtVersion(int version) {
        // SQLite can create the file but not the directories above it.
        std::filesystem::create_directories(databaseDir());
        SQLite::Database db(path(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (int n = 1; n <= version; ++n)
            for (const auto& s : DatabaseHelper::splitSqlStatements(bundle().readText(migration(n)))) db.exec(s);
        // socket_slots is not named, so the row leaves it unset. As the first row of a new table
        // the deck gets id 1, which the upgrade test looks for.
        db.exec("INSERT INTO local_decks (deck_name, king_card_id, castle_card_id, deck_contents, total_cards, "
                "is_valid, created_at, updated_at) VALUES ('Old', 'k', 'c', '[]', 0, 0, 't0', 't0')");
        db.exec("PRAGMA user_version = " + std::to_string(version));
    }

    // Gives a start line and a completion line per script. For {3, 4} that is start 3, done 3,
    // start 4, done 4, so a full log comparison also proves that one script finishes before the
    // next begins.
    std::vector<std::string> migrationLines(const std::vector<int>& numbers) {
        std::vector<std::string> lines;
        for (int n : numbers) {
            lines.push_back("[DatabaseHelper] Running migration " + std::to_string(n) + ": " + migration(n));
            lines.push_back("[DatabaseHelper] Migration " + std::to_string(n) + " completed successfully");
        }
        return lines;
    }
};

TEST_F(DatabaseHelperTest, NewFileRunsEveryScriptAndBuildsTheWholeSchema) {
    LogCapture log;
    SQLite::Database& db = helper().database();

    // The whole log is compared, so an extra, missing or reordered line fails the test.
    std::vector<std::string> expected = {"[DatabaseHelper] Initializing database at: " + path(),
                                         "[DatabaseHelper] Creating database (version 4)"};
    for (const auto& l : migrationLines({1, 2, 3, 4})) expected.push_back(l);
    expected.insert(expected.end(), {"[DatabaseHelper] Database created successfully",
                                     "[DatabaseHelper] Database opened", "[DatabaseHelper] Database version: 4"});
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(sqlUserVersion(db), 4);
    // SQLite keeps this setting per connection, so it has to be read on the helper's own handle;
    // another connection would say nothing about it.
    EXPECT_EQ(sqlFirstInt(db, "PRAGMA foreign_keys"), 1);

    // Columns are compared in table order, so a column moved by a script fails as well as a
    // missing one.
    const std::vector<std::pair<std::string, std::vector<std::string>>> schema = {
        {"local_player",
         {"player_id", "player_name", "created_at", "story_chapter_completed", "total_story_wins", "practice_wins",
          "practice_losses", "preferences"}},
        {"local_decks",
         {"deck_id", "deck_name", "king_card_id", "castle_card_id", "deck_contents", "socket_slots", "total_cards",
          "is_valid", "created_at", "updated_at"}},
        {"local_card_definitions",
         {"card_id", "card_name", "card_type", "karma", "flow_cost", "rarity", "card_data", "is_major_arcana",
          "is_available", "created_at", "updated_at"}},
        {"story_state", {"state_id", "state_data", "current_episode_id", "total_episodes_completed", "updated_at"}},
        {"story_achievements", {"achievement_id", "is_unlocked", "unlocked_at"}},
    };
    for (const auto& [table, columns] : schema) {
        SCOPED_TRACE(table);
        EXPECT_EQ(columnNames(db, table), columns);
    }
    for (const char* table : {"story_progress", "local_match_history", "card_collection"})
        EXPECT_FALSE(columnNames(db, table).empty()) << table;

    auto state = sqlRawQuery(db, "SELECT state_id, state_data, current_episode_id, total_episodes_completed FROM "
                                 "story_state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0], (Json{{"state_id", 1}, {"state_data", "{}"}, {"current_episode_id", nullptr},
                              {"total_episodes_completed", 0}}));
    // Row order shows the order in which the script inserted the achievements. Sorted by id,
    // fool_defeated would come second.
    auto achievements =
        sqlRawQuery(db, "SELECT achievement_id, is_unlocked, unlocked_at FROM story_achievements ORDER BY rowid");
    ASSERT_EQ(achievements.size(), 3u);
    const char* ids[] = {"first_victory", "tutorial_complete", "fool_defeated"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(achievements[i], (Json{{"achievement_id", ids[i]}, {"is_unlocked", 0}, {"unlocked_at", nullptr}}));
}

TEST_F(DatabaseHelperTest, FileAtCurrentVersionRunsNoScript) {
    // This first open creates the file at version 4 before the capture starts, so the log below
    // holds the second open alone.
    helper().database();
    LogCapture log;
    reopen().database();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[DatabaseHelper] Initializing database at: " + path(),
                                                     "[DatabaseHelper] Database opened",
                                                     "[DatabaseHelper] Database version: 4"}));
}

TEST_F(DatabaseHelperTest, FileAtVersionTwoRunsScriptsThreeAndFourKeepingItsDecks) {
    writeFileAtVersion(2);
    LogCapture log;
    SQLite::Database& db = helper().database();

    std::vector<std::string> expected = {"[DatabaseHelper] Initializing database at: " + path(),
                                         "[DatabaseHelper] Upgrading database from v2 to v4"};
    for (const auto& l : migrationLines({3, 4})) expected.push_back(l);
    expected.insert(expected.end(), {"[DatabaseHelper] Database upgraded successfully",
                                     "[DatabaseHelper] Database opened", "[DatabaseHelper] Database version: 4"});
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(sqlUserVersion(db), 4);
    auto deck = helper().loadDeck("Old");
    ASSERT_TRUE(deck);
    // The original id shows that the row itself was kept rather than copied into a new one.
    EXPECT_EQ((*deck)["deck_id"], 1);
    EXPECT_EQ((*deck)["socket_slots"], nullptr);
    EXPECT_EQ(sqlFirstInt(db, "SELECT COUNT(*) FROM story_achievements"), 3);
}

TEST_F(DatabaseHelperTest, FileOfANewerProgramIsLeftAsItIs) {
    writeFileAtVersion(4);
    {
        // The block closes this connection before the helper opens the file.
        SQLite::Database db(path(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA user_version = 5");
    }
    LogCapture log;
    SQLite::Database& db = helper().database();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[DatabaseHelper] Initializing database at: " + path(),
                                                     "[DatabaseHelper] Database opened",
                                                     "[DatabaseHelper] Database version: 5"}));
    // The version is not set back to 4, and no create or upgrade line appears in the log above.
    EXPECT_EQ(sqlUserVersion(db), 5);
}

// All scripts of one open succeed or fail together. Starting from 0 with script 3 broken, scripts
// 1 and 2 have already run, yet the file must end at version 0 with no tables. Starting from 2
// with script 4 broken, the work of script 3 must vanish too.
TEST_F(DatabaseHelperTest, FailingStatementRollsBackEveryMigrationOfTheOpen) {
    struct Case {
        // The failing script must have a higher number than the start version, or the open would
        // never reach it. Zero means that no older file is written.
        int startVersion;
        int failingScript;
    };
    for (const Case c : {Case{0, 3}, Case{2, 4}}) {
        SCOPED_TRACE("from version " + std::to_string(c.startVersion));
        // The previous round ends with a file at version 4, which would run no script at all.
        std::filesystem::remove_all(databaseDir());
        std::filesystem::create_directories(databaseDir());
        if (c.startVersion > 0) writeFileAtVersion(c.startVersion);
        const std::string good = bundle().readText(migration(c.failingScript));
        // The bad statement comes last, so the script's own changes have been made by then and
        // there is something to roll back.
        writeAsset(migration(c.failingScript), good + "INSERT INTO no_such_table VALUES (1);\n");
        // The create flag lets a start from version 0 give an empty list instead of an open error.
        // The lambda's connection closes when it returns, before the helper opens the file.
        const auto tablesBefore = [&] {
            SQLite::Database db(path(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            return tableNames(db);
        }();

        LogCapture log;
        EXPECT_THROW(reopen().database(), SQLite::Exception);
        EXPECT_TRUE(log.contains("[DatabaseHelper] ERROR: Migration " + std::to_string(c.failingScript) +
                                 " failed: no such table: no_such_table"));
        EXPECT_FALSE(log.containsSubstring("Database created successfully"));
        {
            // A separate read-only connection shows what is really in the file, not what the
            // failed helper holds.
            SQLite::Database db(path(), SQLite::OPEN_READONLY);
            EXPECT_EQ(sqlUserVersion(db), c.startVersion);
            EXPECT_EQ(tableNames(db), tablesBefore);
        }

        // The next use tries the whole open again.
        writeAsset(migration(c.failingScript), good);
        // The failed attempt has already logged the same "Running migration" line, so without this
        // the last check would pass even if the retry ran nothing.
        log.clear();
        // The same helper is used without reopening it, so a failed open must leave it able to
        // start over. The retry begins at script 1 or 3, right after the start version.
        EXPECT_EQ(sqlUserVersion(helper().database()), 4);
        EXPECT_TRUE(log.contains("[DatabaseHelper] Running migration " + std::to_string(c.startVersion + 1) + ": " +
                                 migration(c.startVersion + 1)));
    }
}

TEST_F(DatabaseHelperTest, MissingScriptFailsTheOpen) {
    removeAsset(migration(2));
    LogCapture log;
    EXPECT_ANY_THROW(helper().database());
    // Just the fixed part is compared, since the reason text depends on how the file read fails.
    EXPECT_TRUE(log.containsSubstring("[DatabaseHelper] ERROR: Migration 2 failed: "));
    EXPECT_FALSE(log.contains("[DatabaseHelper] Migration 2 completed successfully"));
}

TEST_F(DatabaseHelperTest, LastStatementWithoutSemicolonStillRuns) {
    writeAsset(migration(4), bundle().readText(migration(4)) + "CREATE TABLE extra_table (x INTEGER)\n");
    EXPECT_EQ(sqlFirstInt(helper().database(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'extra_table'"), 1);
}

TEST_F(DatabaseHelperTest, FileThatIsNotADatabaseGivesAClearErrorAndIsLeftUntouched) {
    std::filesystem::create_directories(databaseDir());
    const std::string garbage(4096, 'x');
    std::ofstream(path(), std::ios::binary) << garbage;

    // The second attempt uses the same helper, so a failed open must not be remembered as a usable
    // connection.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            helper().database();
            FAIL() << "expected DatabaseOpenError";
        } catch (const DatabaseOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open database " + path() + ": file is not a database");
        }
    }
    std::ifstream in(path(), std::ios::binary);
    // Comparing all 4096 bytes proves that neither attempt wrote a header or replaced the file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

}  // namespace
}  // namespace veyra
