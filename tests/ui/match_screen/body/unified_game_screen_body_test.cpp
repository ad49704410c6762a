/*
 * Drives a real body over the fixture's match and checks what it shows: its regions, painted
 * pixels, overlay layers, the shift glow, the fade after the intro and the inputs it hands to its
 * parts. BodyRig builds the body, and a test then changes the match, the selection or the
 * settings, notifies and turns the event loop. Layers are also checked straight after a
 * notification, while the rest of the body follows in a rebuild queued for the next turn of the
 * loop. Timed effects run on the fixture's clock, so a test moves them with advance. The last
 * tests take the controller or the body away while work is still pending.
 */
#include "ui/match_screen/body/unified_game_screen_body.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <memory>

#include "async/detach.h"
#include "controller/match_selection.h"
#include "model/match/game_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "services/ui_settings.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/kit/layers/announcement_overlay.h"
#include "ui/kit/widgets/chip.h"
#include "ui/views/info_panel/info_panel_content.h"
#include "ui/views/player/flow_display.h"
#include "ui/views/unit_art_widget.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// A body over the fixture's match, with a plain widget for the host's panel.
// The match's pre-battle intro is over unless a test keeps it.
struct BodyRig {
    // The order matters. The intro ends before the body exists, so such a body never sees it and
    // has nothing to fade in from. beforeBody runs last before the body is built, so what it sets
    // is already there for the first build. With keepIntro the body starts under the intro
    // instead.
    explicit BodyRig(GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true),
                     std::function<void(ScreenFixture&)> beforeBody = {}, bool keepIntro = false)
        : f(std::move(config)) {
        if (!keepIntro) {
            f.c().onPreBattleIntroComplete();
            ScreenFixture::processEvents();
        }
        if (beforeBody) beforeBody(f);
        body = std::make_unique<UnifiedGameScreenBody>(
            f.c(),
            [this](QWidget* parent) {
                // Counts the calls, so a test can tell that rebuilds keep the host's panel. The
                // builder holds this rig's address, so the rig must stay where it was made.
                ++builderCalls;
                auto* panel = new QWidget(parent);
                panel->setObjectName("host_panel");
                return panel;
            },
            &f.settings);
        body->resize(1280, 720);
        body->show();
        ScreenFixture::processEvents();
    }

    // The controller's notification, then the queued rebuild.
    void notify() {
        f.notify();
        ScreenFixture::processEvents();
    }

    // grab renders the body and its children afresh, so the pixel shows the present state even if
    // the window was not yet repainted.
    QColor pixel(QPoint at) { return body->grab().toImage().pixelColor(at); }
    // A point on the board region's 4 px border.
    QPoint boardBorder() const { return body->layout().board.topLeft() + QPoint(2, 40); }

    // Members are destroyed in reverse order: the body goes first, while the controller and
    // settings it was built with still exist.
    ScreenFixture f;
    int builderCalls = 0;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

// The expected rectangles come from computeBodyLayout with the same settings, so the test checks
// that the body applies the layout, not the layout's own numbers. The colours at the end are those
// of a sun turn and, from turn 4, of a moon turn.
TEST(UnifiedGameScreenBody, LaysItsRegionsOutAndFramesThemInTheCycleColour) {
    BodyRig rig;
    const BodyFlex flex{rig.f.settings.infoPanelFlex(), rig.f.settings.boardFlex(), rig.f.settings.playerPanelFlex(),
                        rig.f.settings.gameAreaFlex(), rig.f.settings.handAreaFlex()};
    const BodyLayout expected =
        computeBodyLayout(QSize(1280, 720), flex, rig.f.settings.actionPanelWidth(), boardShapeOf(rig.f.settings));
    EXPECT_EQ(expected.board.width(), expected.board.height());  // the aspect lock's square board
    EXPECT_EQ(rig.body->region(BodyRegion::detailPanel)->geometry(), expected.detailPanel);
    EXPECT_EQ(rig.body->region(BodyRegion::board)->geometry(), expected.board);
    EXPECT_EQ(rig.body->region(BodyRegion::playerColumn)->geometry(), expected.playerColumn);
    EXPECT_EQ(rig.body->region(BodyRegion::hand)->geometry(), expected.handArea);
    EXPECT_EQ(rig.body->region(BodyRegion::actionPanel)->geometry(), expected.actionPanel);
    // The region's 4 px border surrounds the board widget, which therefore starts at (4, 4) and is
    // 8 px smaller each way.
    EXPECT_EQ(rig.body->board()->geometry(), QRect(QPoint(4, 4), expected.board.size() - QSize(8, 8)));
    EXPECT_EQ(rig.body->actionPanel()->objectName(), "host_panel");

    EXPECT_EQ(rig.pixel(rig.boardBorder()), QColor::fromRgba(0xFFFFB300));
    // The detail panel's background, beside its centred hint.
    EXPECT_EQ(rig.pixel(expected.detailPanel.topLeft() + QPoint(8, 8)), QColor::fromRgba(0xFF212121));
    EXPECT_EQ(rig.pixel(QPoint(expected.board.left() - 1, 300)), QColor(Qt::black));  // the gap beside the board
    rig.f.setTurn(4);
    rig.notify();
    EXPECT_EQ(rig.pixel(rig.boardBorder()), QColor::fromRgba(0xFF42A5F5));
}

