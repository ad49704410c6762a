/*
 * Drives the whole client from the splash through the menu to its screens and back, with real key
 * and mouse events but virtual time. SetUp prepares clean folders and fills the options, each test
 * then creates the client and runs its main task, and the helpers work on whichever screen the
 * navigator shows. Time moves through advance, so the waits in the tests are exact and do not
 * depend on the machine's speed. The app mode, the log forwarder and Qt's test mode are shared by
 * the whole process and have to be put back.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <typeinfo>

#include "app/game_client.h"
#include "app/my_app.h"
#include "app/route_table.h"
#include "async/pacer.h"
#include "async/run_task.h"
#include "base/clock.h"
#include "base/log.h"
#include "screen_fixture/settle.h"
#include "services/app_mode_config.h"
#include "services/directory_asset_bundle.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/widgets/toggle_switch.h"
#include "ui/navigator.h"
#include "ui/screens/settings/settings_screen.h"
#include "ui/screens/title/main_menu_screen.h"
#include "ui/screens/title/splash_screen.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// The whole program from a fresh start, on virtual time: the real start-up
// (database step included) in test folders, then a person at the keyboard
// and the mouse.
class TitleClickThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the folders are removed: in test mode writableLocation gives Qt's
        // separate test folders, and without it the loop would delete the user's real data.
        QStandardPaths::setTestModeEnabled(true);
        for (auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation,
                              QStandardPaths::GenericDataLocation, QStandardPaths::AppConfigLocation}) {
            QDir(QStandardPaths::writableLocation(location)).removeRecursively();
        }
        pacer.bindClock(&clock);
        const QString path = dir.filePath("prefs.ini");
        settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
        settings.setPacer(pacer);
        options.fullscreenAtStart = false;
        options.installErrorHook = false;
        options.initialRoute = "/splash";
        options.bundle = &bundle;
        options.settings = &settings;
        options.pacer = &pacer;
        options.clock = &clock;
        options.managementPort = 1;  // nobody listens: the game runs without a console
        // A request to exit does nothing here, so it cannot end the test program.
        options.exitApp = [](int) {};
    }
    void TearDown() override {
        pacer.bindClock(nullptr);
        // The first test switches modes, so the mode read when the fixture was built is put back
        // for the tests that follow.
        AppModeConfig::setCurrent(savedMode);
        QStandardPaths::setTestModeEnabled(false);
    }

    void advance(std::chrono::milliseconds span) {
        // Settles on both sides of the move: work already waiting is handled before time passes,
        // and what the new time sets off is handled before the caller looks at the screen.
        settle();
        pacer.advance(span);
        settle();
    }
    Navigator* navigator() const { return client->app()->navigator(); }
    QWidget* current() const { return navigator()->currentWidget(); }
    // The key goes to the native window rather than to a chosen widget, so Qt delivers it along
    // its usual path, as for a real key press.
    void key(int code) { QTest::keyClick(client->window()->windowHandle(), static_cast<Qt::Key>(code)); }
    // Looks inside the current screen alone, so a button elsewhere in the window is not found. A
    // failed ASSERT leaves just this helper; the calling test goes on.
    void clickNamed(const char* name) {
        auto* widget = current()->findChild<QWidget*>(QString::fromUtf8(name));
        ASSERT_NE(widget, nullptr) << name;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        settle();
    }

    // From a splash just shown to the menu: a key too early does nothing.
    void splashToMenu() {
        auto* splash = dynamic_cast<SplashScreen*>(current());
        ASSERT_NE(splash, nullptr);
        // The key at 1000 ms is ignored and the one at 1500 ms starts the exit. The menu is the
        // current route 600 ms later, and after another 1000 ms it is the one route left, so the
        // splash was replaced and not covered.
        advance(1000ms);
        key(Qt::Key_Space);
        EXPECT_FALSE(splash->exiting());
        advance(500ms);
        key(Qt::Key_Space);
        EXPECT_TRUE(splash->exiting());
        advance(600ms);
        EXPECT_EQ(navigator()->currentRoute(), "/main-menu");
        advance(1000ms);
        ASSERT_NE(dynamic_cast<MainMenuScreen*>(current()), nullptr);
        EXPECT_EQ(navigator()->count(), 1);
        advance(1800ms);  // the entry
    }

    // Each entry of the mode reaches its screen and comes back.
    void everyEntry(AppMode mode) {
        SCOPED_TRACE(appModeText(mode));
        std::vector<std::pair<std::string, std::string>> entries;  // button, route
        // An entry without a route of its own is expected to end on /debug-gameplay.
        for (const MenuEntry& entry : MainMenuScreen::entriesFor(mode))
            entries.emplace_back(entry.objectName, entry.route.value_or("/debug-gameplay"));
        // Debug mode has three more buttons that entriesFor does not list, so they are added by
        // hand.
        if (mode == AppMode::debug) {
            entries.emplace_back(MainMenuScreen::kDebugGameplayButton, "/debug-gameplay");
            entries.emplace_back(MainMenuScreen::kAiVsAiButton, "/ai-vs-ai");
            entries.emplace_back(MainMenuScreen::kScenariosButton, "/scenario-test");
        }
        // Kept to check after each return that the same menu object is showing again, not a newly
        // built one.
        auto* menu = current();
        for (const auto& [button, route] : entries) {
            SCOPED_TRACE(button);
            clickNamed(button.c_str());
            advance(100ms);
            // The dialog entry, where the dialog is shown, is accepted with its defaults.
            if (auto* start = client->window()->findChild<QAbstractButton*>("startGameButton")) {
                QTest::mouseClick(start, Qt::LeftButton);
                advance(100ms);
            }
            EXPECT_EQ(navigator()->currentRoute(), route);
            // A second screen is built from the same route just to compare classes. typeid on the
            // dereferenced pointers gives the real class of each object, and it would throw on a
            // null one, hence the check before it.
            std::unique_ptr<QWidget> expected(RouteTable::build(client->app()->services(), route));
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(typeid(*current()), typeid(*expected));
            advance(2000ms);  // a match host's loading page
            clickNamed(kBackButtonName);
            advance(100ms);
            EXPECT_EQ(current(), menu);
        }
    }

    // The options point to the clock, pacer, bundle and settings, so those are declared before the
    // client and outlive it even when a failed ASSERT skips the reset at a test's end.
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    QTemporaryDir dir;
    DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    UISettings settings;
    GameClient::Options options;
    std::unique_ptr<GameClient> client;
    AppMode savedMode = AppModeConfig::current();
};

TEST_F(TitleClickThroughTest, FromTheSplashThroughEveryEntryOfEveryModeAndBackToTheStars) {
    LogCapture capture;
    client = std::make_unique<GameClient>(options);
    runTask(client->main());
    ASSERT_NE(client->app(), nullptr);
    QApplication::setActiveWindow(client->window());
    ASSERT_EQ(navigator()->currentRoute(), "/splash");

    const AppMode built = AppModeConfig::current();
    splashToMenu();
    everyEntry(built);
    for (AppMode mode : {AppMode::debug, AppMode::demo, AppMode::release}) {
        // The mode the program started in was walked through above. If that was debug, the loop
        // goes on with demo and then release.
        if (mode == built) continue;
        AppModeConfig::setCurrent(mode);
        // Building the app again under the new mode puts it back on the splash, which splashToMenu
        // requires.
        client->app()->build();
        settle();
        splashToMenu();
        everyEntry(mode);
    }

    clickNamed(MainMenuScreen::kReturnToStarsButton);
    advance(400ms);
    advance(1000ms);
    EXPECT_EQ(navigator()->routes(), std::vector<std::string>{"/splash"});
    EXPECT_EQ(navigator()->count(), 1);
    EXPECT_NE(dynamic_cast<SplashScreen*>(current()), nullptr);
    // Counts over the whole window, so a splash left behind by an earlier round would show up
    // here.
    EXPECT_EQ(client->window()->findChildren<SplashScreen*>().size(), 1);
    client.reset();
    settle();
}

TEST_F(TitleClickThroughTest, F11OnTheSettingsPageMovesItsSwitchWithOneMoreLine) {
    LogCapture capture;
    client = std::make_unique<GameClient>(options);
    runTask(client->main());
    QApplication::setActiveWindow(client->window());
    splashToMenu();
    clickNamed("menuButton_settings");
    advance(100ms);
    auto* page = dynamic_cast<SettingsScreen*>(current());
    ASSERT_NE(page, nullptr);
    std::vector<std::string> forwarded;
    // Set once the page is open, so the count below covers what F11 causes and not the opening of
    // the page. The forwarder writes to a local vector and has to be cleared before the test
    // returns.
    Log::setForwarder([&forwarded](LogLevel, const std::string& message) { forwarded.push_back(message); });

    key(Qt::Key_F11);
    advance(200ms);
    EXPECT_TRUE(settings.isFullscreen());
    EXPECT_TRUE(page->isFullscreen());
    // One key press has to reach the stored setting, the page, its switch and the tile's icon,
    // which now offers the way out of full screen.
    EXPECT_TRUE(page->findChild<ToggleSwitch*>(SettingsScreen::kFullscreenSwitch)->isOn());
    EXPECT_EQ(page->tile(SettingsScreen::kFullscreenTile)->look().icon, IconId::fullscreenExit);
    EXPECT_EQ(std::count(forwarded.begin(), forwarded.end(), SettingsScreen::kDisplayed), 1);

    key(Qt::Key_F11);
    advance(200ms);
    EXPECT_FALSE(page->findChild<ToggleSwitch*>(SettingsScreen::kFullscreenSwitch)->isOn());
    // Cleared before the client goes, so lines logged while it closes are not forwarded to the
    // vector.
    Log::clearForwarder();
    client.reset();
    settle();
}

}  // namespace
}  // namespace veyra
