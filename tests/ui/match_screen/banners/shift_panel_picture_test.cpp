#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>

#include "async/pacer.h"
#include "base/clock.h"
#include "ui/match_screen/banners/veyra_shift_overlay.h"
#include "ui/paint_test_support.h"

using namespace std::chrono_literals;

namespace veyra {
namespace {

// Shift panels on one manual clock, each at its own size.
struct ShiftPictureRig {
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};

    ShiftPictureRig() { pacer.bindClock(&clock); }
    ~ShiftPictureRig() { pacer.bindClock(nullptr); }

    std::unique_ptr<VeyraShiftOverlay> panel(bool sun, std::int64_t turn, QSize size) {
        auto overlay = std::make_unique<VeyraShiftOverlay>(sun, turn, clock, pacer);
        overlay->resize(size);
        return overlay;
    }
    void advance(std::chrono::milliseconds by) { pacer.advance(by); }
};

// What the overlay draws over a transparent page.
QImage shiftPictureOf(VeyraShiftOverlay& overlay) {
    QImage image(overlay.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    overlay.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(ShiftPanelPictureTest, TheEntranceScalesOnePictureOfThePanel) {
    ShiftPictureRig rig;
    auto overlay = rig.panel(true, 7, QSize(900, 600));
    rig.advance(200ms);
    const QImage quarter = shiftPictureOf(*overlay);
    rig.advance(200ms);
    const QImage half = shiftPictureOf(*overlay);
    rig.advance(600ms);
    const QImage settled = shiftPictureOf(*overlay);
    EXPECT_EQ(overlay->panelPictureBuilds(), 1u);
    // The panel still grows and brightens on screen: at its centre-left the
    // border shows only once the panel has grown out to it (before, at most
    // the shadow's faint tail).
    const QRectF panel = overlay->panelRect();
    const QPoint leftBorder(int(panel.left()) + 2, int(panel.center().y()));
    EXPECT_LT(quarter.pixelColor(leftBorder).alpha(), 16);
    EXPECT_LT(half.pixelColor(leftBorder).alpha(), 16);
    EXPECT_EQ(settled.pixelColor(leftBorder).alpha(), 255);
    const QPoint centre = panel.center().toPoint() + QPoint(0, int(panel.height() / 2) - 10);
    EXPECT_LT(quarter.pixelColor(centre).alpha(), half.pixelColor(centre).alpha());
    EXPECT_LT(half.pixelColor(centre).alpha(), settled.pixelColor(centre).alpha());
}

TEST(ShiftPanelPictureTest, ThePictureFollowsWhatThePanelShows) {
    struct Case {
        const char* name;
        std::function<void(VeyraShiftOverlay&)> change;
        // The turn and size of a panel made afresh with the change.
        std::int64_t turn;
        QSize size;
    };
    const Case cases[] = {
        {"a new cycle number", [](VeyraShiftOverlay& o) { o.setTurnNumber(13); }, 13, QSize(900, 600)},
        {"a new size", [](VeyraShiftOverlay& o) { o.resize(700, 520); }, 7, QSize(700, 520)},
        {"a width that narrows the panel", [](VeyraShiftOverlay& o) { o.resize(300, 600); }, 7, QSize(300, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShiftPictureRig rig;
        auto overlay = rig.panel(false, 7, QSize(900, 600));
        auto fresh = rig.panel(false, c.turn, c.size);
        rig.advance(900ms);
        const QImage before = shiftPictureOf(*overlay);
        c.change(*overlay);
        const QImage after = shiftPictureOf(*overlay);
        EXPECT_EQ(overlay->panelPictureBuilds(), 2u);
        EXPECT_NE(after, before);
        EXPECT_EQ(overlay->panelRect(), fresh->panelRect());
        EXPECT_EQ(after, shiftPictureOf(*fresh));
    }
}


// The overlay lies over the whole screen, but a frame of its entrance
// repaints only the panel's reach: everything it draws at every moment of
// the entrance lies inside, and the views beneath the rest of the screen are
// left alone.
TEST(ShiftPanelPictureTest, AFrameOfTheEntranceRepaintsOnlyThePanelsReach) {
    ShiftPictureRig rig;
    QWidget screen;
    screen.resize(1920, 1080);
    auto* overlay = new VeyraShiftOverlay(true, 7, rig.clock, rig.pacer, &screen);
    overlay->resize(screen.size());
    const QRect area = overlay->frameArea();
    EXPECT_LT(qint64(area.width()) * area.height() * 4, qint64(screen.width()) * screen.height());
    for (int step = 0; step <= 9; ++step) {
        SCOPED_TRACE(step);
        const QImage picture = shiftPictureOf(*overlay);
        if (const auto outside = painttest::firstPixelOutside(picture, area)) {
            ADD_FAILURE() << "drawn outside the frame's area at " << outside->x() << "," << outside->y();
            return;
        }
        rig.advance(100ms);
    }

    // The frame ticks ask for that area alone.
    ShiftPictureRig live;
    auto* running = new VeyraShiftOverlay(false, 8, live.clock, live.pacer, &screen);
    running->resize(screen.size());
    screen.show();
    QCoreApplication::processEvents();
    painttest::PaintRegions paints;
    running->installEventFilter(&paints);
    QElapsedTimer waited;
    waited.start();
    while (paints.regions.empty() && waited.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(paints.regions.empty());
    for (const QRegion& region : paints.regions) EXPECT_EQ(region, QRegion(running->frameArea()));
}

}  // namespace
}  // namespace veyra
