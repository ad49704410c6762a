#include <gtest/gtest.h>

#include "screen_fixture/settle.h"
#include "ui/end_to_end/end_to_end_support.h"
#include "ui/views/player/player_info_card.h"

namespace veyra::end_to_end {
namespace {

// Closing the host at an awkward moment, then letting the controller go as a
// host screen does (dispose, then destroy), touches nothing freed and resumes
// nothing: time moves on afterwards and no wait comes back into the match.
// The sanitizer build runs these too.
struct LifetimeCase {
    const char* name;
    bool aiVsAi;
    // Plays to the moment; answers whether it came.
    std::function<TestMatch::Outcome(StoryMatch&)> reach;
};

void lifetimeCloseAndLetGo(StoryMatch& story) {
    story.host.reset();  // the body and its side panel go first
    settle(0);
    story.match.controller->dispose();
    story.match.advance(100ms);
    story.match.controller.reset();
    story.match.advance(10s);  // every fallback wait and animation would be due by now
}

TEST(EndToEndLifetimeTest, ClosingTheHostMidMatchLeavesNothingBehind) {
    const LifetimeCase cases[] = {
        {"during an AI turn", true,
         [](StoryMatch& s) {
             return s.match.playUntil(
                 [&s] {
                     return s.c().turnProcessingStarted() && !s.c().showingPreBattleIntro() &&
                            s.game().phase == GamePhase::mainPhase && !s.c().course().announcedPhase;
                 },
                 60s, "AI turn");
         }},
        {"during an announcement", false,
         [](StoryMatch& s) {
             return playThroughSetUpUntil(s, [&s] { return s.c().course().announcedPhase.has_value(); }, 60s, "announcement");
         }},
        {"during a unit's move", true,
         [](StoryMatch& s) {
             return s.match.playUntil([&s] { return !s.c().unitVisualPositions().empty(); }, 240s, "move");
         }},
        {"with a dialog open", false,
         [](StoryMatch& s) {
             auto past = playPastIntro(s, "dialog");
             if (!past) return past;
             auto* card = s.host->findChild<PlayerInfoCard*>("playerInfoCard_p1");
             if (!card || !card->scrapBadge()) return TestMatch::Outcome{false, "no scrap badge on player 1's card"};
             ScreenFixture::click(card->scrapBadge());
             return s.match.playUntil(
                 [&s] {
                     for (ModalLayer* layer : s.host->findChildren<ModalLayer*>())
                         if (layer->isVisible()) return true;
                     return false;
                 },
                 1s, "dialog");
         }},
    };
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoryMatch story(c.aiVsAi ? TestMatch::aiVsAiMatch() : TestMatch::debugMatch());
        const auto reached = c.reach(story);
        ASSERT_TRUE(reached) << reached.report;
        lifetimeCloseAndLetGo(story);
        const std::size_t lines = story.match.console.lines().size();
        story.match.advance(5s);
        EXPECT_EQ(story.match.console.lines().size(), lines) << "the match went on after its end:\n"
                                                             << story.match.lastConsoleLines();
    }
}

}  // namespace
}  // namespace veyra::end_to_end
