/*
 * Checks how a deck map from the database becomes one that can be played. checkSavedDeck answers
 * with either a deck, holding one card pointer per copy, or the messages of the problems found;
 * draftFromStoredDeck gives the editable draft of the same map. storedDeck builds the input and
 * savedDeckCatalogue the cards it is checked against, so a failing case differs from the valid one
 * only in the arguments it is about.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "decks/saved_deck.h"

namespace veyra {
namespace {

// A champion, a castle, a unit and a spell that a deck may hold 40 of each.
std::shared_ptr<const CardCatalogue> savedDeckCatalogue() {
    const auto card = [](CardModel c) { return std::make_shared<const CardModel>(std::move(c)); };
    CardStats hero;
    hero.isHeroUnit = true;
    CardStats castle;
    castle.isCastle = true;
    // With 40 copies at most of footman and of bolt, a valid deck of 60 needs both.
    return std::make_shared<const CardCatalogue>(std::vector<CardPtr>{
        card({.id = "king", .name = "King", .type = "unit", .stats = hero}),
        card({.id = "keep", .name = "Keep", .type = "unit", .stats = castle}),
        card({.id = "footman", .name = "Footman", .type = "unit", .deckLimit = 40}),
        card({.id = "bolt", .name = "Bolt", .type = "spell", .deckLimit = 40}),
    });
}

// A deck map as the database answers it.
Json storedDeck(const std::string& champion, const Json& castle, std::int64_t footmen, std::int64_t bolts,
                const std::string& stray = {}) {
    // A count of 0 leaves the card out of the map. footman goes in before bolt, and the deal order
    // checked below depends on that.
    Json counts = Json::object();
    if (footmen > 0) counts["footman"] = footmen;
    if (bolts > 0) counts["bolt"] = bolts;
    if (!stray.empty()) counts[stray] = 1;
    // The castle is passed as Json so that it can be null, while a missing champion is an empty
    // string. The stray card is not part of total_cards.
    return Json{{"deck_id", 7},         {"deck_name", "Play Test Deck"}, {"king_card_id", champion},
                {"castle_card_id", castle}, {"card_counts", counts},     {"total_cards", footmen + bolts}};
}

TEST(SavedDeckTest, APlayableDeckDealsEveryCopyAndABrokenOneNamesItsReasons) {
    struct Case {
        const char* name;
        Json stored;
        std::vector<std::string> problems;
    };
    // The valid deck has 40 + 24 = 64 cards. The ghost row keeps 60 known ones, so the unknown id
    // is its only problem; with 30 + 5 the size is reported as well, after the unknown card.
    const Case cases[] = {
        {"valid", storedDeck("king", "keep", 40, 24), {}},
        {"too small", storedDeck("king", "keep", 30, 5), {"Deck needs at least 60 cards (currently 35)"}},
        {"missing champion", storedDeck("", "keep", 40, 24),
         {"You must select a starting Hero (Champion) for your deck"}},
        {"missing castle", storedDeck("king", Json(), 40, 24), {"You must select a Castle for your deck"}},
        {"over the copy limit", storedDeck("king", "keep", 41, 24), {"Footman exceeds copy limit (40 max)"}},
        {"a card the catalogue lost", storedDeck("king", "keep", 40, 20, "ghost"), {"Unknown card: ghost"}},
        {"an unknown champion", storedDeck("pretender", "keep", 40, 24), {"Unknown card: pretender"}},
        {"too small and no champion", storedDeck("", "keep", 30, 5),
         {"Deck needs at least 60 cards (currently 35)", "You must select a starting Hero (Champion) for your deck"}},
        {"an unknown card in a deck too small", storedDeck("king", "keep", 30, 5, "ghost"),
         {"Unknown card: ghost", "Deck needs at least 60 cards (currently 35)"}},
        // Refused before a single copy is dealt.
        {"2^62 copies of a card", storedDeck("king", "keep", std::int64_t{1} << 62, 0),
         {"Deck cannot exceed 100 cards (currently 4611686018427387904)", "Footman exceeds copy limit (40 max)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedDeckCheck check = checkSavedDeck(c.stored, savedDeckCatalogue());
        EXPECT_EQ(check.problems, c.problems);
        // A deck is handed out exactly when there are no problems, so a caller never gets both.
        EXPECT_EQ(check.deck.has_value(), c.problems.empty());
    }

    const SavedDeckCheck valid = checkSavedDeck(storedDeck("king", "keep", 40, 24), savedDeckCatalogue());
    ASSERT_TRUE(valid.deck.has_value());
    EXPECT_EQ(valid.deck->name, "Play Test Deck");
    ASSERT_NE(valid.deck->champion, nullptr);
    EXPECT_EQ(valid.deck->champion->id, "king");
    ASSERT_NE(valid.deck->castle, nullptr);
    EXPECT_EQ(valid.deck->castle->id, "keep");
    // The size must hold before the indexes below are used: 0 to 39 are footmen, 40 to 63 bolts.
    ASSERT_EQ(valid.deck->cards.size(), 64u);
    // Every copy, in the stored order, the same card object each time.
    EXPECT_EQ(valid.deck->cards[0]->id, "footman");
    EXPECT_EQ(valid.deck->cards[39], valid.deck->cards[0]);
    EXPECT_EQ(valid.deck->cards[40]->id, "bolt");
    EXPECT_EQ(valid.deck->cards[63]->id, "bolt");
}

TEST(SavedDeckTest, TheDraftOfAStoredDeckKeepsItsNameChampionCastleAndCounts) {
    // Five cards and no champion would fail checkSavedDeck, but the draft is still built, so an
    // unfinished deck can be opened again.
    const DeckDraft draft = draftFromStoredDeck(storedDeck("", "keep", 3, 2), savedDeckCatalogue());
    EXPECT_EQ(draft.deckName, "Play Test Deck");
    EXPECT_EQ(draft.selectedChampionId, std::nullopt);  // stored as ""
    EXPECT_EQ(draft.selectedCastleId, std::optional<std::string>("keep"));
    EXPECT_EQ(draft.getCardCount("footman"), 3);
    EXPECT_EQ(draft.getCardCount("bolt"), 2);
    // Broken data reaches the caller as an exception, not as an empty draft. Only the base class
    // is named, so the test does not depend on which error is thrown.
    EXPECT_THROW(draftFromStoredDeck(Json{{"deck_name", 5}}, savedDeckCatalogue()), std::exception);
}

}  // namespace
}  // namespace veyra
