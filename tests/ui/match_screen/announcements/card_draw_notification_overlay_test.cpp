/*
 * These tests cover the banner that tells of drawn cards: its motion, its theme, its wording, its
 * length and its place on the match screen. DrawNotificationRig builds single banners on the
 * fixture's clock and counts their completions. The last test goes through the controller and the
 * body, where the course's drawNotification puts a banner into its layer and the banner's end
 * clears that field again. Speed is set on the shared AnimationConfig, so a test that changes it
 * has to put it back.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <memory>

#include "async/detach.h"
#include "screen_fixture/screen_fixture.h"
#include "services/animation_config.h"
#include "ui/match_screen/announcements/card_draw_notification_overlay.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// Holds the clock, the pacer and the completion count for its banners. It must outlive them,
// because a banner removed early still calls back into the count.
struct DrawNotificationRig {
    ScreenFixture f;
    int completions = 0;

    std::unique_ptr<CardDrawNotificationOverlay> overlay(DrawVfxInfo info, QWidget* parent = nullptr) {
        auto made = std::make_unique<CardDrawNotificationOverlay>(std::move(info), "Moon Court",
                                                                  [this] { ++completions; }, f.clock, f.pacer, parent);
        made->resize(800, 600);
        return made;
    }
};

TEST(CardDrawNotificationOverlayTest, OpacityShiftAndScaleFollowTheirStretches) {
    struct Case {
        double progress;
        double opacity;
        double shift;
        double scale;
    };
    // Opacity and shift come in over 0 to 0.21, so 0.15 gives 0.15 / 0.21 = 0.714 and -30 * (1 -
    // 0.714) = -8.57. Scale rises from 0.85 to 1.05 at 0.15 and settles at 1 by 0.25. On the way
    // out opacity and shift start at 0.84 but scale at 0.85, which is why 0.92 gives exactly half
    // the opacity but a scale of 1 - 0.05 * 0.07 / 0.15 = 0.97667.
    const Case cases[] = {
        {0.0, 0.0, -30, 0.85},  {0.105, 0.5, -15, 0.99}, {0.15, 0.71428571, -8.5714286, 1.05},
        {0.21, 1.0, 0, 1.02},  {0.25, 1.0, 0, 1.0},     {0.84, 1.0, 0, 1.0},
        {0.92, 0.5, -5, 0.97666667}, {1.0, 0.0, -10, 0.95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_NEAR(drawNotificationOpacityAt(c.progress), c.opacity, 1e-6);
        EXPECT_NEAR(drawNotificationShiftAt(c.progress), c.shift, 1e-6);
        EXPECT_NEAR(drawNotificationScaleAt(c.progress), c.scale, 1e-6);
    }
}

TEST(CardDrawNotificationOverlayTest, TheEffectIdChoosesTheTheme) {
    struct Case {
        const char* vfxId;
        std::uint32_t primary;
        IconId icon;
    };
    // The id is searched for a word inside it, so one id can match two themes and the order of the
    // tests decides.
    const Case cases[] = {
        {"gold_rain", 0xFFFFD700, IconId::coinDollar},
        {"dark_gold_pact", 0xFFFFD700, IconId::coinDollar},  // gold is tested first
        {"draw_dark", 0xFF9C27B0, IconId::sparkles},
        {"Gold_rain", 0xFF4FC3F7, IconId::fannedCards},  // the test is case-sensitive
        {"", 0xFF4FC3F7, IconId::fannedCards},
        {"draw_burst", 0xFF4FC3F7, IconId::fannedCards},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vfxId);
        const auto theme = drawNotificationTheme(c.vfxId);
        EXPECT_EQ(theme.primaryColor, c.primary);
        EXPECT_EQ(theme.icon, c.icon);
    }
    // The bare words are enough to choose a theme. These lines also compare the two further
    // colours that the table leaves out.
    EXPECT_EQ(drawNotificationTheme("dark"), (DrawNotificationTheme{0xFF9C27B0, 0xFF6A1B9A, 0xFF4A148C, IconId::sparkles}));
    EXPECT_EQ(drawNotificationTheme("gold"), (DrawNotificationTheme{0xFFFFD700, 0xFFFFA000, 0xFF8B6914, IconId::coinDollar}));
    EXPECT_EQ(drawNotificationTheme("x"), (DrawNotificationTheme{0xFF4FC3F7, 0xFF0288D1, 0xFF01579B, IconId::fannedCards}));
}

TEST(CardDrawNotificationOverlayTest, OneCardAndSeveralCardsReadInBothLineAndBadge) {
    DrawNotificationRig rig;
    auto one = rig.overlay({"draw_burst", 1, "Beacon"});
    EXPECT_EQ(one->drawnLine(), QString("Moon Court drew 1 card"));
    EXPECT_EQ(one->badgeText(), QString("+1 card"));
    // Both banners are alive at once on the same clock. The plural begins at two, in the line and
    // the badge alike.
    auto two = rig.overlay({"draw_burst", 2, "Beacon"});
    EXPECT_EQ(two->drawnLine(), QString("Moon Court drew 2 cards"));
    EXPECT_EQ(two->badgeText(), QString("+2 cards"));
    EXPECT_EQ(two->objectName(), QString("cardDrawNotification"));
}

TEST(CardDrawNotificationOverlayTest, ItLasts1900MsAtEverySpeedAndCompletesOnce) {
    for (const double multiplier : {0.0625, 1.0, 2.0}) {
        SCOPED_TRACE(multiplier);
        // The multiplier is set before the banner is built, so a length taken from it at
        // construction would show here as well.
        AnimationConfig::instance().setSpeedMultiplier(multiplier);
        DrawNotificationRig rig;
        auto overlay = rig.overlay({"draw_burst", 2, "Beacon"});
        // 1888 ms is just short of 1900 and 1904 ms just past it, which pins the end to within 16
        // ms.
        rig.f.advance(1888ms);
        EXPECT_EQ(rig.completions, 0);
        rig.f.advance(16ms);
        EXPECT_EQ(rig.completions, 1);
        overlay.reset();
        EXPECT_EQ(rig.completions, 1);
    }
    // The configuration is shared by the whole process, and tests that expect the normal durations
    // would fail if 2.0 were left in it.
    AnimationConfig::instance().setSpeedMultiplier(1.0);
}

TEST(CardDrawNotificationOverlayTest, RemovedEarlyItCompletesAtRemovalOnly) {
    DrawNotificationRig rig;
    auto overlay = rig.overlay({"draw_burst", 2, "Beacon"});
    rig.f.advance(400ms);
    overlay.reset();
    // The completion comes from the destructor path, as 400 ms is far short of the run's end.
    EXPECT_EQ(rig.completions, 1);
    rig.f.advance(2000ms);
    EXPECT_EQ(rig.completions, 1);
}

TEST(CardDrawNotificationOverlayTest, TheBannerDropsInAtTheTopAndLetsTapsThrough) {
    DrawNotificationRig rig;
    QWidget screen;
    screen.resize(800, 600);
    screen.setStyleSheet("background: black;");
    auto* beneath = new QPushButton("Beneath", &screen);
    beneath->setGeometry(350, 60, 100, 40);
    auto overlay = rig.overlay({"gold_rain", 3, "Treasure Map"}, &screen);
    overlay->setGeometry(0, 0, 800, 600);
    screen.show();
    // Before any time has passed the banner sits 30 px above its resting place at 60.
    EXPECT_DOUBLE_EQ(overlay->bannerRect().top(), 30);
    rig.f.advance(800ms);  // held: at 60 px, full opacity and size
    EXPECT_DOUBLE_EQ(overlay->bannerRect().top(), 60);
    EXPECT_NEAR(overlay->bannerRect().center().x(), 400, 0.5);
    // (400, 80) is the centre of the button and lies under the banner. childAt passes over widgets
    // that are transparent to the mouse, so it finds the button.
    EXPECT_EQ(screen.childAt(QPoint(400, 80)), beneath);

    // The button's top edge is also at y = 60, where the border is sampled next, so it is taken
    // out of the picture first.
    beneath->hide();
    const QImage picture = screen.grab().toImage();
    picture.save("/tmp/card_draw_notification.png");
    const QRectF banner = overlay->bannerRect();
    // The border in the gold of the theme.
    const QColor border = picture.pixelColor(QPoint(int(banner.center().x()), int(banner.top())));
    // The theme's gold is 255, 215, 0. The wide limits leave room for the edge being blended with
    // the black behind it.
    EXPECT_GT(border.red(), 200);
    EXPECT_GT(border.green(), 150);
    EXPECT_LT(border.blue(), 90);
}

TEST(CardDrawNotificationOverlayTest, OnTheMatchScreenItNamesTheDrawerOrTheOpponent) {
    DrawNotificationRig rig;
    rig.f.c().onPreBattleIntroComplete();
    ScreenFixture::processEvents();
    UnifiedGameScreenBody body(rig.f.c(), [](QWidget* parent) { return new QWidget(parent); }, &rig.f.settings);
    body.resize(1280, 720);
    body.show();
    // Set directly, the notification comes without a drawing player, and the line then says
    // "Opponent".
    rig.f.c().courseForTesting().drawNotification = DrawVfxInfo{"draw_dark", 1, "Beacon"};
    rig.f.notify();
    ScreenFixture::processEvents();
    auto* overlay = ScreenFixture::findByName<CardDrawNotificationOverlay>(&body, "cardDrawNotification");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(body.layerWidget(BodyLayer::drawNotification), overlay);
    EXPECT_EQ(overlay->drawnLine(), QString("Opponent drew 1 card"));
    // Clearing the field and notifying takes the first banner down, so the next one is built anew
    // and not updated in place.
    rig.f.c().courseForTesting().drawNotification.reset();
    rig.f.notify();
    ScreenFixture::processEvents();

    // The call waits for the banner to end, so it is detached and the test goes on to move the
    // clock. Passing the player makes the line use that player's name.
    detach(rig.f.c().showDrawNotification(DrawVfxInfo{"draw_dark", 2, "Beacon"}, Player::player2), "DrawTest");
    ScreenFixture::processEvents();
    // The first one is on its way out (deleted later): the layer holds the new one.
    overlay = qobject_cast<CardDrawNotificationOverlay*>(body.layerWidget(BodyLayer::drawNotification));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->drawnLine(),
              QString::fromStdString(rig.f.game().player2->name) + QString(" drew 2 cards"));
    // Just past 1900 ms the banner completes, and the controller's wait ends by clearing the
    // notification.
    rig.f.advance(1904ms);
    EXPECT_FALSE(rig.f.c().course().drawNotification);
}

}  // namespace
}  // namespace veyra
