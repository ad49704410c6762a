/*
 * Guards the random source that seeded matches depend on. One test pins exact outputs for fixed
 * seeds, and the others check properties that hold for any seed: equal seeds repeat, bounded draws
 * stay in range, and a shuffle loses or duplicates nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <set>
#include <vector>

#include "base/random_source.h"

using veyra::RandomSource;

// The values are pinned from an independent implementation of
// SplitMix64-seeded xoshiro256**, so a change of compiler, library or
// derivation that alters a seeded match is caught here.
TEST(RandomSourceTest, FixedSeedGivesThePinnedSequence) {
    RandomSource raw(42);
    EXPECT_EQ(raw.nextU64(), 0x15780b2e0c2ec716ULL);
    EXPECT_EQ(raw.nextU64(), 0x6104d9866d113a7eULL);
    EXPECT_EQ(raw.nextU64(), 0xae17533239e499a1ULL);

    RandomSource ints(42);
    std::vector<std::int64_t> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(ints.nextInt(100));
    // The first three numbers are the raw values pinned above taken modulo 100: 42, 2 and 9. Each
    // block creates a new source so that it starts at the first draw of its seed.
    EXPECT_EQ(drawn, (std::vector<std::int64_t>{42, 2, 9, 93, 76, 84, 54, 7}));

    RandomSource reals(7);
    EXPECT_DOUBLE_EQ(reals.nextDouble(), 0.7005764821796896);
    EXPECT_DOUBLE_EQ(reals.nextDouble(), 0.2787512294737843);
    EXPECT_DOUBLE_EQ(reals.nextDouble(), 0.8396274618764198);

    RandomSource shuffler(2024);
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 0);
    shuffler.shuffle(items);
    EXPECT_EQ(items, (std::vector<int>{5, 4, 6, 0, 2, 9, 7, 1, 3, 8}));
}

TEST(RandomSourceTest, SameSeedRepeatsAndKeepsItsSeed) {
    RandomSource a(123456789), b(123456789);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.nextU64(), b.nextU64());
    EXPECT_EQ(a.seed(), 123456789u);
    // Unseeded sources differ from each other (a random seed each).
    RandomSource c, d;
    EXPECT_NE(c.seed(), d.seed());
}

TEST(RandomSourceTest, NextIntStaysInBoundsAndReachesEveryValue) {
    RandomSource r(99);
    // The bound itself is excluded, so a bound of 1 can give nothing but 0. The two huge bounds
    // cover ranges close to the limit of the signed type.
    for (std::int64_t bound : {std::int64_t{1}, std::int64_t{2}, std::int64_t{7}, std::int64_t{15},
                               std::int64_t{1} << 62, INT64_MAX}) {
        SCOPED_TRACE(bound);
        for (int i = 0; i < 2000; ++i) {
            const auto v = r.nextInt(bound);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, bound);
        }
    }
    std::set<std::int64_t> seen;
    // With 1000 draws over seven values, missing one is practically impossible, and the fixed seed
    // makes the outcome the same on every run.
    for (int i = 0; i < 1000; ++i) seen.insert(r.nextInt(7));
    EXPECT_EQ(seen.size(), 7u);
    // Bounds below one give 0.
    EXPECT_EQ(r.nextInt(0), 0);
    EXPECT_EQ(r.nextInt(-5), 0);
    for (int i = 0; i < 1000; ++i) {
        const double d = r.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

TEST(RandomSourceTest, ShuffleIsAPermutationThatMovesThings) {
    RandomSource r(5);
    std::vector<int> items(52);
    std::iota(items.begin(), items.end(), 0);
    auto shuffled = items;
    r.shuffle(shuffled);
    EXPECT_NE(shuffled, items);
    // Sorting the shuffled copy must bring back the original order, which proves that no item was
    // lost or doubled.
    auto sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, items);

    // Nothing can be swapped in lists of zero or one item, so both must come back unchanged.
    std::vector<int> empty, one{9};
    r.shuffle(empty);
    r.shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{9});
}
