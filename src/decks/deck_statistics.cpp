// The figures of the deck panel: copies per type, suit, karma and cost.
#include "base/numeric.h"
#include "decks/deck_draft.h"

namespace veyra {

namespace {

// Walks the deck in its order and hands each known card with its copies to add.
template <class Add>
void forEachKnownCard(const DeckDraft& draft, Add add) {
    for (const auto& [cardId, count] : draft.cardCounts())
        if (const CardPtr card = draft.getCard(cardId)) add(*card, count);
}

}  // namespace

OrderedMap<std::string, std::int64_t> DeckDraft::typeDistribution() const {
    OrderedMap<std::string, std::int64_t> out;
    forEachKnownCard(*this, [&](const CardModel& card, std::int64_t count) { out[card.type] += count; });
    return out;
}

OrderedMap<std::string, std::int64_t> DeckDraft::suitDistribution() const {
    OrderedMap<std::string, std::int64_t> out{{"diamonds", 0}, {"clubs", 0}, {"spades", 0}, {"hearts", 0}, {"none", 0}};
    // Only the stats' suit counts; the card's own suit field is not read.
    forEachKnownCard(*this, [&](const CardModel& card, std::int64_t count) {
        if (card.stats) out[card.stats->suit.value_or("none")] += count;
    });
    return out;
}

OrderedMap<std::string, std::int64_t> DeckDraft::karmaDistribution() const {
    OrderedMap<std::string, std::int64_t> out{{"white", 0}, {"black", 0}, {"neutral", 0}};
    forEachKnownCard(*this, [&](const CardModel& card, std::int64_t count) { out[card.karma] += count; });
    return out;
}

OrderedMap<std::int64_t, std::int64_t> DeckDraft::costCurve() const {
    OrderedMap<std::int64_t, std::int64_t> out;
    for (std::int64_t cost = 0; cost <= kMaxCurveCost; ++cost) out[cost] = 0;
    forEachKnownCard(*this, [&](const CardModel& card, std::int64_t count) {
        out[clampSafe(card.cost, 0, kMaxCurveCost)] += count;
    });
    return out;
}

}  // namespace veyra
