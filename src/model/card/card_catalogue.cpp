/*
 * Indexes cards by id for lookup and keeps a parallel list for ordered walks; add fills both
 * together.
 */
#include "model/card/card_catalogue.h"

namespace veyra {

CardCatalogue::CardCatalogue(const std::vector<CardPtr>& cards) {
    for (const auto& card : cards) add(card);
}

bool CardCatalogue::add(CardPtr card) {
    if (!card) return false;
    if (byId_.find(card->id) != byId_.end()) return false;
    byId_.emplace(card->id, card);
    // The move must come last, because the index line above still reads the id and pointer from
    // `card`.
    ordered_.push_back(std::move(card));
    return true;
}

CardPtr CardCatalogue::find(std::string_view id) const {
    auto it = byId_.find(std::string(id));
    return it == byId_.end() ? nullptr : it->second;
}

std::vector<CardPtr> CardCatalogue::tokens() const {
    std::vector<CardPtr> out;
    for (const auto& card : ordered_) {
        if (card->isToken()) out.push_back(card);
    }
    return out;
}

}  // namespace veyra
