// Row operations of DatabaseHelper: decks, the card catalogue copy, the local
// player and the statistics.
#include <algorithm>

#include <SQLiteCpp/Database.h>

#include "base/numeric.h"
#include "services/database_helper.h"
#include "services/database_helper_io.h"
#include "services/local_timestamp.h"

namespace veyra {
namespace {

constexpr const char* kPlayerTable = "local_player";
constexpr const char* kDeckTable = "local_decks";
constexpr const char* kCardTable = "local_card_definitions";
constexpr const char* kMatchTable = "local_match_history";
constexpr const char* kStoryProgressTable = "story_progress";
constexpr std::int64_t kMinValidDeckSize = 60;
constexpr std::int64_t kMaxValidDeckSize = 100;

std::optional<SqlRow> firstRow(std::vector<SqlRow> rows) {
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::int64_t countRows(SQLite::Database& db, const char* table) {
    return sqlFirstInt(db, "SELECT COUNT(*) FROM " + checkedIdentifier(table));
}

// A text column decoded as JSON, with errors naming the column.
Json decodeJsonColumn(const SqlRow& row, const char* column) {
    const Json& value = row.contains(column) ? row.at(column) : Json();
    if (!value.is_string()) throw JsonFormatError(column, "expected JSON text, got " + jsonKindName(value));
    try {
        return parseJson(value.get_ref<const std::string&>());
    } catch (const JsonFormatError& e) {
        // Re-anchor "$: problem" at the column.
        const std::string what = e.what();
        throw JsonFormatError(column, what.substr(std::min(what.size(), e.path().size() + 2)));
    }
}

bool isNullOrEmptyText(const SqlRow& row, const char* column) {
    if (!row.contains(column)) return true;
    const Json& v = row.at(column);
    return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty());
}

Json column(const SqlRow& row, const char* name) { return row.contains(name) ? row.at(name) : Json(); }

}  // namespace

std::vector<SqlRow> DatabaseHelper::query(const std::string& table, const SqlQuery& options) {
    return sqlQuery(database(), table, options);
}

std::int64_t DatabaseHelper::insert(const std::string& table, const SqlRow& row) {
    return sqlInsert(database(), table, row, ConflictRule::replace);
}

std::int64_t DatabaseHelper::update(const SqlRow& values, const SqlArgs& args) {
    return sqlUpdate(database(), kPlayerTable, values, "player_id = ?", {args.empty() ? Json() : args.front()});
}

std::int64_t DatabaseHelper::deleteAllCards() { return sqlDelete(database(), kCardTable); }

std::optional<SqlRow> DatabaseHelper::getCardById(const std::string& cardId) {
    return firstRow(query(kCardTable, {.where = "card_id = ?", .whereArgs = {cardId}, .limit = 1}));
}

std::vector<SqlRow> DatabaseHelper::getAllCards() {
    return query(kCardTable, {.where = "is_available = ?", .whereArgs = {1}, .orderBy = "card_name ASC"});
}

std::int64_t DatabaseHelper::saveDeck(const OrderedMap<std::string, std::int64_t>& cardCounts,
                                      const std::optional<std::string>& castleCardId, const std::string& deckName,
                                      const std::string& kingCardId,
                                      const std::vector<std::string>& socketSlotCardIds,
                                      std::optional<std::int64_t> totalCards) {
    Json contents = Json::array();
    std::int64_t copies = 0;
    for (const auto& [cardId, quantity] : cardCounts) {
        contents.push_back(Json{{"card_id", cardId}, {"quantity", quantity}});
        copies += quantity;
    }
    const std::int64_t total = totalCards.value_or(copies);
    const std::string now = localIsoTimestamp(clock_->nowMicros());
    SqlRow row = {
        {"deck_name", deckName},
        {"king_card_id", kingCardId},
        {"castle_card_id", castleCardId.value_or("")},
        {"deck_contents", contents.dump()},
        {"socket_slots", Json(socketSlotCardIds).dump()},
        {"total_cards", total},
        {"is_valid", total >= kMinValidDeckSize && total <= kMaxValidDeckSize ? 1 : 0},
        {"updated_at", now},
    };
    const auto existing = query(kDeckTable, {.where = "deck_name = ?", .whereArgs = {deckName}});
    if (!existing.empty()) {
        sqlUpdate(database(), kDeckTable, row, "deck_name = ?", {deckName});
        return existing.front().at("deck_id").get<std::int64_t>();
    }
    row["created_at"] = now;
    return sqlInsert(database(), kDeckTable, row);
}

Json DatabaseHelper::parseDeckRow(const SqlRow& row) {
    const Json contents = decodeJsonColumn(row, "deck_contents");
    if (!contents.is_array()) throw JsonFormatError("deck_contents", "expected list, got " + jsonKindName(contents));
    Json cardCounts = Json::object();
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const std::string path = "deck_contents[" + std::to_string(i) + "]";
        if (!contents[i].is_object()) throw JsonFormatError(path, "expected object, got " + jsonKindName(contents[i]));
        const Json cardId = column(contents[i], "card_id");
        const Json quantity = column(contents[i], "quantity");
        if (!cardId.is_string())
            throw JsonFormatError(path + ".card_id", "expected string, got " + jsonKindName(cardId));
        if (!quantity.is_number_integer())
            throw JsonFormatError(path + ".quantity", "expected integer, got " + jsonKindName(quantity));
        cardCounts[cardId.get<std::string>()] = quantity;
    }

