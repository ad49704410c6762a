/*
 * Connects the deck builder's views to the card catalogue, the draft and the database, holding the
 * state they read between notifications. A load replaces the catalogue and the draft together;
 * from then on a filter or sort change rebuilds the visible list from the whole catalogue, while
 * edits are passed on to the draft. Saving or loading a deck also takes a snapshot of it, and
 * hasUnsavedChanges compares the current draft with that. Storage exceptions are caught here and
 * become logged failures and plain answers.
 */
#include "decks/deck_builder_controller.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <tuple>
#include <utility>

#include <QString>

#include "base/json.h"
#include "base/log.h"
#include "base/stack_trace.h"
#include "decks/saved_deck.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"

namespace veyra {

namespace {

QString lowered(const std::string& text) { return QString::fromStdString(text).toLower(); }

using CardLess = std::function<bool(const CardModel&, const CardModel&)>;

}  // namespace

// Starts with an empty catalogue rather than a null one, so applyFilters and allCards() can
// dereference allCards_ before the first load. The draft stays null until one is made.
DeckBuilderController::DeckBuilderController(CardLoaderService* cardLoader, DatabaseHelper* database, QObject* parent)
    : QObject(parent),
      database_(database ? database : &DatabaseHelper::instance()),
      cardLoader_(cardLoader),
      allCards_(std::make_shared<const CardCatalogue>()) {
    if (!cardLoader_) {
        ownLoader_ = std::make_unique<CardLoaderService>(*database_);
        cardLoader_ = ownLoader_.get();
    }
}

// Defined here, where CardLoaderService is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
DeckBuilderController::~DeckBuilderController() = default;

void DeckBuilderController::reportFailure(const std::string& what, const std::string& error, bool withStackTrace) {
    Log::write(kComponent, "ERROR " + what + ": " + error);
    if (withStackTrace) Log::write(kComponent, "Stack trace: " + currentStackTrace());
}

// --- Catalogue and filters ------------------------------------------------------

void DeckBuilderController::initialize() {
    isLoading_ = true;
    error_.reset();
    Q_EMIT changed();
    try {
        // Built aside first, so a failed load leaves the catalogue and the
        // draft as they were.
        auto cards = std::make_shared<const CardCatalogue>(cardLoader_->catalogue());
        // The draft shares ownership of the new catalogue, so cards must not be moved from until
        // the draft is built.
        auto draft = std::make_unique<DeckDraft>(cards);
        allCards_ = std::move(cards);
        draft_ = std::move(draft);
        stored_.reset();
        // Needs allCards_ already replaced, and emits changed() itself while isLoading_ is still
        // true; a successful load therefore notifies three times in all.
        applyFilters();
        isLoading_ = false;
        Q_EMIT changed();
    } catch (const SavedDataUnreadable& e) {
        // SQLite's words go to the log; the page says what happened to the
        // person's data and where the file is.
        reportFailure("loading cards", e.what(), true);
        error_ = savedDataUnreadableText(e.path());
        isLoading_ = false;
        Q_EMIT changed();
    } catch (...) {
        const std::string message = describeError(std::current_exception());
        reportFailure("loading cards", message, true);
        error_ = std::string(kFailedToLoadCards) + message;
        isLoading_ = false;
        Q_EMIT changed();
    }
}

void DeckBuilderController::retry() { initialize(); }

void DeckBuilderController::setSearchQuery(const std::string& query) {
    filters_.searchQuery = query;
    applyFilters();
}

void DeckBuilderController::setTypeFilter(const std::optional<std::string>& type) {
    filters_.type = type;
    applyFilters();
}

void DeckBuilderController::setKarmaFilter(const std::optional<std::string>& karma) {
    filters_.karma = karma;
    applyFilters();
}

void DeckBuilderController::setSuitFilter(const std::optional<std::string>& suit) {
    filters_.suit = suit;
    applyFilters();
}

void DeckBuilderController::setCostFilter(std::optional<std::int64_t> cost) {
    filters_.cost = cost;
    applyFilters();
}

void DeckBuilderController::setRarityFilter(const std::optional<std::string>& rarity) {
    filters_.rarity = rarity;
    applyFilters();
}

void DeckBuilderController::clearFilters() {
    filters_.clear();
    applyFilters();
}

void DeckBuilderController::setSort(const std::string& sortBy, std::optional<bool> ascending) {
    filters_.sortBy = sortBy;
    if (ascending) filters_.ascending = *ascending;
    applyFilters();
}

void DeckBuilderController::toggleSortDirection() {
    filters_.ascending = !filters_.ascending;
    applyFilters();
}

// A rank is needed because the words do not sort by rarity: as text, "legendary" comes before
// "uncommon".
std::int64_t DeckBuilderController::rarityOrder(const std::string& rarity) {
    if (rarity == "uncommon") return 1;
    if (rarity == "rare") return 2;
    if (rarity == "epic") return 3;
    if (rarity == "legendary") return 4;
    return 0;  // "common" and any unknown rarity
}

// A card must pass every filter that is set; an unset one lets it through. Tokens are dropped even
// with no filter set. lowerQuery must already be lower case, as only the card's texts are lowered
// here.
bool DeckBuilderController::keeps(const CardModel& card, const QString& lowerQuery) const {
    if (card.rarity == kRarityToken) return false;
    if (!lowerQuery.isEmpty() && !lowered(card.name).contains(lowerQuery) &&
        !lowered(card.description).contains(lowerQuery))
        return false;
    if (filters_.type) {
        // The widening works one way: "item" keeps equipment too, but an equipment filter keeps no
        // plain items.
        if (*filters_.type == kCardTypeItem) {
            if (card.type != kCardTypeItem && card.type != kCardTypeEquipment) return false;
        } else if (card.type != *filters_.type) {
            return false;
        }
    }
    if (filters_.karma && card.karma != *filters_.karma) return false;
    // Only the suit of the stats counts; a card without stats never matches.
    if (filters_.suit && !(card.stats && card.stats->suit == *filters_.suit)) return false;
    if (filters_.cost) {
        // Only the top value is open-ended: with it at 5, a filter of 5 keeps costs 5 and 8, while
        // a filter of 4 keeps 4 alone.
        const bool matches = *filters_.cost == DeckDraft::kMaxCurveCost ? card.cost >= DeckDraft::kMaxCurveCost
                                                                        : card.cost == *filters_.cost;
        if (!matches) return false;
    }
    if (filters_.rarity && card.rarity != *filters_.rarity) return false;
    return true;
}

// Rebuilds the list from the whole catalogue instead of narrowing the last result, so loosening a
// filter brings cards back. The filter and sort setters rely on it for their notification.
void DeckBuilderController::applyFilters() {
    const QString lowerQuery = lowered(filters_.searchQuery);
    std::vector<CardPtr> kept;
    for (const CardPtr& card : allCards_->all())
        if (keeps(*card, lowerQuery)) kept.push_back(card);

    // Texts compare as byte strings, so capitals come before small letters.
    CardLess less;
    if (filters_.sortBy == "name") {
        less = [](const CardModel& a, const CardModel& b) { return a.name < b.name; };
    } else if (filters_.sortBy == "cost") {
        less = [](const CardModel& a, const CardModel& b) {
            // Cost decides first and the name breaks ties: (2, "Wolf") comes before (3, "Ant"),
            // and (2, "Bard") before both.
            return std::tie(a.cost, a.name) < std::tie(b.cost, b.name);
        };
    } else if (filters_.sortBy == "type") {
        less = [](const CardModel& a, const CardModel& b) {
            return std::tie(a.type, a.name) < std::tie(b.type, b.name);
        };
    } else if (filters_.sortBy == "rarity") {
        less = [](const CardModel& a, const CardModel& b) {
            // std::tie binds references to named values, so the ranks need locals; the results of
            // the calls could not be passed directly.
            const std::int64_t ra = rarityOrder(a.rarity);
            const std::int64_t rb = rarityOrder(b.rarity);
            return std::tie(ra, a.name) < std::tie(rb, b.name);
        };
    } else {
        // An unknown sort key falls back to cost without the name tie-break, leaving equal costs
        // in catalogue order.
        less = [](const CardModel& a, const CardModel& b) { return a.cost < b.cost; };
    }
    // Descending reverses the whole comparison, tie-breaks included; the stable
    // sort keeps catalogue order among equal cards either way.
    const bool ascending = filters_.ascending;
    // Descending swaps the arguments; negating less would call equal cards smaller than each
    // other, which breaks the strict ordering std::stable_sort requires.
    std::stable_sort(kept.begin(), kept.end(), [&](const CardPtr& a, const CardPtr& b) {
        return ascending ? less(*a, *b) : less(*b, *a);
    });

    filteredCards_ = std::move(kept);
    Q_EMIT changed();
}

// --- Deck editing -------------------------------------------------------------------

bool DeckBuilderController::addCard(const CardModel& card) {
    if (!draft_ || !draft_->addCard(card)) return false;
    Q_EMIT changed();
    return true;
}

bool DeckBuilderController::removeCard(const std::string& cardId) {
    if (!draft_ || !draft_->removeCard(cardId)) return false;
    Q_EMIT changed();
    return true;
}

void DeckBuilderController::removeAllCopies(const std::string& cardId) {
    if (draft_) draft_->removeAllCopies(cardId);
    Q_EMIT changed();
}

void DeckBuilderController::clearDeckCards() {
    if (draft_) draft_->clearAllCards();
    Q_EMIT changed();
}

// None clears the choice. The id is not checked here; one missing from the catalogue shows up
// later in validationIssues.
void DeckBuilderController::selectChampion(const std::optional<std::string>& cardId) {
    if (draft_) draft_->selectedChampionId = cardId;
    Q_EMIT changed();
}

void DeckBuilderController::selectCastle(const std::optional<std::string>& cardId) {
    if (draft_) draft_->selectedCastleId = cardId;
    Q_EMIT changed();
}

void DeckBuilderController::setDeckName(const std::string& name) {
    if (draft_) draft_->deckName = name;
    Q_EMIT changed();
}

void DeckBuilderController::newDeck() {
    draft_ = std::make_unique<DeckDraft>(allCards_);
    stored_.reset();
    Q_EMIT changed();
}

void DeckBuilderController::showCardPreview(const CardPtr& card) {
    previewCard_ = card;
    isPreviewVisible_ = true;
    Q_EMIT changed();
}

void DeckBuilderController::hideCardPreview() {
    isPreviewVisible_ = false;
    Q_EMIT changed();
}

// --- Stored decks ---------------------------------------------------------------------

bool DeckBuilderController::saveDeck() {
    saveRefusal_.reset();
    if (!draft_ || !draft_->canSave()) return false;
    // A stored name of any length can come back from the database; one
    // longer than the builder takes is not written again.
    if (QString::fromStdString(draft_->deckName).size() > DeckDraft::kMaxNameLength) {
        // The length just tested counts UTF-16 units, not bytes: "é" is one, and a character
        // beyond the basic plane is two.
        saveRefusal_ = kNameTooLong;
        Log::write(kComponent, std::string("Save refused: ") + kNameTooLong);
        return false;
    }
    try {
        // The returned id is not kept: decks are found again by name. The row
        // keeps the builder's own count, so the lists that show it agree with
        // the builder: an id the catalogue does not know is stored with the
        // deck but counts as no card.
        database_->saveDeck(draft_->cardCounts(), draft_->selectedCastleId, draft_->deckName,
                            draft_->selectedChampionId.value_or(""), {}, draft_->totalCards());
    } catch (...) {
        // stored_ keeps its old value, so changes that failed to reach the database still count as
        // unsaved.
        reportFailure("saving deck", describeError(std::current_exception()), true);
        return false;
    }
    // Taken only after the write went through; from here hasUnsavedChanges answers no until the
    // draft differs again.
    stored_ = storedStateOf(*draft_);
    Q_EMIT changed();
    return true;
}

// The draft is built aside in loaded and moved in after the try block, so neither a missing deck
// nor an exception halfway touches the one being edited.
bool DeckBuilderController::loadDeck(const std::string& deckName) {
    std::unique_ptr<DeckDraft> loaded;
    try {
        const std::optional<Json> deck = database_->loadDeck(deckName);
        if (!deck) return false;
        loaded = std::make_unique<DeckDraft>(draftFromStoredDeck(*deck, allCards_));
    } catch (...) {
        reportFailure("loading deck", describeError(std::current_exception()), true);
        return false;
    }
    draft_ = std::move(loaded);
    stored_ = storedStateOf(*draft_);
    Q_EMIT changed();
    return true;
}

DeckBuilderController::StoredState DeckBuilderController::storedStateOf(const DeckDraft& draft) {
    StoredState state{draft.deckName, draft.selectedChampionId, draft.selectedCastleId, {}};
    // The order copies were added in is not part of the deck.
    for (auto it = draft.cardCounts().begin(); it != draft.cardCounts().end(); ++it)
        state.copies.emplace(it->first, it->second);
    return state;
}

// Compares contents, not a flag: adding a copy and taking it out again leaves nothing unsaved. For
// a draft with no stored state totalCards decides, so a name or champion alone does not count, nor
// do ids the catalogue lacks.
bool DeckBuilderController::hasUnsavedChanges() const {
    if (!draft_) return false;
    if (!stored_) return draft_->totalCards() > 0;
    return storedStateOf(*draft_) != *stored_;
}

std::vector<SqlRow> DeckBuilderController::getAllDecks() {
    try {
        std::vector<SqlRow> rows = database_->getAllDecks();
        deckListError_.reset();
        return rows;
    } catch (...) {
        const std::string message = describeError(std::current_exception());
        reportFailure("getting decks", message, false);
        deckListError_ = message;
        return {};
    }
}

// Works on the database alone: the draft and stored_ stay as they are and changed() is not
// emitted, so a view showing the list must call getAllDecks again.
bool DeckBuilderController::deleteDeck(const std::string& deckName) {
    try {
        database_->deleteDeck(deckName);
        return true;
    } catch (...) {
        reportFailure("deleting deck", describeError(std::current_exception()), false);
        return false;
    }
}

}  // namespace veyra
