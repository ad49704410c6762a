
/*
 * Tests the service that copies card files from the asset bundle into the local database, then
 * lists, counts and validates the cards from there. The fixture writes four small cards and a
 * version marker, and the tests change files, marker or stored rows and load again. A load either
 * starts afresh or adds only unknown ids, depending on how the marker compares with the version
 * kept in the preferences. The last test puts the real card files through the same steps.
 */
#include "services/card_loader_service.h"
#include "services/database_fixture.h"
#include "services/preferences_store.h"

namespace veyra {
namespace {

// A card file with every required key; `changes` sets keys (null removes one).
std::string cardText(const std::string& id, const std::string& name, const Json& changes = Json::object()) {
    Json card = {
        {"id", id},
        {"name", name},
        {"type", "unit"},
        {"karma", "white"},
        {"cost", 1},
        {"rarity", "common"},
        {"stats", {{"hp", 3}}},
        {"effects", Json::array({{{"trigger", "passive"}, {"effect", "flying"}}})},
        {"description", "A test card."},
        {"card_number", "T-1"},
    };
    // Applied over the defaults, so a test names only what differs: {"effects", nullptr} yields a
    // card without that key, and {"cost", "two"} one with a value of the wrong kind.
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null()) card.erase(key);
        else card[key] = value;
    }
    return card.dump(2);
}

class CardLoaderTest : public test_support::DatabaseFixture {
protected:
    CardLoaderTest() : preferences_(QString::fromStdString(tempPath("prefs.ini"))) {
        // The line break at the end is deliberate: the stored version must come out as plain
        // 1.0.0.
        writeAsset("assets/cards/.card_version", "1.0.0\n");
        // Written before arcana_a, yet the log must show arcana_a's card first, so the load order
        // comes from sorting file names and not from when they were created.
        writeAsset("assets/cards/major_arcana/arcana_b.json", cardText("fool", "The Fool", {{"cost", 0}}));
        writeAsset("assets/cards/major_arcana/arcana_a.json", cardText("magician", "The Magician"));
        writeAsset("assets/cards/minor_arcana/sword_1.json", cardText("sword_1", "Ace of Swords", {{"karma", "black"}}));
        writeAsset("assets/cards/tokens/wisp.json", cardText("wisp", "Wisp", {{"rarity", "token"}}));
        // Not a .json file, so the tokens folder must still report a single file.
        writeAsset("assets/cards/tokens/notes.txt", "not a card");
    }

    // Each call builds a new service over the same database and preferences, much as a restart of
    // the game would.
    CardLoaderService loader() { return CardLoaderService(helper(), &preferences_); }
    std::optional<QString> storedVersion() { return preferences_.readText("card_version"); }
    // Ids in the order getAllCards returns them, which goes by card name: sword_1 comes first
    // because it is called "Ace of Swords".
    std::vector<std::string> storedIds() {
        std::vector<std::string> ids;
        for (const auto& card : loader().getAllCards()) ids.push_back(card->id);
        return ids;
    }

    PreferencesStore preferences_;
};

