/*
 * Pins the floating combat numbers: how each kind is coloured, prefixed and identified, and how a
 * controller adds, replaces, caps and expires them. The plain tests build events from a fake
 * clock, while the fixture runs a controller on a manual pacer, so time moves only when a test
 * says so. Added and removed ids reach the fixture's lists through streams and are compared after
 * flush(); the live map and counts are read directly.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "feedback/hitsplat_controller.h"

using namespace std::chrono_literals;

namespace veyra::hitsplat_test {
namespace {

// Manifest names match by exact spelling: "fire" turns the damage colours orange, while "Fire"
// falls back to the plain red pair. Raw damage keeps its own purple even with the manifest "fire",
// and blocked has no prefix, so an amount of 2 reads "2".
TEST(HitsplatStyleTest, StylesByTypeAndManifest) {
    struct Case {
        HitsplatType type;
        std::optional<std::string> manifest;
        std::uint32_t color, secondary;
        std::optional<std::string> prefix;
        double size;
        int weight;
        std::int64_t amount;
        std::string text;
    };
    using T = HitsplatType;
    const std::vector<Case> cases = {
        {T::damage, std::nullopt, 0xFFFF4444, 0xFF990000, "-", 18, 700, 5, "-5"},
        {T::damage, "fire", 0xFFFB8C00, 0xFFD84315, "-", 18, 700, 0, "-0"},
        {T::damage, "Fire", 0xFFFF4444, 0xFF990000, "-", 18, 700, 3, "-3"},
        {T::damage, "void", 0xFF512DA8, 0xFF311B92, "-", 18, 700, 1, "-1"},
        {T::damage, "physical", 0xFF9E9E9E, 0xFF616161, "-", 18, 700, 1, "-1"},
        {T::rawDamage, "fire", 0xFFBB44FF, 0xFF7700BB, "-", 18, 700, 0, "-0"},
        {T::healing, std::nullopt, 0xFF44FF44, 0xFF00AA00, "+", 18, 700, 3, "+3"},
        {T::blocked, std::nullopt, 0xFF8888FF, 0xFF4444AA, std::nullopt, 14, 600, 2, "2"},
    };
    FakeClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.type) + " " + c.manifest.value_or("none"));
        HitsplatEvent event(Position(1, 2), "u", c.type, c.amount, c.manifest, clock);
        HitsplatStyle style = event.style();
        EXPECT_EQ(style.color, c.color);
        EXPECT_EQ(style.secondaryColor, c.secondary);
        EXPECT_EQ(style.prefix, c.prefix);
        EXPECT_EQ(style.suffix, std::nullopt);
        EXPECT_EQ(style.fontSize, c.size);
        EXPECT_EQ(style.fontWeight, c.weight);
        EXPECT_EQ(style.duration, 1200ms);
        EXPECT_EQ(event.displayText(), c.text);
    }
    // "water" has no colours of its own and gets the same pair as damage without a manifest.
    const std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> manifests = {
        {"slash", 0xFFBDBDBD, 0xFF616161}, {"stab", 0xFF78909C, 0xFF455A64},   {"crush", 0xFF8D6E63, 0xFF5D4037},
        {"shock", 0xFFFDD835, 0xFFFF8F00}, {"magic", 0xFFAB47BC, 0xFF7B1FA2},  {"psychic", 0xFFF06292, 0xFFD81B60},
        {"poison", 0xFF43A047, 0xFF2E7D32}, {"water", 0xFFFF4444, 0xFF990000},
    };
    for (const auto& [name, color, secondary] : manifests) {
        SCOPED_TRACE(name);
        EXPECT_EQ(HitsplatStyle::getManifestColor(name), color);
        EXPECT_EQ(HitsplatStyle::getManifestSecondaryColor(name), secondary);
    }
}

TEST(HitsplatEventTest, IdAndTextForms) {
    // The clock counts microseconds and the id milliseconds, so the last three digits drop out:
    // 1'700'000'000'123'456 becomes 1700000000123. createdAt keeps the full value.
    FakeClock clock(1'700'000'000'123'456);
    auto event = HitsplatEvent::healing(4, Position(3, 7), "p1_knight", clock);
    EXPECT_EQ(event.id, "1700000000123_p1_knight_healing");
    EXPECT_EQ(event.createdAt, 1'700'000'000'123'456);
    EXPECT_EQ(event.toString(), "HitsplatEvent(HitsplatType.healing, +4 at Position(3, 7))");
    EXPECT_EQ(HitsplatEvent::rawDamage(1, Position(), "u", clock).id, "1700000000123_u_rawDamage");
}

// A controller on a manual pacer whose clock moves with virtual time.
class HitsplatFixture : public ::testing::Test {
protected:
    HitsplatFixture() : controller(pacer, clock) {
        pacer.bindClock(&clock);
        added_ = controller.hitsplatStream().subscribe([this](const HitsplatEvent& e) { added.push_back(e.id); });
        removed_ = controller.removalStream().subscribe([this](const std::string& id) { removed.push_back(id); });
    }
    ~HitsplatFixture() override { pacer.bindClock(nullptr); }
    // Stream deliveries wait in the Qt event loop, so without this call the lists can lag behind
    // the controller's state.
    void flush() { QCoreApplication::processEvents(); }
    std::vector<std::string> liveIds() const {
        std::vector<std::string> ids;
        for (const auto& [id, event] : controller.activeHitsplats()) ids.push_back(id);
        return ids;
    }

    // Member order matters: the controller is built from the pacer and the clock, so both are
    // declared before it and outlive it. The subscriptions come last and are destroyed first,
    // while the lists their callbacks write to still exist.
    FakeClock clock{1'000'000'000'000};
    Pacer pacer{Pacer::Mode::manual};
    HitsplatController controller;
    std::vector<std::string> added, removed;

private:
    Subscription added_, removed_;
};

TEST_F(HitsplatFixture, HealingBelowOneAddsNothingOtherKindsAddAnyAmount) {
    controller.showHealing(0, Position(1, 1), "u");
    controller.showHealing(-2, Position(1, 1), "u");
    EXPECT_TRUE(controller.activeHitsplats().empty());
    // These three share a unit and a millisecond but differ in kind, which is part of the id, so
    // they stand side by side instead of replacing one another.
    controller.showDamage(0, Position(1, 1), "u");
    controller.showRawDamage(0, Position(1, 1), "u");
    controller.showBlocked(0, Position(1, 1), "u");
    EXPECT_EQ(controller.liveCountFor("u"), 3);
    flush();
    EXPECT_EQ(added.size(), 3u);
}

TEST_F(HitsplatFixture, SixthNumberPushesOutTheOldestAndItsTimer) {
    // The 10 ms gaps give each number its own id; within one millisecond they would replace one
    // another. They are created at 0 to 50, and virtual time stands at 60 when the loop ends.
    for (int i = 0; i < 6; ++i) {
        controller.showDamage(i, Position(2, 2), "u");
        pacer.advance(10ms);
    }
    flush();
    ASSERT_EQ(added.size(), 6u);
    EXPECT_EQ(removed, (std::vector<std::string>{added[0]}));
    EXPECT_EQ(liveIds(), (std::vector<std::string>(added.begin() + 1, added.end())));
    EXPECT_EQ(controller.liveCountFor("u"), 5);

    // The first number's timer (due at 1200) was cancelled: nothing goes until the second's at 1210.
    pacer.advance(1200ms - 60ms);
    flush();
    EXPECT_EQ(removed.size(), 1u);
    pacer.advance(10ms);
    flush();
    EXPECT_EQ(removed, (std::vector<std::string>{added[0], added[1]}));
    // Moves virtual time to 1310, past the last number's end at 50 + 1200 = 1250.
    pacer.advance(100ms);
    EXPECT_TRUE(controller.activeHitsplats().empty());
    EXPECT_EQ(controller.liveCountFor("u"), 0);
}

TEST_F(HitsplatFixture, RemovedExactlyAfter1200MsAndUnknownIdsAreSilent) {
    controller.showBlocked(2, Position(0, 0), "a");
    pacer.advance(1199ms);
    EXPECT_EQ(controller.activeHitsplats().size(), 1u);
    pacer.advance(1ms);
    EXPECT_TRUE(controller.activeHitsplats().empty());
    controller.removeHitsplat("nothing");
    // The number has already expired, so its id is as unknown as "nothing"; the fallback covers an
    // add that is not yet delivered, as no flush() has run.
    controller.removeHitsplat(added.empty() ? "x" : added[0]);
    flush();
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(HitsplatFixture, SameMillisecondReplacesInPlaceKeepingCounts) {
    controller.showDamage(3, Position(1, 1), "u");
    controller.showDamage(1, Position(1, 2), "v");
    clock.advanceMicros(400);  // same millisecond
    // Builds the same id as the first call, so the add stream reports it again, but the entry
    // keeps its place ahead of v's, takes the new amount and still counts once.
    controller.showDamage(7, Position(1, 1), "u");
    flush();
    EXPECT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0], added[2]);
    EXPECT_EQ(liveIds(), (std::vector<std::string>{added[0], added[1]}));
    EXPECT_EQ(controller.activeHitsplats().at(added[0]).amount, 7);
    EXPECT_EQ(controller.liveCountFor("u"), 1);

    // The replaced number's timer restarted after v's, so v goes first.
    pacer.advance(1200ms);
    flush();
    EXPECT_EQ(removed, (std::vector<std::string>{added[1], added[0]}));
    EXPECT_EQ(controller.liveCountFor("u"), 0);
    EXPECT_EQ(controller.liveCountFor("v"), 0);
}

TEST_F(HitsplatFixture, OldestIsTheEarliestCreatedFirstAddedOnATie) {
    // Four kinds in one microsecond share createdAt; a fifth and sixth follow.
    controller.showDamage(1, Position(1, 1), "u");
    controller.showRawDamage(1, Position(1, 1), "u");
    controller.showHealing(1, Position(1, 1), "u");
    controller.showBlocked(1, Position(1, 1), "u");
    clock.advanceMillis(1);
    controller.showDamage(2, Position(1, 1), "u");
    // The sixth number for u. The first four tie on createdAt, so the one added first goes; its id
    // starts with 1'000'000'000'000 / 1000 = 1000000000.
    controller.showRawDamage(2, Position(1, 1), "u");
    flush();
    EXPECT_EQ(removed, (std::vector<std::string>{"1000000000_u_damage"}));
    EXPECT_EQ(controller.liveCountFor("u"), 5);
}

}  // namespace
}  // namespace veyra::hitsplat_test
