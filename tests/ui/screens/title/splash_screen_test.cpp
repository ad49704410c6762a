/*
 * Takes the splash screen through its life in steps of time the tests choose: the start wait, the
 * prompt, the input that begins the exit, the fade, and the menu that follows. A typical test has
 * the rig push a splash into a navigator, advances 1500 ms until it accepts input, then sends a
 * click or key and reads back routes, forwarded messages, opacities or grabbed pixels. Other tests
 * build a bare splash on the rig's services and ask it directly. The lifetime tests close the
 * screen midway, and count the shared sprites at the moment it is deleted.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <cstddef>
#include <optional>
#include <stdexcept>

#include "title_rig.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/screens/title/star_field_canvas.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// A splash shown in the rig's navigator, with a fixed sky and, when given,
// its own start wait.
struct SplashRig : TitleRig {
    // Turns null when the screen is deleted after leaving the navigator, so a test can ask
    // isNull() where a plain pointer would dangle.
    QPointer<SplashScreen> splash;

    // The base rig is complete before this body runs, so the splash can be built from its
    // services. The start wait is already running when the constructor returns. An empty `wait`
    // leaves the splash its usual one.
    explicit SplashRig(AppMode mode = AppMode::release, SplashScreen::StartWait wait = {}, QSize size = {640, 360})
        : TitleRig(mode, size) {
        splash = new SplashScreen(services, nullptr, 7, std::move(wait));
        navigator->push(splash, SplashScreen::kRoute);
        settle();
    }

    // Near-white pixels within a band of the splash: text shows there.
    int brightPixels(QRect band) {
        const QImage image = splash->grab().toImage();
        int count = 0;
        // QRect's bottom() and right() are the last row and column inside it, hence <=: a band at
        // y 252 of height 14 covers rows 252 to 265. The band must lie within the splash.
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The sum must pass 540 of 765, an average above 180 a channel: grey 181 gives 543
                // and counts, grey 180 does not, and neither does pure yellow with 510.
                if (c.red() + c.green() + c.blue() > 540) ++count;
            }
        return count;
    }
};

TEST(SplashScreenTest, OnlyAKeyDownThatIsNoFullscreenKeyCountsOnceReady) {
    struct Case {
        const char* name;
        bool afterWait;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        bool handled;
    };
    const std::vector<Case> cases = {
        {"letter before the wait", false, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, false, false},
        {"F11", true, QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, false, false},
        {"Alt with the main Enter", true, QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier, false, false},
        {"Alt with the keypad Enter", true, QEvent::KeyPress, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier,
         false, true},
        {"plain Enter", true, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, true},
        {"Alt with a letter", true, QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, false, true},
        {"Alt alone", true, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, false, false},
        {"Shift alone", true, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false, false},
        {"key-up", true, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, false, false},
        {"repeat", true, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A handled key begins the exit for good, so each case gets a fresh rig and splash. The
        // splash is declared second and so destroyed first, while the services it refers to still
        // exist.
        TitleRig rig(AppMode::release);
        SplashScreen splash(rig.services, nullptr, 1);
        if (c.afterWait) rig.advance(1500ms);
        EXPECT_EQ(splash.ready(), c.afterWait);
        // The event is handed straight to the splash, so this table tests the choice of keys
        // alone, without window or focus.
        const QKeyEvent event(c.type, c.key, c.modifiers, QString(), c.repeat);
        EXPECT_EQ(splash.handleKeyEvent(event), c.handled);
        // A key that counts is both reported as handled and begins the exit; a key that does not
        // count does neither.
        EXPECT_EQ(splash.exiting(), c.handled);
    }
}

TEST(SplashScreenTest, ARealKeyAndAClickOnAnEmptyPartStartTheExit) {
    {
        SplashRig rig;
        // Sent to the window, so the key reaches the splash only through Qt's own delivery to the
        // focused widget. It comes before the wait is over and must be ignored, not remembered.
        QTest::keyClick(rig.window.windowHandle(), Qt::Key_Space);
        EXPECT_FALSE(rig.splash->exiting());
        rig.advance(1500ms);
        EXPECT_TRUE(rig.splash->hasFocus());
        QTest::keyClick(rig.window.windowHandle(), Qt::Key_Space);
        EXPECT_TRUE(rig.splash->exiting());
    }
    {
        // A second rig, because the first splash is already on its way out.
        SplashRig rig;
        TitleRig::click(rig.splash, {5, 5});
        EXPECT_FALSE(rig.splash->exiting());
        rig.advance(1500ms);
        TitleRig::click(rig.splash, {5, 5});
        EXPECT_TRUE(rig.splash->exiting());
    }
}

// The menu must arrive 600 ms after the first input: 100 + 499 ms still shows the splash, and 1 ms
// more shows the menu. Were the exit restarted by the second input at 100 ms, the menu would be
// late; were a second exit begun, there would be another message or another menu.
TEST(SplashScreenTest, InputLeadsToExactlyOneMenuThroughTheFade) {
    SplashRig rig;
    rig.advance(1500ms);
    TitleRig::click(rig.splash);
    rig.advance(100ms);
    QTest::keyClick(rig.window.windowHandle(), Qt::Key_A);  // a second input during the exit
    TitleRig::click(rig.splash);
    // The whole list is compared, so a repeated message or a changed order fails too.
    EXPECT_EQ(rig.forwardedMessages(),
              (std::vector<std::string>{"Splash screen initializing", "Initialization complete, ready for input",
                                        "Input detected, starting exit animation"}));
    rig.advance(499ms);
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/splash"});
    EXPECT_TRUE(rig.all<MainMenuScreen>().empty());
    rig.advance(1ms);
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/main-menu"});
    EXPECT_EQ(rig.all<MainMenuScreen>().size(), 1);
    EXPECT_FALSE(rig.splash.isNull());  // still painted under the arriving menu
    rig.advance(1000ms);
    EXPECT_TRUE(rig.splash.isNull());
    EXPECT_EQ(rig.navigator->count(), 1);
    EXPECT_EQ(rig.all<MainMenuScreen>().size(), 1);
}

TEST(SplashScreenTest, ThePromptFadesInAndTheTextLayerIsGoneSixHundredMillisecondsAfterInput) {
    SplashRig rig(AppMode::release, {}, {640, 360});
    // s = 0.6: logo 72, gaps 14.4 and 38.4, slot 48; the column is centred.
    const QRect promptBand(170, 252, 300, 14);
    const QRect titleBand(100, 160, 440, 22);
    rig.advance(1500ms);
    EXPECT_DOUBLE_EQ(rig.splash->promptOpacity(), 0.0);
    // Counted before the prompt shows, because the sky behind may have bright pixels of its own;
    // the prompt must then add more than 100 to them.
    const int promptBefore = rig.brightPixels(promptBand);
    rig.advance(800ms);
    EXPECT_DOUBLE_EQ(rig.splash->promptOpacity(), 1.0);
    const int promptAfter = rig.brightPixels(promptBand);
    EXPECT_GT(promptAfter, promptBefore + 100);
    EXPECT_GT(rig.brightPixels(titleBand), 200);

    TitleRig::click(rig.splash);
    // The text is still faintly there at 599 ms and wholly gone at 600 ms, so the two checks pin
    // the length of the fade to the millisecond.
    rig.advance(599ms);
    EXPECT_GT(rig.splash->textLayerOpacity(), 0.0);
    rig.advance(1ms);
    EXPECT_DOUBLE_EQ(rig.splash->textLayerOpacity(), 0.0);
    // The splash still exists at this moment, under the arriving menu, so it can be grabbed. The
    // bound is 20 rather than 0 to leave room for bright pixels that are not text.
    EXPECT_LT(rig.brightPixels(titleBand), 20);
    EXPECT_LT(rig.brightPixels(promptBand), 20);
}

TEST(SplashScreenTest, TheVersionCornerShowsTheBadgeInDemoBuildsOnly) {
    const std::vector<std::pair<AppMode, QStringList>> cases = {
        {AppMode::debug, {"v0.1.27-alpha"}},
        {AppMode::demo, {"DEMO", "v0.1.27-alpha"}},
        {AppMode::release, {"v0.1.27-alpha"}},
    };
    // The splash is never shown here: its texts must be right from construction on. The list is
    // compared in order, so the badge comes before the version.
    for (const auto& [mode, texts] : cases) {
        SCOPED_TRACE(appModeText(mode));
        TitleRig rig(mode);
        SplashScreen splash(rig.services, nullptr, 1);
        EXPECT_EQ(splash.versionCorner(), texts);
        EXPECT_EQ(splash.titleText(), "VEYRA QUELLUM");
        EXPECT_EQ(splash.slotText(), "Loading");
    }
}

TEST(SplashScreenTest, AFailedStartShowsTheErrorUntilRetryRunsItAgain) {
    // Declared before the rig and captured by reference, since the splash calls the wait again on
    // retry and the count must still be there.
    int starts = 0;
    SplashScreen::StartWait wait = [&starts](const ScreenServices& services,
                                             LifetimeToken token) -> QCoro::Task<> {
        ++starts;
        // The co_await below makes this lambda a coroutine, so the exception is kept in the task
        // and comes out where the splash awaits it. The capture is used only before that co_await,
        // so nothing needs the closure once the coroutine is suspended.
        if (starts == 1) throw std::runtime_error("disk on fire");
        co_await services.pacer.sleep(SplashScreen::kStartWait, token);
    };
    // In place before the rig, whose constructor already starts the splash.
    LogCapture capture;
    SplashRig rig(AppMode::release, wait);
    rig.advance(10ms);
    EXPECT_TRUE(capture.containsSubstring("[SplashScreen] ERROR: disk on fire\n"));
    ASSERT_FALSE(rig.forwarded.empty());
    EXPECT_EQ(rig.forwarded.back(), (TitleRig::Forwarded{LogLevel::error, "Initialization failed: disk on fire"}));
    auto* dialog = rig.find<ModalLayer>(SplashScreen::kErrorDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(rig.find<PlainLabel>("errorTitle")->text(), "Something went wrong");
    EXPECT_EQ(rig.find<PlainLabel>("errorContent")->text(), "Something went wrong: disk on fire");
    // A failed start is not a finished one: behind the dialog the splash goes on loading and takes
    // no input.
    EXPECT_TRUE(rig.splash->loading());
    EXPECT_FALSE(rig.splash->ready());

    // Neither Escape nor a tap beside the box closes it.
    QTest::keyClick(dialog, Qt::Key_Escape);
    TitleRig::click(dialog, {3, 3});
    settle();
    ASSERT_NE(rig.find<ModalLayer>(SplashScreen::kErrorDialog), nullptr);

    auto* retry = rig.find<QAbstractButton>(SplashScreen::kRetryButton);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), "Retry");
    TitleRig::click(retry);
    settle();
    EXPECT_EQ(rig.find<ModalLayer>(SplashScreen::kErrorDialog), nullptr);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(rig.splash->loading());
    // The second start sleeps its full wait counted from the retry, so the splash needs another
    // 1500 ms before it is ready.
    rig.advance(1500ms);
    EXPECT_TRUE(rig.splash->ready());
}

TEST(SplashLifetimeTest, ClosedDuringTheStartWaitTheTaskTouchesNothing) {
    SplashRig rig;
    rig.advance(500ms);
    rig.navigator->replace("/settings");
    // Runs well past the 1500 ms at which the wait would have ended. A task that went on would add
    // the message that initialization is complete.
    rig.advance(2000ms);
    EXPECT_TRUE(rig.splash.isNull());
    EXPECT_EQ(rig.forwardedMessages(), std::vector<std::string>{"Splash screen initializing"});

    // Destroyed outright while waiting.
    TitleRig loose(AppMode::release);
    auto* splash = new SplashScreen(loose.services, nullptr, 3);
    loose.advance(100ms);
    delete splash;
    loose.advance(2000ms);
    EXPECT_EQ(loose.forwardedMessages(), std::vector<std::string>{"Splash screen initializing"});
}

TEST(SplashLifetimeTest, ClosedDuringTheExitNoMenuOpens) {
    SplashRig rig;
    rig.advance(1500ms);
    TitleRig::click(rig.splash);
    // Halfway through the 600 ms exit; the 1000 ms after the replacement cover the moment the menu
    // would have opened.
    rig.advance(300ms);
    rig.navigator->replace("/settings");
    rig.advance(1000ms);
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/settings"});
    EXPECT_TRUE(rig.all<MainMenuScreen>().empty());
}

// What the sky keeps in the shared caches, read as a splash is deleted
// (after all of it has gone).
struct KeptAtDeletion {
    // Optionals tell a splash that was not deleted (no value) from one that left nothing behind
    // (0).
    std::optional<std::size_t> discSprites;
    std::optional<std::size_t> sprites;
    std::optional<std::size_t> masks;

    void watch(SplashScreen* splash) {
        // QObject emits destroyed from its own destructor, after those of SplashScreen and QWidget
        // have run, so the child widgets are gone by then. The lambda holds `this`, so this object
        // must stay in place until the splash is deleted.
        QObject::connect(splash, &QObject::destroyed, [this] {
            discSprites = starfield::keptDiscSpriteCount();
            sprites = cachedSpriteCount();
            masks = cachedSpriteMaskCount();
        });
    }
};

// The sky's sprites (its stars in a hundred twinkling colours) stay while
// its splash shows, and go with it: the menu and the match after it never
// draw them. A splash shown again makes its own.
TEST(SplashLifetimeTest, TheSkysSpritesGoWithTheSplashAndComeBackWithTheNext) {
    SplashRig rig;
    rig.advance(1500ms);
    for (int frame = 0; frame < 10; ++frame) rig.advance(16ms);
    EXPECT_GT(starfield::keptDiscSpriteCount(), 0u);
    EXPECT_GT(cachedSpriteCount(), 0u);

    KeptAtDeletion kept;
    kept.watch(rig.splash);
    TitleRig::click(rig.splash);
    // 600 ms for the exit and 1000 ms for the menu's arrival, after which the splash is deleted.
    rig.advance(1600ms);
    ASSERT_TRUE(rig.splash.isNull());
    EXPECT_EQ(kept.discSprites, std::optional<std::size_t>(0));
    EXPECT_EQ(kept.sprites, std::optional<std::size_t>(0));
    EXPECT_EQ(kept.masks, std::optional<std::size_t>(0));

    rig.navigator->replace(SplashScreen::kRoute);
    for (int frame = 0; frame < 10; ++frame) rig.advance(16ms);
    EXPECT_GT(starfield::keptDiscSpriteCount(), 0u);
}

// While another splash shows, the one that goes leaves the sprites to it.
TEST(SplashLifetimeTest, ASplashThatGoesLeavesTheSpritesToOneStillShown) {
    SplashRig rig;
    rig.advance(1500ms);
    QPointer<SplashScreen> second = new SplashScreen(rig.services, nullptr, 9);
    // The counts are taken at the deletion itself: read later, they might come from the first
    // splash painting again and hide a release that should not have happened.
    KeptAtDeletion keptBySecond;
    keptBySecond.watch(second);
    rig.navigator->push(second, SplashScreen::kRoute);
    for (int frame = 0; frame < 10; ++frame) rig.advance(16ms);
    rig.navigator->pop();
    rig.advance(100ms);
    ASSERT_TRUE(second.isNull());
    // Checked first because reading an optional without a value is undefined.
    ASSERT_TRUE(keptBySecond.discSprites.has_value());
    EXPECT_GT(*keptBySecond.discSprites, 0u);
    EXPECT_GT(*keptBySecond.sprites, 0u);

    KeptAtDeletion keptByFirst;
    // Now the last splash goes, so this time the caches must end up empty.
    keptByFirst.watch(rig.splash);
    rig.navigator->replace("/settings");
    rig.advance(100ms);
    ASSERT_TRUE(rig.splash.isNull());
    EXPECT_EQ(keptByFirst.discSprites, std::optional<std::size_t>(0));
    EXPECT_EQ(keptByFirst.sprites, std::optional<std::size_t>(0));
}

}  // namespace
}  // namespace veyra
