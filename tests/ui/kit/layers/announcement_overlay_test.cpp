/*
 * Drives an announcement overlay on a manual pacer and checks that its completion callback runs
 * exactly once, whether the run ends, the overlay is removed early or the callback throws. The rig
 * counts the completions and has to outlive its overlays, since their default callback writes into
 * it.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <stdexcept>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/log.h"
#include "ui/kit/layers/announcement_overlay.h"

using namespace std::chrono_literals;

namespace veyra {
namespace {

struct AnnouncementRig {
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    int completions = 0;

    AnnouncementRig() { pacer.bindClock(&clock); }
    ~AnnouncementRig() { pacer.bindClock(nullptr); }

    std::unique_ptr<AnnouncementOverlay> overlay(std::function<void()> onComplete = {},
                                                 AnnouncementOverlay::InputMode mode =
                                                     AnnouncementOverlay::InputMode::passThrough) {
        // An empty callback stands for the counting one, so a test passes its own only when it
        // needs other behaviour.
        if (!onComplete) onComplete = [this] { ++completions; };
        return std::make_unique<AnnouncementOverlay>("PhaseAnnouncement", clock, pacer, 1200ms, std::move(onComplete),
                                                     mode);
    }
};

TEST(AnnouncementOverlayTest, CompletesOnceAtTheEndOfItsRun) {
    AnnouncementRig rig;
    auto overlay = rig.overlay();
    rig.pacer.advance(600ms);
    // 600 of the 1200 ms have passed, which is half the run.
    EXPECT_DOUBLE_EQ(overlay->progress(), 0.5);
    // This brings the run to 1199 ms, one short of the end, so the next millisecond has to be the
    // one that completes it.
    rig.pacer.advance(599ms);
    EXPECT_EQ(rig.completions, 0);
    rig.pacer.advance(1ms);
    EXPECT_EQ(rig.completions, 1);
    EXPECT_TRUE(overlay->isCompleted());
    EXPECT_EQ(overlay->progress(), 1);
    // Asking again and then destroying the overlay are the two later chances for a second
    // completion.
    overlay->completeOnce();
    overlay.reset();
    EXPECT_EQ(rig.completions, 1);
}

TEST(AnnouncementOverlayTest, CompletesAtAnEarlierRemovalAndNotAgain) {
    AnnouncementRig rig;
    auto overlay = rig.overlay();
    rig.pacer.advance(100ms);
    overlay.reset();
    EXPECT_EQ(rig.completions, 1);
    rig.pacer.advance(2000ms);
    EXPECT_EQ(rig.completions, 1);
}

TEST(AnnouncementOverlayTest, LogsAThrowingCallbackOnceAndNeverRunsItTwice) {
    AnnouncementRig rig;
    LogCapture log;
    int calls = 0;
    auto overlay = rig.overlay([&] {
        // Counted before the throw, so a failed call counts as a call too.
        ++calls;
        throw std::runtime_error("controller gone");
    });
    rig.pacer.advance(1200ms);
    overlay->completeOnce();
    overlay.reset();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[PhaseAnnouncement] completion failed: controller gone"}));

    // The same at a removal: the error does not leave the destructor.
    log.clear();
    // An int carries no message as a std::exception does, so the log can only say "unknown error".
    auto early = rig.overlay([] { throw 7; });
    EXPECT_NO_THROW(early.reset());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[PhaseAnnouncement] completion failed: unknown error"}));
}

TEST(AnnouncementOverlayTest, PassesInputThroughOrBlocksIt) {
    AnnouncementRig rig;
    for (const auto mode : {AnnouncementOverlay::InputMode::passThrough, AnnouncementOverlay::InputMode::blockAll}) {
        const bool blocks = mode == AnnouncementOverlay::InputMode::blockAll;
        SCOPED_TRACE(blocks);
        QWidget screen;
        screen.resize(200, 200);
        auto* beneath = new QPushButton("Beneath", &screen);
        beneath->setGeometry(50, 50, 100, 40);
        auto overlay = rig.overlay({}, mode);
        overlay->setParent(&screen);
        overlay->setGeometry(0, 0, 200, 200);
        overlay->show();
        // The point lies within the button's rectangle. childAt passes over widgets that are
        // transparent for mouse events, so it shows which widget a click would reach.
        QWidget* const hit = screen.childAt(QPoint(60, 60));
        EXPECT_EQ(hit, blocks ? static_cast<QWidget*>(overlay.get()) : static_cast<QWidget*>(beneath));
        // The overlay is held by the pointer and is also a child of `screen`, so it must go first
        // or both would delete it.
        overlay.reset();
    }
}

}  // namespace
}  // namespace veyra
