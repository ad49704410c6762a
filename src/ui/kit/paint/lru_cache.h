#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <utility>

// A bounded cache that drops the least recently used entry when full: for
// composed pictures that a screen draws every frame, where a change of value
// (a hit point, a flag) makes a new key and the old picture must not pile up.
// UI thread only, like every painter.
namespace veyra {

template <typename Key, typename Value>
class LruCache {
public:
    // At least one entry is kept.
    explicit LruCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The value under `key`, now the most recently used; null when absent.
    Value* find(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->second;
    }

    // Stores `value` under `key` (replacing any), dropping the least recently
    // used entry when the cache is over its capacity.
    Value& insert(const Key& key, Value value) {
        if (auto found = index_.find(key); found != index_.end()) {
            found->second->second = std::move(value);
            entries_.splice(entries_.begin(), entries_, found->second);
            return found->second->second;
        }
        entries_.emplace_front(key, std::move(value));
        index_.emplace(key, entries_.begin());
        while (entries_.size() > capacity_) {
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
        return entries_.front().second;
    }

    void clear() {
        index_.clear();
        entries_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    using Entry = std::pair<Key, Value>;
    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::map<Key, typename std::list<Entry>::iterator> index_;
};

}  // namespace veyra