// The set width of 200 holds at 1600, where a quarter would be 400. At 640 the quarter, 160, is
// the smaller and wins. At 300 the quarter is only 75, and the expected 80 shows that a least
// width goes before it.
TEST(UnifiedGameScreenBody, TheActionPanelKeepsItsWidthWithinAQuarterOfTheWindow) {
    BodyRig rig;
    rig.f.settings.setActionPanelWidth(200);
    struct Case {
        int windowWidth;
        int panelWidth;
    };
    for (const Case& c : std::vector<Case>{{1600, 200}, {640, 160}, {300, 80}}) {
        SCOPED_TRACE(c.windowWidth);
        rig.body->resize(c.windowWidth, 600);
        ScreenFixture::processEvents();
        EXPECT_EQ(rig.body->effectiveActionPanelWidth(), c.panelWidth);
        EXPECT_EQ(rig.body->region(BodyRegion::actionPanel)->width(), c.panelWidth);
        // QRect::right() is the last column inside the rectangle, so a panel flush with the window
        // ends at the width less one.
        EXPECT_EQ(rig.body->region(BodyRegion::actionPanel)->geometry().right(), c.windowWidth - 1);
    }
}

// No notification is sent here: a change in the settings must reach the layout by itself once the
// event loop turns.
TEST(UnifiedGameScreenBody, ASettingsChangeRelaysTheRegions) {
    BodyRig rig;
    // The board's share of the row grows; the square board is bound by the
    // game area's height, which a taller game area lets grow.
    const int before = rig.body->layout().boardSlot.width();
    rig.f.settings.setBoardPercent(rig.f.settings.boardPercent() + 20);
    ScreenFixture::processEvents();
    EXPECT_GT(rig.body->layout().boardSlot.width(), before);
    const int side = rig.body->region(BodyRegion::board)->height();
    // Ten points less make the game area shorter, and the square board, bound by that height,
    // shrinks with it.
    rig.f.settings.setGameAreaPercent(rig.f.settings.gameAreaPercent() - 10);
    ScreenFixture::processEvents();
    EXPECT_LT(rig.body->region(BodyRegion::board)->height(), side);
    EXPECT_EQ(rig.body->region(BodyRegion::board)->geometry(), rig.body->layout().board);
}

// Two notifications and a hover arrive before the event loop turns, and one rebuild must serve all
// three.
TEST(UnifiedGameScreenBody, BuildsTheHostPanelOnceAndRebuildsOncePerEventLoopTurn) {
    BodyRig rig;
    QSignalSpy rebuilt(rig.body.get(), &UnifiedGameScreenBody::rebuilt);
    // Building the rig has already caused rebuilds, so the test counts from here and not from
    // zero.
    const int before = rig.body->rebuildCount();
    rig.f.notify();
    rig.f.notify();
    rig.f.selection().setHoveredPosition(Position(2, 2));
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.body->rebuildCount(), before + 1);
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(rig.builderCalls, 1);
}

// Counts the paint events a widget gets.
class BodyPaintCounter : public QObject {
public:
    // Counts paint events only; the other events pass unseen.
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the widget. True would swallow it, and the watched widget
        // would never paint.
        return false;
    }
};

// The queued rebuild after a hover must compare before it repaints: with the same things on
// screen, neither the body nor the board may get a paint event.
TEST(UnifiedGameScreenBody, AHoverThatChangesNothingOnScreenRepaintsNothing) {
    BodyRig rig;
    rig.f.setPhase(GamePhase::mainPhase);
    // A still layer stands (the popup; an announcement would repaint by itself
    // on every frame of its run).
    auto unit = rig.f.placeUnit(fixturecards::kSwordsman, Player::player1, Position(9, 4));
    rig.f.selection().selectUnit(unit);
    // The popup needs the selected element's place as well as the selection, so the test gives it
    // one.
    rig.f.c().onSelectedElementPositionChanged(QRectF(10, 10, 50, 50));
    rig.notify();
    ASSERT_TRUE(rig.body->layerIdentity(BodyLayer::selectionPopup));
    // Lets the paints of the set-up finish before the counter is attached, or they would be
    // counted as the hover's.
    ScreenFixture::processEvents();
    // Made after the rig, so it is destroyed first; Qt then takes it off the objects it was
    // watching.
    BodyPaintCounter counter;
    rig.body->installEventFilter(&counter);
    rig.body->board()->installEventFilter(&counter);
    for (int col = 0; col < 3; ++col) {
        rig.f.selection().setHoveredPosition(Position(4, col));
        // Each hover gets its own turn of the loop, so the three are not folded into a single
        // rebuild.
        ScreenFixture::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);
}

