#pragma once

#include <array>
#include <string_view>

namespace veyra {

class DatabaseHelper;
class PreferencesStore;

// The start-up step that brings the local database into a usable state: opens
// (creating or migrating) the file, checks the expected tables, makes sure the
// local player row exists, prints the statistics and fills the card catalogue
// copy when it holds no card yet.
class DatabaseInitializer {
public:
    static constexpr std::array<std::string_view, 6> kRequiredTables = {
        "local_player", "local_decks", "local_card_definitions", "story_progress", "local_match_history",
        "card_collection",
    };
    static constexpr std::string_view kLocalPlayerId = "local_player_001";
    static constexpr std::string_view kDefaultPlayerName = "Player";

    // preferences: passed to the card loader (null: the application's store).
    explicit DatabaseInitializer(DatabaseHelper& databaseHelper, PreferencesStore* preferences = nullptr);

    // Throws the first error of any step, after printing it.
    void initialize();

private:
    void verifyTables();
    void ensureLocalPlayerExists();
    void printDatabaseStats();
    void loadCardsIfNeeded();

    DatabaseHelper* databaseHelper_;
    PreferencesStore* preferences_;
};

}  // namespace veyra
