#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/ordered.h"
#include "model/card/card_catalogue.h"
#include "model/card/card_model.h"

namespace veyra {

enum class ValidationSeverity { error, warning };

// One finding of the deck rules. cardId is set only on "CARD_OVER_LIMIT".
struct ValidationIssue {
    ValidationSeverity severity = ValidationSeverity::error;
    std::string code{};
    std::string message{};
    std::optional<std::string> cardId{};

    bool operator==(const ValidationIssue&) const = default;
};

// Issue codes, shown by the views and matched by tests.
inline constexpr const char* kDeckTooSmall = "DECK_TOO_SMALL";
inline constexpr const char* kDeckTooLarge = "DECK_TOO_LARGE";
inline constexpr const char* kNoChampionSelected = "NO_CHAMPION_SELECTED";
inline constexpr const char* kNoCastleSelected = "NO_CASTLE_SELECTED";
inline constexpr const char* kCardOverLimit = "CARD_OVER_LIMIT";
inline constexpr const char* kUnknownCardIssue = "UNKNOWN_CARD";
inline constexpr const char* kLowUnitCount = "LOW_UNIT_COUNT";
inline constexpr const char* kNoSpells = "NO_SPELLS";

inline constexpr const char* kDefaultDeckName = "New Deck";

// The named starting values of a draft.
struct DeckDraftOptions {
    std::string deckName = kDefaultDeckName;
    std::optional<std::string> selectedChampionId{};
    std::optional<std::string> selectedCastleId{};
    OrderedMap<std::string, std::int64_t> cardCounts{};
};

// The deck being edited in the deck builder and the deck rules: copy limits,
// a legal size of 60 to 100 cards, a required champion and castle, and two
// advisory checks on the mix of cards. A plain in-memory value; only the deck
// builder controller changes it and it never touches storage.
//
// Nothing derived is cached: every figure is computed from cardCounts and the
// chosen ids on each call, so a direct change of a field can never leave a
// stale total behind. An id (of cardCounts, the champion or the castle) that
// the catalogue does not know is no card: it counts nowhere, it stays in the
// draft so a save keeps it, and the rules name it first, one "Unknown card:
// <id>" error each, as the deck cannot be played while it holds one.
class DeckDraft {
public:
    static constexpr std::int64_t kMinDeckSize = 60;
    static constexpr std::int64_t kMaxDeckSize = 100;
    static constexpr std::int64_t kDefaultCopyLimit = 4;
    static constexpr std::int64_t kMinUnitCount = 20;
    static constexpr std::int64_t kMaxCurveCost = 5;
    // The longest name the builder takes, in UTF-16 units as its name field
    // counts them (a line edit's own limit).
    static constexpr int kMaxNameLength = 32767;

    // allCards is shared with the controller and never changed here (null reads
    // as an empty catalogue). Entries of
    // the given counts below one copy are left out, so an id is in cardCounts
    // only while it has at least one copy.
    explicit DeckDraft(std::shared_ptr<const CardCatalogue> allCards, DeckDraftOptions options = {});

    std::string deckName;
    std::optional<std::string> selectedChampionId;
    std::optional<std::string> selectedCastleId;
    // Insertion order is the deck's order: an id that leaves and comes back
    // goes to the end.
    const OrderedMap<std::string, std::int64_t>& cardCounts() const { return cardCounts_; }
    const CardCatalogue& allCards() const { return *allCards_; }

    // 1 for a major arcana card, else its deck limit when it has one, else 4.
    static std::int64_t copyLimit(const CardModel& card);

    std::int64_t getCardCount(std::string_view cardId) const;
    bool canAddCard(const CardModel& card) const;
    bool addCard(const CardModel& card);
    // No when the id has no copies; with one copy the id leaves the map.
    bool removeCard(const std::string& cardId);
    void removeAllCopies(const std::string& cardId);
    // Keeps the name, champion and castle.
    void clearAllCards();
    // Null when the catalogue has no card of that id.
    CardPtr getCard(std::string_view cardId) const;

    // The copies of the cards the catalogue knows.
    std::int64_t totalCards() const;
    // A name that is not blank after trimming and at least one card.
    bool canSave() const;
    std::vector<ValidationIssue> validationIssues() const;
    bool isValid() const;
    std::vector<ValidationIssue> errors() const;
    std::vector<ValidationIssue> warnings() const;

    // Copies per type text, keys in order of first appearance.
    OrderedMap<std::string, std::int64_t> typeDistribution() const;
    // Copies per suit of the stats: diamonds, clubs, spades, hearts, none, then
    // other suits; cards without stats are left out.
    OrderedMap<std::string, std::int64_t> suitDistribution() const;
    // Copies per karma: white, black, neutral, then other karmas.
    OrderedMap<std::string, std::int64_t> karmaDistribution() const;
    // Copies per cost held between 0 and 5; every key 0..5 present.
    OrderedMap<std::int64_t, std::int64_t> costCurve() const;

    CardPtr selectedChampion() const;
    CardPtr selectedCastle() const;
    std::vector<CardPtr> availableHeroes() const;
    std::vector<CardPtr> availableCastles() const;

    // {"deckName", "championCardId", "kingCardId", "castleCardId", "cards"}.
    Json toJson() const;

private:
    std::shared_ptr<const CardCatalogue> allCards_;
    OrderedMap<std::string, std::int64_t> cardCounts_;
};

}  // namespace veyra