TEST(UnifiedGameScreenBody, TheBoardShowsTheMatchAfterANotification) {
    BodyRig rig;
    auto unit = rig.f.placeUnit(fixturecards::kSwordsman, Player::player1, Position(9, 4));
    rig.notify();
    // This compares pointers: the cell must hold the very unit that was placed, not one that
    // equals it.
    EXPECT_EQ(rig.body->board()->cellAtPosition(Position(9, 4)).unit, unit);
}

// One run of the glow rises from 0 to 1 in 750 ms and is back at 0 after 1500 ms. Each
// notification during an announced shift starts it again, while the end of the shift does not cut
// it short.
TEST(UnifiedGameScreenBody, TheGlowRestartsOnEveryNotificationOfAShift) {
    BodyRig rig;
    // The column just left of the board lies in the black gap, so any colour there comes from the
    // glow.
    const QPoint bar(rig.body->layout().board.left() - 1, 300);
    EXPECT_EQ(rig.body->glowValue(), 0);
    rig.f.c().courseForTesting().announcedShift = true;
    rig.notify();
    EXPECT_EQ(rig.body->glowValue(), 0);
    rig.f.advance(750ms);
    EXPECT_NEAR(rig.body->glowValue(), 1, 1e-3);
    EXPECT_NE(rig.pixel(bar), QColor(Qt::black));  // the glow lights the bar beside the board
    // The board's glow lies over the detail panel beside it, which comes first.
    const QPoint detailEdge(rig.body->layout().detailPanel.right() - 6, 300);
    EXPECT_NE(rig.pixel(detailEdge), QColor::fromRgba(0xFF212121));

    rig.notify();  // still announced: from 0 again
    EXPECT_NEAR(rig.body->glowValue(), 0, 1e-3);
    rig.f.advance(375ms);
    // Half-way up, the bounds of 0.1 and 0.9 leave the shape of the curve open. They only require
    // that the glow has left 0 and not yet reached its peak.
    const double rising = rig.body->glowValue();
    EXPECT_GT(rising, 0.1);
    EXPECT_LT(rising, 0.9);

    rig.f.c().courseForTesting().announcedShift.reset();
    rig.notify();  // the shift ends: the glow runs on
    EXPECT_NEAR(rig.body->glowValue(), rising, 1e-3);
    // With the 375 ms before it this makes 1500 ms since the restart, the end of the run. Both
    // sampled pixels must then be back at their own colours.
    rig.f.advance(1125ms);
    EXPECT_EQ(rig.body->glowValue(), 0);
    EXPECT_EQ(rig.pixel(bar), QColor(Qt::black));
    EXPECT_EQ(rig.pixel(detailEdge), QColor::fromRgba(0xFF212121));
}

TEST(UnifiedGameScreenBody, TheGlowRunsEvenlyAlongAFrameInTheCycleColour) {
    BodyRig rig;
    // A taller window gives the square board sides of more than 600 px, which leaves a long
    // straight stretch between the corners.
    rig.body->resize(1280, 1000);
    ScreenFixture::processEvents();
    const QRect board = rig.body->layout().board;
    const int bar = board.left() - 1;
    ASSERT_GT(board.height(), 600);
    rig.f.c().courseForTesting().announcedShift = true;
    rig.notify();
    rig.f.advance(750ms);
    // Between the corners the glow is laid in strips along the side: it must
    // not change along it.
    const QImage sun = rig.body->grab().toImage();
    // The first sample is the reference for the others. Sampling stays 100 px away from both
    // corners, since the glow is only claimed to be even between them.
    const QRgb first = sun.pixel(bar, board.top() + 100);
    for (int y = board.top() + 100; y < board.bottom() - 100; y += 23) {
        SCOPED_TRACE(y);
        EXPECT_EQ(sun.pixel(bar, y), first);
    }
    // The glow is partly transparent over black, so its exact colour depends on its strength.
    // Comparing red with blue tells sun from moon without fixing that strength.
    EXPECT_GT(qRed(first), qBlue(first) + 40);  // amber

    rig.f.setTurn(4);
    // The shift is still announced, so this notification restarts the glow, and another 750 ms
    // bring it to its peak in the new colour.
    rig.notify();
    rig.f.advance(750ms);
    const QColor moon = rig.pixel(QPoint(bar, board.center().y()));
    EXPECT_GT(moon.blue(), moon.red() + 40);
}

