/*
 * Pins short-lived notifications: their colours by karma, their ids, and a controller that holds
 * at most three and drops each 1500 ms after it was shown. The fixture drives a manual pacer bound
 * to a fake clock and gathers the ids sent on the show and removal streams. Those lists need
 * flush() before they are compared, whereas the live map can be read at once.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "feedback/socket_notification_controller.h"

using namespace std::chrono_literals;

namespace veyra::socket_notification_test {
namespace {

TEST(SocketNotificationStyleTest, ColoursByExactKarma) {
    struct Case {
        std::string karma;
        std::uint32_t background, border, text, popupBorder, glow;
    };
    // Karma is matched by exact spelling, so "Black" gets the neutral colours. In each row the
    // popup border equals the style's border, and the glow is the same RGB at alpha 0xAA.
    const std::vector<Case> cases = {
        {"white", 0xE6FFFFFF, 0xFFFFD700, 0xFF2C1810, 0xFFFFD700, 0xAAFFD700},
        {"black", 0xE61A0A2E, 0xFF8B00FF, 0xFFE6E6FA, 0xFF8B00FF, 0xAA8B00FF},
        {"neutral", 0xE62C2C3C, 0xFF6B8E9F, 0xFFE0E8F0, 0xFF6B8E9F, 0xAA6B8E9F},
        {"Black", 0xE62C2C3C, 0xFF6B8E9F, 0xFFE0E8F0, 0xFF6B8E9F, 0xAA6B8E9F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.karma);
        auto style = SocketNotificationStyle::forKarma(c.karma);
        EXPECT_EQ(style, (SocketNotificationStyle{c.background, c.border, c.text, 1500ms}));
        EXPECT_EQ(SocketNotificationStyle::karmaBorderColor(c.karma), c.popupBorder);
        EXPECT_EQ(SocketNotificationStyle::karmaGlowColor(c.karma), c.glow);
    }
    // The id cuts off the part below a millisecond instead of rounding: 999 microseconds past
    // 1700000000000 still gives 1700000000000. The name goes in unchanged, space included.
    FakeClock clock(1'700'000'000'000'999);
    SocketNotificationEvent event("Mirror Ward", "white", Position(4, 5), std::nullopt, nullptr, clock);
    EXPECT_EQ(event.id, "1700000000000_socket_Mirror Ward");
    EXPECT_EQ(event.toString(), "SocketNotificationEvent(Mirror Ward at Position(4, 5))");
    EXPECT_EQ(event.style().borderColor, 0xFFFFD700u);
}

class SocketNotificationFixture : public ::testing::Test {
protected:
    SocketNotificationFixture() : controller(pacer, clock) {
        pacer.bindClock(&clock);
        shown_ = controller.notificationStream().subscribe([this](const SocketNotificationEvent& e) { shown.push_back(e.id); });
        removed_ = controller.removalStream().subscribe([this](const std::string& id) { removed.push_back(id); });
    }
    ~SocketNotificationFixture() override { pacer.bindClock(nullptr); }
    // Karma, position and the absent card stay fixed, so ids differ only by name and millisecond.
    void show(const std::string& name) {
        controller.showNotification(nullptr, name, std::nullopt, "black", Position(1, 1));
    }
    void flush() { QCoreApplication::processEvents(); }

    FakeClock clock{2'000'000'000'000};
    Pacer pacer{Pacer::Mode::manual};
    SocketNotificationController controller;
    std::vector<std::string> shown, removed;

private:
    Subscription shown_, removed_;
};

TEST_F(SocketNotificationFixture, FourthPushesOutTheOldestAndItsTimer) {
    // Shown at 0, 100, 200 and 300, so D arrives as the fourth and A leaves; virtual time is 400
    // after the loop.
    for (const char* name : {"A", "B", "C", "D"}) {
        show(name);
        pacer.advance(100ms);
    }
    flush();
    EXPECT_EQ(removed, (std::vector<std::string>{"2000000000_socket_A"}));
    EXPECT_EQ(controller.activeNotifications().size(), 3u);
    // A's timer (due at 1500) was cancelled; B goes at 1600.
    pacer.advance(1500ms - 400ms);
    flush();
    EXPECT_EQ(removed.size(), 1u);
    pacer.advance(100ms);
    flush();
    EXPECT_EQ(removed.back(), "2000000100_socket_B");
}

TEST_F(SocketNotificationFixture, RemovedExactlyAfter1500MsUnknownIdsSilent) {
    auto card = std::make_shared<CardModel>();
    controller.showNotification(card, "Ward", std::string("Blocks 2"), "white", Position(3, 3));
    // auto makes a copy of the map, so the event reference below stays valid after the controller
    // has dropped its own entry.
    auto live = controller.activeNotifications();
    ASSERT_EQ(live.size(), 1u);
    const auto& event = live.begin()->second;
    EXPECT_EQ(event.card, card);
    EXPECT_EQ(event.effectDescription, "Blocks 2");
    EXPECT_EQ(event.karma, "white");
    pacer.advance(1499ms);
    EXPECT_EQ(controller.activeNotifications().size(), 1u);
    pacer.advance(1ms);
    EXPECT_TRUE(controller.activeNotifications().empty());
    controller.removeNotification("none");
    flush();
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(SocketNotificationFixture, SameMillisecondReplacesInPlaceRemovingNothingElse) {
    show("A");
    show("B");
    show("C");
    clock.advanceMicros(300);
    // Three are live, so a new id would push one out. This call repeats A's id within the same
    // millisecond and replaces that entry, description included, with nothing sent on the removal
    // stream.
    controller.showNotification(nullptr, "A", std::string("again"), "white", Position(2, 2));
    flush();
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_TRUE(removed.empty());
    auto live = controller.activeNotifications();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live.begin()->first, "2000000000_socket_A");
    EXPECT_EQ(live.begin()->second.effectDescription, "again");
    pacer.advance(1500ms);
    flush();
    EXPECT_EQ(removed.size(), 3u);
}

}  // namespace
}  // namespace veyra::socket_notification_test
