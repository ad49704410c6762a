/*
 * Copies the bundle's card files into the card table and turns stored rows back into shared card
 * objects. A load compares the shipped version text with the one in the preferences, clears the
 * table if asked or if they differ, and inserts the ids not yet there inside one savepoint; the
 * new version is stored only after the savepoint is released. Loading and row reading meet in
 * cardFromText(), whose cache is keyed by the full JSON text. Statistics and validation work on
 * the cards getAllCards() could parse.
 */
#include "services/card_loader_service.h"

#include <algorithm>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "base/log.h"
#include "services/asset_bundle.h"
#include "services/database_helper.h"
#include "services/local_timestamp.h"
#include "services/preferences_store.h"
#include "base/text.h"

namespace veyra {
namespace {

constexpr std::string_view kComponent = "CardLoader";
constexpr const char* kCardTable = "local_card_definitions";
constexpr std::string_view kRule = "====================================";
// Both bounds are allowed costs: validateCards() accepts 0 and 5 and reports 6.
constexpr std::int64_t kMinCost = 0;
constexpr std::int64_t kMaxCost = 5;

void say(const std::string& message) { Log::write(kComponent, message); }

CardModel cardFromJsonText(const std::string& text) {
    const Json json = parseJson(text);
    // Refuses valid JSON with another root, such as an array, before fromJson() sees it; "$"
    // stands for the root in the error.
    if (!json.is_object()) throw JsonFormatError("$", "expected object, got " + jsonKindName(json));
    return CardModel::fromJson(json);
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The look-up and the insert of one card file's row, prepared once for a
// whole load rather than once per card: the look-up finds a row of the id as
// getCardById does, the insert is the helper's insert with conflict rule
// "replace".
class CardRowWriter {
public:
    // The table name is joined into the SQL because a bound parameter can stand only for a value,
    // not for a name.
    explicit CardRowWriter(SQLite::Database& db)
        : find_(db, std::string("SELECT 1 FROM ") + kCardTable + " WHERE card_id = ? LIMIT 1"),
          insert_(db, std::string("INSERT OR REPLACE INTO ") + kCardTable +
                          " (card_id, card_name, card_type, karma, flow_cost, rarity, card_data, is_major_arcana,"
                          " is_available, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") {}

    bool exists(const std::string& cardId) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        find_.reset();
        find_.bind(1, cardId);
        const bool found = find_.executeStep();
        // Ends the read at once, so no SELECT is left open on the table while the insert that
        // follows runs.
        find_.reset();
        return found;
    }

    void insert(const CardModel& card, const std::string& text, const std::string& createdAt,
                const std::string& updatedAt) {
        insert_.reset();
        insert_.bind(1, card.id);
        insert_.bind(2, card.name);
        insert_.bind(3, card.type);
        insert_.bind(4, card.karma);
        insert_.bind(5, static_cast<std::int64_t>(card.cost));
        insert_.bind(6, card.rarity);
        // The file's text is stored unchanged, not written anew from the card, so a later read of
        // the row can find the same text in the cache.
        insert_.bind(7, text);
        // A card without the flag is stored as 0, the same as one that says false.
        insert_.bind(8, card.isMajorArcana.value_or(false) ? 1 : 0);
        // New rows are available; getCardCount() counts only rows with this value.
        insert_.bind(9, 1);
        insert_.bind(10, createdAt);
        insert_.bind(11, updatedAt);
        insert_.exec();
        insert_.reset();
    }

private:
    SQLite::Statement find_;
    SQLite::Statement insert_;
};

// Only pointers are kept, so the helper, and the preferences if given, must outlive the service.
CardLoaderService::CardLoaderService(DatabaseHelper& databaseHelper, PreferencesStore* preferences)
    : databaseHelper_(&databaseHelper), preferences_(preferences) {}

// Defined here because the header only forward-declares PreferencesStore, and destroying the
// unique_ptr needs the complete type.
CardLoaderService::~CardLoaderService() = default;

CardPtr CardLoaderService::cardFromText(const std::string& text) {
    // Keyed by text rather than id, so a card whose file changed gets a new object and clearing
    // the table needs no clearing here.
    if (const auto it = cardsByText_.find(text); it != cardsByText_.end()) return it->second;
    // A text that fails to parse throws before the emplace, so failures are not cached and are
    // tried again next time.
    auto card = std::make_shared<const CardModel>(cardFromJsonText(text));
    cardsByText_.emplace(text, card);
    return card;
}

CardPtr CardLoaderService::cardFromRow(const SqlRow& row) {
    const auto data = row.find("card_data");
    // A missing column and a value that is not text end in the same error; the missing one is
    // reported as a null value.
    if (data == row.end() || !data->is_string())
        throw JsonFormatError("card_data",
                              "expected JSON text, got " + jsonKindName(data == row.end() ? Json() : *data));
    return cardFromText(data->get_ref<const std::string&>());
}

PreferencesStore& CardLoaderService::preferences() {
    if (preferences_) return *preferences_;
    // The service's own store is made on first need and kept, so later calls share it.
    if (!ownPreferences_) ownPreferences_ = std::make_unique<PreferencesStore>();
    return *ownPreferences_;
}

namespace {
QString versionKey() {
    return QString::fromUtf8(CardLoaderService::kVersionKey.data(),
                             static_cast<qsizetype>(CardLoaderService::kVersionKey.size()));
}
}  // namespace

std::int64_t CardLoaderService::loadAllCards(bool clearExisting) {
    say("Starting card loading... (web: false)");
    say("Using auto-discovery from the asset manifest");

    bool clear = clearExisting;
    // The version is not checked when the caller already asked for clearing.
    if (!clear && needsRefresh()) {
        say("Card version changed, forcing refresh");
        clear = true;
    }

    // One transaction for the whole load: a load that fails as a whole leaves
    // the stored catalogue as it was (a refresh never leaves it half empty),
    // and the inserts are not committed one by one.
    SqlSavepoint transaction(databaseHelper_->database(), "card_load");
    if (clear) clearExistingCards();

    std::vector<std::string> errors;
    std::int64_t loaded = 0;
    std::int64_t skipped = 0;
    std::size_t discovered = 0;
    {
        // The block ends the life of the two prepared statements before the savepoint is released.
        CardRowWriter rows(databaseHelper_->database());
        // Listed once for the three folders, when the first is discovered.
        std::optional<std::vector<std::string>> manifest;
        for (const CardFolder& folder : kCardFolders) {
            const std::string label(folder.label);
            say("Loading " + label + " cards...");
            if (!manifest) manifest = databaseHelper_->bundle().manifest();
            const std::vector<std::string> files = discoverCardFiles(*manifest, folder.path);
            discovered += files.size();
            say("Discovered " + std::to_string(files.size()) + " " + label + " files");
            for (const std::string& file : files) {
                // A bad file costs only itself: of 10 files, 7 new, 2 already stored and 1
                // unreadable give loaded 7, skipped 2 and one error, and the 7 are still kept.
                try {
                    if (loadCardFromFile(file, rows)) ++loaded;
                    else ++skipped;
                } catch (const std::exception& e) {
                    const std::string entry = fileNameOf(file) + ": " + e.what();
                    errors.push_back(entry);
                    say("ERROR loading " + entry);
                }
            }
        }
    }
    transaction.release();

    say(std::string(kRule));
    say("Card loading complete!");
    say("Discovered: " + std::to_string(discovered) + " card files");
    say("Loaded: " + std::to_string(loaded) + " cards");
    say("Skipped: " + std::to_string(skipped) + " cards (already exist)");
    if (!errors.empty()) {
        say("Errors: " + std::to_string(errors.size()));
        for (const auto& entry : errors) say("  - " + entry);
    }
    say(std::string(kRule));

    // Comes after the release, so a load that throws leaves the old version and the next one
    // refreshes again. Single failed files do not hold it back; their ids are still absent, so the
    // next load tries them again even without clearing.
    if (clear) updateStoredVersion();
    return loaded;
}

bool CardLoaderService::needsRefresh() {
    // Any failure in here, be it the marker or the preferences, counts as no change, so the stored
    // cards are kept.
    try {
        const std::string shipped(trimmed(databaseHelper_->bundle().readText(kVersionAsset)));
        const std::optional<QString> value = preferences().readText(versionKey());
        const std::optional<std::string> stored = value ? std::optional(value->toStdString()) : std::nullopt;
        // An absent stored version never equals the shipped text, so a first run returns true and
        // logs "null" as the old version.
        if (stored == shipped) return false;
        say("Version changed: " + stored.value_or("null") + " -> " + shipped);
        return true;
    } catch (const std::exception& e) {
        say("No version file found, skipping version check");
        // The reason, so that a start which keeps reloading says why.
        say(std::string("Version check error: ") + e.what());
        return false;
    }
}

void CardLoaderService::updateStoredVersion() {
    try {
        const std::string shipped(trimmed(databaseHelper_->bundle().readText(kVersionAsset)));
        PreferencesStore& prefs = preferences();
        prefs.writeText(versionKey(), QString::fromStdString(shipped));
        prefs.sync();
        say("Stored version updated: " + shipped);
    } catch (const std::exception& e) {
        // Without a stored version the next load refreshes again; say why.
        say(std::string("Could not store the card version: ") + e.what());
    }
}

void CardLoaderService::clearExistingCards() {
    say("Clearing existing cards...");
    // Relies on the savepoint loadAllCards() has opened before calling; without it a later failure
    // could not bring the deleted rows back.
    databaseHelper_->deleteAllCards();
    say("All cards cleared");
}

std::vector<std::string> CardLoaderService::discoverCardFiles(const std::vector<std::string>& manifest,
                                                             std::string_view folder) {
    // The folder is matched as a plain prefix, so files in its subfolders are found too. The
    // ".card_version" test matters only for names that also end in ".json".
    std::vector<std::string> files;
    for (const std::string& key : manifest)
        if (key.starts_with(folder) && key.ends_with(".json") && key.find(".card_version") == std::string::npos)
            files.push_back(key);
    // A fixed order makes the outcome repeatable when two files carry the same id.
    std::sort(files.begin(), files.end());
    return files;
}

bool CardLoaderService::loadCardFromFile(const std::string& assetPath, CardRowWriter& rows) {
    const std::string text = databaseHelper_->bundle().readText(assetPath);
    // The id is known only from the text, so even a card that is then skipped gets parsed, which
    // also fills the cache for later reads.
    const CardPtr card = cardFromText(text);
    // Sees rows inserted earlier in the same load, so of two files with one id the first stays and
    // the second is counted as skipped, even after clearing.
    if (rows.exists(card->id)) {
        say("Skipping " + card->id + " (already exists)");
        return false;
    }
    const Clock& clock = databaseHelper_->clock();
    const std::string createdAt = localIsoTimestamp(clock.nowMicros());
    // The clock is read a second time here, so updated_at can be slightly later than created_at.
    rows.insert(*card, text, createdAt, localIsoTimestamp(clock.nowMicros()));
    say("Loaded: " + card->id + " - " + card->name);
    return true;
}

std::vector<CardPtr> CardLoaderService::parseCardRows(const std::vector<SqlRow>& rows) {
    std::vector<CardPtr> cards;
    cards.reserve(rows.size());
    for (const SqlRow& row : rows) {
        // Caught row by row, so one unreadable row is logged and left out; the result can be
        // shorter than the input but keeps its order.
        try {
            cards.push_back(cardFromRow(row));
        } catch (const std::exception& e) {
            // A missing id is logged as "null", and one that is not text as its JSON form.
            const Json id = row.contains("card_id") ? row.at("card_id") : Json();
            say("ERROR parsing card " + (id.is_string() ? id.get<std::string>() : id.dump()) + ": " + e.what());
        }
    }
    return cards;
}

std::vector<CardPtr> CardLoaderService::getAllCards() { return parseCardRows(databaseHelper_->getAllCards()); }

CardCatalogue CardLoaderService::catalogue() { return CardCatalogue(getAllCards()); }

CardCatalogue readCardCatalogue(const AssetBundle& bundle) {
    // Takes JSON files anywhere below "assets/cards/", not only in the three folders
    // loadAllCards() reads.
    std::vector<std::string> files;
    for (const std::string& key : bundle.manifest())
        if (key.starts_with("assets/cards/") && key.ends_with(".json")) files.push_back(key);
    std::sort(files.begin(), files.end());
    CardCatalogue catalogue;
    for (const auto& file : files) {
        try {
            catalogue.add(std::make_shared<const CardModel>(cardFromJsonText(bundle.readText(file))));
        } catch (const JsonFormatError& e) {
            // Only format errors gain the file name here; other exceptions pass through unchanged.
            // Either way the first failure ends the read, unlike loadAllCards().
            throw JsonFormatError(file, e.what());
        }
    }
    return catalogue;
}

CardPtr CardLoaderService::getCardById(const std::string& cardId) {
    const auto row = databaseHelper_->getCardById(cardId);
    if (!row) return nullptr;
    // Does not catch, so the caller can tell an unreadable row, which throws, from an absent one,
    // which gives null.
    return cardFromRow(*row);
}

std::int64_t CardLoaderService::getCardCount() {
    // Counted in SQL without parsing, so the number can be higher than getAllCards() returns when
    // some rows are unreadable.
    return sqlFirstInt(databaseHelper_->database(),
                       std::string("SELECT COUNT(*) FROM ") + kCardTable + " WHERE is_available = 1");
}

CardStatistics CardLoaderService::getCardStatistics() {
    CardStatistics stats;
    const auto cards = getAllCards();
    stats.totalCards = static_cast<std::int64_t>(cards.size());
    for (const CardPtr& card : cards) {
        ++stats.byType[card->type];
        ++stats.byKarma[card->karma];
        ++stats.byRarity[card->rarity];
        // Costs 1, 1 and 3 give the entries 1 -> 2 and 3 -> 1, with totalCards at 3.
        ++stats.byCost[card->cost];
    }
    return stats;
}

namespace {
CardLoaderService::CardDataCheck& cardDataCheck() {
    static CardLoaderService::CardDataCheck check;
    return check;
}
}  // namespace

// Replaces the check for the whole process; an empty function turns it off, since validateCards()
// tests it before the call.
void CardLoaderService::setCardDataCheck(CardDataCheck check) { cardDataCheck() = std::move(check); }

std::vector<std::string> CardLoaderService::validateCards() {
    say("Validating cards...");
    std::vector<std::string> problems;
    // Unreadable rows are already left out here and appear only in the log, so an empty result
    // speaks for the parsed cards alone.
    const std::vector<CardPtr> cards = getAllCards();
    // Effect values a rule would skip during a match come first.
    if (const auto& check = cardDataCheck()) {
        for (const CardPtr& card : cards)
            for (const auto& problem : check(*card)) problems.push_back(card->id + ": " + problem);
    }
    // The tests are independent, so one card can add several messages.
    for (const CardPtr& card : cards) {
        if (card->name.empty()) problems.push_back(card->id + ": Missing name");
        if (card->cost < kMinCost || card->cost > kMaxCost)
            problems.push_back(card->id + ": Invalid cost " + std::to_string(card->cost));
        if (card->isUnit() && !card->stats) problems.push_back(card->id + ": Unit missing stats");
        if (card->effects.empty()) problems.push_back(card->id + ": No effects defined");
        if (card->isMajorArcana.value_or(false) && !card->specialCondition)
            problems.push_back(card->id + ": Major Arcana missing special condition");
    }
    if (problems.empty()) {
        say("✓ All cards valid");
    } else {
        say("✗ Found " + std::to_string(problems.size()) + " validation errors");
        for (const auto& p : problems) say("  - " + p);
    }
    return problems;
}

}  // namespace veyra
