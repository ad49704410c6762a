/*
 * Deals the random part of a match: one pass over the catalogue picks the leaders, another builds
 * a deck. Both filter the cards into lists, shuffle each list and read it from the front, so the
 * shuffle makes the choice. All draws come from one shared random source, so their order is part
 * of the result: moving or adding one changes what a given seed deals.
 */
#include "controller/random_decks.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "base/numeric.h"
#include "base/random_source.h"

namespace veyra {

namespace {

constexpr const char* kComponent = "UnifiedGameController";
constexpr const char* kDeckBuilder = "DeckBuilder";
constexpr const char* kKillStackTrigger = "on_equipped_unit_kills";
constexpr const char* kNoCastleWarning = "WARNING: No castle cards found, using defaults";

// The stats test comes before the flag because a unit card may carry no stats; buildDeck counts
// such a card as an ordinary unit.
bool isHero(const CardModel& card) { return card.isUnit() && card.stats && card.stats->isHeroUnit; }
bool isCastle(const CardModel& card) { return card.isUnit() && card.stats && card.stats->isCastle; }

bool hasKillStack(const CardModel& card) {
    return std::any_of(card.effects.begin(), card.effects.end(),
                       [](const CardEffect& effect) { return effect.trigger == kKillStackTrigger; });
}

std::int64_t countedRound(double value) { return roundHalfAway(value); }

// Adds up to `maxCopies` copies of each card in turn until `target` cards came
// from this list; returns how many were added.
std::int64_t addCopies(std::vector<CardPtr>& deck, const std::vector<CardPtr>& cards, std::int64_t target,
                       std::int64_t maxCopies) {
    // With target 7 and maxCopies 3, the first two cards give 3 copies each and the third gives 1.
    // A list that runs out early returns less than the target.
    std::int64_t added = 0;
    for (const auto& card : cards) {
        if (added >= target) break;
        const std::int64_t copies = std::min(maxCopies, target - added);
        for (std::int64_t i = 0; i < copies; ++i) deck.push_back(card);
        added += copies;
    }
    return added;
}

std::string nameAndId(const CardPtr& card) { return card->name + " (" + card->id + ")"; }

}  // namespace

// For r = 0.9 the cube term is 29.16, rounded to 29, so the size is 89.
std::int64_t biasedDeckSize(double r) {
    return clampSafe(roundHalfAway(40.0 * r * r * r) + 60, kMinDeckSize, kMaxDeckSize);
}

std::int64_t generateBiasedDeckSize(RandomSource& random) { return biasedDeckSize(random.nextDouble()); }

std::vector<CardPtr> buildDeck(const std::vector<CardPtr>& catalogue, RandomSource& random) {
    std::vector<CardPtr> units, spells, sockets, items;
    for (const auto& card : catalogue) {
        if (!card || card->isToken()) continue;
        const bool leader = card->stats && (card->stats->isHeroUnit || card->stats->isCastle);
        if (card->isUnit() && !leader) units.push_back(card);
        if (card->type == kCardTypeSpell) spells.push_back(card);
        if (card->isSocket()) sockets.push_back(card);
        if (card->isItem()) items.push_back(card);
    }
    random.shuffle(units);
    random.shuffle(spells);
    random.shuffle(sockets);
    random.shuffle(items);

    const std::int64_t size = generateBiasedDeckSize(random);
    const std::int64_t unitTarget = countedRound(0.6 * static_cast<double>(size));
    const std::int64_t spellTarget = countedRound(0.25 * static_cast<double>(size));
    const std::int64_t itemTarget = countedRound(0.05 * static_cast<double>(size));
    // Sockets take the remainder instead of a rounded share, so the four targets add up to size
    // exactly: 65 gives 39 units, 16 spells, 3 items and 7 sockets.
    const std::int64_t socketTarget = size - unitTarget - spellTarget - itemTarget;

    std::vector<CardPtr> deck;
    const std::int64_t unitCount = addCopies(deck, units, unitTarget, 3);
    const std::int64_t spellCount = addCopies(deck, spells, spellTarget, 2);

    std::vector<CardPtr> killStackItems, otherItems;
    for (const auto& item : items) (hasKillStack(*item) ? killStackItems : otherItems).push_back(item);
    random.shuffle(killStackItems);
    random.shuffle(otherItems);
    // With an item target of 3 and two kill-stack items, both go in and one other item follows.
    std::int64_t itemCount = addCopies(deck, killStackItems, itemTarget, 1);
    itemCount += addCopies(deck, otherItems, itemTarget - itemCount, 1);

    const std::int64_t socketCount = addCopies(deck, sockets, socketTarget, 2);

    // Draws with replacement and without the three-copy limit, so even a few units can fill the
    // deck to the minimum. Without units the deck stays short. These extras are not in unitCount,
    // so the logged kinds can add up to less than the deck.
    while (static_cast<std::int64_t>(deck.size()) < kMinDeckSize && !units.empty()) {
        deck.push_back(units[static_cast<std::size_t>(random.nextInt(static_cast<std::int64_t>(units.size())))]);
    }
    random.shuffle(deck);
    Log::write(kDeckBuilder, "Built deck with " + std::to_string(deck.size()) + " cards (target: " +
                                 std::to_string(size) + ", units: " + std::to_string(unitCount) +
                                 ", spells: " + std::to_string(spellCount) + ", items: " + std::to_string(itemCount) +
                                 ", sockets: " + std::to_string(socketCount) + ")");
    return deck;
}

MatchLeaders pickLeaders(const std::vector<CardPtr>& catalogue, RandomSource& random) {
    std::vector<CardPtr> heroes, castles;
    for (const auto& card : catalogue) {
        if (!card) continue;
        if (isHero(*card)) heroes.push_back(card);
        if (isCastle(*card)) castles.push_back(card);
    }
    // Checked before the first shuffle, so a failed pick uses no draw from the random source.
    if (heroes.empty()) throw std::runtime_error(kNoHeroCards);

    MatchLeaders leaders;
    random.shuffle(heroes);
    leaders.player1Champion = heroes.front();
    leaders.player2Champion = heroes.size() > 1 ? heroes[1] : heroes.front();
    Log::write(kComponent, "P1 Champion: " + nameAndId(leaders.player1Champion));
    Log::write(kComponent, "P2 Champion: " + nameAndId(leaders.player2Champion));

    if (castles.empty()) {
        Log::write(kComponent, kNoCastleWarning);
        return leaders;
    }
    random.shuffle(castles);
    leaders.player1Castle = castles.front();
    leaders.player2Castle = castles.size() > 1 ? castles[1] : castles.front();
    Log::write(kComponent, "P1 Castle: " + nameAndId(leaders.player1Castle));
    Log::write(kComponent, "P2 Castle: " + nameAndId(leaders.player2Castle));
    return leaders;
}

}  // namespace veyra
