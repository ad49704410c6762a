/*
 * Checks how a page's refresh follows UISettings changes through FullscreenAwareMixin. In
 * eachChange mode the refresh runs within the notification; in coalesced mode it waits for the
 * event loop, and several triggers in one turn share one run. The tests record calls in order,
 * then delete or disconnect pages to show that no refresh comes afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStackedWidget>
#include <string>
#include <vector>

#include "services/ui_settings.h"
#include "ui/kit/layers/fullscreen_aware.h"

namespace veyra {
namespace {

// A page that mixes the refresh in and then listens to the settings itself.
class FullscreenAwarePage : public QWidget, private FullscreenAwareMixin {
public:
    FullscreenAwarePage(UISettings& settings, std::vector<std::string>& calls,
                        Refresh mode = Refresh::eachChange)
        : calls_(calls) {
        // The refresh is wired before the page's own listener, and the first test relies on that
        // order: "refresh", then "own listener".
        connectFullscreenAware(this, settings, [this] { calls_.push_back("refresh"); }, mode);
        connect(&settings, &UISettings::changed, this, [this] { calls_.push_back("own listener"); });
    }

private:
    // Refers to a vector owned by the test, which must outlive the page because both callbacks
    // write to it.
    std::vector<std::string>& calls_;
};

// Applies the same preset each time. The tests count on a repeat still notifying, although the
// settings already hold that preset.
void notifyFullscreenAware(UISettings& settings) { settings.applyPreset(UIPreset::boardFocus); }

TEST(FullscreenAwareTest, RefreshesTheLivingPageShownOrCoveredBeforeItsOwnListeners) {
    UISettings settings;
    std::vector<std::string> calls;
    QStackedWidget stack;
    auto* page = new FullscreenAwarePage(settings, calls);
    stack.addWidget(page);
    stack.show();

    notifyFullscreenAware(settings);
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh", "own listener"}));

    auto* pushed = new QWidget;
    stack.addWidget(pushed);
    stack.setCurrentWidget(pushed);
    // Switching the stack to another widget hides the page, so the next refresh shows that
    // visibility is not required.
    ASSERT_FALSE(page->isVisible());
    calls.clear();
    notifyFullscreenAware(settings);
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh", "own listener"}));

    delete page;
    calls.clear();
    notifyFullscreenAware(settings);
    EXPECT_TRUE(calls.empty());
}

TEST(FullscreenAwareTest, CoalescedNotificationsInOneTurnGiveOneRefresh) {
    UISettings settings;
    std::vector<std::string> calls;
    FullscreenAwarePage page(settings, calls, FullscreenAwareMixin::Refresh::coalesced);

    notifyFullscreenAware(settings);
    notifyFullscreenAware(settings);
    // The page's own listener has run twice at once, while the refresh is still queued and appears
    // only after processEvents.
    EXPECT_EQ(calls, (std::vector<std::string>{"own listener", "own listener"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"own listener", "own listener", "refresh"}));

    // A second turn shows that a finished refresh does not block the next one from being queued.
    calls.clear();
    notifyFullscreenAware(settings);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"own listener", "refresh"}));
}

// A page that asks for its refresh itself, as after work of its own.
class FullscreenAwareAskingPage : public QWidget, private FullscreenAwareMixin {
public:
    FullscreenAwareAskingPage(UISettings& settings, int& refreshes) {
        connectFullscreenAware(this, settings, [&refreshes] { ++refreshes; }, Refresh::coalesced);
    }
    // Asks for a refresh without any settings change; it joins one that is already pending.
    void ask() { requestRefresh(); }
    void stop() { disconnectFullscreenAware(); }
};

TEST(FullscreenAwareTest, ARequestJoinsANotificationOfTheSameTurn) {
    UISettings settings;
    int refreshes = 0;
    FullscreenAwareAskingPage page(settings, refreshes);
    notifyFullscreenAware(settings);
    // The notification has already queued a refresh, so this request adds none and the count
    // becomes 1, not 2.
    page.ask();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 1);

    page.ask();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 2);

    // After disconnecting, even a direct request does nothing, so the count stays at 2.
    page.stop();
    page.ask();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 2);
}

TEST(FullscreenAwareLifetimeTest, ACoalescedRefreshStillQueuedDiesWithItsPage) {
    UISettings settings;
    std::vector<std::string> calls;
    auto* page = new FullscreenAwarePage(settings, calls, FullscreenAwareMixin::Refresh::coalesced);
    notifyFullscreenAware(settings);
    // Deleted before the event loop turns, so the queued refresh must be dropped rather than run
    // on a dead page.
    delete page;
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"own listener"}));
}

}  // namespace
}  // namespace veyra
