#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered.h"
#include "model/card/card_model.h"

namespace veyra {

// The card definitions of one load, each parsed once. Everything of a match
// (decks, tokens, AI, scenarios) looks cards up here, so one id is one CardPtr
// everywhere and "the same card" can be compared by pointer. Built once per
// load and handed on by const reference.
class CardCatalogue {
public:
    CardCatalogue() = default;
    // Keeps the first card of each id, in the given order.
    explicit CardCatalogue(const std::vector<CardPtr>& cards);

    // Adds a card unless its id is already present; answers whether it was added.
    bool add(CardPtr card);

    // Null when the id is unknown.
    CardPtr find(std::string_view id) const;
    bool contains(std::string_view id) const { return find(id) != nullptr; }

    // Every card in insertion order.
    const std::vector<CardPtr>& all() const { return ordered_; }
    // The cards whose rarity is "token", in insertion order.
    std::vector<CardPtr> tokens() const;

    std::size_t size() const { return ordered_.size(); }
    bool empty() const { return ordered_.empty(); }

private:
    OrderedMap<std::string, CardPtr> byId_;
    std::vector<CardPtr> ordered_;
};

}  // namespace veyra