// During the intro the regions are hidden and the opacity stays 1. When the intro ends the regions
// show at once, but at opacity 0, and the fade brings them up from black.
TEST(UnifiedGameScreenBody, TheIntroShowsAloneAndTheMatchFadesInAfterIt) {
    BodyRig rig(GameModeConfig::debugGameplay(nullptr, true), {}, true);
    ASSERT_TRUE(rig.f.c().showingPreBattleIntro());
    EXPECT_TRUE(rig.body->isShowingIntro());
    EXPECT_FALSE(rig.body->region(BodyRegion::board)->isVisible());
    EXPECT_EQ(rig.pixel(rig.boardBorder()), QColor(Qt::black));
    EXPECT_EQ(rig.body->contentOpacity(), 1);  // no fade during the intro

    rig.f.c().onPreBattleIntroComplete();
    ScreenFixture::processEvents();
    ASSERT_FALSE(rig.f.c().showingPreBattleIntro());
    EXPECT_FALSE(rig.body->isShowingIntro());
    EXPECT_TRUE(rig.body->region(BodyRegion::board)->isVisible());
    EXPECT_EQ(rig.body->contentOpacity(), 0);
    EXPECT_EQ(rig.pixel(rig.boardBorder()), QColor(Qt::black));

    // The fade is past half but not complete here; the wide bounds allow for its curve.
    rig.f.advance(528ms);
    const double halfway = rig.body->contentOpacity();
    EXPECT_GT(halfway, 0.5);
    EXPECT_LT(halfway, 0.9);
    // The border's red is 0xFF at full opacity, so a value strictly between 0 and 0xFF proves that
    // the fade reaches the pixels and not just the number.
    const QColor dimmed = rig.pixel(rig.boardBorder());
    EXPECT_GT(dimmed.red(), 0);
    EXPECT_LT(dimmed.red(), 0xFF);

    // After 1056 ms in all the fade must be over and the border back to its full colour.
    rig.f.advance(528ms);
    EXPECT_EQ(rig.body->contentOpacity(), 1);
    EXPECT_EQ(rig.pixel(rig.boardBorder()), QColor::fromRgba(0xFFFFB300));
}

// The rig ended the intro before it built the body, so this body has no intro to come out of. An
// announcement that comes and goes must not be taken for one.
TEST(UnifiedGameScreenBody, AMatchWithoutTheIntroNeverFades) {
    BodyRig rig;
    rig.f.c().courseForTesting().announcedPhase = GamePhase::mainPhase;
    rig.notify();
    rig.f.c().courseForTesting().announcedPhase.reset();
    rig.notify();
    EXPECT_EQ(rig.body->contentOpacity(), 1);
    EXPECT_EQ(rig.pixel(rig.boardBorder()), QColor::fromRgba(0xFFFFB300));
}

// The announcements are set before the body is built, so its very first build already has to hold
// them back.
TEST(UnifiedGameScreenBody, TheIntroHidesEveryLayer) {
    BodyRig rig(
        GameModeConfig::debugGameplay(nullptr, true),
        [](ScreenFixture& f) {
            f.setPhase(GamePhase::mainPhase);
            f.c().courseForTesting().announcedPhase = GamePhase::mainPhase;
            f.c().courseForTesting().announcedShift = true;
        },
        true);
    // The cast walks every layer, which relies on the enumerators running from 0 to
    // kBodyLayerCount - 1 without holes.
    for (int i = 0; i < kBodyLayerCount; ++i) EXPECT_EQ(rig.body->layerIdentity(static_cast<BodyLayer>(i)), std::nullopt);
    rig.f.c().onPreBattleIntroComplete();
    ScreenFixture::processEvents();
    // The same announcements appear once the intro ends, so they had been hidden and not lost.
    EXPECT_EQ(rig.body->layerIdentity(BodyLayer::phaseAnnouncement), "phase_GamePhase.mainPhase");
    EXPECT_EQ(rig.body->layerIdentity(BodyLayer::shiftOverlay), "shift_overlay");
}

TEST(UnifiedGameScreenBody, ThePopupLeavesInMoveModeAndReturnsAfterIt) {
    BodyRig rig;
    rig.f.setPhase(GamePhase::mainPhase);
    auto unit = rig.f.placeUnit(fixturecards::kSwordsman, Player::player1, Position(9, 4));
    rig.f.selection().selectUnit(unit);
    rig.f.c().onSelectedElementPositionChanged(QRectF(10, 10, 50, 50));
    rig.notify();
    EXPECT_TRUE(rig.body->layerIdentity(BodyLayer::selectionPopup));
    // No turn of the event loop lies between the toggle and the check: the layers must follow a
    // selection change at once, not wait for the queued rebuild. The second toggle leaves move
    // mode, and the popup returns because selection and anchor were kept.
    rig.f.selection().toggleMoves();
    EXPECT_FALSE(rig.body->layerIdentity(BodyLayer::selectionPopup));
    rig.f.selection().toggleMoves();
    EXPECT_TRUE(rig.body->layerIdentity(BodyLayer::selectionPopup));
}

