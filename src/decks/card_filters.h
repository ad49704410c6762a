#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veyra {

// Search, filters and sort order of the deck builder's card browser.
struct CardFilters {
    std::string searchQuery{};             // as typed, not trimmed
    std::optional<std::string> type{};     // "item" also matches "equipment"
    std::optional<std::string> karma{};
    std::optional<std::string> suit{};     // the suit of the card's stats
    std::optional<std::int64_t> cost{};    // 5 stands for five and more
    std::optional<std::string> rarity{};
    std::string sortBy = "cost";           // "cost", "name", "type" or "rarity"
    bool ascending = true;

    bool hasActiveFilters() const;
    // Unsets the search and the five filters; the sort stays.
    void clear();
};

}  // namespace veyra
