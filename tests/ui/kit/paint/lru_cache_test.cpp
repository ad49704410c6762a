/*
 * Fills small caches past their capacity and checks which entry goes. A lookup counts as a use, so
 * the order of find() and insert() calls decides the outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/kit/paint/lru_cache.h"

namespace veyra {
namespace {

TEST(LruCacheTest, DropsTheLeastRecentlyUsedEntryWhenFull) {
    LruCache<std::string, int> cache(2);
    cache.insert("a", 1);
    cache.insert("b", 2);
    // Reading "a" makes "b" the oldest.
    ASSERT_NE(cache.find("a"), nullptr);
    // The third key exceeds the capacity of 2, so "b" has to go.
    cache.insert("c", 3);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find("b"), nullptr);
    ASSERT_NE(cache.find("a"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("c"), 3);
}

TEST(LruCacheTest, ReplacingAKeyKeepsOneEntryAndAtLeastOneIsKept) {
    // A capacity of 0 is raised to 1.
    LruCache<int, std::string> cache(0);
    EXPECT_EQ(cache.capacity(), 1u);
    cache.insert(1, "one");
    cache.insert(1, "uno");
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(*cache.find(1), "uno");
    // With a single slot, a new key pushes out the old one.
    cache.insert(2, "two");
    EXPECT_EQ(cache.find(1), nullptr);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
}  // namespace veyra
