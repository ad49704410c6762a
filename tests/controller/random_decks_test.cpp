/*
 * Checks how random decks and leaders are dealt from a list of cards. A test builds a small
 * catalogue by hand, seeds a RandomSource, runs the dealing and then reads the returned cards, the
 * captured log line or both. Most properties are tried over a run of seeds, because a rule that
 * holds for one shuffle may fail for the next. The first letter of a card id stands for its kind
 * in the copy checks, so the prefixes given to the catalogue matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/random_source.h"
#include "controller/random_decks.h"

namespace veyra {
namespace {

// Units get default stats and the other kinds leave stats unset, so code under test has to check
// for stats before it reads the leader flags in them.
CardPtr deckCard(const std::string& id, const std::string& type, const std::string& rarity = "common") {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = "Name " + id;
    card->type = type;
    card->rarity = rarity;
    if (type == "unit") card->stats = CardStats{};
    return card;
}

// A leader has type "unit" like any ordinary unit. It is told apart by one flag in its stats, and
// the conditional below selects which of the two flags is set.
CardPtr leaderCard(const std::string& id, bool hero) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = "Leader " + id;
    card->type = "unit";
    CardStats stats;
    (hero ? stats.isHeroUnit : stats.isCastle) = true;
    card->stats = stats;
    return card;
}

// Builds an item whose effect carries just a trigger. That trigger is what sets it apart from the
// plain items of deckCard.
CardPtr killStackItem(const std::string& id) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = id;
    card->type = "item";
    CardEffect effect;
    effect.trigger = "on_equipped_unit_kills";
    card->effects.push_back(effect);
    return card;
}

struct Catalogue {
    std::vector<CardPtr> cards;
    // Ids are the prefix plus a running index, so add("u", "unit", 3) gives u0, u1 and u2. Two
    // calls with the same prefix would repeat ids and blur the copy counts.
    void add(const std::string& prefix, const std::string& type, int count, const std::string& rarity = "common") {
        for (int i = 0; i < count; ++i) cards.push_back(deckCard(prefix + std::to_string(i), type, rarity));
    }
};

// A card missing from the deck gets no entry, so count(id) on the result tells whether it was
// dealt, while the mapped value tells how many copies there are.
std::map<std::string, int> copiesById(const std::vector<CardPtr>& deck) {
    std::map<std::string, int> out;
    for (const auto& card : deck) ++out[card->id];
    return out;
}

TEST(RandomDecksTest, DeckSizeLeansTowardsSixty) {
    // The sizes fit 60 + 40 * r^3, rounded: 0.5 gives 65, and 0.6 gives 68.64 and so 69. A
    // negative r is held at 60, where the bare formula would give 55 for -0.5.
    const struct {
        double r;
        std::int64_t size;
    } cases[] = {{0.0, 60}, {0.3, 61}, {0.5, 65}, {0.6, 69}, {0.99, 99}, {0.999999, 100}, {1.0, 100}, {-0.5, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(biasedDeckSize(c.r), c.size);
    }
}

TEST(RandomDecksTest, RichCatalogueFillsEachKindWithinItsCopyLimits) {
    // Large enough for the biggest deck within the copy limits: 100 cards need 60 units out of 120
    // possible copies, 25 spells out of 40, 10 sockets out of 20 and 5 items out of 6. No top-up
    // is needed, so the shares can be checked exactly.
    Catalogue catalogue;
    catalogue.add("u", "unit", 40);
    catalogue.add("s", "spell", 20);
    catalogue.add("k", "socket", 10);
    catalogue.add("i", "item", 6);
    catalogue.add("t", "unit", 3, "token");
    catalogue.cards.push_back(leaderCard("hero", true));
    catalogue.cards.push_back(leaderCard("castle", false));
    // The groups are, in order, built size, target, units, spells, items and sockets. The checks
    // below pick them by number, so a change to the log text must keep this order.
    const std::regex summary(
        R"(\[DeckBuilder\] Built deck with (\d+) cards \(target: (\d+), units: (\d+), spells: (\d+), items: (\d+), sockets: (\d+)\))");
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        LogCapture capture;
        RandomSource random(seed);
        const auto deck = buildDeck(catalogue.cards, random);
        // Fatal on failure, because the next lines index the first captured line.
        ASSERT_EQ(capture.lines().size(), 1u);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(capture.lines()[0], m, summary)) << capture.lines()[0];
        const auto size = std::stoll(m[2]);
        EXPECT_GE(size, 60);
        EXPECT_LE(size, 100);
        EXPECT_EQ(std::stoll(m[1]), size);
        EXPECT_EQ(static_cast<std::int64_t>(deck.size()), size);
        // Three kinds are rounded on their own and sockets take what is left, so the sum is exact.
        // For 61 cards: 36.6 gives 37 units, 15.25 gives 15 spells, 3.05 gives 3 items, and 6
        // sockets remain.
        const auto units = std::llround(0.6 * size), spells = std::llround(0.25 * size),
                   items = std::llround(0.05 * size);
        EXPECT_EQ(std::stoll(m[3]), units);
        EXPECT_EQ(std::stoll(m[4]), spells);
        EXPECT_EQ(std::stoll(m[5]), items);
        EXPECT_EQ(std::stoll(m[6]), size - units - spells - items);
        for (const auto& [id, copies] : copiesById(deck)) {
            SCOPED_TRACE(id);
            // Tokens are caught by their letter, although their type is "unit". The limits are
            // three copies for a unit, one for an item and two for a spell or socket.
            const char kind = id[0];
            EXPECT_NE(kind, 't');
            EXPECT_NE(id, "hero");
            EXPECT_NE(id, "castle");
            EXPECT_LE(copies, kind == 'u' ? 3 : kind == 'i' ? 1 : 2);
        }
    }
}

// Even the smallest deck of 60 has room for three items, so both kill-stack items fit at any size.
// A plain draw from the ten items would miss one of them on some seeds.
TEST(RandomDecksTest, KillStackItemsComeFirst) {
    Catalogue catalogue;
    catalogue.add("u", "unit", 30);
    catalogue.add("i", "item", 8);
    catalogue.cards.push_back(killStackItem("stack_a"));
    catalogue.cards.push_back(killStackItem("stack_b"));
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        LogCapture capture;
        RandomSource random(seed);
        const auto copies = copiesById(buildDeck(catalogue.cards, random));
        EXPECT_EQ(copies.count("stack_a"), 1u);
        EXPECT_EQ(copies.count("stack_b"), 1u);
    }
}

TEST(RandomDecksTest, MissingKindsAreNotMadeUpAndUnitsTopUpToSixty) {
    // Only a few unit cards: three copies each, then single random units up to 60.
    Catalogue units;
    units.add("u", "unit", 5);
    // Spells only: no unit to top up with, so the deck stays small.
    Catalogue spells;
    spells.add("s", "spell", 4);
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        LogCapture capture;
        RandomSource random(seed);
        const auto unitDeck = buildDeck(units.cards, random);
        EXPECT_EQ(unitDeck.size(), 60u);
        // The first captured line belongs to the unit deck, which is built first. It reports 15
        // units, five cards times three copies, so the 45 topped-up units are not in that count.
        EXPECT_TRUE(capture.lines()[0].find("units: 15, spells: 0, items: 0, sockets: 0)") != std::string::npos)
            << capture.lines()[0];
        const auto spellDeck = buildDeck(spells.cards, random);
        // Four spells at two copies each.
        EXPECT_EQ(spellDeck.size(), 8u);
    }
    LogCapture capture;
    RandomSource random(1);
    EXPECT_TRUE(buildDeck({}, random).empty());
}

TEST(RandomDecksTest, SameSeedDealsTheSameDeck) {
    Catalogue catalogue;
    catalogue.add("u", "unit", 25);
    catalogue.add("s", "spell", 12);
    catalogue.add("k", "socket", 6);
    catalogue.add("i", "item", 4);
    LogCapture capture;
    // Separate sources, because a source moves on as it is used. The decks are compared as lists
    // of card pointers, so the order of the cards counts too.
    RandomSource first(99), second(99), other(100);
    const auto deck = buildDeck(catalogue.cards, first);
    EXPECT_EQ(deck, buildDeck(catalogue.cards, second));
    EXPECT_NE(deck, buildDeck(catalogue.cards, other));
}

TEST(RandomDecksTest, LeadersComeFromHeroesAndCastles) {
    const auto hero = leaderCard("hero", true);
    const auto castle = leaderCard("castle", false);
    {
        LogCapture capture;
        RandomSource random(1);
        // With a single hero both sides share it. A missing castle is tolerated: the castle slots
        // stay null and a warning is logged.
        const auto leaders = pickLeaders({deckCard("u", "unit"), hero}, random);
        EXPECT_EQ(leaders.player1Champion, hero);
        EXPECT_EQ(leaders.player2Champion, hero);
        EXPECT_EQ(leaders.player1Castle, nullptr);
        EXPECT_EQ(leaders.player2Castle, nullptr);
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                       "[UnifiedGameController] P1 Champion: Leader hero (hero)",
                                       "[UnifiedGameController] P2 Champion: Leader hero (hero)",
                                       "[UnifiedGameController] WARNING: No castle cards found, using defaults"}));
    }
    {
        LogCapture capture;
        RandomSource random(3);
        const auto hero2 = leaderCard("hero2", true);
        const auto leaders = pickLeaders({hero, castle, hero2}, random);
        // As soon as there are two heroes the sides must differ, while the lone castle still goes
        // to both.
        EXPECT_NE(leaders.player1Champion, leaders.player2Champion);
        EXPECT_EQ(leaders.player1Castle, castle);
        EXPECT_EQ(leaders.player2Castle, castle);
        EXPECT_TRUE(capture.contains("[UnifiedGameController] P2 Castle: Leader castle (castle)"));
    }
    RandomSource random(1);
    // A hero is required, unlike a castle. The failure after the call catches a pick that returns
    // instead of throwing.
    try {
        pickLeaders({deckCard("u", "unit"), castle}, random);
        ADD_FAILURE() << "no hero accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No Hero cards found in card pool");
    }
}

}  // namespace
}  // namespace veyra
