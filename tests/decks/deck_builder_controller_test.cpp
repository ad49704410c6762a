/*
 * Exercises DeckBuilderController against real SQLite databases filled by the real
 * CardLoaderService, so that browsing, editing, saving and loading are checked down to the stored
 * rows. DeckBuilderTest supplies a small catalogue made for the filter and sort rules, and
 * ShippedDeckBuilderTest uses the cards of the source tree. A controller has no draft until
 * initialize has loaded the catalogue; from then on edits go to the draft and changed signals are
 * counted. Failures are provoked by altering tables behind the controller or by writing rows
 * straight through the helper, and the tests then check that the draft and the stored data
 * survive.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "decks/deck_builder_controller.h"
#include "services/card_loader_service.h"
#include "services/damaged_save.h"
#include "services/database_fixture.h"
#include "services/preferences_store.h"

namespace veyra {
namespace {

// One row of the test catalogue, which cardJson turns into a card file. statsSuit has three
// states: unset gives stats without a suit, "-" gives no stats, and other text is the suit inside
// the stats. cardSuit goes on the card itself, where the suit filter must not look.
struct BrowserCard {
    const char* id;
    const char* name;
    const char* type;
    const char* karma;
    int cost;
    const char* rarity;
    std::optional<std::string> statsSuit;  // "-" : no stats at all
    const char* description = "";
    std::optional<std::string> cardSuit = std::nullopt;
};

// A dozen cards chosen so that each filter and sort rule can fail: a token, an
// "equipment" card under "item", costs 5 and above, a suit only in the stats
// (and one only on the card), capitals and a non-ASCII capital in names, a
// word with a capital in a description, an unknown rarity and equal costs.
const std::vector<BrowserCard> kBrowserCards = {
    {"apex", "Apex", "unit", "white", 0, "uncommon", std::nullopt, "A swift scout."},
    {"colossus", "Colossus", "unit", "black", 5, "epic", "clubs"},
    {"fireball", "Fireball", "spell", "black", 3, "rare", "-", "Burns a target."},
    {"heart", "Heart Spell", "spell", "white", 1, "common", "-", "Mends a unit.", "hearts"},
    {"helm", "Iron Helm", "equipment", "neutral", 2, "common", "-", "Worn by the Fire guard."},
    {"spark", "Spark Token", "unit", "neutral", 1, "token", "hearts"},
    {"titan", "Titan", "unit", "black", 7, "legendary", "hearts"},
    {"gate", "Veyra Gate", "veyra_socket", "neutral", 3, "rare", "-"},
    {"wild", "Wild fire", "spell", "neutral", 3, "mythic", "-", "Spreads."},
    {"zealot", "Zealot", "unit", "white", 3, "common", "hearts"},
    {"amulet", "amulet", "item", "white", 2, "uncommon", "-"},
    {"odin", "Ödin's Ward", "spell", "white", 4, "rare", "-"},
};

Json cardJson(const BrowserCard& c) {
    Json card = {
        {"id", c.id},
        {"name", c.name},
        {"type", c.type},
        {"karma", c.karma},
        {"cost", c.cost},
        {"rarity", c.rarity},
        {"effects", Json::array()},
        {"description", c.description},
        {"card_number", std::string("B-") + c.id},
    };
    // An unset statsSuit also compares unequal to "-", so such a card enters this branch and gets
    // stats with hp but no suit. Only the inner test separates it from a card with a suit.
    if (c.statsSuit != "-") {
        card["stats"] = {{"hp", 2}};
        if (c.statsSuit) card["stats"]["suit"] = *c.statsSuit;
    }
    if (c.cardSuit) card["suit"] = *c.cardSuit;
    return card;
}

// Keeps the order of the given list, so comparing the result checks the sorting as well as the
// selection.
std::vector<std::string> idsOf(const std::vector<CardPtr>& cards) {
    std::vector<std::string> out;
    for (const auto& c : cards) out.push_back(c->id);
    return out;
}

// A database in a temporary folder with the given cards stored through the
// real loader, and controllers over it.
class DeckBuilderTest : public test_support::DatabaseFixture {
protected:
    explicit DeckBuilderTest(const std::vector<BrowserCard>& cards = kBrowserCards)
        : preferences_(QString::fromStdString(tempPath("prefs.ini"))) {
        // The asset files have to be in place before loadAllCards runs, since the loader fills the
        // database from them and the controllers read the cards through that loader.
        writeAsset("assets/cards/.card_version", "1\n");
        for (const auto& c : cards) writeAsset(std::string("assets/cards/minor_arcana/") + c.id + ".json",
                                               cardJson(c).dump());
        loader_ = std::make_unique<CardLoaderService>(helper(), &preferences_);
        // Keeps the loader's log lines out of the test output until the constructor ends.
        LogCapture quiet;
        loader_->loadAllCards();
    }

    // Gives a controller whose signals are counted in notifications_. With initialized false it
    // stays as constructed, without draft or catalogue, which is how the cases without a draft are
    // made.
    std::unique_ptr<DeckBuilderController> controller(bool initialized = true) {
        auto c = std::make_unique<DeckBuilderController>(loader_.get(), &helper());
        QObject::connect(c.get(), &DeckBuilderController::changed, [this] { ++notifications_; });
        if (initialized) c->initialize();
        // initialize itself signals three times; clearing the count leaves a test with the signals
        // of its own operations.
        notifications_ = 0;
        return c;
    }

    // Runs SQL past the controller and the helper's own methods, to break or rename tables or to
    // plant rows the builder would not write.
    void execute(const std::string& sql) { helper().database().exec(sql); }

    // Declared before loader_, which holds a pointer to it, so that the loader is destroyed first.
    PreferencesStore preferences_;
    std::unique_ptr<CardLoaderService> loader_;
    int notifications_ = 0;
};

TEST_F(DeckBuilderTest, ConstructionWaitsForTheFirstLoad) {
    // The database already holds the cards at this point, so the empty lists below show that
    // construction alone reads nothing.
    auto c = controller(false);
    EXPECT_TRUE(c->isLoading());
    EXPECT_EQ(c->draft(), nullptr);
    EXPECT_EQ(c->error(), std::nullopt);
    EXPECT_TRUE(c->allCards().empty());
    EXPECT_TRUE(c->filteredCards().empty());
    // Addresses are compared, not contents: the controller must hand back the very objects it was
    // given.
    EXPECT_EQ(&c->database(), &helper());
    EXPECT_EQ(&c->cardLoader(), loader_.get());

    // Loading: notify with isLoading on, the filter step, and the end.
    std::vector<bool> loadingAtEachNotification;
    QObject::connect(c.get(), &DeckBuilderController::changed,
                     [&] { loadingAtEachNotification.push_back(c->isLoading()); });
    c->initialize();
    EXPECT_EQ(loadingAtEachNotification, (std::vector<bool>{true, true, false}));
    ASSERT_NE(c->draft(), nullptr);
    EXPECT_EQ(c->draft()->deckName, "New Deck");
    EXPECT_EQ(c->allCards().size(), kBrowserCards.size());
    // The draft refers to the controller's own catalogue rather than a copy, so both look cards up
    // in the same place.
    EXPECT_EQ(&c->draft()->allCards(), &c->allCards());
}

TEST_F(DeckBuilderTest, FiltersAndSortGiveTheBrowserList) {
    using Ops = std::function<void(DeckBuilderController&)>;
    struct Case {
        const char* name;
        Ops apply;
        std::vector<std::string> ids;
    };
    // Names compare by character code, so capitals come before small letters and Ö after both: at
    // cost 2, Iron Helm precedes amulet. Type sorts as text, which puts equipment before item and
    // veyra_socket last. For the search " fire", helm matches through its description and Wild
    // fire through its name, while Fireball has no blank before the word.
    const std::vector<Case> cases = {
        {"defaults: no tokens, by cost then name (capitals first)",
         [](auto&) {},
         {"apex", "heart", "helm", "amulet", "fireball", "gate", "wild", "zealot", "odin", "colossus", "titan"}},
        {"cost descending reverses the name tie-break too",
         [](auto& c) { c.toggleSortDirection(); },
         {"titan", "colossus", "odin", "zealot", "wild", "gate", "fireball", "amulet", "helm", "heart", "apex"}},
        {"name",
         [](auto& c) { c.setSort("name"); },
         {"apex", "colossus", "fireball", "heart", "helm", "titan", "gate", "wild", "zealot", "amulet", "odin"}},
        {"name alone keeps a descending direction",
         [](auto& c) {
             // The toggle makes the order descending first; setSort with a key alone must then
             // leave the direction as it is.
             c.toggleSortDirection();
             c.setSort("name");
         },
         {"odin", "amulet", "zealot", "wild", "gate", "titan", "helm", "heart", "fireball", "colossus", "apex"}},
        {"name with ascending given",
         [](auto& c) {
             // Starts from a descending order as well, so the ascending result can only come from
             // the direction passed to setSort.
             c.toggleSortDirection();
             c.setSort("name", true);
         },
         {"apex", "colossus", "fireball", "heart", "helm", "titan", "gate", "wild", "zealot", "amulet", "odin"}},
        {"type then name",
         [](auto& c) { c.setSort("type"); },
         {"helm", "amulet", "fireball", "heart", "wild", "odin", "apex", "colossus", "titan", "zealot", "gate"}},
        {"rarity: an unknown rarity sorts among the common cards",
         [](auto& c) { c.setSort("rarity"); },
         {"heart", "helm", "wild", "zealot", "apex", "amulet", "fireball", "gate", "odin", "colossus", "titan"}},
        {"any other key: cost alone, equal cards in catalogue order both ways",
         [](auto& c) { c.setSort("power", false); },
         {"titan", "colossus", "odin", "fireball", "gate", "wild", "zealot", "helm", "amulet", "heart", "apex"}},
        {"search matches a capitalised word of a description", [](auto& c) { c.setSearchQuery("fire"); },
         {"helm", "fireball", "wild"}},
        {"search with a leading blank is not trimmed", [](auto& c) { c.setSearchQuery(" fire"); }, {"helm", "wild"}},
        {"search lower-cases beyond ASCII", [](auto& c) { c.setSearchQuery("ÖDIN"); }, {"odin"}},
        {"search without a match", [](auto& c) { c.setSearchQuery("zz"); }, {}},
        {"type item includes equipment", [](auto& c) { c.setTypeFilter("item"); }, {"helm", "amulet"}},
        {"type equipment alone", [](auto& c) { c.setTypeFilter("equipment"); }, {"helm"}},
        {"type veyra_socket", [](auto& c) { c.setTypeFilter("veyra_socket"); }, {"gate"}},
        {"type unit leaves out the token", [](auto& c) { c.setTypeFilter("unit"); },
         {"apex", "zealot", "colossus", "titan"}},
        {"karma", [](auto& c) { c.setKarmaFilter("black"); }, {"fireball", "colossus", "titan"}},
        {"suit reads only the stats", [](auto& c) { c.setSuitFilter("hearts"); }, {"zealot", "titan"}},
        {"cost 5 means five and more", [](auto& c) { c.setCostFilter(5); }, {"colossus", "titan"}},
        {"cost 3", [](auto& c) { c.setCostFilter(3); }, {"fireball", "gate", "wild", "zealot"}},
        {"cost 0", [](auto& c) { c.setCostFilter(0); }, {"apex"}},
        {"rarity", [](auto& c) { c.setRarityFilter("rare"); }, {"fireball", "gate", "odin"}},
        {"rarity token still shows no token", [](auto& c) { c.setRarityFilter("token"); }, {}},
        {"filters combine",
         [](auto& c) {
             c.setTypeFilter("spell");
             c.setKarmaFilter("white");
         },
         {"heart", "odin"}},
        {"unsetting a filter",
         [](auto& c) {
             // Apex, the one card of cost 0, is a unit. Had the spell filter stayed, the list
             // would be empty.
             c.setTypeFilter("spell");
             c.setTypeFilter(std::nullopt);
             c.setCostFilter(0);
         },
         {"apex"}},
        {"clearFilters keeps the sort",
         [](auto& c) {
             // Search and cost together would leave just Fireball and Wild fire, so the eleven
             // cards expected here show both are gone, while the descending name order remains.
             c.setSort("name", false);
             c.setSearchQuery("fire");
             c.setCostFilter(3);
             c.clearFilters();
         },
         {"odin", "amulet", "zealot", "wild", "gate", "titan", "helm", "heart", "fireball", "colossus", "apex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh controller for each case keeps the filters and sort of one case out of the next.
        auto ctrl = controller();
        c.apply(*ctrl);
        EXPECT_EQ(idsOf(ctrl->filteredCards()), c.ids);
    }
}

TEST_F(DeckBuilderTest, FilterStateAndItsActiveFlag) {
    auto c = controller();
    EXPECT_FALSE(c->filters().hasActiveFilters());
    // A single blank counts as a search, because the query is not trimmed.
    c->setSearchQuery(" ");
    EXPECT_TRUE(c->filters().hasActiveFilters());
    c->setSearchQuery("");
    // Cost 0 is a real choice. Treating zero as unset would hide the filter from the flag and from
    // whatever relies on it.
    c->setCostFilter(0);
    EXPECT_TRUE(c->filters().hasActiveFilters());
    // The sort is no filter: it neither raises the flag nor is reset by clearFilters.
    c->setSort("rarity", false);
    c->clearFilters();
    EXPECT_FALSE(c->filters().hasActiveFilters());
    EXPECT_EQ(c->filters().sortBy, "rarity");
    EXPECT_FALSE(c->filters().ascending);
}

TEST_F(DeckBuilderTest, EachOperationNotifiesAsOftenAsItShould) {
    using Op = std::function<void(DeckBuilderController&)>;
    // A case names the operation, says whether the controller is initialized first, and gives the
    // exact number of changed signals expected.
    struct Case {
        const char* name;
        bool withDraft;
        Op op;
        int notifications;
    };
    // Builds an operation that adds one copy of the given card. The card is looked up when the
    // operation runs, since each case has its own controller and catalogue.
    const auto add = [](const char* id) {
        // Without a draft the catalogue is still empty: a card of that id stands in.
        return [id](DeckBuilderController& c) {
            const CardPtr card = c.allCards().find(id);
            c.addCard(card ? *card : CardModel{.id = id});
        };
    };
    // The counts do not follow one rule. Filter setters signal even when the value stays the same,
    // and removeAllCopies signals although the deck holds no copy, even without a draft. addCard
    // and removeCard signal only when they changed the deck. A refused save, an unknown deck name
    // and the deck list signal nothing.
    const std::vector<Case> cases = {
        {"initialize", true, [](auto& c) { c.initialize(); }, 3},
        {"retry", true, [](auto& c) { c.retry(); }, 3},
        {"setSearchQuery", true, [](auto& c) { c.setSearchQuery("a"); }, 1},
        {"setTypeFilter", true, [](auto& c) { c.setTypeFilter("unit"); }, 1},
        {"setKarmaFilter", true, [](auto& c) { c.setKarmaFilter(std::nullopt); }, 1},
        {"setSuitFilter", true, [](auto& c) { c.setSuitFilter("clubs"); }, 1},
        {"setCostFilter", true, [](auto& c) { c.setCostFilter(2); }, 1},
        {"setRarityFilter", true, [](auto& c) { c.setRarityFilter("rare"); }, 1},
        {"clearFilters", true, [](auto& c) { c.clearFilters(); }, 1},
        {"setSort", true, [](auto& c) { c.setSort("name", false); }, 1},
        {"toggleSortDirection", true, [](auto& c) { c.toggleSortDirection(); }, 1},
        {"addCard", true, add("apex"), 1},
        {"addCard refused by the copy limit", true,
         [add](auto& c) {
             // Four copies go in and signal; the fifth is refused by the copy limit and stays
             // silent, hence 4 and not 5.
             for (int i = 0; i < 5; ++i) add("apex")(c);
         },
         4},
        {"removeCard of a card in the deck", true,
         [add](auto& c) {
             add("apex")(c);
             c.removeCard("apex");
         },
         2},
        {"removeCard of a card not in the deck", true, [](auto& c) { c.removeCard("apex"); }, 0},
        {"removeAllCopies", true, [](auto& c) { c.removeAllCopies("apex"); }, 1},
        {"clearDeckCards", true, [](auto& c) { c.clearDeckCards(); }, 1},
        {"selectChampion", true, [](auto& c) { c.selectChampion("apex"); }, 1},
        {"selectCastle", true, [](auto& c) { c.selectCastle(std::nullopt); }, 1},
        {"setDeckName", true, [](auto& c) { c.setDeckName("x"); }, 1},
        {"newDeck", true, [](auto& c) { c.newDeck(); }, 1},
        {"showCardPreview", true, [](auto& c) { c.showCardPreview(c.allCards().find("apex")); }, 1},
        {"hideCardPreview", true, [](auto& c) { c.hideCardPreview(); }, 1},
        {"saveDeck refused", true, [](auto& c) { c.saveDeck(); }, 0},
        {"loadDeck of an unknown name", true, [](auto& c) { c.loadDeck("nothing"); }, 0},
        {"getAllDecks", true, [](auto& c) { c.getAllDecks(); }, 0},
        {"deleteDeck", true, [](auto& c) { c.deleteDeck("nothing"); }, 0},
        {"addCard without a draft", false, add("apex"), 0},
        {"removeCard without a draft", false, [](auto& c) { c.removeCard("apex"); }, 0},
        {"removeAllCopies without a draft", false, [](auto& c) { c.removeAllCopies("apex"); }, 1},
        {"clearDeckCards without a draft", false, [](auto& c) { c.clearDeckCards(); }, 1},
        {"selectChampion without a draft", false, [](auto& c) { c.selectChampion("apex"); }, 1},
        {"selectCastle without a draft", false, [](auto& c) { c.selectCastle("gate"); }, 1},
        {"setDeckName without a draft", false, [](auto& c) { c.setDeckName("x"); }, 1},
        {"saveDeck without a draft", false, [](auto& c) { c.saveDeck(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ctrl = controller(c.withDraft);
        c.op(*ctrl);
        EXPECT_EQ(notifications_, c.notifications);
    }
}

TEST_F(DeckBuilderTest, EditingGoesThroughTheDraftAndThePreviewKeepsItsCard) {
    auto c = controller();
    // Kept just to compare addresses: newDeck must replace the draft object, so a pointer taken
    // earlier must not be used after it.
    const DeckDraft* first = c->draft();
    EXPECT_TRUE(c->addCard(*c->allCards().find("zealot")));
    EXPECT_FALSE(c->removeCard("apex"));
    c->selectChampion("zealot");
    c->selectCastle("gate");
    c->setDeckName("  Storm ");
    // The draft keeps the blanks exactly as typed; setting a name does not trim it.
    EXPECT_EQ(c->draft()->deckName, "  Storm ");
    EXPECT_EQ(c->draft()->selectedChampion()->id, "zealot");
    // Choosing zealot as champion neither adds a copy to the deck nor takes one away: the count is
    // still the one copy added above.
    EXPECT_EQ(c->draft()->getCardCount("zealot"), 1);
    c->clearDeckCards();
    // Clearing removes the cards but leaves the castle chosen. Only newDeck drops that too, as the
    // next check shows.
    EXPECT_EQ(c->draft()->selectedCastleId, "gate");
    c->newDeck();
    EXPECT_NE(c->draft(), first);
    EXPECT_EQ(c->draft()->selectedCastleId, std::nullopt);
    EXPECT_EQ(c->draft()->deckName, "New Deck");

    c->showCardPreview(c->allCards().find("apex"));
    c->hideCardPreview();
    EXPECT_FALSE(c->isPreviewVisible());
    // Hiding changes the visible flag alone, and the card stays readable until another preview
    // replaces it. Code that wants to know whether a preview is open must ask isPreviewVisible,
    // not whether a card is set.
    EXPECT_EQ(c->previewCard()->id, "apex");
    c->showCardPreview(c->allCards().find("titan"));
    EXPECT_TRUE(c->isPreviewVisible());
    EXPECT_EQ(c->previewCard()->id, "titan");

    // Changes of the draft leave the browser list alone.
    const auto before = idsOf(c->filteredCards());
    c->addCard(*c->allCards().find("titan"));
    EXPECT_EQ(idsOf(c->filteredCards()), before);
}

TEST_F(DeckBuilderTest, AFailedLoadKeepsTheCatalogueAndTheDraft) {
    auto c = controller();
    c->addCard(*c->allCards().find("apex"));
    const DeckDraft* draft = c->draft();
    // Takes away the table the loader reads, so the next load fails after a first one that
    // succeeded.
    execute("DROP TABLE local_card_definitions");

    LogCapture log;
    notifications_ = 0;
    c->retry();
    // Two signals instead of the three of a good load: loading begins and loading ends, with no
    // filter step because there is no new catalogue.
    EXPECT_EQ(notifications_, 2);
    EXPECT_FALSE(c->isLoading());
    ASSERT_TRUE(c->error());
    EXPECT_TRUE(c->error()->starts_with("Failed to load cards: ")) << *c->error();
    EXPECT_TRUE(c->error()->find("local_card_definitions") != std::string::npos) << *c->error();
    ASSERT_GE(log.lines().size(), 2u);
    // The user's message and the log line carry the same cause behind different prefixes, so
    // cutting the first prefix off must give the rest of the log line.
    EXPECT_EQ(log.lines()[0], "[DeckBuilderController] ERROR loading cards: " +
                                  c->error()->substr(std::string("Failed to load cards: ").size()));
    EXPECT_TRUE(log.lines()[1].starts_with("[DeckBuilderController] Stack trace: ")) << log.lines()[1];
    // The same object, not an equal one: a failed load must not rebuild the draft, or the cards in
    // it would be lost.
    EXPECT_EQ(c->draft(), draft);
    EXPECT_EQ(c->draft()->getCardCount("apex"), 1);
    EXPECT_EQ(c->allCards().size(), kBrowserCards.size());
}

// --- Stored decks ----------------------------------------------------------------

std::vector<std::pair<std::string, std::int64_t>> countsOf(const DeckDraft& draft) {
    // The pairs keep the order in which ids first entered the deck, so comparing two results
    // checks that order along with the counts.
    return {draft.cardCounts().begin(), draft.cardCounts().end()};
}

TEST_F(DeckBuilderTest, SavedDeckLoadsBackAsTheSameDraft) {
    // One deck has neither champion nor castle and the other has both, so an unset choice has to
    // survive storage as well as a set one.
    struct Case {
        const char* name;
        std::optional<std::string> champion;
        std::optional<std::string> castle;
    };
    const std::vector<Case> cases = {{"Bare", std::nullopt, std::nullopt}, {"Crowned", "zealot", "gate"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = controller();
        // titan goes in twice with apex between the copies. The second copy raises the count
        // without moving the id, which gives titan 2, apex 1, odin 1.
        for (const char* id : {"titan", "apex", "titan", "odin"}) c->addCard(*c->allCards().find(id));
        c->selectChampion(k.champion);
        c->selectCastle(k.castle);
        c->setDeckName(k.name);
        // Taken before the save, so that the loaded deck is measured against the verdict the user
        // saw.
        const auto expectedIssues = c->draft()->validationIssues();
        EXPECT_TRUE(c->saveDeck());

        // Empties the builder, so what loadDeck shows afterwards must come from the database and
        // not from the draft just saved.
        c->newDeck();
        notifications_ = 0;
        EXPECT_TRUE(c->loadDeck(k.name));
        EXPECT_EQ(notifications_, 1);
        const DeckDraft& d = *c->draft();
        EXPECT_EQ(d.deckName, k.name);
        EXPECT_EQ(d.selectedChampionId, k.champion);
        EXPECT_EQ(d.selectedCastleId, k.castle);
        EXPECT_EQ(countsOf(d), (std::vector<std::pair<std::string, std::int64_t>>{
                                   {"titan", 2}, {"apex", 1}, {"odin", 1}}));
        EXPECT_EQ(d.validationIssues(), expectedIssues);
    }
    auto c = controller();
    // A deck saved without a champion must load as one with no champion chosen, not as one naming
    // an unknown card.
    c->loadDeck("Bare");
    EXPECT_EQ(c->draft()->errors()[1].code, "NO_CHAMPION_SELECTED");
}

// Leaving asks only when something would be lost: a new deck with cards, or a
// loaded or saved deck changed since; the order copies went in is no change.
TEST_F(DeckBuilderTest, UnsavedChangesFollowWhatWasLastLoadedOrSaved) {
    auto c = controller();
    EXPECT_FALSE(c->hasUnsavedChanges());  // a new, empty deck
    c->setDeckName("Storm");
    EXPECT_FALSE(c->hasUnsavedChanges());  // a name alone is not a deck
    // From here on the deck holds apex then titan. That is the stored state which each edit below
    // is compared with.
    for (const char* id : {"apex", "titan"}) c->addCard(*c->allCards().find(id));
    EXPECT_TRUE(c->hasUnsavedChanges());
    ASSERT_TRUE(c->saveDeck());
    EXPECT_FALSE(c->hasUnsavedChanges());

    struct Edit {
        const char* name;
        std::function<void(DeckBuilderController&)> change;
        bool unsaved;
    };
    const std::vector<Edit> edits = {
        {"nothing", [](DeckBuilderController&) {}, false},
        {"a copy more", [](DeckBuilderController& d) { d.addCard(*d.allCards().find("apex")); }, true},
        {"a card out and back in (another order)",
         [](DeckBuilderController& d) {
             // Removing the last copy of apex drops its id, and adding it again puts it behind
             // titan. The counts equal the saved ones, so this must not count as a change.
             d.removeCard("apex");
             d.addCard(*d.allCards().find("apex"));
         },
         false},
        {"a card less", [](DeckBuilderController& d) { d.removeCard("titan"); }, true},
        {"another name", [](DeckBuilderController& d) { d.setDeckName("Calm"); }, true},
        {"a champion", [](DeckBuilderController& d) { d.selectChampion("zealot"); }, true},
        {"a castle", [](DeckBuilderController& d) { d.selectCastle("gate"); }, true},
        {"every card out", [](DeckBuilderController& d) { d.clearDeckCards(); }, true},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // Drops what the previous edit left behind, so every edit starts from the stored deck.
        c->newDeck();
        ASSERT_TRUE(c->loadDeck("Storm"));
        EXPECT_FALSE(c->hasUnsavedChanges());
        e.change(*c);
        EXPECT_EQ(c->hasUnsavedChanges(), e.unsaved);
    }

    // A new deck forgets the loaded one; a failed load keeps what there was.
    c->newDeck();
    EXPECT_FALSE(c->hasUnsavedChanges());
    // This unsaved new deck must still be reported as changed after the failed load: a load that
    // finds nothing may replace neither the draft nor the state it is compared with.
    c->addCard(*c->allCards().find("apex"));
    EXPECT_FALSE(c->loadDeck("Nothing"));
    EXPECT_TRUE(c->hasUnsavedChanges());
}

TEST_F(DeckBuilderTest, SavingTwiceUnderOneNameKeepsOneRowAndItsId) {
    auto c = controller();
    c->setDeckName("Storm");
    c->addCard(*c->allCards().find("apex"));
    ASSERT_TRUE(c->saveDeck());
    const auto first = c->getAllDecks();
    ASSERT_EQ(first.size(), 1u);

    // Changes both the cards and the champion under the same name, so the second save must update
    // the row rather than add one or leave old contents in it.
    c->removeCard("apex");
    c->addCard(*c->allCards().find("titan"));
    c->selectChampion("titan");
    ASSERT_TRUE(c->saveDeck());
    const auto rows = c->getAllDecks();
    ASSERT_EQ(rows.size(), 1u);
    // The name decides which row is written, and the id given at the first save stays with it.
    EXPECT_EQ(rows[0]["deck_id"], first[0]["deck_id"]);
    EXPECT_EQ(rows[0]["king_card_id"], "titan");
    // The stored validity is the builder's verdict, and no socket slot is kept.
    EXPECT_EQ(rows[0]["is_valid"], 0);
    EXPECT_EQ(rows[0]["socket_slots"], "[]");
    c->newDeck();
    ASSERT_TRUE(c->loadDeck("Storm"));
    EXPECT_EQ(countsOf(*c->draft()), (std::vector<std::pair<std::string, std::int64_t>>{{"titan", 1}}));
}

TEST_F(DeckBuilderTest, RefusedSavesWriteNothingAndUnknownNamesChangeNothing) {
    auto c = controller();
    // A name of blanks alone is refused even though the deck has a card. The next save has a good
    // name but no cards, so each refusal has one cause.
    c->setDeckName("   ");
    c->addCard(*c->allCards().find("apex"));
    EXPECT_FALSE(c->saveDeck());
    c->setDeckName("Empty");
    c->removeCard("apex");
    EXPECT_FALSE(c->saveDeck());
    EXPECT_TRUE(c->getAllDecks().empty());

    c->addCard(*c->allCards().find("titan"));
    const DeckDraft* draft = c->draft();
    EXPECT_FALSE(c->loadDeck("Nothing"));
    EXPECT_EQ(c->draft(), draft);
    // Deleting a name that is not stored counts as success, because afterwards no such deck
    // exists. A false answer is left for a failing database.
    EXPECT_TRUE(c->deleteDeck("Nothing"));

    // The draft is still called Empty but now holds titan, so the save that was refused above goes
    // through.
    ASSERT_TRUE(c->saveDeck());
    EXPECT_TRUE(c->deleteDeck("Empty"));
    EXPECT_TRUE(c->getAllDecks().empty());
}

// A stored deck of 30 ids the catalogue does not know (60 copies), an unknown
// champion and an unknown castle: no playable deck of 60, and every id named.
TEST_F(DeckBuilderTest, AStoredDeckOfUnknownCardsIsNoValidDeckAndKeepsItsIds) {
    // Two copies of each of the 30 ids make 60, the size of a full deck, so a total that counted
    // unknown ids would wrongly call this deck complete.
    OrderedMap<std::string, std::int64_t> strangers;
    for (int i = 0; i < 30; ++i) strangers.insert({"stranger_" + std::to_string(i), 2});
    // Stored through the helper because the builder adds cards from its catalogue and could not
    // produce such a row itself.
    helper().saveDeck(strangers, std::string("lost_keep"), "Strangers", "lost_king", {});
    auto c = controller();
    ASSERT_TRUE(c->loadDeck("Strangers"));
    const DeckDraft& draft = *c->draft();
    // Copies of unknown ids stay in cardCounts but add nothing to the total, so 60 stored copies
    // count as 0.
    EXPECT_EQ(draft.totalCards(), 0);
    EXPECT_FALSE(draft.isValid());
    std::vector<std::string> named;
    for (const ValidationIssue& error : draft.errors())
        if (error.code == kUnknownCardIssue) named.push_back(error.message);
    // 32 is one message for the champion, one for the castle and one for each of the 30 card ids,
    // in that order.
    ASSERT_EQ(named.size(), 32u);
    EXPECT_EQ(named.front(), "Unknown card: lost_king");
    EXPECT_EQ(named[1], "Unknown card: lost_keep");
    EXPECT_EQ(named.back(), "Unknown card: stranger_29");

    // Nothing is lost: a known card added, the deck saves with every id.
    c->addCard(*c->allCards().find("apex"));
    ASSERT_TRUE(c->saveDeck());
    c->newDeck();
    ASSERT_TRUE(c->loadDeck("Strangers"));
    // The 30 unknown ids and apex. Saving must write back ids the builder cannot show, or opening
    // and saving an old deck would erase them.
    EXPECT_EQ(c->draft()->cardCounts().size(), 31u);
    EXPECT_EQ(c->draft()->getCardCount("stranger_0"), 2);
    EXPECT_EQ(c->draft()->getCardCount("apex"), 1);
    EXPECT_EQ(c->draft()->selectedChampionId, "lost_king");
    EXPECT_EQ(c->draft()->selectedCastleId, "lost_keep");
    EXPECT_EQ(c->getAllDecks().size(), 1u);
}

// The name field takes 32767 UTF-16 units; a longer name, as a hand-edited
// database can hold, loads but is not written again.
TEST_F(DeckBuilderTest, ANameLongerThanTheBuilderTakesIsRefusedWithAMessage) {
    const std::string tenMegabytes(10 * 1024 * 1024, 'N');
    // This name has as many letters as the limit allows but twice as many bytes, so a limit
    // counted in bytes would refuse it.
    std::string accentedAtTheBound;
    for (int i = 0; i < DeckDraft::kMaxNameLength; ++i) accentedAtTheBound += "\u00e9";  // 2 bytes, 1 unit
    struct Case {
        const char* name;
        std::string deckName;
        bool saved;
    };
    const Case cases[] = {
        {"at the bound", std::string(DeckDraft::kMaxNameLength, 'a'), true},
        {"at the bound in two-byte letters", accentedAtTheBound, true},
        {"one beyond", std::string(DeckDraft::kMaxNameLength + 1, 'b'), false},
        {"ten megabytes", tenMegabytes, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The helper accepts a name of any of these lengths, which is how a row gets a name the
        // builder would refuse to write.
        helper().saveDeck({{"titan", 1}}, std::nullopt, k.deckName, "", {});
        auto c = controller();
        ASSERT_TRUE(c->loadDeck(k.deckName));
        EXPECT_EQ(c->draft()->deckName, k.deckName);
        // The one change after loading. It tells the outcomes apart in the row: two ids if the
        // save was written, one if it was refused.
        c->addCard(*c->allCards().find("apex"));
        LogCapture quiet;
        EXPECT_EQ(c->saveDeck(), k.saved);
        // saveRefusal holds the text for a save turned down because of its name, and is unset
        // after a save that went through.
        EXPECT_EQ(c->saveRefusal(), k.saved ? std::nullopt : std::optional<std::string>(
                                                                  "Deck name is too long (at most 32767 characters)"));
        // The stored deck is as it was unless the save went through.
        const std::optional<Json> stored = helper().loadDeck(k.deckName);
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)["card_counts"].size(), k.saved ? 2u : 1u);
        EXPECT_EQ(c->getAllDecks().size(), 1u);
        // Removes this case's row, so that the count of one deck holds for the next case too.
        helper().deleteDeck(k.deckName);

        // Any other answer clears the refusal.
        c->setDeckName("Short");
        EXPECT_TRUE(c->saveDeck());
        EXPECT_EQ(c->saveRefusal(), std::nullopt);
        helper().deleteDeck("Short");
    }
}

TEST_F(DeckBuilderTest, AFailedDeckListIsToldApartFromAnEmptyOne) {
    auto c = controller();
    // The returned list is empty both here and after a failure, so a caller has to read
    // deckListError to tell the two apart.
    EXPECT_TRUE(c->getAllDecks().empty());
    EXPECT_EQ(c->deckListError(), std::nullopt);

    // Renaming makes the query fail but keeps the table, so it can be put back below to show that
    // a later good list clears the error.
    execute("ALTER TABLE local_decks RENAME TO hidden_decks");
    LogCapture log;
    EXPECT_TRUE(c->getAllDecks().empty());
    ASSERT_TRUE(c->deckListError());
    EXPECT_NE(c->deckListError()->find("local_decks"), std::string::npos) << *c->deckListError();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[DeckBuilderController] ERROR getting decks: " +
                                                    *c->deckListError()});

    execute("ALTER TABLE hidden_decks RENAME TO local_decks");
    EXPECT_TRUE(c->getAllDecks().empty());
    EXPECT_EQ(c->deckListError(), std::nullopt);
}

TEST_F(DeckBuilderTest, AStoredDeckWithBrokenContentsKeepsTheDraftAndTheRow) {
    // The contents are JSON that ends before its closing brace. The row is written by SQL because
    // the builder would not store such text.
    execute("INSERT INTO local_decks (deck_name, king_card_id, deck_contents, total_cards, is_valid, created_at, "
            "updated_at) VALUES ('Broken', '', '{\"card_id\": 3', 0, 0, 'x', 'x')");
    auto c = controller();
    c->addCard(*c->allCards().find("apex"));
    const DeckDraft* draft = c->draft();
    LogCapture log;
    // Parsing has to fail before the draft is replaced; otherwise the user would lose the deck
    // being edited to one that cannot be read.
    EXPECT_FALSE(c->loadDeck("Broken"));
    EXPECT_EQ(notifications_, 1);  // the addCard only
    EXPECT_EQ(c->draft(), draft);
    EXPECT_EQ(c->draft()->getCardCount("apex"), 1);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.lines()[0].starts_with("[DeckBuilderController] ERROR loading deck: deck_contents"))
        << log.lines()[0];
    EXPECT_TRUE(log.lines()[1].starts_with("[DeckBuilderController] Stack trace: "));
    // The broken deck is still listed, so a failed load neither deletes nor hides the row.
    EXPECT_EQ(c->getAllDecks().size(), 1u);
}

TEST_F(DeckBuilderTest, WithoutADeckTableEveryStoredDeckOperationAnswersItsFailure) {
    auto c = controller();
    c->setDeckName("Storm");
    c->addCard(*c->allCards().find("apex"));
    // Dropped after initialize, so the catalogue is loaded and only the four deck operations meet
    // the missing table.
    execute("DROP TABLE local_decks");
    LogCapture log;
    EXPECT_FALSE(c->saveDeck());
    EXPECT_FALSE(c->loadDeck("Storm"));
    EXPECT_TRUE(c->getAllDecks().empty());
    // False here, unlike the true given for an unknown name: this time the database itself failed.
    EXPECT_FALSE(c->deleteDeck("Storm"));
    EXPECT_EQ(notifications_, 2);  // the two edits above
    // Keeps each error line up to its first colon, which cuts off the database's own words and
    // skips the stack traces. What remains is one entry per operation, in the order called.
    std::vector<std::string> errors;
    for (const auto& line : log.lines())
        if (line.find("ERROR") != std::string::npos) errors.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[DeckBuilderController] ERROR saving deck", "[DeckBuilderController] ERROR loading deck",
                          "[DeckBuilderController] ERROR getting decks", "[DeckBuilderController] ERROR deleting deck"}));
    EXPECT_EQ(c->draft()->deckName, "Storm");
}

// The game's own catalogue, stored through the real loader.
TEST(ShippedDeckCatalogueTest, HeroesCastlesAndALegalDeckFromTheShippedCards) {
    QTemporaryDir dir;
    const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    DatabaseHelper helper(dir.filePath("databases").toStdString(), bundle);
    PreferencesStore preferences(dir.filePath("prefs.ini"));
    CardLoaderService loader(helper, &preferences);
    {
        // The inner scope ends the capture with the load, so later log lines show up in the test
        // output again.
        LogCapture quiet;
        loader.loadAllCards();
    }
    DeckBuilderController c(&loader, &helper);
    c.initialize();
    ASSERT_EQ(c.error(), std::nullopt);
    const DeckDraft& draft = *c.draft();

    // Read straight from the files, without the database in between.
    const CardCatalogue files = readCardCatalogue(bundle);
    std::vector<std::string> heroes, castles;
    std::size_t tokens = 0;
    for (const CardPtr& card : files.all()) {
        if (card->stats && card->stats->isHeroUnit) heroes.push_back(card->id);
        if (card->stats && card->stats->isCastle) castles.push_back(card->id);
        if (card->rarity == "token") ++tokens;
    }
    ASSERT_FALSE(heroes.empty());
    ASSERT_FALSE(castles.empty());
    // Both sides are compared as sorted ids, since the draft and the files may list the same cards
    // in different orders.
    const auto available = [](const std::vector<CardPtr>& cards) {
        std::vector<std::string> ids = idsOf(cards);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    std::sort(heroes.begin(), heroes.end());
    std::sort(castles.begin(), castles.end());
    EXPECT_EQ(available(draft.availableHeroes()), heroes);
    EXPECT_EQ(available(draft.availableCastles()), castles);

    // Without a token among the shipped cards, the two checks below would pass even if tokens were
    // not filtered out.
    ASSERT_GT(tokens, 0u);
    EXPECT_EQ(c.filteredCards().size(), files.size() - tokens);
    for (const CardPtr& card : c.filteredCards()) EXPECT_NE(card->rarity, "token") << card->id;

    // A legal deck through addCard alone: units first, then spells, then the rest.
    c.selectChampion(heroes.front());
    c.selectCastle(castles.front());
    // Adds copies of each wanted card until the deck reaches upTo cards or addCard refuses another
    // copy. upTo is the total of the whole deck, not of this step: 30, 40 and 60 mean 30 units, up
    // to 10 spells and the remaining 20. The loop can walk filteredCards while adding, because
    // edits of the draft leave that list alone.
    const auto fill = [&c](const std::function<bool(const CardModel&)>& wanted, std::int64_t upTo) {
        for (const CardPtr& card : c.filteredCards())
            if (wanted(*card))
                while (c.draft()->totalCards() < upTo && c.addCard(*card)) {
                }
    };
    fill([](const CardModel& card) { return card.type == "unit"; }, 30);
    fill([](const CardModel& card) { return card.type == "spell"; }, 40);
    fill([](const CardModel&) { return true; }, 60);
    EXPECT_EQ(c.draft()->totalCards(), 60);
    // Stricter than isValid: the list must be empty, so no remark of any kind is left on the deck.
    EXPECT_EQ(c.draft()->validationIssues(), std::vector<ValidationIssue>{});
}

// The game's own catalogue stored through the real loader into a temporary
// database, with builder controllers over both.
class ShippedDeckBuilderTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the loader already has its database
    // and preferences.
    ShippedDeckBuilderTest() {
        LogCapture quiet;
        loader_.loadAllCards();
    }

    std::unique_ptr<DeckBuilderController> controller() {
        auto c = std::make_unique<DeckBuilderController>(&loader_, &helper_);
        c->initialize();
        return c;
    }

    // Adds the browser's cards until the deck holds `upTo` known cards:
    // units first, then spells, then the rest, which keeps the advice quiet.
    static void fill(DeckBuilderController& c, std::int64_t upTo) {
        const auto add = [&c](const std::function<bool(const CardModel&)>& wanted, std::int64_t until) {
            for (const CardPtr& card : c.filteredCards())
                if (wanted(*card))
                    while (c.draft()->totalCards() < until && c.addCard(*card)) {
                    }
        };
        // For 60 the running totals are 30, 40 and 60. A deck that already holds known cards is
        // topped up to these marks, and unknown ids do not count towards them.
        add([](const CardModel& card) { return card.type == "unit"; }, upTo / 2);
        add([](const CardModel& card) { return card.type == "spell"; }, upTo * 2 / 3);
        add([](const CardModel&) { return true; }, upTo);
    }

    // The order of these members matters: each one is built from those above it. Destruction runs
    // backwards, so the loader and the database helper are gone before the temporary folder is
    // removed.
    QTemporaryDir dir_;
    const DirectoryAssetBundle bundle_ = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    DatabaseHelper helper_{dir_.filePath("databases").toStdString(), bundle_};
    PreferencesStore preferences_{dir_.filePath("prefs.ini")};
    CardLoaderService loader_{helper_, &preferences_};
};

// The LOAD list and the game-mode dialog show a stored deck by its row alone,
// so the row must hold what the builder shows: the cards the catalogue knows
// and the valid mark their number gives. Ids the catalogue does not know are
// kept.
TEST_F(ShippedDeckBuilderTest, ASavedRowHoldsTheTotalTheBuilderShows) {
    // Used just to pick a hero, a castle and a known card from the shipped catalogue, so the cases
    // do not depend on particular card ids.
    auto probe = controller();
    ASSERT_EQ(probe->error(), std::nullopt);
    const std::string hero = probe->draft()->availableHeroes().front()->id;
    const std::string castle = probe->draft()->availableCastles().front()->id;
    const CardPtr known = probe->filteredCards().front();
    OrderedMap<std::string, std::int64_t> strangers;
    for (int i = 0; i < 30; ++i) strangers.insert({"stranger_" + std::to_string(i), 2});

    // total and valid are what the row must say once the builder has saved the deck, whatever was
    // stored under that name before.
    struct Case {
        const char* name;
        // Leaves the controller's draft ready to save under `name`.
        std::function<void(DeckBuilderController&)> build;
        std::int64_t total;
        bool valid;
        // Of the stored ids, those the catalogue does not know.
        std::int64_t unknownIds;
    };
    const std::vector<Case> cases = {
        {"unknown cards, champion and castle, one known card added",
         [&](DeckBuilderController& c) {
             // The row starts with 60 copies of unknown ids. After one known card is added and
             // saved, its total must be 1, not 61.
             helper_.saveDeck(strangers, std::string("lost_keep"), "Strangers", "lost_king", {});
             ASSERT_TRUE(c.loadDeck("Strangers"));
             ASSERT_TRUE(c.addCard(*known));
         },
         1, false, 30},
        {"a legal deck",
         [&](DeckBuilderController& c) {
             c.setDeckName("Legal");
             c.selectChampion(hero);
             c.selectCastle(castle);
             fill(c, 60);
         },
         60, true, 0},
        {"a legal deck beside an unknown card",
         [&](DeckBuilderController& c) {
             // The two copies of the unknown card stay in the row beside 60 known ones. The stored
             // counts add up to 62, yet the total says 60.
             helper_.saveDeck({{"stranger_0", 2}}, castle, "Legal and a stranger", hero, {});
             ASSERT_TRUE(c.loadDeck("Legal and a stranger"));
             fill(c, 60);
         },
         60, true, 1},
        {"sixty cards without a champion",
         [&](DeckBuilderController& c) {
             // No champion is chosen, and the row is still marked valid: the mark depends on the
             // number of known cards and not on the draft's other issues.
             c.setDeckName("Leaderless");
             c.selectCastle(castle);
             fill(c, 60);
         },
         60, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = controller();
        k.build(*c);
        // A failed ASSERT inside build leaves just that lambda, so the test has to notice it here;
        // otherwise it would go on with a half-built deck.
        if (HasFatalFailure()) return;
        const DeckDraft& draft = *c->draft();
        // Checks the builder's own total first, so that a later mismatch points at the stored row
        // and not at the way the deck was built.
        ASSERT_EQ(draft.totalCards(), k.total);
        const auto ids = countsOf(draft);
        ASSERT_TRUE(c->saveDeck());

        const std::optional<Json> stored = helper_.loadDeck(draft.deckName);
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)["total_cards"], k.total);
        EXPECT_EQ((*stored)["is_valid"], k.valid);
        std::vector<std::pair<std::string, std::int64_t>> storedIds;
        std::int64_t unknown = 0;
        for (const auto& [id, count] : (*stored)["card_counts"].items()) {
            storedIds.emplace_back(id, count.get<std::int64_t>());
            // getCard finds nothing for an id missing from the catalogue, which separates the kept
            // strangers from the cards that count.
            if (!draft.getCard(id)) ++unknown;
        }
        // Compares the order as well as the counts, so the row must keep the cards as the draft
        // lists them.
        EXPECT_EQ(storedIds, ids);
        EXPECT_EQ(unknown, k.unknownIds);
        EXPECT_EQ((*stored)["king_card_id"], draft.selectedChampionId.value_or(""));
    }
    // One row per case: saving over a deck planted through the helper updated its row and added
    // none.
    EXPECT_EQ(helper_.getAllDecks().size(), cases.size());
}

// The next start over a save cut short: the builder says in the game's words
// that the saved data could not be read and where the file is, SQLite's words
// go to the log, and neither the load, its retry nor the deck list writes to
// the file.
TEST_F(DeckBuilderTest, ACutShortSaveIsToldInTheGameWordsAndLeftAsItIs) {
    // A folder of its own, apart from the fixture's database, which stays intact.
    const std::string databases = tempPath("damaged");
    const std::string path = test_support::makeDamagedSave(databases, bundle(), tempPath("damaged_cards.ini"));
    // Taken before anything opens the file, so the comparison at the end covers the load, the
    // retry and the deck list together.
    const std::string bytes = test_support::fileBytes(path);
    DatabaseHelper damaged(databases, bundle(), clock_);
    CardLoaderService loader(damaged, &preferences_);
    DeckBuilderController c(&loader, &damaged);

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "the first load" : "retry");
        LogCapture log;
        if (attempt == 0) c.initialize();
        else c.retry();
        EXPECT_FALSE(c.isLoading());
        // Unlike the failed load over a missing table, the message does not pass on the database's
        // text. It says what the file holds and gives its path.
        EXPECT_EQ(c.error(), "The saved data could not be read (saved decks, story progress and achievements, the "
                             "card catalogue). The file is left as it is: " + path);
        EXPECT_TRUE(log.contains("[DeckBuilderController] ERROR loading cards: Cannot open database " + path +
                                 ": database disk image is malformed"));
        // No catalogue was ever loaded, so there is still no draft after the retry, and code using
        // this controller has to allow for a null one.
        EXPECT_EQ(c.draft(), nullptr);
    }
    LogCapture quiet;
    EXPECT_TRUE(c.getAllDecks().empty());
    // The list is empty because it could not be read, and the error being set is what says so.
    EXPECT_TRUE(c.deckListError());
    EXPECT_EQ(test_support::fileBytes(path), bytes);
}

}  // namespace
}  // namespace veyra