// The closing lines of a load. Discovered counts files, loaded the cards newly stored and skipped
// those whose id was already there, so a second load over the same files gives 4, 0, 4.
std::vector<std::string> summary(int discovered, int loaded, int skipped) {
    return {"[CardLoader] ====================================",
            "[CardLoader] Card loading complete!",
            "[CardLoader] Discovered: " + std::to_string(discovered) + " card files",
            "[CardLoader] Loaded: " + std::to_string(loaded) + " cards",
            "[CardLoader] Skipped: " + std::to_string(skipped) + " cards (already exist)",
            "[CardLoader] ===================================="};
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(CardLoaderTest, FirstLoadRefreshesEverythingThenASecondLoadOnlySkips) {
    // Opens the database before capture starts, so that anything logged while it is created stays
    // out of the exact comparison below.
    helper().database();
    LogCapture log;
    EXPECT_EQ(loader().loadAllCards(), 4);
    // The exact list also fixes the order of steps. The version is compared and the table cleared
    // before the first file is loaded, and the new version is stored last, after the summary. Were
    // it stored earlier, a load that broke off would look complete the next time.
    EXPECT_EQ(log.lines(), concat({
                               {"[CardLoader] Starting card loading... (web: false)",
                                "[CardLoader] Using auto-discovery from the asset manifest",
                                "[CardLoader] Version changed: null -> 1.0.0",
                                "[CardLoader] Card version changed, forcing refresh",
                                "[CardLoader] Clearing existing cards...", "[CardLoader] All cards cleared",
                                "[CardLoader] Loading Major Arcana cards...",
                                "[CardLoader] Discovered 2 Major Arcana files",
                                "[CardLoader] Loaded: magician - The Magician", "[CardLoader] Loaded: fool - The Fool",
                                "[CardLoader] Loading Minor Arcana cards...",
                                "[CardLoader] Discovered 1 Minor Arcana files",
                                "[CardLoader] Loaded: sword_1 - Ace of Swords",
                                "[CardLoader] Loading Token cards...", "[CardLoader] Discovered 1 Token files",
                                "[CardLoader] Loaded: wisp - Wisp"},
                               summary(4, 4, 0),
                               {"[CardLoader] Stored version updated: 1.0.0"},
                           }));
    EXPECT_EQ(storedVersion(), "1.0.0");

    const auto row = *helper().getCardById("fool");
    // The row keeps the text of the file exactly as written.
    EXPECT_EQ(row["card_data"], cardText("fool", "The Fool", {{"cost", 0}}));
    // Stays 0 although the file lies in the major_arcana folder: the flag isn't derived from the
    // path, and this card has no such key.
    EXPECT_EQ(row["is_major_arcana"], 0);
    EXPECT_EQ(row["flow_cost"], 0);

    log.clear();
    // The result counts cards newly stored, not cards available, so it is 0 here with all four in
    // place.
    EXPECT_EQ(loader().loadAllCards(), 0);
    EXPECT_EQ(log.lines(), concat({
                               {"[CardLoader] Starting card loading... (web: false)",
                                "[CardLoader] Using auto-discovery from the asset manifest",
                                "[CardLoader] Loading Major Arcana cards...",
                                "[CardLoader] Discovered 2 Major Arcana files",
                                "[CardLoader] Skipping magician (already exists)",
                                "[CardLoader] Skipping fool (already exists)",
                                "[CardLoader] Loading Minor Arcana cards...",
                                "[CardLoader] Discovered 1 Minor Arcana files",
                                "[CardLoader] Skipping sword_1 (already exists)",
                                "[CardLoader] Loading Token cards...", "[CardLoader] Discovered 1 Token files",
                                "[CardLoader] Skipping wisp (already exists)"},
                               summary(4, 0, 4),
                           }));
}

TEST_F(CardLoaderTest, UnchangedVersionAddsOnlyNewFilesAndAChangedOneReloadsAll) {
    loader().loadAllCards();
    writeAsset("assets/cards/minor_arcana/sword_2.json", cardText("sword_2", "Two of Swords"));
    // This file changes but its id is already stored, so the next load skips it and the old name
    // stays. Edited cards reach the database only once the marker changes or clearing is asked
    // for.
    writeAsset("assets/cards/minor_arcana/sword_1.json", cardText("sword_1", "Renamed Ace"));
    EXPECT_EQ(loader().loadAllCards(), 1);
    EXPECT_EQ((*loader().getCardById("sword_1")).name, "Ace of Swords");

    // The spaces and the Windows line end must be trimmed before comparing and storing, as the
    // plain 1.1.0 in the log and in the preferences shows.
    writeAsset("assets/cards/.card_version", "  1.1.0 \r\n");
    LogCapture log;
    // The four cards of the fixture plus sword_2, all stored anew after the clearing.
    EXPECT_EQ(loader().loadAllCards(), 5);
    EXPECT_TRUE(log.contains("[CardLoader] Version changed: 1.0.0 -> 1.1.0"));
    EXPECT_TRUE(log.contains("[CardLoader] Stored version updated: 1.1.0"));
    EXPECT_EQ((*loader().getCardById("sword_1")).name, "Renamed Ace");
    EXPECT_EQ(storedVersion(), "1.1.0");

    // Asked to clear with an unchanged marker: everything reloads too.
    log.clear();
    EXPECT_EQ(loader().loadAllCards(true), 5);
    EXPECT_FALSE(log.containsSubstring("Version changed"));
    EXPECT_TRUE(log.contains("[CardLoader] All cards cleared"));
}

TEST_F(CardLoaderTest, WithoutAVersionMarkerNothingIsForced) {
    removeAsset("assets/cards/.card_version");
    LogCapture log;
    // Everything still loads, because the table is empty and each id is new; only the forced
    // refresh is left out.
    EXPECT_EQ(loader().loadAllCards(), 4);
    EXPECT_TRUE(log.contains("[CardLoader] No version file found, skipping version check"));
    // The reason follows, so a start that keeps reloading says why.
    EXPECT_TRUE(log.containsSubstring("[CardLoader] Version check error: "));
    EXPECT_FALSE(log.containsSubstring("Clearing"));
    EXPECT_FALSE(loader().needsRefresh());
    // With no marker there is nothing to remember, so the preferences stay without a version.
    EXPECT_FALSE(storedVersion());
}

TEST_F(CardLoaderTest, FirstFileInSortedOrderWinsADuplicateId) {
    // Sorts after arcana_b.json, which holds the same id, so five files give four loaded cards and
    // one skipped.
    writeAsset("assets/cards/major_arcana/arcana_c.json", cardText("fool", "Second Fool"));
    LogCapture log;
    EXPECT_EQ(loader().loadAllCards(), 4);
    EXPECT_TRUE(log.contains("[CardLoader] Skipping fool (already exists)"));
    EXPECT_TRUE(log.contains("[CardLoader] Skipped: 1 cards (already exist)"));
    EXPECT_EQ(loader().getCardById("fool")->name, "The Fool");
}

TEST_F(CardLoaderTest, BadFilesAreReportedByNameAndTheOthersLoad) {
    // Four different failures: text that breaks off, an array at the top level, a required key
    // left out and a string where a number belongs. Each message must name the file and the JSON
    // path of the trouble, with $ standing for the whole document.
    writeAsset("assets/cards/tokens/broken.json", "{\"id\": ");
    writeAsset("assets/cards/tokens/list.json", "[1, 2]");
    writeAsset("assets/cards/tokens/no_effects.json", cardText("bad", "Bad", {{"effects", nullptr}}));
    writeAsset("assets/cards/tokens/wrong_kind.json", cardText("bad2", "Bad", {{"cost", "two"}}));
    LogCapture log;
    // The four good cards, one of them in the same folder as the bad files, must load all the
    // same.
    EXPECT_EQ(loader().loadAllCards(), 4);

    EXPECT_TRUE(log.contains("[CardLoader] Errors: 4"));
    const std::vector<std::string> expectedStarts = {
        "[CardLoader]   - broken.json: $: invalid JSON",
        "[CardLoader]   - list.json: $: expected object, got array",
        "[CardLoader]   - no_effects.json: $.effects: ",
        "[CardLoader]   - wrong_kind.json: $.cost: ",
    };
    for (const auto& start : expectedStarts) {
        // Compares only the beginning of each line, so the detailed wording after it may change
        // freely.
        const bool found = std::any_of(log.lines().begin(), log.lines().end(),
                                       [&](const std::string& l) { return l.starts_with(start); });
        EXPECT_TRUE(found) << start;
    }
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& l) {
        return l.starts_with("[CardLoader] ERROR loading broken.json: ");
    }));
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"sword_1", "fool", "magician", "wisp"}));
}

