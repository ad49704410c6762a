/*
 * Turns a stored deck map into the cards a match deals. The map is first read into a DeckDraft so
 * that the draft's own rules judge it. Only when they report no error are the champion, the castle
 * and the copies looked up and handed over; otherwise the result holds the error messages and no
 * deck.
 */
#include "decks/saved_deck.h"

#include <utility>

namespace veyra {

DeckDraft draftFromStoredDeck(const Json& stored, std::shared_ptr<const CardCatalogue> catalogue) {
    const JsonReader reader(stored);
    DeckDraftOptions options;
    options.deckName = reader.requireString("deck_name");
    options.selectedChampionId = reader.optString("king_card_id");
    if (options.selectedChampionId && options.selectedChampionId->empty()) options.selectedChampionId.reset();
    options.selectedCastleId = reader.optString("castle_card_id");
    options.cardCounts = reader.getIntMap("card_counts");
    return DeckDraft(std::move(catalogue), std::move(options));
}

SavedDeckCheck checkSavedDeck(const Json& stored, std::shared_ptr<const CardCatalogue> catalogue) {
    const DeckDraft draft = draftFromStoredDeck(stored, std::move(catalogue));
    SavedDeckCheck check;
    for (const ValidationIssue& error : draft.errors()) check.problems.push_back(error.message);
    if (!check.problems.empty()) return check;

    SavedDeckCards deck{.name = draft.deckName,
                        .champion = draft.selectedChampion(),
                        .castle = draft.selectedCastle(),
                        .cards = {}};
    for (const auto& [cardId, count] : draft.cardCounts()) {
        const CardPtr card = draft.getCard(cardId);
        // Copies share one CardPtr: a count of 3 pushes the same pointer three times in a row.
        for (std::int64_t i = 0; i < count; ++i) deck.cards.push_back(card);
    }
    check.deck = std::move(deck);
    return check;
}

}  // namespace veyra
