#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/ordered.h"
#include "model/card/card_catalogue.h"
#include "model/card/card_model.h"
#include "services/sql_access.h"

namespace veyra {

class AssetBundle;
class CardRowWriter;
class DatabaseHelper;
class PreferencesStore;

// Counts over the stored catalogue, each map in order of first occurrence.
struct CardStatistics {
    std::int64_t totalCards = 0;
    OrderedMap<std::string, std::int64_t> byType;
    OrderedMap<std::string, std::int64_t> byKarma;
    OrderedMap<std::string, std::int64_t> byRarity;
    OrderedMap<std::int64_t, std::int64_t> byCost;
};

// Copies the card files of the asset bundle into the database's card table and
// serves the catalogue back from there. A version marker beside the cards
// tells when the stored copy is stale: the version of the last full load is
// kept in the preferences under "card_version", and a different marker makes
// the next load clear the table and load every card again. Every read goes to
// the database; only the reading of a card text is done once per service: a
// text read before (a file just loaded, a row read again) gives the card
// already made from it.
// Reads every card file of the bundle's card folders straight into a
// catalogue, without a database (tools, tests, headless runs). A file that
// cannot be read throws JsonFormatError naming the file.
CardCatalogue readCardCatalogue(const AssetBundle& bundle);

class CardLoaderService {
public:
    struct CardFolder {
        std::string_view path;
        std::string_view label;
    };
    static constexpr std::array<CardFolder, 3> kCardFolders = {{
        {"assets/cards/major_arcana", "Major Arcana"},
        {"assets/cards/minor_arcana", "Minor Arcana"},
        {"assets/cards/tokens", "Token"},
    }};
    static constexpr std::string_view kVersionAsset = "assets/cards/.card_version";
    static constexpr std::string_view kVersionKey = "card_version";

    // Reads the card files from the helper's bundle. preferences null: the
    // application's preferences store.
    explicit CardLoaderService(DatabaseHelper& databaseHelper, PreferencesStore* preferences = nullptr);
    ~CardLoaderService();

    // Loads the card files (all of them after clearing, else only ids not yet
    // stored) and returns the number stored. Throws only when the load as a
    // whole fails, and then leaves the stored catalogue as it was.
    std::int64_t loadAllCards(bool clearExisting = false);
    bool needsRefresh();

    // Available cards by name; rows that cannot be read are left out.
    std::vector<CardPtr> getAllCards();
    // nullptr when no row has the id; a row that cannot be read throws.
    CardPtr getCardById(const std::string& cardId);
    // Every available card, parsed once into one catalogue value: the match,
    // the AI, scenarios and the deck builder share it by const reference.
    CardCatalogue catalogue();
    std::int64_t getCardCount();
    CardStatistics getCardStatistics();
    // One message per problem found; nothing is changed.
    std::vector<std::string> validateCards();

    // How the rules read effect values lies above this layer; the program
    // hands that check in at start-up (the rules' cardDataProblems). Its
    // problems are reported first by validateCards, as "<card id>: <problem>".
    using CardDataCheck = std::function<std::vector<std::string>(const CardModel& card)>;
    static void setCardDataCheck(CardDataCheck check);

private:
    void clearExistingCards();
    static std::vector<std::string> discoverCardFiles(const std::vector<std::string>& manifest,
                                                      std::string_view folder);
    bool loadCardFromFile(const std::string& assetPath, CardRowWriter& rows);
    void updateStoredVersion();
    std::vector<CardPtr> parseCardRows(const std::vector<SqlRow>& rows);
    // The card of a stored or file text; a text that cannot be read throws.
    CardPtr cardFromText(const std::string& text);
    CardPtr cardFromRow(const SqlRow& row);
    PreferencesStore& preferences();

    DatabaseHelper* databaseHelper_;
    PreferencesStore* preferences_;
    std::unique_ptr<PreferencesStore> ownPreferences_;
    std::unordered_map<std::string, CardPtr> cardsByText_;
};

}  // namespace veyra
