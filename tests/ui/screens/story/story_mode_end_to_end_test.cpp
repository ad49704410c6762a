/*
 * Plays story mode as one journey from the main menu, over the game's own asset bundle instead of
 * the three small episodes of the base fixture. The constructor replaces the loader and the
 * navigator, so each test starts on the menu with its entry already played out. A test then calls
 * enterFromTheMenu, which makes the route factory fill `list`, and after that openEpisode, which
 * taps a card of that list and sets `page` for the steps on the gameplay page. The results are
 * read from the cards, the navigator's routes and the database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture/screen_fixture.h"
#include "services/asset_bundle.h"
#include "story_list_fixture.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/screens/title/main_menu_screen.h"

namespace veyra::storyscreen {
namespace {

using namespace std::chrono_literals;

// The shipped episodes from the main menu's story entry, played by a person.
class StoryModeEndToEndTest : public StoryListTest {
protected:
    StoryModeEndToEndTest() {
        // The base constructor has already filled `loader`, so countingLoader is pointed at the
        // new one too, or it would still name the loader replaced here. The raw pointer is taken
        // before the move, which leaves `shipped` null.
        auto shipped = std::make_unique<CountingStoryLoader>(AssetBundle::game());
        countingLoader = shipped.get();
        loader = std::move(shipped);
        // The menu's tap creates the list here, not through openList(), so the factory stores it
        // in `list` for card() and listView() to use.
        navigator = std::make_unique<Navigator>([this](const std::string& name, const RouteArgument&) -> QWidget* {
            if (name == MainMenuScreen::kRoute) return new MainMenuScreen(services);
            if (name == StoryModeScreen::kRoute) return list = new StoryModeScreen(services, storyServices());
            return nullptr;
        });
        // Set before the first push, so that the menu's entry already runs on the time that
        // advance() moves.
        navigator->setTimeSources(clock_, pacer);
        navigator->push(MainMenuScreen::kRoute);
        navigator->resize(1280, 720);
        navigator->show();
        advance(1800ms);  // the menu's entry
    }

    // A failed ASSERT returns from this helper alone; the calling test goes on with its next line.
    void enterFromTheMenu() {
        click(find("menuButton_storyMode"));
        advance(100ms);
        ASSERT_EQ(navigator->routes(), (std::vector<std::string>{"/main-menu", "/story-mode"}));
        ASSERT_EQ(listView(), "storyListView");
    }
    void openEpisode(const std::string& id) {
        click(card(id));
        // The cast yields null when the tap opened something else or nothing, hence the null check
        // before the id is read.
        page = gameplayOnTop();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->episodeId(), id);
    }
    int unlockedAchievements() {
        // Counts just these two achievements, so 2 means both are unlocked and others cannot make
        // up the number.
        return static_cast<int>(sqlQuery(helper().database(), StoryProgressService::kAchievementTable,
                                         {.where = "is_unlocked = 1 AND achievement_id IN (?, ?)",
                                          .whereArgs = {StoryProgressService::kFirstVictory,
                                                        StoryProgressService::kTutorialComplete}})
                                    .size());
    }
};

TEST_F(StoryModeEndToEndTest, TheFirstEpisodeFromTheMenuToItsCompletionAndBack) {
    AppModeScope debug(AppMode::debug);
    enterFromTheMenu();
    EXPECT_EQ(card("ep_01_awakening")->status(), EpisodeStatus::unlocked);

    // 1-2. The episode, its dialogue and first choice, up to the battle.
    openEpisode("ep_01_awakening");
    ASSERT_EQ(viewName(), "storyView");
    playUntil([&] { return viewName() == "battleView"; });
    ASSERT_EQ(viewName(), "battleView");
    passIntro();
    EXPECT_NE(ScreenFixture::findByText(page->battlePanel(), "STORY MODE"), nullptr);

    // 3. WIN, the victory beats and the closing scene.
    click(inView("debugWinButton"));
    // The condition is asserted again afterwards, so that a run which ended without the dialog
    // fails here and not at the button inside it.
    playUntil([&] { return find("completionDialog") != nullptr; });
    ASSERT_NE(find("completionDialog"), nullptr);
    EXPECT_EQ(find<PlainLabel>("completionDialogTitle")->text(), "Episode Complete!");

    // 4. Continue: the list shows the episode completed once.
    click(find("completionContinueButton"));
    // The list takes up the new status in queued work after the gameplay page has gone, so the
    // card is read only after this.
    settle();
    ASSERT_EQ(navigator->currentWidget(), list);
    EpisodeCard* done = card("ep_01_awakening");
    EXPECT_EQ(done->status(), EpisodeStatus::completed);
    // Starting the episode raised the play count from 0 to 1, and 1 takes the singular "time".
    EXPECT_EQ(done->playCountLabel()->text(), "Completed 1 time");
    EXPECT_TRUE(done->optionsButton()->isVisible());

    // 5. Back to the menu: the saved state counts the episode, and the
    // achievements are in.
    click(list->findChild<QWidget*>(kBackButtonName));
    EXPECT_EQ(navigator->routes(), std::vector<std::string>{"/main-menu"});
    // Read from the table and not from memory: leaving the list has to write the pending save at
    // once for this to hold.
    EXPECT_EQ(storedColumn("total_episodes_completed"), 1);
    EXPECT_EQ(unlockedAchievements(), 2);
}

TEST_F(StoryModeEndToEndTest, AnEpisodeLeftThroughExitStaysInProgress) {
    AppModeScope debug(AppMode::debug);
    enterFromTheMenu();
    openEpisode("ep_00_test");
    ASSERT_EQ(viewName(), "storyView");
    tapDialogue();
    click(inView(kBackButtonName));
    click(find("exitConfirmButton"));
    settle();
    ASSERT_EQ(navigator->currentWidget(), list);
    // Starting had already marked the episode; leaving after a single line of dialogue neither
    // completes it nor sets it back to unlocked.
    EXPECT_EQ(card("ep_00_test")->status(), EpisodeStatus::inProgress);
    EXPECT_EQ(card("ep_00_test")->badge()->color(), getStatusColor(EpisodeStatus::inProgress));
    click(list->findChild<QWidget*>(kBackButtonName));
    EXPECT_EQ(navigator->routes(), std::vector<std::string>{"/main-menu"});
}

}  // namespace
}  // namespace veyra::storyscreen
