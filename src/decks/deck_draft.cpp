/*
 * Keeps an editable deck as card ids with copy counts and judges it against a shared, read-only
 * catalogue. Entries in cardCounts_ are kept at 1 or more: the constructor drops lower counts, and
 * removeCard erases the last copy. Ids the catalogue lacks stay in the deck and in its JSON, but
 * add nothing to the total and are reported as errors. Validation is worked out anew at each
 * request, so nothing needs refreshing after an edit.
 */
#include "decks/deck_draft.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/text.h"

namespace veyra {

namespace {

ValidationIssue issue(ValidationSeverity severity, const char* code, std::string message,
                      std::optional<std::string> cardId = std::nullopt) {
    return ValidationIssue{severity, code, std::move(message), std::move(cardId)};
}

std::vector<ValidationIssue> withSeverity(const std::vector<ValidationIssue>& issues, ValidationSeverity severity) {
    std::vector<ValidationIssue> out;
    for (const auto& i : issues)
        if (i.severity == severity) out.push_back(i);
    return out;
}

}  // namespace

// A null catalogue becomes an empty one, so getCard can use allCards_ without a check; ids then
// simply count as unknown.
DeckDraft::DeckDraft(std::shared_ptr<const CardCatalogue> allCards, DeckDraftOptions options)
    : deckName(std::move(options.deckName)),
      selectedChampionId(std::move(options.selectedChampionId)),
      selectedCastleId(std::move(options.selectedCastleId)),
      allCards_(allCards ? std::move(allCards) : std::make_shared<const CardCatalogue>()) {
    // Stored decks may carry counts of 0 or below; such an entry is no card at
    // all and would make removeCard and the totals disagree.
    for (const auto& [cardId, count] : options.cardCounts)
        if (count > 0) cardCounts_.insert({cardId, count});
}

// Being a major arcana overrides the card's own deckLimit: with a deckLimit of 3 it is still held
// to 1. kDefaultCopyLimit applies only when neither is given.
std::int64_t DeckDraft::copyLimit(const CardModel& card) {
    if (card.isMajorArcana.value_or(false)) return 1;
    return card.deckLimit.value_or(kDefaultCopyLimit);
}

std::int64_t DeckDraft::getCardCount(std::string_view cardId) const {
    const auto it = cardCounts_.find(std::string(cardId));
    return it == cardCounts_.end() ? 0 : it->second;
}

bool DeckDraft::canAddCard(const CardModel& card) const { return getCardCount(card.id) < copyLimit(card); }

bool DeckDraft::addCard(const CardModel& card) {
    if (!canAddCard(card)) return false;
    ++cardCounts_[card.id];
    return true;
}

// The last copy erases the entry instead of storing 0: a count of 3 becomes 2, a count of 1
// disappears.
bool DeckDraft::removeCard(const std::string& cardId) {
    const std::int64_t count = getCardCount(cardId);
    if (count == 0) return false;
    if (count == 1) cardCounts_.erase(cardId);
    else cardCounts_[cardId] = count - 1;
    return true;
}

void DeckDraft::removeAllCopies(const std::string& cardId) { cardCounts_.erase(cardId); }

void DeckDraft::clearAllCards() { cardCounts_.clear(); }

CardPtr DeckDraft::getCard(std::string_view cardId) const { return allCards_->find(cardId); }

// Three copies of a known card, two of an unknown id and four of another known card total 7.
std::int64_t DeckDraft::totalCards() const {
    std::int64_t total = 0;
    for (const auto& [cardId, count] : cardCounts_) {
        if (!getCard(cardId)) continue;
        // Stored counts are any 64-bit number: the sum stops at the largest
        // rather than wrapping round to a small or negative deck.
        if (count > std::numeric_limits<std::int64_t>::max() - total) return std::numeric_limits<std::int64_t>::max();
        total += count;
    }
    return total;
}

// Much looser than isValid: five known cards and a name that is not blank are enough, with no
// champion or castle.
bool DeckDraft::canSave() const { return !trimmed(deckName).empty() && totalCards() > 0; }

// Issues come in a fixed order: unknown cards, deck size, missing picks, copy limits, then
// warnings.
std::vector<ValidationIssue> DeckDraft::validationIssues() const {
    std::vector<ValidationIssue> issues;
    // First, so the builder's one shown error names what it cannot deal.
    const auto unknown = [&](const std::optional<std::string>& id) {
        if (id && !getCard(*id))
            issues.push_back(issue(ValidationSeverity::error, kUnknownCardIssue, "Unknown card: " + *id));
    };
    unknown(selectedChampionId);
    unknown(selectedCastleId);
    for (const auto& [cardId, count] : cardCounts_) unknown(cardId);

    // Unknown ids are left out here, so 60 copies of which 2 are unknown give 58 and report both
    // the unknown card and a deck too small.
    const std::int64_t total = totalCards();
    const std::string totalText = std::to_string(total);
    // Both limits are themselves allowed: decks of 60 and 100 pass, 59 and 101 do not.
    if (total < kMinDeckSize)
        issues.push_back(issue(ValidationSeverity::error, kDeckTooSmall,
                               "Deck needs at least 60 cards (currently " + totalText + ")"));
    else if (total > kMaxDeckSize)
        issues.push_back(issue(ValidationSeverity::error, kDeckTooLarge,
                               "Deck cannot exceed 100 cards (currently " + totalText + ")"));

    if (!selectedChampionId)
        issues.push_back(issue(ValidationSeverity::error, kNoChampionSelected,
                               "You must select a starting Hero (Champion) for your deck"));
    if (!selectedCastleId)
        issues.push_back(issue(ValidationSeverity::error, kNoCastleSelected, "You must select a Castle for your deck"));

    // addCard stops at the limit, so an excess usually comes in with the counts given to the
    // constructor, such as those of a stored deck.
    for (const auto& [cardId, count] : cardCounts_) {
        const CardPtr card = getCard(cardId);
        // Already reported as unknown above, and without the card there is no limit to compare
        // with.
        if (!card) continue;
        const std::int64_t limit = copyLimit(*card);
        if (count > limit)
            issues.push_back(issue(ValidationSeverity::error, kCardOverLimit,
                                   card->name + " exceeds copy limit (" + std::to_string(limit) + " max)", card->id));
    }

    // The two warnings are advice on a deck that is otherwise big enough.
    if (total >= kMinDeckSize) {
        const auto types = typeDistribution();
        const auto countOf = [&types](const char* type) {
            const auto it = types.find(type);
            return it == types.end() ? std::int64_t{0} : it->second;
        };
        const std::int64_t unitCount = countOf(kCardTypeUnit);
        if (unitCount < kMinUnitCount)
            issues.push_back(issue(ValidationSeverity::warning, kLowUnitCount,
                                   "Low unit count (" + std::to_string(unitCount) + ") - consider adding more units"));
        if (countOf(kCardTypeSpell) == 0)
            issues.push_back(issue(ValidationSeverity::warning, kNoSpells,
                                   "No spells in deck - spells provide tactical flexibility"));
    }
    return issues;
}

// Warnings do not count: a deck with no spells can still be valid.
bool DeckDraft::isValid() const { return errors().empty(); }

std::vector<ValidationIssue> DeckDraft::errors() const {
    return withSeverity(validationIssues(), ValidationSeverity::error);
}

std::vector<ValidationIssue> DeckDraft::warnings() const {
    return withSeverity(validationIssues(), ValidationSeverity::warning);
}

// Null means either no choice or an id the catalogue lacks; selectedChampionId tells the two
// apart.
CardPtr DeckDraft::selectedChampion() const {
    return selectedChampionId ? getCard(*selectedChampionId) : nullptr;
}

CardPtr DeckDraft::selectedCastle() const { return selectedCastleId ? getCard(*selectedCastleId) : nullptr; }

std::vector<CardPtr> DeckDraft::availableHeroes() const {
    std::vector<CardPtr> out;
    for (const CardPtr& card : allCards_->all())
        if (card->stats && card->stats->isHeroUnit) out.push_back(card);
    return out;
}

std::vector<CardPtr> DeckDraft::availableCastles() const {
    std::vector<CardPtr> out;
    for (const CardPtr& card : allCards_->all())
        if (card->stats && card->stats->isCastle) out.push_back(card);
    return out;
}

Json DeckDraft::toJson() const {
    Json cards = Json::array();
    for (const auto& [cardId, count] : cardCounts_) cards.push_back(Json{{"cardId", cardId}, {"count", count}});
    // The one choice is written under both championCardId and kingCardId, and as null when none is
    // made.
    const Json champion = selectedChampionId ? Json(*selectedChampionId) : Json();
    return Json{
        {"deckName", deckName},
        {"championCardId", champion},
        {"kingCardId", champion},
        {"castleCardId", selectedCastleId ? Json(*selectedCastleId) : Json()},
        {"cards", std::move(cards)},
    };
}

}  // namespace veyra