// The button and the overlay exclude each other: opening the settings swaps one for the other, and
// closing swaps them back. Neither step needs a notification or a turn of the event loop.
TEST(UnifiedGameScreenBody, TheSettingsButtonStandsOnlyInAQuietPhaseWhileTheOverlayIsClosed) {
    BodyRig rig;
    rig.f.setPhase(GamePhase::mulligan);
    rig.notify();
    EXPECT_FALSE(rig.body->layerIdentity(BodyLayer::layoutSettingsButton));
    rig.f.setPhase(GamePhase::mainPhase);
    rig.notify();
    EXPECT_TRUE(rig.body->layerIdentity(BodyLayer::layoutSettingsButton));
    rig.body->openLayoutSettings();
    EXPECT_FALSE(rig.body->layerIdentity(BodyLayer::layoutSettingsButton));
    EXPECT_TRUE(rig.body->layerIdentity(BodyLayer::layoutSettingsOverlay));
    rig.body->closeLayoutSettings();
    EXPECT_TRUE(rig.body->layerIdentity(BodyLayer::layoutSettingsButton));
    EXPECT_FALSE(rig.body->layerIdentity(BodyLayer::layoutSettingsOverlay));
}

// An overlay is kept as long as its identity stays the same, so a second notification in a phase
// does not restart its run. A new phase gives a new identity and a new widget.
TEST(UnifiedGameScreenBody, ThePhaseOverlayIsKeptWithinAPhaseAndNewForTheNext) {
    BodyRig rig;
    rig.f.c().courseForTesting().announcedPhase = GamePhase::drawPhase;
    // Notifies through the fixture and not the rig, because the rig would also turn the event
    // loop, and this test is about what happens before that.
    rig.f.notify();
    QWidget* first = rig.body->layerWidget(BodyLayer::phaseAnnouncement);
    ASSERT_NE(first, nullptr);
    rig.f.notify();
    EXPECT_EQ(rig.body->layerWidget(BodyLayer::phaseAnnouncement), first);

    rig.f.c().courseForTesting().announcedPhase = GamePhase::mainPhase;
    rig.f.notify();
    QWidget* second = rig.body->layerWidget(BodyLayer::phaseAnnouncement);
    EXPECT_NE(second, first);
    EXPECT_EQ(rig.body->layerIdentity(BodyLayer::phaseAnnouncement), "phase_GamePhase.mainPhase");

    // Cleared and set again before the event loop turns: a fresh overlay.
    rig.f.c().courseForTesting().announcedPhase.reset();
    // This notification with no phase must drop the overlay. The identity that follows is the same
    // as before, so comparing only the identities at the next rebuild would wrongly keep the old
    // widget.
    rig.f.notify();
    rig.f.c().courseForTesting().announcedPhase = GamePhase::mainPhase;
    rig.f.notify();
    EXPECT_NE(rig.body->layerWidget(BodyLayer::phaseAnnouncement), second);
    ScreenFixture::processEvents();
}

// A draw overlay must keep its widget and its progress through hovers, then finish, settle the
// controller's completer and be deleted.
TEST(UnifiedGameScreenBody, TheDrawNotificationSurvivesHoverRebuildsAndCompletesOnce) {
    BodyRig rig;
    const DrawVfxInfo info{"draw_burst", 2, "Beacon"};
    // detach lets the task run on by itself while the test moves the clock.
    detach(rig.f.c().showDrawNotification(info, Player::player2), "BodyTest");
    ScreenFixture::processEvents();
    ASSERT_TRUE(rig.f.c().course().drawNotification);
    // A QPointer turns null when its widget is deleted, which the test uses further down to see
    // that the finished overlay is really gone.
    QPointer<QWidget> overlay = rig.body->layerWidget(BodyLayer::drawNotification);
    ASSERT_NE(overlay, nullptr);
    const std::string identity = *rig.body->layerIdentity(BodyLayer::drawNotification);
    // The identity carries the fixture clock's time, and that clock has not moved since the
    // notification was shown.
    EXPECT_EQ(identity, "draw_draw_burst_" + std::to_string(rig.f.clock.nowMillis()));

    for (int row = 0; row < 3; ++row) {
        rig.f.selection().setHoveredPosition(Position(row, 4));
        rig.f.advance(16ms);
    }
    EXPECT_EQ(rig.body->layerWidget(BodyLayer::drawNotification), overlay.data());
    EXPECT_EQ(rig.body->layerIdentity(BodyLayer::drawNotification), identity);
    auto* announcement = qobject_cast<AnnouncementOverlay*>(overlay.data());
    ASSERT_NE(announcement, nullptr);
    // Only 48 ms have passed, so a completed overlay here would mean that the hovers had cut its
    // run short.
    EXPECT_FALSE(announcement->isCompleted());

    rig.f.advance(2100ms);
    EXPECT_TRUE(rig.f.c().drawNotificationCompleter()->isSettled());
    EXPECT_FALSE(rig.f.c().course().drawNotification);
    EXPECT_FALSE(rig.body->layerIdentity(BodyLayer::drawNotification));
    EXPECT_TRUE(overlay.isNull());

    // The next draw is a new notification with an overlay of its own.
    detach(rig.f.c().showDrawNotification(info, Player::player2), "BodyTest");
    ScreenFixture::processEvents();
    ASSERT_NE(rig.body->layerWidget(BodyLayer::drawNotification), nullptr);
    // The draw is the same, but the clock has moved on by 2148 ms, so the time in the identity
    // sets the two apart.
    EXPECT_NE(rig.body->layerIdentity(BodyLayer::drawNotification), identity);
    // Lets the second notification run out too, so its task is not left waiting when the rig goes.
    rig.f.advance(2100ms);
}

