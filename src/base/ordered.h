#pragma once

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

namespace veyra {

// Insertion-ordered containers: iteration order is behaviour in this game
// (units by cell, visible cells, catalogues), so sorted or hashed order must
// never leak into results. Note: erase() keeps order but is O(n); use it freely
// on the small collections of a match.
template <class Key, class T, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
using OrderedMap = tsl::ordered_map<Key, T, Hash, KeyEqual>;

template <class Key, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
using OrderedSet = tsl::ordered_set<Key, Hash, KeyEqual>;

}  // namespace veyra
