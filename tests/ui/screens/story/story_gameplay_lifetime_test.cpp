#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "story_screen_fixture.h"

namespace veyra::storyscreen {
namespace {

constexpr const char* kLifetimeBattle = R"({
  "id": "ep_life", "title": "Life",
  "scenes": [
    {"id": "talk", "type": "dialogue", "beats": [{"type": "dialogue", "speaker": "mira", "text": "Wait here."}]},
    {"id": "fight", "type": "battle", "battleConfig": {"opponent": "eris", "playerFlow": 4},
     "postBattleBeats": {"victory": [{"type": "narrator", "text": "Won."}]}},
    {"id": "end", "type": "dialogue", "beats": [{"type": "narrator", "text": "Over."}]}
  ]})";

// Watches every event of the application until the page's battle has a
// match that is still loading, then runs `step` on that match's next change
// notice: re-entrantly, inside the match's set-up.
class SetUpWatcher : public QObject {
public:
    SetUpWatcher(std::function<StoryGameplayScreen*()> page, std::function<void()> step)
        : page_(std::move(page)), step_(std::move(step)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~SetUpWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent*) override {
        StoryGameplayScreen* page = page_();
        if (!hooked_ && page && page->gameController() && page->gameController()->isLoading()) {
            hooked_ = true;
            QObject::connect(page->gameController(), &UnifiedGameController::changed, this, [this] {
                if (auto step = std::exchange(step_, nullptr)) step();
            });
        }
        return false;
    }

private:
    std::function<StoryGameplayScreen*()> page_;
    std::function<void()> step_;
    bool hooked_ = false;
};

class StoryGameplayLifetimeTest : public StoryScreenTest {
protected:
    StoryGameplayLifetimeTest() { writeEpisode("ep_life", kLifetimeBattle); }

    // Leaves the page, lets it go, then runs the clock on: nothing of the
    // page may print or run afterwards.
    void leaveAndRunOn() {
        navigator->pop();
        settle();
        page = nullptr;
        const auto before = pageLines().size();
        advance(std::chrono::milliseconds(1000));
        EXPECT_EQ(pageLines().size(), before);
        EXPECT_EQ(navigator->routes(), std::vector<std::string>{"/main-menu"});
        EXPECT_FALSE(progress->hasPendingSave());
    }
};

TEST_F(StoryGameplayLifetimeTest, LeavingWhileADialogueLineWaits) {
    open("ep_life");
    ASSERT_EQ(shownDialogue(), "Wait here.");
    leaveAndRunOn();
}

TEST_F(StoryGameplayLifetimeTest, LeavingDuringTheWindDownAfterABattle) {
    open("ep_life", true);
    passIntro();
    click(inView("debugWinButton"));
    ASSERT_TRUE(page->battleCompleted());
    leaveAndRunOn();
}

TEST_F(StoryGameplayLifetimeTest, LeavingWhileTheBattlesMatchIsBeingSetUp) {
    bool left = false;
    SetUpWatcher watcher([this] { return page; },
                         [this, &left] {
                             left = true;
                             navigator->pop();
                         });
    open("ep_life", true);
    ASSERT_TRUE(left);
    // The set-up ended after the page had closed: it made no bridge and
    // shows no battle.
    settle();
    page = nullptr;
    const auto lines = pageLines();
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.starts_with("Applied battle config"); }));
    advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(navigator->routes(), std::vector<std::string>{"/main-menu"});
}

TEST_F(StoryGameplayLifetimeTest, ClosingDisposesInOrderAndSavesTheProgress) {
    // As the episode list does before it opens the page.
    progress->startEpisode("ep_life");
    ASSERT_TRUE(progress->hasPendingSave());
    open("ep_life", true);
    passIntro();
    StoryGameBridge* bridge = page->bridge();
    UnifiedGameController* match = page->gameController();
    ASSERT_NE(bridge, nullptr);
    ASSERT_EQ(bridge->storyController(), &page->storyController());
    console.clear();

    navigator->pop();
    // The page closes once the pop is over, before it is deleted.
    QCoreApplication::sendPostedEvents(page, QEvent::MetaCall);
    EXPECT_TRUE(page->isClosed());
    EXPECT_TRUE(match->isDisposed());
    EXPECT_EQ(bridge->storyController(), nullptr);
    EXPECT_FALSE(progress->hasPendingSave());
    EXPECT_EQ(StoryProgressService(helper(), pacer, clock_).getState().getEpisodeProgress("ep_life").status,
              EpisodeStatus::inProgress);
    // The story controller's dispose still reaches the pause callback, which
    // only prints once the page is closed.
    EXPECT_EQ(pageLines(), std::vector<std::string>{"Game pause: false"});
    settle();
    page = nullptr;
}

}  // namespace
}  // namespace veyra::storyscreen