    Json socketSlots;
    if (!isNullOrEmptyText(row, "socket_slots")) {
        socketSlots = decodeJsonColumn(row, "socket_slots");
        if (!socketSlots.is_array())
            throw JsonFormatError("socket_slots", "expected list, got " + jsonKindName(socketSlots));
        for (std::size_t i = 0; i < socketSlots.size(); ++i)
            if (!socketSlots[i].is_string())
                throw JsonFormatError("socket_slots[" + std::to_string(i) + "]",
                                      "expected string, got " + jsonKindName(socketSlots[i]));
    }

    return Json{
        {"deck_id", column(row, "deck_id")},
        {"deck_name", column(row, "deck_name")},
        {"king_card_id", column(row, "king_card_id")},
        {"castle_card_id", isNullOrEmptyText(row, "castle_card_id") ? Json() : column(row, "castle_card_id")},
        {"card_counts", cardCounts},
        {"socket_slots", socketSlots},
        {"total_cards", column(row, "total_cards")},
        {"is_valid", column(row, "is_valid") == Json(1)},
        {"created_at", column(row, "created_at")},
        {"updated_at", column(row, "updated_at")},
    };
}

std::optional<Json> DatabaseHelper::loadDeck(const std::string& deckName) {
    auto row = firstRow(query(kDeckTable, {.where = "deck_name = ?", .whereArgs = {deckName}, .limit = 1}));
    if (!row) return std::nullopt;
    return parseDeckRow(*row);
}

std::optional<Json> DatabaseHelper::loadDeckById(std::int64_t deckId) {
    auto row = firstRow(query(kDeckTable, {.where = "deck_id = ?", .whereArgs = {deckId}, .limit = 1}));
    if (!row) return std::nullopt;
    return parseDeckRow(*row);
}

std::vector<SqlRow> DatabaseHelper::getAllDecks() { return query(kDeckTable, {.orderBy = "updated_at DESC"}); }

std::int64_t DatabaseHelper::deleteDeck(const std::string& deckName) {
    return sqlDelete(database(), kDeckTable, "deck_name = ?", {deckName});
}

std::optional<SqlRow> DatabaseHelper::getLocalPlayer() { return firstRow(query(kPlayerTable, {.limit = 1})); }

void DatabaseHelper::upsertLocalPlayer(const SqlRow& row) {
    if (!getLocalPlayer()) {
        insert(kPlayerTable, row);
        return;
    }
    update(row, {column(row, "player_id")});
}

Json DatabaseHelper::getDatabaseStats() {
    SQLite::Database& db = database();
    const std::int64_t players = countRows(db, kPlayerTable);
    const std::int64_t decks = countRows(db, kDeckTable);
    const std::int64_t cards = countRows(db, kCardTable);
    const std::int64_t matches = countRows(db, kMatchTable);
    const std::int64_t storyChapters = countRows(db, kStoryProgressTable);
    const std::int64_t size = getDatabaseSize();
    return Json{
        {"database_name", std::string(kDatabaseName)},
        {"database_version", kDatabaseVersion},
        {"database_size_bytes", size},
        {"database_size_mb", formatFixed(static_cast<double>(size) / 1048576.0, 2)},
        {"player_count", players},
        {"deck_count", decks},
        {"card_count", cards},
        {"match_count", matches},
        {"story_chapter_count", storyChapters},
    };
}

std::int64_t DatabaseHelper::getDatabaseSize() const { return getFileSize(openFilePath()); }

std::vector<std::string> DatabaseHelper::listTables() {
    std::vector<std::string> names;
    for (const SqlRow& row : sqlRawQuery(database(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const Json& name = row.at("name");
        if (!name.is_string()) throw JsonFormatError("name", "expected string, got " + jsonKindName(name));
        names.push_back(name.get<std::string>());
    }
    return names;
}

bool DatabaseHelper::databaseExists() const { return fileExists(databasePath()); }

}  // namespace veyra
