#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

namespace veyra {

struct Position;

namespace detail {

// Where an ordered container keeps its entries. A deque by default, so a
// reference to an entry survives inserting another one.
template <class Entry>
struct OrderedStorage {
    using type = std::deque<Entry>;
};

// Name -> whole number tables (damage types, stat changes) sit by the dozen
// on every unit and are copied with it, mostly empty, each time fog memory
// or a simulation copies a unit. A deque allocates even when empty; a vector
// does not, and copies in one block. Nothing keeps a reference to such an
// entry across an insertion into the same table.
template <>
struct OrderedStorage<std::pair<std::string, std::int64_t>> {
    using type = std::vector<std::pair<std::string, std::int64_t>>;
};

// Board cells (what a side sees, what it has explored) are kept in sets of
// up to the whole board that are rebuilt and copied on every vision update:
// a vector fills and copies in one block where a deque allocates chunk by
// chunk. Nothing keeps a reference or iterator into such a set across an
// insertion into the same set.
template <>
struct OrderedStorage<Position> {
    using type = std::vector<Position>;
};

}  // namespace detail

// Insertion-ordered containers: iteration order is behaviour in this game
// (units by cell, visible cells, catalogues), so sorted or hashed order must
// never leak into results. Note: erase() keeps order but is O(n); use it freely
// on the small collections of a match.
template <class Key, class T, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
using OrderedMap = tsl::ordered_map<Key, T, Hash, KeyEqual, std::allocator<std::pair<Key, T>>,
                                    typename detail::OrderedStorage<std::pair<Key, T>>::type>;

template <class Key, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
using OrderedSet =
    tsl::ordered_set<Key, Hash, KeyEqual, std::allocator<Key>, typename detail::OrderedStorage<Key>::type>;

}  // namespace veyra