// A refresh can be set off by a changed marker or by the caller, and both are made to fail here.
// The old cards must survive either way, so the clearing may only take hold together with a load
// that completes.
TEST_F(CardLoaderTest, RefreshThatFailsAsAWholeLeavesTheCatalogueAsItWas) {
    loader().loadAllCards();
    writeAsset("assets/cards/.card_version", "2.0.0");
    // With this set, the load throws as a whole instead of reporting single files.
    bundle_->failManifest = true;
    EXPECT_THROW(loader().loadAllCards(), std::runtime_error);
    EXPECT_EQ(loader().getCardCount(), 4);
    // The old version must remain, so that the next load still sees a difference from 2.0.0 and
    // tries the refresh again.
    EXPECT_EQ(storedVersion(), "1.0.0");
    EXPECT_THROW(loader().loadAllCards(true), std::runtime_error);
    EXPECT_EQ(loader().getCardCount(), 4);
}

TEST_F(CardLoaderTest, UnreadableStoredRowIsLeftOutOfTheListButFailsALookup) {
    loader().loadAllCards();
    // Spoils the row directly in the table, because a load would have rejected such text.
    sqlUpdate(helper().database(), "local_card_definitions", {{"card_data", "{oops"}}, "card_id = ?", {"wisp"});
    LogCapture log;
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"sword_1", "fool", "magician"}));
    EXPECT_TRUE(log.lines().size() == 1 && log.lines()[0].starts_with("[CardLoader] ERROR parsing card wisp: $: "));
    // A lookup of one card throws on a bad row, whereas the list logs it and goes on. An id that
    // has no row is no error and gives null.
    EXPECT_THROW(loader().getCardById("wisp"), JsonFormatError);
    EXPECT_EQ(loader().getCardById("nobody"), nullptr);
    // Counts rows without parsing them, so the damaged one is included and the count differs from
    // the length of the list.
    EXPECT_EQ(loader().getCardCount(), 4);
}

