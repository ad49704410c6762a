#include <gtest/gtest.h>

#include <QPointer>
#include <optional>

#include "story_list_fixture.h"

namespace veyra::storyscreen {
namespace {

using namespace std::chrono_literals;

// The list goes while what it queued or connected is still to come: nothing
// may reach it afterwards (the sanitizer run covers these).
class StoryModeLifetimeTest : public StoryListTest {};

TEST_F(StoryModeLifetimeTest, AListClosedBeforeItsQueuedLoadRunsLoadsNothing) {
    // Taken off the navigator at once.
    openList(false);
    QPointer<StoryModeScreen> popped = list;
    ASSERT_TRUE(navigator->pop());
    EXPECT_TRUE(popped->isClosed());
    settle();
    EXPECT_TRUE(popped.isNull());

    // Destroyed outright, never shown.
    delete new StoryModeScreen(services, storyServices());
    settle();
    EXPECT_EQ(countingLoader->calls, 0);
}

TEST_F(StoryModeLifetimeTest, TheListClosedWhileItsGameplayPageIsTornDownIsNotTouched) {
    setProgress("ep_00_test", EpisodeStatus::completed, 1);
    openList();
    click(card("ep_00_test"));
    StoryGameplayScreen* gameplay = gameplayOnTop();
    ASSERT_NE(gameplay, nullptr);

    // Both pages leave before either is deleted; the gameplay page goes first.
    QPointer<StoryModeScreen> held = list;
    std::optional<EpisodeStatus> shownWhenGameplayWent;
    QObject::connect(gameplay, &QObject::destroyed, [&] {
        if (held) shownWhenGameplayWent = held->card("ep_00_test")->status();
    });
    ASSERT_TRUE(navigator->pop());
    ASSERT_TRUE(navigator->pop());
    EXPECT_TRUE(held->isClosed());
    settle();
    EXPECT_TRUE(held.isNull());
    ASSERT_TRUE(shownWhenGameplayWent.has_value());
    EXPECT_EQ(*shownWhenGameplayWent, EpisodeStatus::completed) << "a closed list read the progress again";
    EXPECT_FALSE(progress->hasPendingSave());
}

TEST_F(StoryModeLifetimeTest, TheWindowClosingUnderAGameplayPageOrAnOpenSheet) {
    openList();
    click(card("ep_00_test"));
    ASSERT_NE(gameplayOnTop(), nullptr);
    navigator.reset();
    settle();

    // A sheet whose list goes answers nothing and opens nothing.
    navigator = std::make_unique<Navigator>([](const std::string&, const RouteArgument&) { return new QWidget; });
    navigator->push("/main-menu");
    navigator->resize(1280, 720);
    navigator->show();
    openList();
    holdOn(card("ep_01_awakening"), 500ms);
    QPointer<BottomSheet> open = sheet();
    ASSERT_FALSE(open.isNull());
    navigator->pop();
    settle();
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(navigator->routes(), std::vector<std::string>{"/main-menu"});
    EXPECT_EQ(progress->getState().getEpisodeProgress("ep_01_awakening").playCount, 0);
}

}  // namespace
}  // namespace veyra::storyscreen
