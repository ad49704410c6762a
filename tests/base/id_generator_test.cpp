/*
 * Checks that ids stay unique and readable when the clock stands still, creeps or runs backwards.
 * Ids are built from a fake clock's time, and each one must lie past the last of its kind.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/id_generator.h"

using veyra::FakeClock;
using veyra::IdGenerator;

TEST(IdGeneratorTest, FrozenClockStillGivesUniqueIdsInTheReadableShapes) {
    // These microseconds split into the milliseconds 1700000000123 and the rest 456, the two
    // numbers in a buff id.
    FakeClock clock(1'700'000'000'123'456);
    IdGenerator ids(clock);
    EXPECT_EQ(ids.buffId(), "bd_1700000000123_456");
    EXPECT_EQ(ids.buffId(), "bd_1700000000123_457");
    EXPECT_EQ(ids.buffId(), "bd_1700000000123_458");
    // Each prefix counts on its own.
    EXPECT_EQ(ids.shieldId(), "shield_1700000000123_456");
    EXPECT_EQ(ids.tokenId("p1"), "p1_token_1700000000123");
    EXPECT_EQ(ids.tokenId("p1"), "p1_token_1700000000124");
    EXPECT_EQ(ids.tokenId("p2"), "p2_token_1700000000123");
    EXPECT_EQ(ids.unitId("p1"), "p1_unit_1700000000123");
    EXPECT_EQ(ids.counter("deck_"), "deck_1");
    EXPECT_EQ(ids.counter("deck_"), "deck_2");

    // A clock that moves a little, or goes back, never reissues an id.
    clock.advanceMicros(1);
    // The clock now reads 457, but 458 was already given out, so the next is 459.
    EXPECT_EQ(ids.buffId(), "bd_1700000000123_459");
    clock.advanceMicros(-1000);
    EXPECT_EQ(ids.buffId(), "bd_1700000000123_460");
    EXPECT_EQ(ids.tokenId("p1"), "p1_token_1700000000125");
    // Once the clock is ahead again, ids follow it.
    clock.setMicros(1'700'000'000'200'007);
    // The rest is written without leading zeros: 007 becomes 7.
    EXPECT_EQ(ids.buffId(), "bd_1700000000200_7");
    EXPECT_EQ(ids.tokenId("p1"), "p1_token_1700000000200");
}

TEST(IdGeneratorTest, ThousandsOfIdsInOneMicrosecondAreAllDistinct) {
    FakeClock clock;
    IdGenerator ids(clock);
    std::set<std::string> seen;
    // 5000 ids outnumber the 1000 microseconds in a millisecond, so they must stay distinct beyond
    // a rest of 999.
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(seen.insert(ids.buffId()).second);
        ASSERT_TRUE(seen.insert(ids.unitId("p2")).second);
    }
}
