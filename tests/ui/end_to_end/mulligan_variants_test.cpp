// Story 2's variants, each on its own match: keeping the hand, a mulligan
// without flow, and the human on player 2, whose banner follows its own
// side. (The mulligan with flow on player 1 is played in stories 1 to 9.)
#include <gtest/gtest.h>

#include "ui/match_screen/banners/mulligan_banner.h"
#include "ui/end_to_end/end_to_end_support.h"

namespace veyra::end_to_end {
namespace {

// Each case builds its own match, plays it to the mulligan, presses one button and compares both
// sides with what they held before the press.
TEST(EndToEndStories, Story2TheMulliganBannerFollowsTheHumansOwnHandAndFlow) {
    struct Case {
        const char* name;
        bool humanIsPlayer1;
        std::int64_t humanFlow;
        std::int64_t otherFlow;
        const char* press;
        // False where the press must change nothing: flow, hand and phase stay as they were, and
        // no notice appears.
        bool buttonActs;
        // What follows the press.
        std::int64_t flowAfter;
        bool freshHand;
        bool phaseEnds;
    };
    // Where the two flows differ, a banner that read the wrong side would fail: 0 against 3 must
    // disable MULLIGAN, 2 against 0 must enable it. The last case also shows the price, as flow
    // goes from 2 to 1.
    const Case cases[] = {
        {"KEEP HAND", true, 2, 2, "KEEP HAND", true, 2, false, true},
        {"MULLIGAN without flow", true, 0, 3, "MULLIGAN", false, 0, false, false},
        {"the human on player 2", false, 2, 0, "MULLIGAN", true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryMatch story(TestMatch::debugMatch(c.humanIsPlayer1), 5, {1280, 720}, [&c](TestMatch& match) {
            match.human().flow = c.humanFlow;
            match.game().playerState(opponentOf(match.selection().humanPlayer)).flow = c.otherFlow;
        });
        const auto opened = playPastIntro(story, c.name);
        ASSERT_TRUE(opened) << opened.report;
        ASSERT_TRUE(story.c().gameManagerForTesting().isInMulliganPhase());
        auto* banner = story.layer<MulliganBanner>(BodyLayer::mulliganBanner);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->look().mulliganEnabled, c.humanFlow > 0);
        QAbstractButton* button = story.shownButton(c.press);
        ASSERT_NE(button, nullptr);

        // References, so the checks after the tap read the new state.
        PlayerState& human = story.match.human();
        PlayerState& other = story.game().playerState(opponentOf(story.match.selection().humanPlayer));
        // Copies, because the hands have to be compared with what they held before the tap. Cards
        // are compared by pointer and in order.
        const std::vector<CardPtr> dealt = human.hand;
        const std::vector<CardPtr> otherHand = other.hand;
        story.tap(button);
        EXPECT_EQ(human.flow, c.flowAfter);
        EXPECT_EQ(human.hand != dealt, c.freshHand);
        if (c.freshHand) { EXPECT_EQ(human.hand.size(), 4u); }
        EXPECT_EQ(other.flow, c.otherFlow);
        EXPECT_EQ(other.hand, otherHand);
        EXPECT_EQ(story.c().gameManagerForTesting().isInMulliganPhase(), !c.phaseEnds);
        // The phase is checked right after the tap, but the banners only once a frame has run.
        story.match.advance(TestMatch::kFrame);
        EXPECT_EQ(story.layer(BodyLayer::mulliganBanner) == nullptr, c.phaseEnds);
        if (!c.buttonActs) { EXPECT_EQ(story.notice(), ""); }
        if (c.phaseEnds) { EXPECT_NE(story.layer(BodyLayer::setupBanner), nullptr); }
        sweepAfterStory(story, std::string("mulligan: ") + c.name);
    }
}

}  // namespace
}  // namespace veyra::end_to_end
