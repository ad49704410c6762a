#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture/screen_fixture.h"
#include "services/asset_bundle.h"
#include "story_screen_fixture.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/screens/story/choice_panel.h"

namespace veyra::storyscreen {
namespace {

// The shipped first episode on the game's bundle, played by a person.
class StoryGameplayEndToEndTest : public StoryScreenTest {
protected:
    StoryGameplayEndToEndTest() { loader = std::make_unique<StoryLoaderService>(AssetBundle::game()); }
};

TEST_F(StoryGameplayEndToEndTest, TheFirstEpisodePlaysToItsCompletion) {
    AppModeScope debug(AppMode::debug);
    open("ep_01_awakening");
    ASSERT_EQ(viewName(), "storyView");
    EXPECT_EQ(page->currentBackground(), "academy_entrance");

    bool chose = false;
    playUntil([&] {
        chose = chose || page->dialogueOverlay()->choicePanel() != nullptr;
        return viewName() == "battleView";
    });
    EXPECT_TRUE(chose);
    ASSERT_EQ(viewName(), "battleView");
    EXPECT_TRUE(printed("Starting battle for scene: first_duel"));
    passIntro();
    EXPECT_NE(ScreenFixture::findByText(page->battlePanel(), "STORY MODE"), nullptr);

    click(inView("debugWinButton"));
    playUntil([&] { return find("completionDialog") != nullptr; });
    ASSERT_NE(find("completionDialog"), nullptr);
    EXPECT_EQ(find<PlainLabel>("completionDialogTitle")->text(), "Episode Complete!");

    click(find("completionContinueButton"));
    EXPECT_EQ(navigator->routes(), std::vector<std::string>{"/main-menu"});
    settle();
    EXPECT_EQ(progress->getState().getEpisodeProgress("ep_01_awakening").status, EpisodeStatus::completed);
}

}  // namespace
}  // namespace veyra::storyscreen