TEST_F(CardLoaderTest, EveryReadGoesToTheDatabaseAndAKnownTextIsNotReadAgain) {
    // One service is kept for the whole test, unlike elsewhere, because the test compares the
    // objects that successive calls return.
    CardLoaderService service = loader();
    service.loadAllCards();
    const std::vector<CardPtr> first = service.getAllCards();
    const std::vector<CardPtr> second = service.getAllCards();
    ASSERT_EQ(first.size(), 4u);
    // Compares pointers, not contents: unchanged text must yield the very same card object.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << first[i]->id;
    EXPECT_EQ(service.getCardById("wisp"), first.back());

    // A row changed behind the service's back is read as it now stands.
    sqlUpdate(helper().database(), "local_card_definitions", {{"card_data", cardText("wisp", "Wisp", {{"cost", 3}})}},
              "card_id = ?", {"wisp"});
    const CardPtr changed = service.getCardById("wisp");
    // Reuse depends on the stored text and not on the id alone. The new text gives a new object,
    // which the next listing then shares.
    EXPECT_NE(changed, first.back());
    EXPECT_EQ(changed->cost, 3);
    EXPECT_EQ(service.getAllCards().back(), changed);
}

TEST_F(CardLoaderTest, StatisticsCountInOrderOfFirstOccurrence) {
    // Nothing has been loaded yet, so an empty table must give zero and empty groups.
    CardStatistics empty = loader().getCardStatistics();
    EXPECT_EQ(empty.totalCards, 0);
    EXPECT_TRUE(empty.byType.empty() && empty.byKarma.empty() && empty.byRarity.empty() && empty.byCost.empty());

    loader().loadAllCards();
    const CardStatistics stats = loader().getCardStatistics();
    EXPECT_EQ(stats.totalCards, 4);
    // By name: Ace of Swords (black, 1), The Fool (white, 0), The Magician, Wisp (token).
    using Pairs = std::vector<std::pair<std::string, std::int64_t>>;
    using CostPairs = std::vector<std::pair<std::int64_t, std::int64_t>>;
    // Copied into vectors so that the order of the groups is compared along with the counts.
    EXPECT_EQ(Pairs(stats.byKarma.begin(), stats.byKarma.end()), (Pairs{{"black", 1}, {"white", 3}}));
    // Cost 1 stands before cost 0 because Ace of Swords, which costs 1, comes first by name;
    // sorting by cost would turn them round.
    EXPECT_EQ(CostPairs(stats.byCost.begin(), stats.byCost.end()), (CostPairs{{1, 3}, {0, 1}}));
    EXPECT_EQ(Pairs(stats.byRarity.begin(), stats.byRarity.end()), (Pairs{{"common", 3}, {"token", 1}}));
    EXPECT_EQ(Pairs(stats.byType.begin(), stats.byType.end()), (Pairs{{"unit", 4}}));
}

