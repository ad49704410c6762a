/*
 * Stores and reads back decks, cards, the player and the statistics through one helper on a real
 * database file. Decks are looked at in two forms: loadDeck and loadDeckById give decoded fields,
 * while getAllDecks gives the columns as they are stored. Some tests use both to show how a value
 * is converted on the way. The fixture's clock moves only when a test advances it, so timestamps
 * can be compared exactly and the order of saves is under the test's control.
 */
#include <SQLiteCpp/Database.h>

#include "services/database_fixture.h"
#include "services/local_timestamp.h"
#include "services/sql_access.h"

namespace veyra {
namespace {

class DatabaseStorageTest : public test_support::DatabaseFixture {
protected:
    DatabaseStorageTest() { log_ = std::make_unique<LogCapture>(); }

    // Builds a deck from copies of a single card, so the number passed is also the deck's total.
    // Zero or less gives a deck without cards. Returns the id of the row.
    std::int64_t save(const std::string& name, std::int64_t copies, std::optional<std::string> castle = "castle_1") {
        OrderedMap<std::string, std::int64_t> counts;
        if (copies > 0) counts["card_a"] = copies;
        return helper().saveDeck(counts, castle, name, "king_1", {});
    }

    std::unique_ptr<LogCapture> log_;
};

TEST_F(DatabaseStorageTest, SavingUnderTheSameNameUpdatesTheDeckAndItsValidity) {
    const std::string firstSave = localIsoTimestamp(clock_.nowMicros());
    const std::int64_t id = save("Main", 40);
    auto deck = helper().loadDeck("Main");
    ASSERT_TRUE(deck);
    EXPECT_EQ((*deck)["deck_id"], id);
    EXPECT_EQ((*deck)["total_cards"], 40);
    // Forty cards are too few, but the deck is still saved: validity is recorded and does not
    // block a save.
    EXPECT_EQ((*deck)["is_valid"], false);
    EXPECT_EQ((*deck)["created_at"], firstSave);
    EXPECT_EQ((*deck)["updated_at"], firstSave);

    struct Case {
        std::int64_t copies;
        bool valid;
    };
    // The values sit on both sides of each limit: 59 and 101 are invalid, 60 and 100 are valid, so
    // both ends of the range belong to it.
    for (const Case c : {Case{59, false}, Case{60, true}, Case{100, true}, Case{101, false}}) {
        SCOPED_TRACE(c.copies);
        // Without moving the clock, created_at and updated_at would stay equal, and the checks
        // below could not tell which of them a save changes.
        clock_.advanceMillis(1500);
        // The same id shows that the existing row is updated; a delete and insert could give it a
        // new one.
        EXPECT_EQ(save("Main", c.copies), id);
        deck = helper().loadDeck("Main");
        EXPECT_EQ((*deck)["total_cards"], c.copies);
        EXPECT_EQ((*deck)["is_valid"], c.valid);
        EXPECT_EQ((*deck)["created_at"], firstSave);
        EXPECT_EQ((*deck)["updated_at"], localIsoTimestamp(clock_.nowMicros()));
    }
    EXPECT_EQ(helper().getAllDecks().size(), 1u);
}

// The deck builder knows the catalogue and the database does not: the total
// it counts is stored as given, whatever the copies add up to, the row is
// valid by that total's size, and the deck keeps every copy.
TEST_F(DatabaseStorageTest, AGivenTotalIsStoredInPlaceOfTheCountOfEveryCopy) {
    struct Case {
        const char* name;
        // Without a value, saveDeck adds up the copies itself, here 60 + 1 = 61.
        std::optional<std::int64_t> given;
        std::int64_t total;
        bool valid;
    };
    const Case cases[] = {
        {"no total given", std::nullopt, 61, true},
        {"one known card", 1, 1, false},
        {"sixty", 60, 60, true},
        {"a hundred", 100, 100, true},
        {"a hundred and one", 101, 101, false},
    };
    OrderedMap<std::string, std::int64_t> counts;
    counts["stranger"] = 60;
    counts["card_a"] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round saves under the same name and overwrites one row. The second round stores a
        // total of 1 and is invalid although the deck holds 61 copies.
        helper().saveDeck(counts, "castle_1", "Main", "king_1", {}, c.given);
        const auto deck = helper().loadDeck("Main");
        ASSERT_TRUE(deck);
        EXPECT_EQ((*deck)["total_cards"], c.total);
        EXPECT_EQ((*deck)["is_valid"], c.valid);
        EXPECT_EQ((*deck)["card_counts"], (Json{{"stranger", 60}, {"card_a", 1}}));
    }
    EXPECT_EQ(helper().getAllDecks().size(), 1u);
}

TEST_F(DatabaseStorageTest, DeckRoundTripKeepsEveryFieldAndOrder) {
    OrderedMap<std::string, std::int64_t> counts;
    // Added in reverse alphabetical order, as are the sockets below, so sorting anywhere on the
    // way would show in the stored text.
    counts["zeta"] = 3;
    counts["alpha"] = 2;
    const std::int64_t id = helper().saveDeck(counts, std::nullopt, "Plain", "king_9", {"sock_b", "sock_a"});

    // The total is 3 + 2 = 5, below the minimum of 60, so the deck is not valid.
    const Json expected = {
        {"deck_id", id},
        {"deck_name", "Plain"},
        {"king_card_id", "king_9"},
        {"castle_card_id", nullptr},
        {"card_counts", {{"zeta", 3}, {"alpha", 2}}},
        {"socket_slots", {"sock_b", "sock_a"}},
        {"total_cards", 5},
        {"is_valid", false},
        {"created_at", localIsoTimestamp(clock_.nowMicros())},
        {"updated_at", localIsoTimestamp(clock_.nowMicros())},
    };
    EXPECT_EQ(helper().loadDeck("Plain"), expected);
    EXPECT_EQ(helper().loadDeckById(id), expected);
    EXPECT_EQ(helper().loadDeck("Missing"), std::nullopt);
    // This is the only deck, so the next id cannot belong to a row.
    EXPECT_EQ(helper().loadDeckById(id + 1), std::nullopt);

    const auto rows = helper().getAllDecks();
    ASSERT_EQ(rows.size(), 1u);
    // A missing castle is stored as empty text and turned back into null on loading, as the
    // expected object above shows.
    EXPECT_EQ(rows[0]["castle_card_id"], "");
    // The column holds a list of card and quantity pairs, which keeps the order; loading turns it
    // into the card_counts object.
    EXPECT_EQ(rows[0]["deck_contents"], R"([{"card_id":"zeta","quantity":3},{"card_id":"alpha","quantity":2}])");
    EXPECT_EQ(rows[0]["socket_slots"], R"(["sock_b","sock_a"])");
    // The stored form is the integer 0, which loadDeck gives out as false.
    EXPECT_EQ(rows[0]["is_valid"], 0);
}

// Holds as long as names reach SQLite as bound values. Placed in the statement text, the first
// name would end the string and drop the table, and the third would turn a condition on the name
// into one that is true for every row.
TEST_F(DatabaseStorageTest, NamesWithQuotesAndSqlTextAreStoredAsPlainText) {
    const std::vector<std::string> names = {"Robert'); DROP TABLE local_decks;--", "The \"Fool's\" deck",
                                            "x' OR '1'='1"};
    for (const auto& name : names) save(name, 60);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto deck = helper().loadDeck(name);
        ASSERT_TRUE(deck);
        EXPECT_EQ((*deck)["deck_name"], name);
    }
    EXPECT_EQ(helper().getAllDecks().size(), 3u);
    // A result of 1 proves that the name was compared as a whole. Read as SQL, its OR '1'='1'
    // would match all three decks.
    EXPECT_EQ(helper().deleteDeck(names[2]), 1);
    EXPECT_EQ(helper().deleteDeck(names[2]), 0);
    EXPECT_EQ(helper().getAllDecks().size(), 2u);
    EXPECT_TRUE(helper().loadDeck(names[0]));
}