// Whichever seat the person takes, their side keeps one colour from the
// intro on: the intro's panel of "You", the ring the board draws round their
// unit and the detail panel's header of it; the other side likewise.
TEST(UnifiedGameScreenBody, TheIntroPaintsEachSideInTheColourTheMatchGivesIt) {
    struct Case {
        const char* name;
        bool humanIsPlayer1;
        std::uint32_t yours;
        std::uint32_t theirs;
    };
    // In both rows player 1 is blue and player 2 red; only who is "You" changes. The colour
    // belongs to the side, not to the person.
    const Case cases[] = {{"the sun side", true, 0xFF2196F3, 0xFFF44336},
                          {"the moon side", false, 0xFFF44336, 0xFF2196F3}};
    // Gives the colour of the first portrait in a panel. Without a portrait it gives 0, which is
    // neither expected colour, so the check fails instead of passing by chance.
    const auto portraitColor = [](const InfoPanelModel& model) -> std::uint32_t {
        for (const InfoPanelSection& section : model.sections)
            if (const auto* portrait = std::get_if<InfoPanelPortrait>(&section)) return portrait->color;
        return 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Player person = c.humanIsPlayer1 ? Player::player1 : Player::player2;
        // Declared outside the rig because the set-up function fills them while the rig is being
        // constructed.
        UnitPtr mine;
        UnitPtr other;
        BodyRig rig(
            GameModeConfig::debugGameplay(nullptr, c.humanIsPlayer1),
            [&](ScreenFixture& f) {
                f.setPhase(GamePhase::mainPhase);
                mine = f.placeUnit(fixturecards::kSwordsman, person, Position(8, 4));
                other = f.placeUnit(fixturecards::kSwordsman, opponentOf(person), Position(8, 5));
                // Both cells are made visible to the person, as the test later reads the other
                // side's unit from the board too.
                f.setVisibleCells(person, {mine->position, other->position});
            },
            true);
        auto* intro = rig.body->findChild<PreBattleOverlay*>();
        ASSERT_NE(intro, nullptr);
        // The argument says whether player 1's side is meant, so the negated flag below asks for
        // the other side.
        const PreBattleSideLook& you = intro->sideLook(c.humanIsPlayer1);
        EXPECT_EQ(you.name, "You");
        EXPECT_EQ(you.primary, c.yours);
        EXPECT_EQ(intro->sideLook(!c.humanIsPlayer1).primary, c.theirs);

        rig.f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        ASSERT_FALSE(rig.body->isShowingIntro());
        for (const auto& [unit, colour] : {std::pair{mine, c.yours}, std::pair{other, c.theirs}}) {
            const BoardCell& cell = rig.body->board()->cellAtPosition(unit->position);
            ASSERT_EQ(cell.unit, unit);
            EXPECT_EQ(unitArtLook(*cell.unit, cell.flags).ownerColor, colour);
        }
        // The panels are built directly from the units as the person sees them, so the test needs
        // no click on the board.
        const InfoPanelContext context{&rig.f.game(), person};
        EXPECT_EQ(portraitColor(OwnUnitPanel::build(*mine, context)), c.yours);
        EXPECT_EQ(portraitColor(EnemyUnitPanel::build(*other, context)), c.theirs);
    }
}

