/*
 * Runs the start-up sequence on a temporary directory holding one card file and follows it through
 * its log lines and the rows it leaves. The sequence opens the database, checks the tables, makes
 * sure a player exists, prints statistics and then loads cards if there are none. The tests change
 * one condition before a run, such as a table taken out of the scripts or an emptied card table,
 * and check which later steps still happen. Script changes must come before the first open,
 * because a file at the current version runs no script.
 */
#include <SQLiteCpp/Exception.h>

#include "services/database_fixture.h"
#include "services/preferences_store.h"
#include "services/database_initializer.h"
#include "services/local_timestamp.h"
#include "services/sql_access.h"

namespace veyra {
namespace {

// The type, karma and rarity here are what the first-run test finds again in the card statistics,
// for example "{spell: 1}".
constexpr const char* kCard = R"({"id": "c1", "name": "One", "type": "spell", "karma": "white", "cost": 1,
  "rarity": "common", "effects": [{"trigger": "on_cast", "effect": "heal"}], "description": "d", "card_number": "1"})";

class DatabaseInitializerTest : public test_support::DatabaseFixture {
protected:
    DatabaseInitializerTest() : preferences_(QString::fromStdString(tempPath("prefs.ini"))) {
        writeAsset("assets/cards/.card_version", "1");
        writeAsset("assets/cards/minor_arcana/c1.json", kCard);
    }
    // Each call builds a new initializer, so whatever carries over between two runs comes from the
    // helper, the files and the preferences.
    void initialize() { DatabaseInitializer(helper(), &preferences_).initialize(); }
    // Cuts from the start of the CREATE statement through the first ");" after it; the 2 covers
    // those two characters. With the statement at 100 and the ");" at 180, 82 characters go. The
    // table must be created by script 1, and its column list must not contain ");" earlier, or the
    // cut would end too soon.
    void dropTableFromScripts(const std::string& table) {
        std::string script = bundle().readText(migration(1));
        const auto start = script.find("CREATE TABLE IF NOT EXISTS " + table);
        script.erase(start, script.find(");", start) + 2 - start);
        writeAsset(migration(1), script);
    }
    // The initializer receives a pointer to this store, so it has to outlive each run; as a member
    // it lasts for the whole test.
    PreferencesStore preferences_;
};

TEST_F(DatabaseInitializerTest, FirstRunCreatesEverythingAndASecondRunReadsNoCardFile) {
    LogCapture log;
    initialize();
    // Each line is looked up on its own, so their order is not checked. "Cards: 0" and "Total: 1"
    // are both right: the database statistics are printed before the cards are loaded, the card
    // statistics afterwards. The 60 is part of the message and does not follow the number of card
    // files.
    for (const char* line : {
             "[DatabaseInitializer] Starting database initialization...",
             "[DatabaseInitializer] Creating new database...",
             "[DatabaseInitializer] Database initialized successfully",
             "[DatabaseInitializer] Creating default local player...",
             "[DatabaseInitializer] Default player created",
             "[DatabaseInitializer] Database Statistics:",
             "[DatabaseInitializer]   Name: veyra_quellum.db",
             "[DatabaseInitializer]   Version: 4",
             "[DatabaseInitializer]   Players: 1",
             "[DatabaseInitializer]   Cards: 0",
             "[DatabaseInitializer] No cards found, loading all 60 cards...",
             "[DatabaseInitializer] Loaded 1 cards",
             "[DatabaseInitializer] Card Statistics:",
             "[DatabaseInitializer]   Total: 1",
             "[DatabaseInitializer]   By Type: {spell: 1}",
             "[DatabaseInitializer]   By Karma: {white: 1}",
             "[DatabaseInitializer]   By Rarity: {common: 1}",
             "[DatabaseInitializer] Initialization complete!",
         })
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.containsSubstring("WARNING"));
    const SqlRow player = *helper().getLocalPlayer();
    EXPECT_EQ(player["player_id"], "local_player_001");
    // Compared as text, so the key order and the missing spaces count too.
    EXPECT_EQ(player["preferences"],
              R"({"theme":"dark","sound_enabled":true,"music_enabled":true,"animations_enabled":true})");
    // This holds because the fixture's clock stands still until a test advances it.
    EXPECT_EQ(player["created_at"], localIsoTimestamp(clock_.nowMicros()));

    // Second start: the card files are not read again, even with a changed marker.
    writeAsset("assets/cards/.card_version", "2");
    // The first run did read the card file, so its lines must go before checking that the second
    // run logs nothing from the loader.
    log.clear();
    reopen();
    initialize();
    EXPECT_TRUE(log.contains("[DatabaseInitializer] Database already exists"));
    EXPECT_TRUE(log.contains("[DatabaseInitializer] Local player exists: Player"));
    EXPECT_TRUE(log.contains("[DatabaseInitializer] Found 1 cards in database"));
    EXPECT_FALSE(log.containsSubstring("[CardLoader]"));
}

