#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "decks/deck_draft.h"
#include "model/card/card_catalogue.h"
#include "model/card/card_model.h"

namespace veyra {

// A saved deck as a match deals it: its champion, its castle and every copy
// of its cards, in the stored order (the match shuffles).
struct SavedDeckCards {
    std::string name;
    CardPtr champion;
    CardPtr castle;
    std::vector<CardPtr> cards;
};

// A stored deck read against the catalogue: the cards to deal, or why the
// deck cannot be played. The reasons are the deck rules' errors in their
// order, which name each id the catalogue does not know ("Unknown card: <id>",
// a card that would silently go missing from the deal) before the rest. A
// deck that breaks a rule is never dealt, so a stored count far beyond the
// deck size never reaches memory.
struct SavedDeckCheck {
    std::optional<SavedDeckCards> deck;
    std::vector<std::string> problems;
};

// The draft of a stored deck map, as DatabaseHelper::loadDeck answers it. A
// champion stored as "" is none. Throws JsonFormatError on a malformed map.
DeckDraft draftFromStoredDeck(const Json& stored, std::shared_ptr<const CardCatalogue> catalogue);

// Reads and checks a stored deck map; throws as draftFromStoredDeck.
SavedDeckCheck checkSavedDeck(const Json& stored, std::shared_ptr<const CardCatalogue> catalogue);

}  // namespace veyra