// The body answers these questions from the match as it stands. The player states are compared by
// address, so the intro must be given the match's own states and not copies.
TEST(UnifiedGameScreenBody, HandsTheAnnouncementsTheirInputs) {
    BodyRig rig;
    const PreBattleIntroInputs intro = rig.body->preBattleIntroInputs();
    EXPECT_EQ(intro.player1State, &rig.f.game().playerState(Player::player1));
    EXPECT_EQ(intro.player2State, &rig.f.game().playerState(Player::player2));
    EXPECT_EQ(intro.player1Name, "You");
    EXPECT_EQ(intro.player2Name, "Moon Player");  // no personality configured
    EXPECT_TRUE(intro.player1Human);
    EXPECT_FALSE(intro.player2Human);
    EXPECT_TRUE(intro.onComplete);

    // Nothing is announced yet, so both optionals must be empty.
    EXPECT_FALSE(rig.body->drawNotificationInputs());
    EXPECT_FALSE(rig.body->phaseAnnouncementInputs());
    // The test writes the course directly and never notifies, so each call has to read the course
    // anew. Without a player name for the draw the body says "Opponent"; a name that is set takes
    // its place.
    rig.f.c().courseForTesting().drawNotification = DrawVfxInfo{"draw_burst", 2, "Beacon"};
    EXPECT_EQ(rig.body->drawNotificationInputs()->playerName, "Opponent");
    EXPECT_EQ(rig.body->drawNotificationInputs()->drawInfo.cardCount, 2);
    rig.f.c().courseForTesting().drawNotificationPlayerName = "AI Opponent";
    EXPECT_EQ(rig.body->drawNotificationInputs()->playerName, "AI Opponent");
    rig.f.c().courseForTesting().announcedPhase = GamePhase::endPhase;
    EXPECT_EQ(rig.body->phaseAnnouncementInputs()->phase, GamePhase::endPhase);
    rig.f.c().courseForTesting().drawNotification.reset();
    rig.f.c().courseForTesting().drawNotificationPlayerName.reset();
    rig.f.c().courseForTesting().announcedPhase.reset();
}

// Qt paints siblings in the order of the children list, later ones on top, so the indices show the
// stacking: board, then draw notification, then phase announcement.
TEST(UnifiedGameScreenBody, LayersStackInTheirOrderUnderTheFadeVeil) {
    BodyRig rig;
    rig.f.c().courseForTesting().announcedPhase = GamePhase::drawPhase;
    rig.f.c().courseForTesting().drawNotification = DrawVfxInfo{"draw_burst", 1, "Beacon"};
    rig.notify();
    const QObjectList children = rig.body->children();
    const int draw = children.indexOf(rig.body->layerWidget(BodyLayer::drawNotification));
    const int phase = children.indexOf(rig.body->layerWidget(BodyLayer::phaseAnnouncement));
    const int board = children.indexOf(rig.body->region(BodyRegion::board));
    // indexOf gives -1 for a widget that is not a child, so this first makes sure that the overlay
    // is there.
    ASSERT_GE(draw, 0);
    EXPECT_LT(board, draw);
    EXPECT_LT(draw, phase);
    rig.f.c().courseForTesting().announcedPhase.reset();
    rig.f.c().courseForTesting().drawNotification.reset();
    rig.notify();
}

// The AI of a side goes first. The human side has none, so its personality is whatever the
// configuration holds.
TEST(UnifiedGameScreenBody, TheSidePersonalityComesFromTheAIElseTheConfiguration) {
    BodyRig rig;
    ASSERT_NE(rig.f.c().player2AI(), nullptr);
    EXPECT_EQ(rig.body->sidePersonality(Player::player2), rig.f.c().player2AI()->personality());
    // Rules out that the comparison above passed with null on both sides.
    EXPECT_NE(rig.body->sidePersonality(Player::player2), nullptr);
    EXPECT_EQ(rig.f.c().player1AI(), nullptr);
    EXPECT_EQ(rig.body->sidePersonality(Player::player1), rig.f.c().config.player1Personality());
}

// Runs with the human in either seat while player 2 is to move. The place in the column and the
// turn flags follow the side, so player 2 is on top even when the human plays it; only isOpponent
// and the socket callbacks follow the human.
TEST(UnifiedGameScreenBody, OnlyTheHumanSideMayUseItsSockets) {
    struct Case {
        bool humanIsPlayer1;
        Player human;
    };
    for (const Case& c : std::vector<Case>{{true, Player::player1}, {false, Player::player2}}) {
        SCOPED_TRACE(c.humanIsPlayer1);
        BodyRig rig(GameModeConfig::debugGameplay(nullptr, c.humanIsPlayer1));
        rig.f.setCurrentPlayer(Player::player2);
        for (Player side : {Player::player1, Player::player2}) {
            const PlayerSideInputs in = rig.body->playerSideInputs(side);
            const bool human = side == c.human;
            EXPECT_EQ(in.playerState, &rig.f.game().playerState(side));
            EXPECT_EQ(in.isOpponent, !human);
            EXPECT_EQ(in.isTopPosition, side == Player::player2);
            EXPECT_EQ(in.isCurrentTurn, side == Player::player2);
            EXPECT_EQ(in.isMyTurn, side == Player::player2);
            // An empty std::function converts to false: the AI's side gets no callback at all, not
            // one that ignores the tap. Tapping a socketed card is the exception, and both sides
            // have it.
            EXPECT_EQ(static_cast<bool>(in.onSlotTap), human);
            EXPECT_EQ(static_cast<bool>(in.onToggleEnabled), human);
            EXPECT_EQ(static_cast<bool>(in.onSelectForCast), human);
            EXPECT_EQ(static_cast<bool>(in.onSelectedElementPositionChanged), human);
            EXPECT_TRUE(in.onSocketedCardTap);
        }
    }
}