TEST_F(DatabaseInitializerTest, ListsTheTablesItFinds) {
    LogCapture log;
    initialize();
    // Eight of these come from the scripts. The ninth, sqlite_sequence, is SQLite's own table for
    // AUTOINCREMENT ids and is listed and counted with them.
    EXPECT_TRUE(log.contains("[DatabaseInitializer] Found 9 tables: card_collection, local_card_definitions, "
                             "local_decks, local_match_history, local_player, sqlite_sequence, story_achievements, "
                             "story_progress, story_state"));
}

// Loading depends on the table being empty, not on the database being new or the version marker
// having changed.
TEST_F(DatabaseInitializerTest, EmptiedCardTableIsFilledOnTheNextStart) {
    initialize();
    helper().deleteAllCards();
    // Starts after the first run, whose own "Loaded 1 cards" line would otherwise satisfy the
    // check.
    LogCapture log;
    initialize();
    EXPECT_TRUE(log.contains("[DatabaseInitializer] Loaded 1 cards"));
}

// The statistics do not count the rows of card_collection, so no later step queries it and the run
// completes.
TEST_F(DatabaseInitializerTest, MissingUncountedTableIsOnlyAWarning) {
    dropTableFromScripts("card_collection");
    LogCapture log;
    initialize();
    EXPECT_TRUE(log.contains("[DatabaseInitializer] WARNING: Missing table: card_collection"));
    EXPECT_TRUE(log.contains("[DatabaseInitializer] Initialization complete!"));
}

// The statistics do count local_match_history, so the run gets past the warning and then fails on
// that query. As the statistics come before the card load, the card table must still be empty.
TEST_F(DatabaseInitializerTest, MissingCountedTableFailsBeforeAnyCardLoad) {
    dropTableFromScripts("local_match_history");
    LogCapture log;
    EXPECT_THROW(initialize(), SQLite::Exception);
    EXPECT_TRUE(log.contains("[DatabaseInitializer] WARNING: Missing table: local_match_history"));
    EXPECT_TRUE(log.contains("[DatabaseInitializer] ERROR: Failed to initialize database"));
    EXPECT_TRUE(log.contains("[DatabaseInitializer] Error: no such table: local_match_history"));
    EXPECT_FALSE(log.containsSubstring("[CardLoader]"));
    // The open itself succeeded, so the helper still answers queries after the failed run.
    EXPECT_EQ(sqlFirstInt(helper().database(), "SELECT COUNT(*) FROM local_card_definitions"), 0);
}

// The id differs from the default player's, which shows that any existing player row prevents a
// second one from being created.
TEST_F(DatabaseInitializerTest, ExistingPlayerIsOnlyNamed) {
    helper().upsertLocalPlayer({{"player_id", "someone"}, {"player_name", "Ada"}, {"created_at", "t"}});
    LogCapture log;
    initialize();
    EXPECT_TRUE(log.contains("[DatabaseInitializer] Local player exists: Ada"));
    EXPECT_EQ(helper().query("local_player").size(), 1u);
}

TEST_F(DatabaseInitializerTest, CorruptFileFailsWithItsReasonAndTheNextStartRetries) {
    std::filesystem::create_directories(databaseDir());
    std::ofstream(helper().databasePath(), std::ios::binary) << std::string(2048, '#');
    LogCapture log;
    EXPECT_THROW(initialize(), DatabaseOpenError);
    EXPECT_TRUE(log.contains("[DatabaseInitializer] Error: Cannot open database " + helper().databasePath() +
                             ": file is not a database"));

    // The same helper is used again, so the failed open must not have left a connection or an
    // error behind. With the bad file gone, the path is free for a new database.
    std::filesystem::remove(helper().databasePath());
    initialize();
    EXPECT_EQ(sqlFirstInt(helper().database(), "SELECT COUNT(*) FROM local_card_definitions"), 1);
}

}  // namespace
}  // namespace veyra
