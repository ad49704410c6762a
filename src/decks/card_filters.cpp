/*
 * Counts any set optional as an active filter, so a cost of 0 narrows the list too.
 */
#include "decks/card_filters.h"

namespace veyra {

bool CardFilters::hasActiveFilters() const {
    return !searchQuery.empty() || type || karma || suit || cost || rarity;
}

void CardFilters::clear() {
    searchQuery.clear();
    type.reset();
    karma.reset();
    suit.reset();
    cost.reset();
    rarity.reset();
}

}  // namespace veyra
