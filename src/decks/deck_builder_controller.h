#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "decks/card_filters.h"
#include "decks/deck_draft.h"
#include "model/card/card_catalogue.h"
#include "services/sql_access.h"

namespace veyra {

class CardLoaderService;
class DatabaseHelper;

// The state of the deck builder screen: the card catalogue, the filtered and
// sorted list of the card browser, the deck draft being edited, the card of
// the preview overlay, and the stored decks. Views only read it and call its
// operations; every operation that changes what they show ends with changed().
//
// The database and the catalogue loader answer synchronously (a local file),
// so the loading and storage operations are plain calls: two of them never
// overlap, and each keeps the order of its notifications. None of them throws
// to the views: a failure is printed and answered with no or an empty list.
class DeckBuilderController : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kComponent = "DeckBuilderController";
    static constexpr const char* kNameTooLong = "Deck name is too long (at most 32767 characters)";
    // Why the catalogue could not be loaded, before the error's own text.
    static constexpr const char* kFailedToLoadCards = "Failed to load cards: ";

    // database null: the process-wide DatabaseHelper. cardLoader null: a new
    // loader over that database, owned by the controller.
    explicit DeckBuilderController(CardLoaderService* cardLoader = nullptr, DatabaseHelper* database = nullptr,
                                   QObject* parent = nullptr);
    ~DeckBuilderController() override;

    CardLoaderService& cardLoader() const { return *cardLoader_; }
    DatabaseHelper& database() const { return *database_; }
    bool isLoading() const { return isLoading_; }
    // Why the last catalogue load failed.
    const std::optional<std::string>& error() const { return error_; }
    const CardCatalogue& allCards() const { return *allCards_; }
    const std::vector<CardPtr>& filteredCards() const { return filteredCards_; }
    // Null until the first successful load.
    const DeckDraft* draft() const { return draft_.get(); }
    const CardFilters& filters() const { return filters_; }
    const CardPtr& previewCard() const { return previewCard_; }
    bool isPreviewVisible() const { return isPreviewVisible_; }
    // The error of the last failed getAllDecks, none after a successful one: an
    // empty answer alone cannot tell a failure from no decks.
    const std::optional<std::string>& deckListError() const { return deckListError_; }
    // Why the last saveDeck was refused when the deck itself was at fault (a
    // name longer than DeckDraft::kMaxNameLength); none after any other answer.
    const std::optional<std::string>& saveRefusal() const { return saveRefusal_; }

    // --- Catalogue and filters ---------------------------------------------
    // Loads the catalogue into a new draft (discarding the deck being edited).
    void initialize();
    void retry();
    void setSearchQuery(const std::string& query);
    void setTypeFilter(const std::optional<std::string>& type);
    void setKarmaFilter(const std::optional<std::string>& karma);
    void setSuitFilter(const std::optional<std::string>& suit);
    void setCostFilter(std::optional<std::int64_t> cost);
    void setRarityFilter(const std::optional<std::string>& rarity);
    // Keeps the sort key and direction.
    void clearFilters();
    // Sets the direction only when one is given.
    void setSort(const std::string& sortBy, std::optional<bool> ascending = std::nullopt);
    void toggleSortDirection();

    // --- Deck editing ----------------------------------------------------------
    // Notifies only when a copy was added.
    bool addCard(const CardModel& card);
    // Notifies only when a copy was removed.
    bool removeCard(const std::string& cardId);
    void removeAllCopies(const std::string& cardId);
    void clearDeckCards();
    void selectChampion(const std::optional<std::string>& cardId);
    void selectCastle(const std::optional<std::string>& cardId);
    // Sets the name exactly as given.
    void setDeckName(const std::string& name);
    void newDeck();
    void showCardPreview(const CardPtr& card);
    // Keeps previewCard.
    void hideCardPreview();

    // --- Stored decks ------------------------------------------------------------
    // Whether leaving would lose something: a loaded or saved deck that has
    // changed since (its name, champion, castle or copies), or a new deck that
    // holds cards.
    bool hasUnsavedChanges() const;
    // Writes the draft under its name, with the total the builder shows; no
    // without a draft, when it cannot be saved or when its name is too long
    // (saveRefusal says so).
    bool saveDeck();
    // Replaces the draft by the stored deck of that name; on no the draft stays.
    bool loadDeck(const std::string& deckName);
    // The stored rows, most recently saved first; empty on failure.
    std::vector<SqlRow> getAllDecks();
    // Yes also when no deck had that name.
    bool deleteDeck(const std::string& deckName);

Q_SIGNALS:
    void changed();

private:
    void applyFilters();
    bool keeps(const CardModel& card, const QString& lowerQuery) const;
    static std::int64_t rarityOrder(const std::string& rarity);
    void reportFailure(const std::string& what, const std::string& error, bool withStackTrace);

    std::unique_ptr<CardLoaderService> ownLoader_;
    DatabaseHelper* database_;
    CardLoaderService* cardLoader_;
    bool isLoading_ = true;
    std::optional<std::string> error_;
    std::shared_ptr<const CardCatalogue> allCards_;
    std::vector<CardPtr> filteredCards_;
    std::unique_ptr<DeckDraft> draft_;
    // What the draft held when it was last loaded or saved; none for a new draft.
    struct StoredState {
        std::string name;
        std::optional<std::string> champion;
        std::optional<std::string> castle;
        std::map<std::string, std::int64_t> copies;
        bool operator==(const StoredState&) const = default;
    };
    static StoredState storedStateOf(const DeckDraft& draft);
    std::optional<StoredState> stored_;
    CardFilters filters_;
    CardPtr previewCard_;
    bool isPreviewVisible_ = false;
    std::optional<std::string> deckListError_;
    std::optional<std::string> saveRefusal_;
};

}  // namespace veyra
