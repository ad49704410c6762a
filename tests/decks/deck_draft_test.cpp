/*
 * Checks the rules a DeckDraft applies to a deck being built: size, copy limits, the champion and
 * castle choices, unknown ids, totals, distributions and the JSON it writes. A test usually builds
 * a draft over ruleCatalogue(), empty or from stored fields, changes it through its methods or its
 * public selection fields, and compares the issue list or counts that come back. Whole lists are
 * compared in many places, so order and wording are part of what is fixed here. Tests share no
 * state; the heroes and distribution tests bring their own catalogues because they need stats,
 * costs and karma that ruleCatalogue() lacks.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "decks/deck_draft.h"

namespace veyra {

// GoogleTest finds this function by argument-dependent lookup, which does not follow the
// using-directive of an unnamed namespace, so it has to stand in veyra itself and not in the block
// below. A failed comparison then shows a line such as: error CARD_OVER_LIMIT "The Fool exceeds
// copy limit (1 max)" card fool.
void PrintTo(const ValidationIssue& issue, std::ostream* os) {
    *os << (issue.severity == ValidationSeverity::error ? "error " : "warning ") << issue.code << " \""
        << issue.message << "\"" << (issue.cardId ? " card " + *issue.cardId : std::string());
}

namespace {

// Passing nullopt gives stats that exist but have no suit. The distributions treat that
// differently from a card without stats: the first counts under "none", the second under no suit
// at all.
CardStats statsWithSuit(std::optional<std::string> suit) {
    CardStats stats;
    stats.hp = 3;
    stats.suit = std::move(suit);
    return stats;
}

// A small catalogue: a unit, a spell, an item and a socket that can be stored
// in any number (deck limit 500), a major arcana unit and a major arcana card
// of another type, a card with a deck limit of 2 and one with no limit.
std::shared_ptr<const CardCatalogue> ruleCatalogue() {
    // Takes the model by value so that a call can name just the fields it cares about; the rest
    // keep CardModel's defaults. Designated initialisers must follow the order in which CardModel
    // declares its members, so a new field cannot simply be put at the end of a row.
    const auto card = [](CardModel c) { return std::make_shared<const CardModel>(std::move(c)); };
    // The fool's deck limit of 3 differs from the single copy allowed to a major arcana card, so
    // the tests can tell which of the two rules was applied. Changing the limits of 500 to
    // something small would add copy-limit errors to the size tests, which store up to 81 copies
    // of one card.
    return std::make_shared<const CardCatalogue>(std::vector<CardPtr>{
        card({.id = "footman", .name = "Footman", .type = "unit", .karma = "white", .deckLimit = 500}),
        card({.id = "bolt", .name = "Bolt", .type = "spell", .deckLimit = 500}),
        card({.id = "sword", .name = "Sword", .type = "item", .deckLimit = 500}),
        card({.id = "gate", .name = "Gate", .type = "veyra_socket", .deckLimit = 500}),
        card({.id = "fool", .name = "The Fool", .type = "unit", .stats = statsWithSuit("hearts"),
              .isMajorArcana = true, .deckLimit = 3}),
        card({.id = "star", .name = "The Star", .type = "major_arcana", .isMajorArcana = true, .deckLimit = 500}),
        card({.id = "pair", .name = "Twin Blades", .type = "equipment", .deckLimit = 2}),
        card({.id = "plain", .name = "Plain Pike", .type = "unit"}),
    });
}

// Keeps the order and any repeats, for checks where the wording of the messages is not the point.
std::vector<std::string> codes(const std::vector<ValidationIssue>& issues) {
    std::vector<std::string> out;
    for (const auto& i : issues) out.push_back(i.code);
    return out;
}

// Turns a map into a list of pairs in iteration order, so that a comparison also covers the order
// of the keys and the keys whose count is 0.
template <class Key>
std::vector<std::pair<Key, std::int64_t>> entries(const OrderedMap<Key, std::int64_t>& map) {
    return {map.begin(), map.end()};
}

// The total is part of the message, so this constant fits only a draft whose known cards add up to
// 0.
const ValidationIssue kTooSmallAtZero{ValidationSeverity::error, "DECK_TOO_SMALL",
                                      "Deck needs at least 60 cards (currently 0)"};
const ValidationIssue kNoChampion{ValidationSeverity::error, "NO_CHAMPION_SELECTED",
                                  "You must select a starting Hero (Champion) for your deck"};
const ValidationIssue kNoCastle{ValidationSeverity::error, "NO_CASTLE_SELECTED",
                                "You must select a Castle for your deck"};

// Takes one draft from empty to valid, so the steps build on each other and cannot be reordered.
// The selection fields are written directly and the next call already shows the effect: the issues
// follow the current state, with no refresh call between.
TEST(DeckDraftTest, NewDraftListsItsIssuesInOrderAndEachChoiceClearsOne) {
    DeckDraft draft(ruleCatalogue());
    EXPECT_EQ(draft.deckName, "New Deck");
    EXPECT_EQ(draft.totalCards(), 0);
    EXPECT_EQ(draft.validationIssues(), (std::vector<ValidationIssue>{kTooSmallAtZero, kNoChampion, kNoCastle}));
    EXPECT_TRUE(draft.warnings().empty());
    EXPECT_FALSE(draft.isValid());
    EXPECT_FALSE(draft.canSave());

    // An id the catalogue does not know clears the choice's issue, and is named.
    draft.selectedChampionId = "nobody";
    EXPECT_EQ(draft.validationIssues(),
              (std::vector<ValidationIssue>{{ValidationSeverity::error, "UNKNOWN_CARD", "Unknown card: nobody"},
                                            kTooSmallAtZero,
                                            kNoCastle}));
    // The id stays set although the lookup finds no card, so a caller has to test the pointer even
    // when an id is selected.
    EXPECT_EQ(draft.selectedChampion(), nullptr);
    draft.selectedChampionId = "fool";
    // The fool is not flagged as a hero, and the gate below has no stats at all, yet both choices
    // are accepted. These issues ask for an id the catalogue knows, not for a card from
    // availableHeroes() or availableCastles().
    EXPECT_EQ(draft.validationIssues(), (std::vector<ValidationIssue>{kTooSmallAtZero, kNoCastle}));
    draft.selectedCastleId = "gate";
    EXPECT_EQ(draft.validationIssues(), (std::vector<ValidationIssue>{kTooSmallAtZero}));
    EXPECT_EQ(draft.selectedCastle()->name, "Gate");

    // 20 units and 40 spells make exactly 60 cards: the smallest size allowed, just enough units
    // to avoid LOW_UNIT_COUNT, and spells to avoid NO_SPELLS. With 19 and 41 the list below would
    // hold a warning.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(draft.addCard(*draft.getCard("footman")));
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(draft.addCard(*draft.getCard("bolt")));
    EXPECT_TRUE(draft.validationIssues().empty());
    EXPECT_TRUE(draft.isValid());
    EXPECT_TRUE(draft.canSave());

    // Clearing the cards keeps the choices.
    draft.clearAllCards();
    EXPECT_EQ(draft.validationIssues(), (std::vector<ValidationIssue>{kTooSmallAtZero}));
    EXPECT_EQ(draft.selectedCastleId, "gate");
}

// Tries both sides of each boundary: 59 and 60 cards, 100 and 101 cards, 19 and 20 units. An empty
// expected list means neither errors nor warnings.
TEST(DeckDraftTest, SizeLimitsAndTheTwoWarnings) {
    struct Case {
        const char* name;
        OrderedMap<std::string, std::int64_t> counts;
        std::vector<ValidationIssue> expected;
    };
    // The message carries the number of units, so 19 and 0 need an issue each.
    const ValidationIssue lowUnits19{ValidationSeverity::warning, "LOW_UNIT_COUNT",
                                     "Low unit count (19) - consider adding more units"};
    const ValidationIssue lowUnits0{ValidationSeverity::warning, "LOW_UNIT_COUNT",
                                    "Low unit count (0) - consider adding more units"};
    const ValidationIssue noSpells{ValidationSeverity::warning, "NO_SPELLS",
                                   "No spells in deck - spells provide tactical flexibility"};
    // The warnings wait until the deck has its minimum size. 59 swords hold no unit and no spell,
    // yet only the size is reported; at 60 cards the same lack gives both warnings, units before
    // spells.
    const std::vector<Case> cases = {
        {"59 cards, no units, no spells: size only",
         {{"sword", 59}},
         {{ValidationSeverity::error, "DECK_TOO_SMALL", "Deck needs at least 60 cards (currently 59)"}}},
        {"60 cards with 20 units and a spell", {{"footman", 20}, {"bolt", 1}, {"sword", 39}}, {}},
        {"60 cards with 19 units and no spell", {{"footman", 19}, {"sword", 41}}, {lowUnits19, noSpells}},
        // Only the type text counts: items, sockets and a major arcana card
        // whose type is not "unit" are neither units nor spells.
        {"60 cards of other types", {{"sword", 30}, {"gate", 29}, {"star", 1}}, {lowUnits0, noSpells}},
        {"100 cards", {{"footman", 20}, {"bolt", 80}}, {}},
        {"101 cards",
         {{"footman", 20}, {"bolt", 81}},
         {{ValidationSeverity::error, "DECK_TOO_LARGE", "Deck cannot exceed 100 cards (currently 101)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Champion and castle are filled in so that their issues stay out of the lists. They do
        // not add to the size either: 59 swords with both choices made are still reported as 59.
        const DeckDraft draft(ruleCatalogue(),
                              {.selectedChampionId = "footman", .selectedCastleId = "gate", .cardCounts = c.counts});
        EXPECT_EQ(draft.validationIssues(), c.expected);
        // Validity follows the errors alone, so a deck with LOW_UNIT_COUNT and NO_SPELLS still
        // counts as valid.
        EXPECT_EQ(draft.isValid(), draft.errors().empty());
    }
}

// Fills each card up to its limit through addCard, then asks for one copy more. A card without a
// deck limit, such as plain, gets 4.
TEST(DeckDraftTest, CopyLimitsRefuseTheNextCopyAndChangeNothing) {
    struct Case {
        const char* cardId;
        std::int64_t limit;
    };
    // A major arcana card takes one copy whatever its deck limit says.
    const std::vector<Case> cases = {{"fool", 1}, {"pair", 2}, {"plain", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardId);
        DeckDraft draft(ruleCatalogue());
        const CardModel& card = *draft.getCard(c.cardId);
        // Called on the class, so the limit depends on the card alone and not on what the draft
        // already holds.
        EXPECT_EQ(DeckDraft::copyLimit(card), c.limit);
        for (std::int64_t i = 0; i < c.limit; ++i) EXPECT_TRUE(draft.addCard(card));
        // The question and the attempt have to agree, and the count after the refused attempt must
        // still be the limit.
        EXPECT_FALSE(draft.canAddCard(card));
        EXPECT_FALSE(draft.addCard(card));
        EXPECT_EQ(draft.getCardCount(c.cardId), c.limit);
    }
}

// Stored counts are taken over as they are, where addCard would have refused the extra copies; the
// validation then reports them. plain with 4 sits exactly on its limit and is not named, while the
// fool with 3 is over its limit of 1 although its deckLimit is 3.
TEST(DeckDraftTest, StoredCountsOverTheLimitNameTheCard) {
    const DeckDraft draft(ruleCatalogue(), {.cardCounts = {{"plain", 4}, {"fool", 3}, {"pair", 3}}});
    std::vector<ValidationIssue> overLimit;
    // The draft also has too few cards (4 + 3 + 3 = 10) and no champion or castle, so the
    // copy-limit errors are picked out by their code.
    for (const auto& i : draft.errors())
        if (i.code == "CARD_OVER_LIMIT") overLimit.push_back(i);
    EXPECT_EQ(overLimit, (std::vector<ValidationIssue>{
                             {ValidationSeverity::error, "CARD_OVER_LIMIT", "The Fool exceeds copy limit (1 max)", "fool"},
                             {ValidationSeverity::error, "CARD_OVER_LIMIT", "Twin Blades exceeds copy limit (2 max)",
                              "pair"},
                         }));
}

// An id missing from the catalogue stays in the stored counts, but the total, the distributions
// and the copy limits pass over it. Only the UNKNOWN_CARD issue speaks of it.
TEST(DeckDraftTest, UnknownIdsCountNowhereAndTheRulesNameThemFirst) {
    DeckDraft draft(ruleCatalogue(), {.cardCounts = {{"ghost", 70}, {"footman", 2}}});
    EXPECT_EQ(draft.totalCards(), 2);
    EXPECT_EQ(draft.getCard("ghost"), nullptr);
    EXPECT_EQ(draft.getCardCount("ghost"), 70);  // kept, so a save writes it back
    EXPECT_EQ(entries(draft.typeDistribution()), (std::vector<std::pair<std::string, std::int64_t>>{{"unit", 2}}));
    EXPECT_EQ(entries(draft.karmaDistribution()),
              (std::vector<std::pair<std::string, std::int64_t>>{{"white", 2}, {"black", 0}, {"neutral", 0}}));
    // The ghost makes no 72-card deck: 2 cards, and no copy-limit issue of its own.
    EXPECT_EQ(codes(draft.validationIssues()), (std::vector<std::string>{"UNKNOWN_CARD", "DECK_TOO_SMALL",
                                                                       "NO_CHAMPION_SELECTED", "NO_CASTLE_SELECTED"}));
    EXPECT_EQ(draft.errors().front(),
              (ValidationIssue{ValidationSeverity::error, "UNKNOWN_CARD", "Unknown card: ghost"}));

    // A deck of nothing but unknown ids, champion and castle included, is no
    // valid deck of 60 cards.
    OrderedMap<std::string, std::int64_t> strangers;
    // 30 ids with 2 copies each come to 60, which would meet the minimum size if unknown cards
    // were counted.
    for (int i = 0; i < 30; ++i) strangers.insert({"stranger_" + std::to_string(i), 2});
    const DeckDraft unknown(ruleCatalogue(), {.selectedChampionId = "lost_king",
                                              .selectedCastleId = "lost_keep",
                                              .cardCounts = strangers});
    EXPECT_EQ(unknown.totalCards(), 0);
    EXPECT_FALSE(unknown.isValid());
    // The total is 0, below the minimum size, so the warnings about units and spells stay silent
    // here too.
    EXPECT_TRUE(unknown.warnings().empty());
    const std::vector<ValidationIssue> errors = unknown.errors();
    // One issue each for champion and castle, 30 for the cards and one for the size make 33. An
    // assertion that stops the test is needed because the indexes below reach up to 32.
    ASSERT_EQ(errors.size(), 33u);
    EXPECT_EQ(errors[0].message, "Unknown card: lost_king");
    EXPECT_EQ(errors[1].message, "Unknown card: lost_keep");
    // The cards come in the order they were inserted. Sorted as text, stranger_9 would be last
    // instead of stranger_29.
    EXPECT_EQ(errors[2].message, "Unknown card: stranger_0");
    EXPECT_EQ(errors[31].message, "Unknown card: stranger_29");
    EXPECT_EQ(errors[32].message, "Deck needs at least 60 cards (currently 0)");
}

// The total stops at the largest 64-bit value instead of overflowing to a negative one, which
// would make a huge deck look too small.
TEST(DeckDraftTest, StoredCountsOfAnySizeGiveATotalThatDoesNotWrap) {
    constexpr std::int64_t kHuge = std::int64_t{1} << 62;
    struct Case {
        const char* name;
        OrderedMap<std::string, std::int64_t> counts;
        std::int64_t total;
    };
    // 2^62 + 2^62 is 2^63, one more than the type can hold, so the sum is held at 2^63 - 1. The
    // third row passes the same edge by a single copy, and the first shows that a large total
    // which still fits is left alone.
    const Case cases[] = {
        {"one card of 2^62 copies", {{"footman", kHuge}}, kHuge},
        {"two of them", {{"footman", kHuge}, {"bolt", kHuge}}, std::numeric_limits<std::int64_t>::max()},
        {"the largest and one more", {{"footman", std::numeric_limits<std::int64_t>::max()}, {"bolt", 1}},
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckDraft draft(ruleCatalogue(), {.cardCounts = c.counts});
        EXPECT_EQ(draft.totalCards(), c.total);
        // The size error has to come first, ahead of the copy-limit errors and the missing choices
        // that these drafts also have.
        EXPECT_EQ(draft.errors().front().message,
                  "Deck cannot exceed 100 cards (currently " + std::to_string(c.total) + ")");
    }
}

// Counts of 0 and below are dropped when the draft is built, so sword's -3 does not lower the
// total: 2 + 1 gives 3, not 0.
TEST(DeckDraftTest, RemovingCopiesAndStoredCountsBelowOne) {
    DeckDraft draft(ruleCatalogue(), {.cardCounts = {{"plain", 2}, {"bolt", 0}, {"sword", -3}, {"footman", 1}}});
    // Entries without a copy are no cards at all.
    EXPECT_EQ(entries(draft.cardCounts()),
              (std::vector<std::pair<std::string, std::int64_t>>{{"plain", 2}, {"footman", 1}}));
    EXPECT_EQ(draft.totalCards(), 3);

    EXPECT_TRUE(draft.removeCard("plain"));
    EXPECT_EQ(draft.getCardCount("plain"), 1);
    EXPECT_TRUE(draft.removeCard("footman"));
    // Taking the last copy removes the entry itself and leaves no count of 0 behind, so a second
    // removal finds nothing and returns false.
    EXPECT_FALSE(draft.cardCounts().contains("footman"));
    EXPECT_FALSE(draft.removeCard("footman"));
    EXPECT_FALSE(draft.removeCard("bolt"));
    draft.removeAllCopies("plain");
    // Removing all copies of an id that is not in the deck does nothing.
    draft.removeAllCopies("absent");
    EXPECT_TRUE(draft.cardCounts().empty());
}

// Saving asks for less than validity: "  Storm  " with one bolt is far below 60 cards and has no
// champion, yet it can be saved. Spaces, tabs and line breaks alone do not make a name.
TEST(DeckDraftTest, SavingNeedsANameThatIsNotBlankAndACard) {
    struct Case {
        const char* name;
        bool withCard;
        bool canSave;
    };
    const std::vector<Case> cases = {
        {"", true, false}, {" \t\n ", true, false}, {"  Storm  ", true, true}, {"Storm", false, false}};
    for (const Case& c : cases) {
        // The quotes make an empty or blank name visible in a failure message.
        SCOPED_TRACE(std::string("name '") + c.name + "'");
        DeckDraft draft(ruleCatalogue(), {.deckName = c.name});
        if (c.withCard) draft.addCard(*draft.getCard("bolt"));
        EXPECT_EQ(draft.canSave(), c.canSave);
    }
}

// The lists go by the flags in the stats and not by the type: keep, king, plain and queen are all
// units.
TEST(DeckDraftTest, HeroesAndCastlesComeFromTheStatsFlagsInCatalogueOrder) {
    const auto card = [](CardModel c) { return std::make_shared<const CardModel>(std::move(c)); };
    CardStats hero = statsWithSuit(std::nullopt);
    hero.isHeroUnit = true;
    CardStats castle = statsWithSuit(std::nullopt);
    castle.isCastle = true;
    // plain stands between the two heroes, so the result shows that others are left out and the
    // order is kept. spell has no stats, a case the filters have to get past.
    const auto catalogue = std::make_shared<const CardCatalogue>(std::vector<CardPtr>{
        card({.id = "keep", .type = "unit", .stats = castle}),
        card({.id = "king", .type = "unit", .stats = hero}),
        card({.id = "plain", .type = "unit", .stats = statsWithSuit("clubs")}),
        card({.id = "queen", .type = "unit", .stats = hero}),
        card({.id = "spell", .type = "spell"}),
    });
    const DeckDraft draft(catalogue);
    const auto ids = [](const std::vector<CardPtr>& cards) {
        std::vector<std::string> out;
        for (const auto& c : cards) out.push_back(c->id);
        return out;
    };
    EXPECT_EQ(ids(draft.availableHeroes()), (std::vector<std::string>{"king", "queen"}));
    EXPECT_EQ(ids(draft.availableCastles()), (std::vector<std::string>{"keep"}));
}

// Copies per type, suit, karma and cost over a deck chosen so that each rule
// of the distributions can go wrong.
TEST(DeckStatisticsTest, DistributionsKeepTheirStartingKeysAndOrder) {
    const auto card = [](CardModel c) { return std::make_shared<const CardModel>(std::move(c)); };
    // The comments on the rows name the odd case each card brings; knight is the ordinary one,
    // with every value inside the usual ranges.
    const auto catalogue = std::make_shared<const CardCatalogue>(std::vector<CardPtr>{
        card({.id = "knight", .type = "unit", .karma = "white", .cost = 2, .stats = statsWithSuit("hearts")}),
        // A unit whose stats have no suit, and a cost far above the curve.
        card({.id = "giant", .type = "unit", .karma = "black", .cost = 7, .stats = statsWithSuit(std::nullopt)}),
        // A spell without stats: its own suit field is not read.
        card({.id = "hex", .type = "spell", .karma = "neutral", .cost = -1, .suit = "spades"}),
        // A karma outside the three and a suit outside the four.
        card({.id = "relic", .type = "item", .karma = "grey", .cost = 5, .stats = statsWithSuit("stars")}),
    });
    // relic is stored first and ghost in the middle, so the expected orders below come from this
    // list and not from the catalogue.
    const DeckDraft draft(catalogue,
                          {.cardCounts = {{"relic", 4}, {"knight", 3}, {"ghost", 9}, {"giant", 2}, {"hex", 1}}});

    using Entries = std::vector<std::pair<std::string, std::int64_t>>;
    // Types have no starting keys; they appear as the deck first meets them. Knight's 3 and
    // giant's 2 share the entry for units.
    EXPECT_EQ(entries(draft.typeDistribution()), (Entries{{"item", 4}, {"unit", 5}, {"spell", 1}}));
    // The four suits and "none" are there from the start, and a suit outside them is added at the
    // end. The counts add up to 9, not 10, because hex has no stats and is left out.
    EXPECT_EQ(entries(draft.suitDistribution()),
              (Entries{{"diamonds", 0}, {"clubs", 0}, {"spades", 0}, {"hearts", 3}, {"none", 2}, {"stars", 4}}));
    EXPECT_EQ(entries(draft.karmaDistribution()),
              (Entries{{"white", 3}, {"black", 2}, {"neutral", 1}, {"grey", 4}}));
    // Costs are pressed into 0 to 5: hex with -1 lands on 0, and giant's 2 copies at cost 7 join
    // relic's 4 at cost 5, which makes 6.
    EXPECT_EQ(entries(draft.costCurve()),
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}, {1, 0}, {2, 3}, {3, 0}, {4, 0}, {5, 6}}));
    EXPECT_EQ(draft.totalCards(), 10);  // the ghost's 9 are no cards

    // An empty deck shows the starting keys alone, with zeros; the type map has none and stays
    // empty.
    const DeckDraft empty(catalogue);
    EXPECT_EQ(entries(empty.suitDistribution()),
              (Entries{{"diamonds", 0}, {"clubs", 0}, {"spades", 0}, {"hearts", 0}, {"none", 0}}));
    EXPECT_EQ(entries(empty.karmaDistribution()), (Entries{{"white", 0}, {"black", 0}, {"neutral", 0}}));
    EXPECT_TRUE(empty.typeDistribution().empty());
}

// Adding a second copy keeps a card's place, but a card that leaves completely and returns goes to
// the end. Here bolt is first with 2 copies, is removed, and comes back last with 1.
TEST(DeckStatisticsTest, JsonFollowsTheDeckOrderAfterACardLeavesAndComesBack) {
    DeckDraft draft(ruleCatalogue(), {.deckName = "Storm", .selectedCastleId = "gate"});
    for (const char* id : {"bolt", "footman", "bolt", "sword"}) draft.addCard(*draft.getCard(id));
    draft.removeAllCopies("bolt");
    draft.addCard(*draft.getCard("bolt"));
    EXPECT_EQ(draft.toJson().dump(),
              R"({"deckName":"Storm","championCardId":null,"kingCardId":null,"castleCardId":"gate",)"
              R"("cards":[{"cardId":"footman","count":1},{"cardId":"sword","count":1},{"cardId":"bolt","count":1}]})");
    // The one selected champion is written under both championCardId and kingCardId; without a
    // choice both are null, as above.
    draft.selectedChampionId = "fool";
    EXPECT_EQ(draft.toJson()["championCardId"], "fool");
    EXPECT_EQ(draft.toJson()["kingCardId"], "fool");
}

}  // namespace
}  // namespace veyra
