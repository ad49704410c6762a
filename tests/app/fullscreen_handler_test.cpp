#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include "app/fullscreen_handler.h"
#include "app/window_fullscreen.h"
#include "async/pacer.h"
#include "async/run_task.h"
#include "screen_fixture/settle.h"
#include "services/ui_settings.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// Window events come from the platform and may take long on a loaded machine:
// waits on them end when their condition holds, or fail after this long.
constexpr int kFullscreenWindowEventLimitMs = 30'000;

// Far beyond every delay the handler and the settings wait on the pacer.
constexpr Pacer::Duration kFullscreenBeyondEveryDelay = 10s;

class FullscreenHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = dir.filePath("prefs.ini");
        settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
        settings.setPacer(pacer);
        settings.setWindowSwitch([this](bool on) { setWindowFullScreen(&window, on); });
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kFullscreenWindowEventLimitMs));
    }

    // Runs every wait of the toggle and every frame request now due on the
    // pacer; real time plays no part.
    void runDueWaits() {
        settle(1);
        pacer.advance(kFullscreenBeyondEveryDelay);
    }

    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        return handler.handleKeyEvent(event);
    }

    Pacer pacer{Pacer::Mode::manual};
    QTemporaryDir dir;
    UISettings settings;
    QWidget window;
    FullscreenHandler handler{&window, settings, pacer};
};

TEST_F(FullscreenHandlerTest, F11TogglesTheWindowFromAnyWidget) {
    auto* child = new QWidget(&window);
    child->setFocusPolicy(Qt::StrongFocus);
    child->show();
    child->setFocus();

    QTest::keyClick(child, Qt::Key_F11);
    runDueWaits();
    EXPECT_TRUE(settings.isFullscreen());
    EXPECT_TRUE(window.isFullScreen());

    QTest::keyClick(&window, Qt::Key_F11, Qt::ShiftModifier);
    runDueWaits();
    EXPECT_FALSE(settings.isFullscreen());
    EXPECT_FALSE(window.isFullScreen());
}

TEST_F(FullscreenHandlerTest, TakesOnlyF11AndAltWithTheMainEnterKey) {
    EXPECT_FALSE(press(Qt::Key_Return));
    EXPECT_FALSE(press(Qt::Key_Return, Qt::ControlModifier));
    EXPECT_FALSE(press(Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier));
    EXPECT_FALSE(press(Qt::Key_F11, Qt::NoModifier, /*autoRepeat=*/true));
    EXPECT_FALSE(press(Qt::Key_F10));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F11, Qt::NoModifier);
    EXPECT_FALSE(handler.handleKeyEvent(release));
    runDueWaits();
    EXPECT_FALSE(settings.isFullscreen());

    EXPECT_TRUE(press(Qt::Key_Return, Qt::AltModifier));
    runDueWaits();
    EXPECT_TRUE(settings.isFullscreen());
}

TEST_F(FullscreenHandlerTest, AsksForThreeFramesPerWindowChangeAfterTheFirstFrame) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler.firstFrameRendered(); }, kFullscreenWindowEventLimitMs));
    setWindowFullScreen(&window, true);
    // The requests fall due 100, 300 and 500 ms after the change, not before.
    pacer.advance(499ms);
    EXPECT_EQ(handler.frameRequests(), 2);
    runDueWaits();
    EXPECT_EQ(handler.frameRequests(), 3);
    setWindowFullScreen(&window, false);
    runDueWaits();
    EXPECT_EQ(handler.frameRequests(), 6);
    window.showMaximized();  // not a fullscreen change
    runDueWaits();
    EXPECT_EQ(handler.frameRequests(), 6);
}

TEST(FullscreenHandlerEarlyTest, WindowChangesBeforeTheFirstFrameAskForNothing) {
    Pacer pacer{Pacer::Mode::manual};
    UISettings settings;
    QWidget window;
    FullscreenHandler handler(&window, settings, pacer);
    setWindowFullScreen(&window, true);  // not shown yet: no frame drawn
    QCoreApplication::processEvents();
    pacer.advance(kFullscreenBeyondEveryDelay);
    EXPECT_FALSE(handler.firstFrameRendered());
    EXPECT_EQ(handler.frameRequests(), 0);
}

}  // namespace
}  // namespace veyra