TEST(UnifiedGameScreenBody, ThePlayerColumnLaysItsEntriesOutForItsHeight) {
    BodyRig rig;
    PlayerColumnStack* column = rig.body->playerColumn();
    // Asks for the entries of the column's own height, so the test holds whatever share of the
    // window the column gets.
    EXPECT_EQ(column->entries(), playerColumnEntries(column->height()));
    rig.body->resize(1280, 400);
    ScreenFixture::processEvents();
    EXPECT_EQ(column->entries(), playerColumnEntries(column->height()));
}

// A scenario's match changes nothing after its body is laid out: the flow
// rows that come into the column when it grows tall enough show both sides'
// flow at once, not after the person's first click.
TEST(UnifiedGameScreenBody, TheFlowRowsShowTheMatchAsSoonAsTheColumnHasRoomForThem) {
    BodyRig rig;
    // The flow is written straight into the match and no notification follows, so the rows can
    // only learn it when they are laid out.
    rig.f.game().playerState(Player::player1).maxFlow = 6;
    rig.f.game().playerState(Player::player2).maxFlow = 5;
    rig.f.setFlow(Player::player1, 3);
    rig.f.setFlow(Player::player2, 2);
    rig.body->resize(1280, 400);
    ScreenFixture::processEvents();
    auto* own = ScreenFixture::findByName<FlowDisplay>(rig.body.get(), "flowDisplay_p1");
    auto* other = ScreenFixture::findByName<FlowDisplay>(rig.body.get(), "flowDisplay_p2");
    ASSERT_TRUE(own && other);
    // At this window height the column is too low for the flow rows. This makes sure that the next
    // resize is what brings them in.
    ASSERT_TRUE(own->isHidden());
    rig.body->resize(1280, 720);  // no notification follows
    for (auto [flow, side, filled] : {std::tuple{own, Player::player1, 3}, std::tuple{other, Player::player2, 2}}) {
        SCOPED_TRACE(static_cast<int>(side));
        EXPECT_TRUE(flow->isVisible());
        const auto chips = flow->chips();
        // There is one chip for each point of maximum flow, and the selected ones are the flow at
        // hand: 3 of 6 for player 1 and 2 of 5 for player 2.
        EXPECT_EQ(static_cast<std::int64_t>(chips.size()), rig.f.game().playerState(side).maxFlow);
        EXPECT_EQ(std::count_if(chips.begin(), chips.end(), [](const Chip* chip) { return chip->isSelected(); }),
                  filled);
    }
}

// ---- lifetime ----

TEST(ScreenBodyLifetimeTest, ABodyRemovedWhileAnOverlayRunsLeavesADisposedControllerAlone) {
    BodyRig rig;
    rig.f.c().courseForTesting().announcedPhase = GamePhase::drawPhase;
    rig.f.c().courseForTesting().drawNotification = DrawVfxInfo{"draw_burst", 1, "Beacon"};
    rig.notify();
    ASSERT_NE(rig.body->layerWidget(BodyLayer::phaseAnnouncement), nullptr);
    rig.f.c().dispose();
    rig.f.notify();  // a late notification changes nothing
    rig.f.advance(100ms);
    rig.body.reset();
    // Long enough for any timer of the removed overlays to come due, when a callback still bound
    // to the body or the controller would run.
    rig.f.advance(3000ms);
    SUCCEED();
}

// Here the controller is destroyed first, with a rebuild queued and two announcements standing.
// The rebuild, the overlays' timers, a resize and a paint must all cope with a controller that no
// longer exists.
TEST(ScreenBodyLifetimeTest, ABodyOutlivingItsControllerTouchesNothing) {
    BodyRig rig;
    rig.f.c().courseForTesting().announcedPhase = GamePhase::drawPhase;
    rig.f.c().courseForTesting().announcedShift = true;
    rig.f.notify();  // a rebuild is queued
    rig.f.controller.reset();
    ScreenFixture::processEvents();
    rig.f.advance(3000ms);
    // Resizing and grabbing drive the layout and the painting, the two paths that the event loop
    // and the clock alone might not reach.
    rig.body->resize(900, 600);
    rig.body->grab();
    rig.body.reset();
    SUCCEED();
}

}  // namespace
}  // namespace veyra
