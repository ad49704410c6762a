/*
 * Brings the local database up at program start and logs each step under one component name.
 * Control runs through initialize(), which opens the database through the shared DatabaseHelper
 * and then checks tables, seeds the player row, prints statistics and fills the card table. The
 * order matters: the first-run guard has to exist before the database is opened, and its commit
 * comes after the last write. Missing tables and card validation problems are only logged, while
 * exceptions end the start-up step and reach the caller.
 */
#include "services/database_initializer.h"

#include <algorithm>

#include "base/log.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "services/local_timestamp.h"

namespace veyra {
namespace {

constexpr std::string_view kComponent = "DatabaseInitializer";
constexpr std::string_view kRule = "====================================";

void say(const std::string& message) { Log::write(kComponent, message); }

// A string is returned without the quotes dump() would put round it; other values become their
// JSON text, so 4 gives 4 and a null gives null.
std::string textOf(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Entries follow the map's own iteration order: counts a=2 and b=1 give {a: 2, b: 1}, and an empty
// map gives {}.
template <class Map>
std::string braces(const Map& counts) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, count] : counts) {
        if (!first) out += ", ";
        first = false;
        out += key + ": " + std::to_string(count);
    }
    return out + "}";
}

}  // namespace

// Only the helper's address is kept, so the helper must outlive this object.
DatabaseInitializer::DatabaseInitializer(DatabaseHelper& databaseHelper, PreferencesStore* preferences)
    : databaseHelper_(&databaseHelper), preferences_(preferences) {}

void DatabaseInitializer::initialize() {
    say("Starting database initialization...");
    try {
        DatabaseHelper::initializeDatabaseFactory();
        say(databaseHelper_->databaseExists() ? "Database already exists" : "Creating new database...");
        // A first run writes the whole new database as one step (see FirstRun).
        DatabaseHelper::FirstRun firstRun(*databaseHelper_);
        // Opens and migrates the file. It must follow the guard above, which takes effect only
        // while no connection is open.
        databaseHelper_->database();
        say("Database initialized successfully");
        verifyTables();
        ensureLocalPlayerExists();
        printDatabaseStats();
        loadCardsIfNeeded();
        // Closes the connection and reopens it under the final name, so a database reference taken
        // earlier is no longer valid after this.
        firstRun.commit();
        say("Initialization complete!");
    } catch (const std::exception& e) {
        // By now unwinding has destroyed the guard, so an uncommitted first-run file is already
        // removed when this is logged.
        say("ERROR: Failed to initialize database");
        say(std::string("Error: ") + e.what());
        throw;
    }
}

void DatabaseInitializer::verifyTables() {
    const std::vector<std::string> tables = databaseHelper_->listTables();
    std::string joined;
    for (const auto& t : tables) joined += (joined.empty() ? "" : ", ") + t;
    say("Found " + std::to_string(tables.size()) + " tables: " + joined);
    for (std::string_view required : kRequiredTables)
        if (std::find(tables.begin(), tables.end(), required) == tables.end())
            say("WARNING: Missing table: " + std::string(required));
}

void DatabaseInitializer::ensureLocalPlayerExists() {
    const auto player = databaseHelper_->getLocalPlayer();
    if (player) {
        say("Local player exists: " + textOf(player->contains("player_name") ? player->at("player_name") : Json()));
        return;
    }
    say("Creating default local player...");
    const Json preferences = {
        {"theme", "dark"}, {"sound_enabled", true}, {"music_enabled", true}, {"animations_enabled", true}};
    // The preferences go in as JSON text in a single column.
    databaseHelper_->upsertLocalPlayer({
        {"player_id", kLocalPlayerId},
        {"player_name", kDefaultPlayerName},
        {"created_at", localIsoTimestamp(databaseHelper_->clock().nowMicros())},
        {"story_chapter_completed", 0},
        {"total_story_wins", 0},
        {"practice_wins", 0},
        {"practice_losses", 0},
        {"preferences", preferences.dump()},
    });
    say("Default player created");
}

void DatabaseInitializer::printDatabaseStats() {
    // Taken before the cards are loaded, so a first run reports the card count from before the
    // fill.
    const Json stats = databaseHelper_->getDatabaseStats();
    say(std::string(kRule));
    say("Database Statistics:");
    say("  Name: " + textOf(stats["database_name"]));
    say("  Version: " + textOf(stats["database_version"]));
    say("  Size: " + textOf(stats["database_size_mb"]) + " MB");
    say("  Players: " + textOf(stats["player_count"]));
    say("  Decks: " + textOf(stats["deck_count"]));
    say("  Cards: " + textOf(stats["card_count"]));
    say("  Matches: " + textOf(stats["match_count"]));
    say("  Story Chapters: " + textOf(stats["story_chapter_count"]));
    say(std::string(kRule));
}

void DatabaseInitializer::loadCardsIfNeeded() {
    CardLoaderService loader(*databaseHelper_, preferences_);
    const std::int64_t count = loader.getCardCount();
    // Any stored card counts as a filled catalogue; a partial one is not topped up here.
    if (count != 0) {
        say("Found " + std::to_string(count) + " cards in database");
        return;
    }
    // The wording is fixed; the number loaded is whatever the card files hold.
    say("No cards found, loading all 60 cards...");
    const std::int64_t loaded = loader.loadAllCards();
    say("Loaded " + std::to_string(loaded) + " cards");
    const auto problems = loader.validateCards();
    if (!problems.empty())
        say("WARNING: Card validation found " + std::to_string(problems.size()) + " errors");
    const CardStatistics stats = loader.getCardStatistics();
    say("Card Statistics:");
    say("  Total: " + std::to_string(stats.totalCards));
    say("  By Type: " + braces(stats.byType));
    say("  By Karma: " + braces(stats.byKarma));
    say("  By Rarity: " + braces(stats.byRarity));
}

}  // namespace veyra
