#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered.h"

namespace veyra {

// Damage-type name (or effectiveness kind) -> value; an absent key counts 0.
using ManifestMap = OrderedMap<std::string, std::int64_t>;

// The entry's value, 0 when absent.
inline std::int64_t valueOrZero(const ManifestMap& map, std::string_view key) {
    auto it = map.find(std::string(key));
    return it == map.end() ? 0 : it->second;
}

// Adds to an entry; a key not yet present starts at 0 and goes to the end.
inline void addToEntry(ManifestMap& map, const std::string& key, std::int64_t amount) {
    map[key] += amount;
}

// Adds every entry of `source`, in its order.
inline void addEntries(ManifestMap& target, const ManifestMap& source) {
    for (const auto& [key, value] : source) target[key] += value;
}

inline bool containsText(const std::vector<std::string>& list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Appends unless already there, keeping each name once.
inline void appendUnique(std::vector<std::string>& list, const std::string& text) {
    if (!containsText(list, text)) list.push_back(text);
}

}  // namespace veyra
