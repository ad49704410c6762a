#include <gtest/gtest.h>

#include "controller_harness.h"
#include "headless_match/headless_match.h"

namespace veyra {
namespace {

using namespace controllertest;

// A screen on virtual time paints the match's effects on the match's clock:
// an effect played by the match is stamped on that clock, not the system's.
TEST(ControllerClockTest, MatchEffectsAgeOnTheControllersClockAsThePacerAdvances) {
    headless::MatchAssets::shared();  // the built-in effects
    ControllerHarness h(humanOnPlayer1());
    h.pacer.bindClock(&h.clock);
    EXPECT_EQ(&h.c().clock(), &h.clock);
    EXPECT_EQ(&h.c().pacer(), &h.pacer);

    const std::optional<VfxInstance> effect =
        h.c().gameManagerForTesting().vfxController().playDamageReceived(Position(3, 4));
    ASSERT_TRUE(effect.has_value());
    EXPECT_EQ(effect->elapsed(), 0.0);
    h.advance(500ms);
    EXPECT_EQ(effect->elapsed(), 0.5);
}

}  // namespace
}  // namespace veyra
