/*
 * These tests close the match screen's body while an announcement is still running and check that
 * its end is handled cleanly on the controller's side. Each lifetime case puts an overlay up by
 * changing the controller's course and notifying, advances the fixture's clock part of the way,
 * and destroys body and controller in a chosen order. The clock then runs on so that waits left
 * behind come due. The last test checks that closing the body early also ends the controller's
 * wait for the intro.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controller/match_selection.h"
#include "model/match/game_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// What stands on the body when it closes.
enum class RunningOverlay { intro, phase, shift, activation, draw };

// One row of the lifetime test: which overlay is running, and which side goes first. The name
// labels failures.
struct LifetimeCase {
    const char* name;
    RunningOverlay overlay;
    // The controller is disposed before the body closes, else after.
    bool disposeFirst;
};

// Builds the body with the overlay running, closes it halfway and disposes
// the controller in the order asked; then lets every wait run out. Under the
// sanitizers any touch of freed memory fails the run.
void runLifetimeCase(const LifetimeCase& c) {
    ScreenFixture f;
    // The intro is finished before the body is built, so it does not stand over the overlay under
    // test. The intro case skips this and keeps it.
    if (c.overlay != RunningOverlay::intro) {
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
    }
    auto body = std::make_unique<UnifiedGameScreenBody>(
        f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
    body->resize(1280, 720);
    body->show();
    ScreenFixture::processEvents();
    f.setPhase(GamePhase::mainPhase);
    switch (c.overlay) {
        case RunningOverlay::intro: break;
        // The course is written directly instead of going through the controller's own
        // announcement calls. Nothing shows until f.notify() below tells the body to look at it
        // again.
        case RunningOverlay::phase: f.c().courseForTesting().announcedPhase = GamePhase::mainPhase; break;
        case RunningOverlay::shift: f.c().courseForTesting().announcedShift = true; break;
        case RunningOverlay::draw: f.c().courseForTesting().drawNotification = DrawVfxInfo{"draw_burst", 2, "Beacon"}; break;
        case RunningOverlay::activation: {
            // The activation comes from the match's own manager, so the overlay gets a real one
            // with its card, square and type.
            auto played = f.c().gameManagerForTesting().activationManager().startActivation(
                Player::player2, f.card(fixturecards::kSwordsman), Position(1, 6), nullptr, std::nullopt,
                CardActivationType::summon);
            f.c().courseForTesting().activeActivation = *played;
            f.c().courseForTesting().isActivationShowing = true;
            break;
        }
    }
    f.notify();
    ScreenFixture::processEvents();
    if (c.overlay == RunningOverlay::intro) {
        // A failed ASSERT leaves only this helper, which must return void for that, and the
        // calling loop goes on with the next case.
        ASSERT_NE(body->introOverlay(), nullptr);
    } else {
        // Any filled layer counts except the layout settings button, which is no announcement and
        // would let the check pass with no overlay up.
        bool standing = false;
        for (int i = 0; i < kBodyLayerCount; ++i)
            if (body->layerWidget(static_cast<BodyLayer>(i)) &&
                static_cast<BodyLayer>(i) != BodyLayer::layoutSettingsButton)
                standing = true;
        ASSERT_TRUE(standing);
    }
    // At normal speed a phase announcement lasts 1200 ms and a draw notification 1900 ms, so 500
    // ms leaves both in mid-run.
    f.advance(500ms);
    if (c.disposeFirst) {
        f.c().dispose();
        // The short advance between the two steps gives the side that is left a chance to run with
        // the other already gone.
        f.advance(100ms);
        body.reset();
    } else {
        body.reset();
        f.advance(100ms);
        f.c().dispose();
    }
    // Long enough for the announcements' remaining time to pass while the disposed controller
    // object still exists. Only then is the controller itself destroyed.
    f.advance(7000ms);
    f.controller.reset();
    ScreenFixture::processEvents();
}

TEST(AnnouncementLifetimeTest, ClosingTheBodyWhileAnAnnouncementRunsTouchesNothingAfterwards) {
    const LifetimeCase cases[] = {
        {"intro, body first", RunningOverlay::intro, false},
        {"intro, controller first", RunningOverlay::intro, true},
        {"phase announcement, body first", RunningOverlay::phase, false},
        {"phase announcement, controller first", RunningOverlay::phase, true},
        {"shift overlay, body first", RunningOverlay::shift, false},
        {"activation, body first", RunningOverlay::activation, false},
        {"activation, controller first", RunningOverlay::activation, true},
        {"draw notification, controller first", RunningOverlay::draw, true},
    };
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        runLifetimeCase(c);
    }
}

TEST(AnnouncementLifetimeTest, TheIntroClosedEarlyReleasesTheControllersWaitOnce) {
    ScreenFixture f;
    ASSERT_TRUE(f.c().showingPreBattleIntro());
    auto body = std::make_unique<UnifiedGameScreenBody>(
        f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
    body->resize(1280, 720);
    body->show();
    ScreenFixture::processEvents();
    ASSERT_NE(body->introOverlay(), nullptr);
    f.advance(1000ms);
    // After one second the intro is still up, so the change seen below comes from closing the body
    // and not from the intro running out.
    EXPECT_TRUE(f.c().showingPreBattleIntro());
    body.reset();
    ScreenFixture::processEvents();
    EXPECT_FALSE(f.c().showingPreBattleIntro());
}

}  // namespace
}  // namespace veyra