TEST_F(DatabaseStorageTest, ListsDecksMostRecentlySavedFirst) {
    save("First", 60);
    clock_.advanceMillis(10);
    save("Second", 60);
    clock_.advanceMillis(10);
    // Saving First again moves it ahead of Second, although Second was created later, so the list
    // follows the update time and not the creation time or the id.
    save("First", 61);
    std::vector<std::string> names;
    for (const auto& row : helper().getAllDecks()) names.push_back(row["deck_name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(DatabaseStorageTest, StoredDeckTextsAreReadStrictly) {
    const std::int64_t id = save("Deck", 60);
    struct Case {
        const char* column;
        Json value;
        // The expected text is a prefix of the message, since what follows "invalid JSON: " comes
        // from the parser.
        const char* error;  // nullptr: loads; then socket_slots must be null
    };
    const std::vector<Case> cases = {
        {"socket_slots", nullptr, nullptr},
        {"socket_slots", "", nullptr},
        {"socket_slots", R"(["a", 3])", "socket_slots[1]: expected string, got integer"},
        {"deck_contents", R"({"card_id": "a"})", "deck_contents: expected list, got object"},
        {"deck_contents", R"([{"card_id": "a", "quantity": "2"}])",
         "deck_contents[0].quantity: expected integer, got string"},
        {"deck_contents", R"([{"quantity": 2}])", "deck_contents[0].card_id: expected string, got null"},
        {"deck_contents", "not json", "deck_contents: invalid JSON: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value.dump());
        // Puts good values back in both columns. Otherwise the bad socket_slots of the third case
        // would still be there when the deck_contents cases run and could cause the error instead.
        save("Deck", 60);
        // Writes the column directly, because saveDeck would never store such text. The id stays
        // valid through the rounds, as saving under the same name keeps the row.
        sqlUpdate(helper().database(), "local_decks", {{c.column, c.value}}, "deck_id = ?", {id});
        if (c.error) {
            try {
                helper().loadDeck("Deck");
                // Unlike FAIL, this does not leave the test, so the remaining cases still run.
                ADD_FAILURE() << "expected JsonFormatError";
            } catch (const JsonFormatError& e) {
                EXPECT_TRUE(std::string(e.what()).starts_with(c.error)) << e.what();
            }
        } else {
            EXPECT_EQ((*helper().loadDeck("Deck"))["socket_slots"], nullptr);
        }
    }
}

TEST_F(DatabaseStorageTest, CardsAreReadBackAvailableOnlyAndByName) {
    auto card = [&](const char* id, const char* name, int available) {
        helper().insert("local_card_definitions",
                        {{"card_id", id}, {"card_name", name}, {"card_type", "unit"}, {"karma", "white"},
                         {"flow_cost", 1}, {"rarity", "common"}, {"card_data", "{}"}, {"is_major_arcana", 0},
                         {"is_available", available}, {"created_at", "t"}, {"updated_at", "t"}});
    };
    card("c1", "Zealot", 1);
    card("c2", "Archer", 1);
    card("c3", "Hidden", 0);
    card("c2", "Bowman", 1);  // replaces the row of the same id

    std::vector<std::string> names;
    for (const auto& row : helper().getAllCards()) names.push_back(row["card_name"]);
    // Four inserts leave three rows, because Bowman took the place of Archer under c2. Hidden is
    // then left out as unavailable and the rest is sorted by name.
    EXPECT_EQ(names, (std::vector<std::string>{"Bowman", "Zealot"}));
    // Looking a card up by its id ignores the availability flag; the count and the delete below
    // include the hidden card as well.
    EXPECT_EQ((*helper().getCardById("c3"))["card_name"], "Hidden");
    EXPECT_EQ(helper().getCardById("nope"), std::nullopt);
    EXPECT_EQ(helper().getDatabaseStats()["card_count"], 3);
    EXPECT_EQ(helper().deleteAllCards(), 3);
    EXPECT_TRUE(helper().getAllCards().empty());
}

TEST_F(DatabaseStorageTest, UpsertInsertsTheFirstPlayerAndUpdatesOnlyTheSameId) {
    EXPECT_EQ(helper().getLocalPlayer(), std::nullopt);
    const Json player = {{"player_id", "local_player_001"}, {"player_name", "Player"}, {"created_at", "t0"}};
    helper().upsertLocalPlayer(player);
    EXPECT_EQ((*helper().getLocalPlayer())["player_name"], "Player");
    // No preferences were given, so the stored value is an empty JSON object and not null.
    EXPECT_EQ((*helper().getLocalPlayer())["preferences"], "{}");

    // A player row with another id already exists, so this call neither adds a row nor changes the
    // existing one, and it raises no error.
    helper().upsertLocalPlayer({{"player_id", "someone_else"}, {"player_name", "Mallory"}, {"created_at", "t1"}});
    // Only the fields given are written: created_at is absent here and keeps its first value, t0.
    helper().upsertLocalPlayer({{"player_id", "local_player_001"}, {"player_name", "Renamed"}});
    const auto rows = helper().query("local_player");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["player_name"], "Renamed");
    EXPECT_EQ(rows[0]["created_at"], "t0");
}

TEST_F(DatabaseStorageTest, StatisticsCountEveryTableAndTheFileSize) {
    // Neither of these two calls creates the file; the first save does.
    EXPECT_FALSE(helper().databaseExists());
    EXPECT_EQ(helper().getDatabaseSize(), 0);
    save("A", 1);
    save("B", 1);
    const Json stats = helper().getDatabaseStats();
    // Measured after the statistics were taken, which works because gathering them does not change
    // the file's size.
    const std::int64_t size = std::filesystem::file_size(helper().databasePath());
    EXPECT_TRUE(helper().databaseExists());
    EXPECT_GT(size, 0);
    char mb[32];
    // The size is expected as text in units of 1024 * 1024 bytes with two decimals; 61440 bytes,
    // for example, would give "0.06".
    std::snprintf(mb, sizeof mb, "%.2f", size / 1048576.0);
    EXPECT_EQ(stats, (Json{{"database_name", "veyra_quellum.db"},
                           {"database_version", 4},
                           {"database_size_bytes", size},
                           {"database_size_mb", mb},
                           {"player_count", 0},
                           {"deck_count", 2},
                           {"card_count", 0},
                           {"match_count", 0},
                           {"story_chapter_count", 0}}));

    const auto tables = helper().listTables();
    EXPECT_TRUE(std::is_sorted(tables.begin(), tables.end()));
    // Looks for each name separately, so tables added by SQLite itself do not disturb the check.
    for (const char* t : {"local_player", "local_decks", "local_card_definitions", "story_progress",
                          "local_match_history", "card_collection", "story_state", "story_achievements"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), t), tables.end()) << t;

    // A missing table makes the statistics throw instead of being reported as a count of 0.
    helper().database().exec("DROP TABLE story_progress");
    EXPECT_THROW(helper().getDatabaseStats(), SQLite::Exception);
}

// SQL cannot take table and column names as bound values, so they have to be checked before they
// become part of a statement. Letters, digits and underscores pass, but not with a digit first,
// and an empty name is refused.
TEST(SqlAccessTest, RefusesNamesThatAreNotPlainIdentifiers) {
    for (const char* bad : {"", "1abc", "a b", "t; DROP TABLE x", "name\"", "a-b"})
        EXPECT_THROW(checkedIdentifier(bad), std::invalid_argument) << bad;
    // An accepted name comes back unchanged, so the call can stand where the name is used.
    for (const char* good : {"local_decks", "_x", "A1"}) EXPECT_EQ(checkedIdentifier(good), good);
}

}  // namespace
}  // namespace veyra
