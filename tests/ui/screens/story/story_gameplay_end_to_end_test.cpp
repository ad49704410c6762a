#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <chrono>
#include <string>
#include <vector>

#include "screen_fixture/screen_fixture.h"
#include "services/asset_bundle.h"
#include "story_screen_fixture.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/screens/story/choice_panel.h"

namespace veyra::storyscreen {
namespace {

using namespace std::chrono_literals;

// The shipped first episode on the game's bundle, played by a person.
class StoryGameplayEndToEndTest : public StoryScreenTest {
protected:
    StoryGameplayEndToEndTest() { loader = std::make_unique<StoryLoaderService>(AssetBundle::game()); }

    // A person's double click on the widget's centre, through the window as
    // the system delivers it: press and release, the loop runs while
    // `between` passes, then the second press (Qt makes it a double click)
    // and its release.
    void doubleClickThroughWindow(QWidget* widget, std::chrono::milliseconds between) {
        QWidget* top = widget->window();
        QWindow* window = top->windowHandle();
        const QPoint spot = widget->mapTo(top, widget->rect().center());
        const QPointF global = window->mapToGlobal(QPointF(spot));
        // Past every earlier click, so the first press starts a new sequence.
        int stamp = QTest::lastMouseTimestamp + 1000;
        auto pressAndRelease = [&] {
            qt_handleMouseEvent(window, spot, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                                stamp);
            qt_handleMouseEvent(window, spot, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                                stamp);
        };
        pressAndRelease();
        advance(between);
        stamp += static_cast<int>(between.count());
        pressAndRelease();
        settle();
        QTest::lastMouseTimestamp = stamp + 1000;
    }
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

// Five lines, then the first answer double-clicked: the first press answers,
// and the second lands on the reply that came up where the answer was. The
// reply stays until a click of its own.
TEST_F(StoryGameplayEndToEndTest, ADoubleClickedAnswerLeavesItsReplyOnShow) {
    AppModeScope demo(AppMode::demo);
    open("ep_01_awakening");
    DialogueOverlay* overlay = page->dialogueOverlay();
    playUntil([&] { return overlay->choicePanel() && overlay->choicePanel()->isArmed(); });
    ASSERT_NE(overlay->choicePanel(), nullptr);
    EXPECT_EQ(overlay->choicePanel()->question(), "How do you answer?");
    auto* first = overlay->choicePanel()->findChild<ChoiceButton*>("choiceButton_0");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->text(), "Thank the Fool for the welcome.");

    // For a person to look at, when VEYRA_STORY_PICTURES names a folder.
    const QString pictures = qEnvironmentVariable("VEYRA_STORY_PICTURES");
    auto picture = [&](const char* name) {
        if (!pictures.isEmpty()) {
            EXPECT_TRUE(navigator->window()->grab().save(pictures + "/" + name + ".png"));
        }
    };
    picture("awakening_choice");
    doubleClickThroughWindow(first, 150ms);
    picture("awakening_double_click");
    EXPECT_TRUE(page->storyController().storyState().hasFlag("trusted_fool"));
    EXPECT_EQ(shownDialogue(), "Polite! I like you already. Stay close and I'll show you the short way to everywhere.");

    tapDialogue();
    playUntil([&] { return !shownDialogue().empty(); });
    EXPECT_EQ(page->currentBackground(), "courtyard");
    EXPECT_EQ(shownDialogue(), "The Empress has gone ahead. In the courtyard, students duel inside chalk circles while "
                               "their cards flicker like candle flames.");
}

}  // namespace
}  // namespace veyra::storyscreen