TEST_F(CardLoaderTest, ValidationReportsEachProblemWithItsExactMessage) {
    const Json condition = {{"type", "sacrifice"}};
    // Removes the fixture's cards and its version marker as well, so the table ends up with
    // exactly the cards listed below.
    std::filesystem::remove_all(bundleRoot_ + "/assets/cards");
    // Costs 0 and 5 are the ends of the accepted range, with -1 and 6 just outside. Those two ends
    // and arcana_spell must bring no message: a spell needs no stats, and it has its special
    // condition.
    const std::vector<std::pair<std::string, Json>> cards = {
        {"cost_zero", {{"cost", 0}}},
        {"cost_five", {{"cost", 5}}},
        {"cost_six", {{"cost", 6}}},
        {"cost_minus", {{"cost", -1}}},
        {"nameless", {{"name", ""}}},
        {"no_stats", {{"stats", nullptr}}},
        {"no_effects", {{"effects", Json::array()}}},
        {"arcana_spell", {{"type", "spell"}, {"stats", nullptr}, {"is_major_arcana", true},
                          {"special_condition", condition}}},
        {"arcana_plain", {{"is_major_arcana", true}}},
        {"everything", {{"name", ""}, {"cost", 9}, {"stats", nullptr}, {"effects", Json::array()},
                        {"is_major_arcana", true}}},
    };
    // Each card is named after its id unless its name is blanked, which makes the order of the
    // report predictable.
    for (const auto& [id, changes] : cards)
        writeAsset("assets/cards/minor_arcana/" + id + ".json",
                   cardText(id, changes.contains("name") ? "" : "Card " + id, changes));
    loader().loadAllCards();

    LogCapture log;
    // Cards report in order of name, so the two with an empty name lead. Within a card the order
    // is name, cost, stats, effects, special condition, as the five lines for "everything" show.
    // With one line from each of the six others that makes 11.
    const std::vector<std::string> expected = {
        "everything: Missing name",
        "everything: Invalid cost 9",
        "everything: Unit missing stats",
        "everything: No effects defined",
        "everything: Major Arcana missing special condition",
        "nameless: Missing name",
        "arcana_plain: Major Arcana missing special condition",
        "cost_minus: Invalid cost -1",
        "cost_six: Invalid cost 6",
        "no_effects: No effects defined",
        "no_stats: Unit missing stats",
    };
    EXPECT_EQ(loader().validateCards(), expected);
    // The number 11 is written out in the text, so it has to change together with the list above.
    std::vector<std::string> lines = {"[CardLoader] Validating cards...", "[CardLoader] ✗ Found 11 validation errors"};
    for (const auto& m : expected) lines.push_back("[CardLoader]   - " + m);
    EXPECT_EQ(log.lines(), lines);

    // The rules' check of effect values, handed in by the program, reports first.
    CardLoaderService::setCardDataCheck([](const CardModel& card) {
        return card.id == "cost_six" ? std::vector<std::string>{"effects[0] on_hit/apply_debuff: bad"}
                                     : std::vector<std::string>{};
    });
    // The extra message gets the card's id in front and comes before all the built-in ones,
    // although cost_six itself stands near the end of that list.
    const auto withCheck = loader().validateCards();
    // The check belongs to the class, so it would stay in force for later tests. It is taken away
    // before the ASSERT below, which could otherwise leave the test with it still set.
    CardLoaderService::setCardDataCheck(nullptr);
    ASSERT_EQ(withCheck.size(), expected.size() + 1);
    EXPECT_EQ(withCheck.front(), "cost_six: effects[0] on_hit/apply_debuff: bad");

    // An empty table counts as valid and gets the closing line for success.
    helper().deleteAllCards();
    log.clear();
    EXPECT_TRUE(loader().validateCards().empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[CardLoader] Validating cards...",
                                                     "[CardLoader] ✓ All cards valid"}));
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

TEST(ShippedCatalogueTest, EveryShippedCardFileLoads) {
    QTemporaryDir dir;
    const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    // A new database in a temporary folder: no id is stored beforehand, so each file must count as
    // loaded and none as skipped.
    DatabaseHelper helper(dir.filePath("databases").toStdString(), bundle);
    PreferencesStore preferences(dir.filePath("prefs.ini"));
    CardLoaderService loader(helper, &preferences);

    LogCapture log;
    const std::int64_t loaded = loader.loadAllCards();
    EXPECT_FALSE(log.containsSubstring("ERROR")) << ::testing::PrintToString(log.lines());
    std::int64_t files = 0;
    for (const auto& path : bundle.manifest())
        if (path.starts_with("assets/cards/") && path.ends_with(".json")) ++files;
    EXPECT_EQ(loaded, files);
    EXPECT_EQ(loader.getCardCount(), files);
    EXPECT_EQ(loader.validateCards(), std::vector<std::string>{});

    // The stored rows and the bundle's files give one catalogue of the same
    // cards, each id one object within it.
    const CardCatalogue stored = loader.catalogue();
    // Reads the files without going through the database, to be held against the catalogue built
    // from the stored rows.
    const CardCatalogue direct = readCardCatalogue(bundle);
    EXPECT_EQ(static_cast<std::int64_t>(stored.size()), files);
    EXPECT_EQ(static_cast<std::int64_t>(direct.size()), files);
    // Compares pointers: looking up an id must give the same object that the full list holds, not
    // an equal copy. Two cards sharing an id would fail here, since only one of them can be found.
    for (const auto& card : stored.all()) EXPECT_EQ(stored.find(card->id), card) << card->id;
    for (const auto& card : direct.all()) EXPECT_EQ(direct.find(card->id), card) << card->id;
}

}  // namespace
}  // namespace veyra
