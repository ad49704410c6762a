/*
 * These tests cover the card that announces a new phase: its curves and texts, its completion, its
 * colours, and how much of the screen it repaints. PhaseAnnouncementRig gives an overlay its own
 * AnimationConfig, from which the duration is taken once when the overlay is built. The overlay
 * then runs on the fixture's clock and reports its end once, at the end of the run or at removal.
 * One test goes through the controller, whose wait for the announcement is released by that
 * report. The last one renders the whole run to check the bounds of the drawing.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QRegion>
#include <memory>

#include "async/detach.h"
#include "screen_fixture/screen_fixture.h"
#include "services/animation_config.h"
#include "ui/match_screen/announcements/phase_announcement_overlay.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/paint_test_support.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// The match's clock and manual pacer, a speed setting of its own, and a
// count of completions.
struct PhaseAnnouncementRig {
    ScreenFixture f;
    AnimationConfig config;
    int completions = 0;

    // The overlay is given the rig's clock, pacer and config and calls back into its counter, so
    // the rig must be declared before the overlay and destroyed after it. The config belongs to
    // the rig, so a test can change the speed without restoring it.
    std::unique_ptr<PhaseAnnouncementOverlay> overlay(GamePhase phase, QWidget* parent = nullptr) {
        auto made = std::make_unique<PhaseAnnouncementOverlay>(phase, [this] { ++completions; }, f.clock, f.pacer,
                                                               config, parent);
        made->resize(800, 600);
        return made;
    }
};

TEST(PhaseAnnouncementOverlayTest, OpacityAndScaleFollowTheirStretchesOfTheRun) {
    struct Case {
        double progress;
        double opacity;
        double scale;
    };
    // Opacity rises over the first fifth, so 0.075 gives 0.075 / 0.2 = 0.375, and falls over the
    // last fifth. Scale climbs from 0.8 to 1.1 at 0.15, settles at 1 by 0.25 and shrinks only from
    // 0.9 on. At 0.9 the card is therefore half faded but still full size.
    const Case cases[] = {
        {0.0, 0.0, 0.8},   {0.075, 0.375, 0.95}, {0.15, 0.75, 1.1}, {0.2, 1.0, 1.05}, {0.25, 1.0, 1.0},
        {0.5, 1.0, 1.0},   {0.8, 1.0, 1.0},      {0.9, 0.5, 1.0},   {0.95, 0.25, 0.95}, {1.0, 0.0, 0.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_NEAR(phaseAnnouncementOpacityAt(c.progress), c.opacity, 1e-9);
        EXPECT_NEAR(phaseAnnouncementScaleAt(c.progress), c.scale, 1e-9);
    }
}

TEST(PhaseAnnouncementOverlayTest, EachPhaseHasItsTitleSubtitleIconAndColours) {
    struct Case {
        GamePhase phase;
        const char* title;
        const char* subtitle;  // null: none
        IconId icon;
        std::uint32_t primary, secondary, accent;
    };
    // Two looks are shared by design of the table: pre-combat and the end phase have the same
    // three colours and differ by icon and text. Game over is the one row without a subtitle.
    const Case cases[] = {
        {GamePhase::mulligan, "MULLIGAN PHASE", "Review hand before placement (1\xE2\x9A\xA1 to redraw)",
         IconId::refresh, 0xFF7B1FA2, 0xFF311B92, 0xFFBA68C8},
        {GamePhase::setup, "SETUP", "Place your King and Castle", IconId::wrench, 0xFF0097A7, 0xFF006064,
         0xFF4DD0E1},
        {GamePhase::standbyPhase, "STANDBY PHASE", "Prepare for battle", IconId::hourglass, 0xFF7B1FA2, 0xFF4A148C,
         0xFFBA68C8},
        {GamePhase::drawPhase, "DRAW PHASE", "Draw a card", IconId::fannedCards, 0xFF1976D2, 0xFF0D47A1,
         0xFF64B5F6},
        {GamePhase::mainPhase, "MAIN PHASE", "Play cards from hand", IconId::kick, 0xFF388E3C, 0xFF1B5E20,
         0xFF81C784},
        {GamePhase::preCombatPhase, "PRE-COMBAT", "Quick spells & traps", IconId::shield, 0xFFF57C00, 0xFFE65100,
         0xFFFFB74D},
        {GamePhase::battlePhase, "BATTLE PHASE", "Units act in speed order", IconId::crosshair, 0xFFD32F2F,
         0xFFB71C1C, 0xFFE57373},
        {GamePhase::postCombatPhase, "POST-COMBAT", "Triggered effects resolve", IconId::bandage, 0xFF00796B,
         0xFF004D40, 0xFF4DB6AC},
        {GamePhase::endPhase, "END PHASE", "Turn concludes", IconId::moon, 0xFFF57C00, 0xFFE65100, 0xFFFFB74D},
        {GamePhase::gameOver, "GAME OVER", nullptr, IconId::trophy, 0xFFFFA000, 0xFFFF6F00, 0xFFFFD54F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const PhaseDisplayInfo info = phaseDisplayInfo(c.phase);
        // The texts are compared as UTF-8 because one subtitle holds a character written as
        // escaped bytes. Read as Latin-1, it would turn into three characters.
        EXPECT_EQ(info.title, QString::fromUtf8(c.title));
        EXPECT_EQ(info.subtitle, c.subtitle ? std::optional<QString>(QString::fromUtf8(c.subtitle)) : std::nullopt);
        EXPECT_EQ(info.icon, c.icon);
        EXPECT_EQ(info.primaryColor, c.primary);
        EXPECT_EQ(info.secondaryColor, c.secondary);
        EXPECT_EQ(info.accentColor, c.accent);
    }
}

TEST(PhaseAnnouncementOverlayTest, AtTheFastestSpeedItCompletesOnceAfter75Ms) {
    PhaseAnnouncementRig rig;
    // 1200 ms times 0.0625 is 75 ms. The steps below stop at 64 ms, short of it, and at 80 ms,
    // past it.
    rig.config.setSpeedMultiplier(0.0625);
    auto overlay = rig.overlay(GamePhase::mainPhase);
    EXPECT_EQ(overlay->objectName(), QString("phaseAnnouncement"));
    rig.f.advance(64ms);
    EXPECT_EQ(rig.completions, 0);
    rig.f.advance(16ms);
    EXPECT_EQ(rig.completions, 1);
    // Finished: it stays, unseen, at the end values until the host drops it.
    EXPECT_NEAR(overlay->opacity(), 0.0, 1e-9);
    EXPECT_NEAR(overlay->scale(), 0.9, 1e-9);
    rig.f.advance(2000ms);
    // Removing an overlay that has already finished must not report again, unlike the early
    // removal in the next test.
    overlay.reset();
    EXPECT_EQ(rig.completions, 1);
}

TEST(PhaseAnnouncementOverlayTest, RemovedEarlyItCompletesAtRemovalAndNeverAgain) {
    PhaseAnnouncementRig rig;
    auto overlay = rig.overlay(GamePhase::drawPhase);
    rig.f.advance(96ms);
    // At 96 of 1200 ms the card is still coming in, so the single completion can only come from
    // the removal.
    EXPECT_EQ(rig.completions, 0);
    overlay.reset();
    EXPECT_EQ(rig.completions, 1);
    rig.f.advance(2000ms);
    EXPECT_EQ(rig.completions, 1);
}

TEST(PhaseAnnouncementOverlayTest, ASpeedChangeMidRunOnlyReachesTheNextAnnouncement) {
    PhaseAnnouncementRig rig;
    auto first = rig.overlay(GamePhase::standbyPhase);
    // The change comes after the first overlay is built and before the second. The first keeps its
    // 1200 ms and the second takes 1200 * 2 = 2400 ms.
    rig.config.setSpeedMultiplier(2.0);
    EXPECT_EQ(first->timeline().duration(), 1200ms);
    auto second = rig.overlay(GamePhase::drawPhase);
    EXPECT_EQ(second->timeline().duration(), 2400ms);
    // 1216 ms is past the end of the first and about half of the second, so exactly one completion
    // is due.
    rig.f.advance(1216ms);
    EXPECT_EQ(rig.completions, 1);
    EXPECT_TRUE(first->isCompleted());
    EXPECT_FALSE(second->isCompleted());
}

TEST(PhaseAnnouncementOverlayTest, TapsReachWhatLiesBeneath) {
    PhaseAnnouncementRig rig;
    QWidget screen;
    screen.resize(800, 600);
    auto* beneath = new QPushButton("Beneath", &screen);
    beneath->setGeometry(350, 280, 100, 40);
    auto overlay = rig.overlay(GamePhase::battlePhase, &screen);
    overlay->setGeometry(0, 0, 800, 600);
    screen.show();
    rig.f.advance(480ms);
    // (400, 300) is the centre of the button and also of the screen, where the card lies. The
    // overlay is passed over because childAt skips widgets that are transparent to the mouse.
    EXPECT_EQ(screen.childAt(QPoint(400, 300)), beneath);
}

TEST(PhaseAnnouncementOverlayTest, TheCardShowsThePhaseColoursAtFullOpacity) {
    PhaseAnnouncementRig rig;
    QWidget screen;
    screen.resize(800, 600);
    screen.setStyleSheet("background: black;");
    auto overlay = rig.overlay(GamePhase::battlePhase, &screen);
    overlay->setGeometry(0, 0, 800, 600);
    screen.show();
    rig.f.advance(480ms);  // held: opacity 1, scale 1
    ASSERT_DOUBLE_EQ(overlay->opacity(), 1.0);
    const QImage picture = screen.grab().toImage();
    picture.save("/tmp/phase_announcement.png");
    const QRectF card = overlay->cardRect();
    // Top left is the primary red, bottom right the darker secondary red.
    const QColor topLeft = picture.pixelColor((card.topLeft() + QPointF(14, 14)).toPoint());
    const QColor bottomRight = picture.pixelColor((card.bottomRight() - QPointF(14, 14)).toPoint());
    EXPECT_NEAR(topLeft.red(), 0xD3, 12);
    EXPECT_GT(topLeft.red(), bottomRight.red());
    EXPECT_LT(bottomRight.green(), 0x30);
    // The accent border on the left edge.
    const QColor border = picture.pixelColor(QPoint(int(card.left()) + 1, int(card.center().y())));
    // The battle phase's accent is 0xFFE57373. Its green of 0x73 sets it apart from the primary
    // and secondary reds, whose green is far lower.
    EXPECT_NEAR(border.red(), 0xE5, 16);
    EXPECT_NEAR(border.green(), 0x73, 16);

    // Game over: the trophy and the title, nothing below.
    auto over = rig.overlay(GamePhase::gameOver);
    // With no subtitle the card has one line less, so it must be lower than the battle card
    // measured above.
    EXPECT_LT(over->cardRect().height(), card.height());
}

TEST(PhaseAnnouncementOverlayTest, OnTheMatchScreenItsEndReleasesTheControllersWait) {
    ScreenFixture f;
    f.c().onPreBattleIntroComplete();
    ScreenFixture::processEvents();
    UnifiedGameScreenBody body(f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
    body.resize(1280, 720);
    body.show();
    ScreenFixture::processEvents();
    // The times below assume normal speed. The body's overlay follows the shared configuration, so
    // a multiplier left behind by another test would stop this one here with a clear message.
    ASSERT_EQ(AnimationConfig::instance().phaseAnnouncementDuration(), 1200ms);

    // The call lasts until the announcement ends, so it is detached and the test moves the clock
    // itself.
    detach(f.c().showPhaseAnnouncement(GamePhase::battlePhase), "PhaseAnnouncementTest");
    ScreenFixture::processEvents();
    auto* overlay = ScreenFixture::findByName<PhaseAnnouncementOverlay>(&body, "phaseAnnouncement");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->phase(), GamePhase::battlePhase);
    EXPECT_EQ(overlay->geometry(), body.rect());

    // At 1184 ms the run is not over and the controller still holds the phase. The next 32 ms take
    // it to 1216 ms, past the end.
    f.advance(1184ms);
    EXPECT_EQ(f.c().course().announcedPhase, GamePhase::battlePhase);
    f.advance(32ms);  // the run ends at 1200 ms, before the controller's own 2000 ms fallback
    EXPECT_EQ(f.c().course().announcedPhase, std::nullopt);
    // The phase is already cleared, but the body takes the overlay down only once the pending
    // events are handled.
    ScreenFixture::processEvents();
    EXPECT_EQ(ScreenFixture::findByName<PhaseAnnouncementOverlay>(&body, "phaseAnnouncement"), nullptr);
}


// The overlay lies over the whole screen, but a frame of its run repaints
// only the card's reach: everything it draws at every moment of the run
// (the card growing past its size at the peak of its entrance, its shadow)
// lies inside, for the widest card and the narrowest, and the views beneath
// the rest of the screen are left alone.
TEST(PhaseAnnouncementOverlayTest, AFrameOfTheRunRepaintsOnlyTheCardsReach) {
    for (const GamePhase phase : {GamePhase::mulligan, GamePhase::gameOver}) {
        SCOPED_TRACE(static_cast<int>(phase));
        PhaseAnnouncementRig rig;
        auto overlay = rig.overlay(phase);
        overlay->resize(1920, 1080);
        const QRect area = overlay->frameArea();
        // The area must be under a quarter of the screen, that is below 518,400 of 2,073,600
        // pixels.
        EXPECT_LT(qint64(area.width()) * area.height() * 4, qint64(1920) * 1080);
        // 1200 ms in 40 steps is 30 ms each. Drawing comes before the advance in the loop, so the
        // 41 pictures run from progress 0 to the end of the run.
        const auto step = rig.config.phaseAnnouncementDuration() / 40;
        for (int i = 0; i <= 40; ++i) {
            // The picture starts fully transparent, so a pixel that is no longer so was drawn by
            // the overlay, even by the faintest part of its shadow.
            QImage picture(overlay->size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            // DrawChildren alone leaves out the window background, which would otherwise fill the
            // whole picture, as this overlay has no parent and counts as a window.
            overlay->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
            if (const auto outside = painttest::firstPixelOutside(picture, area)) {
                ADD_FAILURE() << "at step " << i << " drawn outside the frame's area at " << outside->x() << ","
                              << outside->y();
                // One failure per phase is enough, since the later steps would mostly repeat it.
                // The return ends the whole test.
                return;
            }
            rig.f.advance(std::chrono::duration_cast<std::chrono::milliseconds>(step));
        }
    }

    // The frame ticks ask for that area alone.
    PhaseAnnouncementRig rig;
    QWidget screen;
    screen.resize(1920, 1080);
    auto overlay = rig.overlay(GamePhase::battlePhase, &screen);
    overlay->resize(screen.size());
    screen.show();
    QCoreApplication::processEvents();
    painttest::PaintRegions paints;
    // The filter goes on after the first events are handled, so the full paint that comes with
    // showing the window is not recorded.
    overlay->installEventFilter(&paints);
    // This wait goes by real time, since paint events come from the event loop. It ends at the
    // first recorded region and gives up after 30 seconds, in which case the assertion fails and
    // the loop over the regions is never reached with nothing to check.
    QElapsedTimer waited;
    waited.start();
    while (paints.regions.empty() && waited.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(paints.regions.empty());
    // The regions are compared for equality, so a paint that was larger than the frame's area, or
    // covered only a part of it, fails too.
    for (const QRegion& region : paints.regions) EXPECT_EQ(region, QRegion(overlay->frameArea()));
}

}  // namespace
}  // namespace veyra
