/*
 * Checks where the first window goes, first as plain arithmetic on rectangles and then with a real
 * widget on the primary screen. The table calls fitFirstWindow with a free area and frame margins;
 * the second test runs placeFirstWindow before the window is shown and refitShownWindow after.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/first_window_geometry.h"

namespace veyra {
namespace {

TEST(FirstWindowGeometryTest, FitsTheFreeAreaAndKeepsTheWantedSizeWhereItFits) {
    struct Case {
        const char* name;
        QRect available;
        QMargins frame;
        QRect expected;
    };
    const QSize wanted(1280, 800);
    // Expected rectangles exclude the frame. With margins 1, 20, 1, 1 on 1920x1080, 1918x1059 is
    // left, so x is 1 + (1918 - 1280) / 2 = 320 and y is 20 + (1059 - 800) / 2 = 149, rounded
    // down.
    const Case cases[] = {
        // Room enough: the wanted size, centred.
        {"1920x1080", QRect(0, 0, 1920, 1080), {}, QRect(320, 140, 1280, 800)},
        {"1920x1080 with a frame", QRect(0, 0, 1920, 1080), QMargins(1, 20, 1, 1), QRect(320, 149, 1280, 800)},
        {"exactly 1280x800", QRect(0, 0, 1280, 800), {}, QRect(0, 0, 1280, 800)},
        // Too low: the whole height, the wanted width.
        {"1280x720", QRect(0, 0, 1280, 720), {}, QRect(0, 0, 1280, 720)},
        {"1280x720 with a frame", QRect(0, 0, 1280, 720), QMargins(1, 20, 1, 1), QRect(1, 20, 1278, 699)},
        {"1366x768 under a 32-pixel panel", QRect(0, 32, 1366, 736), {}, QRect(43, 32, 1280, 736)},
        // Too narrow and too low.
        {"1024x600", QRect(0, 0, 1024, 600), {}, QRect(0, 0, 1024, 600)},
        // A second screen to the right.
        {"1280x720 at x 1920", QRect(1920, 0, 1280, 720), {}, QRect(1920, 0, 1280, 720)},
        // No usable area: the wanted size.
        {"empty area", QRect(), {}, QRect(0, 0, 1280, 800)},
        {"frame larger than the area", QRect(0, 0, 30, 30), QMargins(20, 20, 20, 20), QRect(0, 0, 1280, 800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitFirstWindow(wanted, c.available, c.frame), c.expected);
    }
}

TEST(FirstWindowGeometryTest, TheFirstWindowLiesInsideItsScreensFreeArea) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    QWidget window;
    placeFirstWindow(&window);
    EXPECT_TRUE(available.contains(window.geometry())) << window.geometry().width() << "x" << window.geometry().height();
    // boundedTo takes the smaller width and the smaller height separately, so the test holds on
    // any screen size.
    EXPECT_EQ(window.geometry().size(), kFirstWindowSize.boundedTo(available.size()));
    window.show();
    refitShownWindow(&window);
    // frameGeometry includes the title bar and borders, which the window system adds only once the
    // window is shown.
    EXPECT_TRUE(available.contains(window.frameGeometry()));
}

}  // namespace
}  // namespace veyra
