/*
 * Runs the game client's start-up, command handling and exit inside the test process. The fixture
 * fills one GameClient::Options with its own settings, pacer, clock, asset bundle and exit
 * function; a test changes what it needs, builds a client and runs main() to its end. Work that
 * goes on after main(), such as connecting to the console or loading a screen, is awaited with
 * spinUntil. Results are read from captured log lines, the navigator's current widget and, in the
 * console fixture, the messages a fake console received.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTcpServer>
#include <QTest>
#include <QTemporaryDir>
#include <QWindow>

#include "app/error_hook.h"
#include "app/game_client.h"
#include "app/my_app.h"
#include "async/pacer.h"
#include "async/run_task.h"
#include "base/clock.h"
#include "base/log.h"
#include "services/app_mode_config.h"
#include "services/before_exit.h"
#include "services/launch_config.h"
#include "services/console_socket_loader.h"
#include "services/damaged_save.h"
#include "services/database_helper.h"
#include "services/database_initializer.h"
#include "services/directory_asset_bundle.h"
#include "services/fake_console.h"
#include "services/management_log_client.h"
#include "services/ui_settings.h"
#include "ui/screens/hosts/debug_gameplay_screen.h"
#include "ui/screens/hosts/gameplay_screen.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/navigator.h"
#include "ui/screens/title/splash_screen.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::spinUntil;

// Keeps the order of the captured lines and drops those of other components, so tests can compare
// a whole sequence for one prefix.
std::vector<std::string> linesOf(const LogCapture& capture, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : capture.lines())
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

// The display name of the mode this build was configured with.
std::string configuredModeName() { return AppModeConfig::displayName(AppModeConfig::parse(VEYRA_APP_MODE)); }

// The co_return makes this a coroutine that finishes without waiting, so start-up passes the
// database step at once.
QCoro::Task<> readyDatabase() { co_return; }

// The co_return after the throw is never reached, but it makes the function a coroutine: the
// exception is then kept in the task and surfaces where start-up awaits it, not at the call.
QCoro::Task<> failingDatabase() {
    throw std::runtime_error("disk full");
    co_return;
}

// Shared set-up for client tests. The options hold plain pointers to the members below, so a
// client must not outlive the fixture; the tests keep theirs as locals of the test body.
class GameClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = dir.filePath("prefs.ini");
        settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
        settings.setPacer(pacer);
        options.fullscreenAtStart = false;
        // The error hook acts on the whole process, so it stays out of these tests; ErrorHookTest
        // installs and removes it itself.
        options.installErrorHook = false;
        options.initialRoute = "/splash";
        options.bundle = &bundle;
        options.settings = &settings;
        options.pacer = &pacer;
        options.clock = &clock;
        // Connections to this port are refused, so by default a client finds no console. Tests
        // that need one replace the port before they build the client.
        options.managementPort = noConsole.port();
        options.reconnectDelay = 100ms;
        options.initializeDatabase = readyDatabase;
        // Records the exit code in place of ending the process, after running the registered save
        // callbacks, so a test can check both.
        options.exitApp = [this](int code) {
            BeforeExit::runAll();
            exitCodes.push_back(code);
        };
    }

    // A database and card-version store of the test's own, which the match
    // hosts the client builds read while it lives, on the test's pacer and clock.
    struct OwnHostWorld {
        DatabaseHelper database;
        PreferencesStore cardVersions;
        // Declared last so that it is destroyed first: the override ends before the database and
        // store it points to are gone.
        std::unique_ptr<MatchHostServices::ScopedOverride> useThem;
    };
    std::unique_ptr<OwnHostWorld> ownHostWorld() {
        // The braces build both stores in place inside the heap object. The override starts as
        // null because it needs their addresses, which exist only afterwards.
        auto world = std::unique_ptr<OwnHostWorld>(new OwnHostWorld{
            DatabaseHelper(dir.filePath("databases").toStdString(), bundle, clock),
            PreferencesStore(dir.filePath("cards.ini")), nullptr});
        MatchHostServices hostServices;
        // These pointers stay valid when the unique_ptr is returned, since only the pointer moves
        // and the object stays where it is.
        hostServices.database = &world->database;
        hostServices.cardVersionStore = &world->cardVersions;
        hostServices.controller.pacer = &pacer;
        hostServices.controller.clock = &clock;
        world->useThem = std::make_unique<MatchHostServices::ScopedOverride>(hostServices);
        return world;
    }

    test_support::RefusingPort noConsole;
    // Waits on this pacer pass at once, so delays in start-up cost the tests no real time.
    Pacer pacer{Pacer::Mode::instant};
    FakeClock clock;
    // Declared before the settings, so the directory is removed only after they are destroyed.
    QTemporaryDir dir;
    DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    UISettings settings;
    GameClient::Options options;
    std::vector<int> exitCodes;
};

// Compares the full list of start-up lines, so a missing, extra or reordered step fails. The
// refused connection is checked separately because it is reported under another prefix and may
// come after main() has returned.
TEST_F(GameClientTest, StartsUpInOrderWithoutAConsole) {
    LogCapture capture;
    GameClient client(options);
    runTask(client.main());
    EXPECT_EQ(linesOf(capture, "[GameClient]"), (std::vector<std::string>{
                                                    "[GameClient] App mode: " + configuredModeName(),
                                                    "[GameClient] Initializing database...",
                                                    "[GameClient] Database initialization complete",
                                                    "[GameClient] Loading UI settings...",
                                                    "[GameClient] UI settings loaded",
                                                    "[GameClient] Initializing VFX database...",
                                                    "[GameClient] VFX database initialized: 73 effects",
                                                    "[GameClient] Starting Desktop app...",
                                                    "[GameClient] Building MyApp widget",
                                                    "[GameClient] Desktop app started",
                                                }));
    // The refusal arrives through the event loop, so it has to be awaited.
    ASSERT_TRUE(spinUntil([&] { return capture.containsSubstring("[ManagementLogClient] Failed to connect: "); }));
    ASSERT_NE(client.managementLogClient(), nullptr);
    EXPECT_TRUE(client.managementLogClient()->reconnectPending());
    EXPECT_EQ(client.managementLogClient()->managementPort(), options.managementPort);
    EXPECT_EQ(client.managementLogClient()->host(), "127.0.0.1");

    ASSERT_NE(client.window(), nullptr);
    EXPECT_TRUE(client.window()->isVisible());
    EXPECT_EQ(client.window()->windowTitle(), "Veyra Quellum");
    EXPECT_FALSE(client.window()->isFullScreen());
    ASSERT_NE(client.app(), nullptr);
    EXPECT_EQ(client.app()->navigator()->currentRoute(), "/splash");
    auto* splash = dynamic_cast<SplashScreen*>(client.app()->navigator()->currentWidget());
    // Addresses are compared rather than values: a screen holding an equal copy, or a service of
    // its own, would fail.
    ASSERT_NE(splash, nullptr);
    // The screens get the services start-up was given.
    EXPECT_EQ(&splash->services().settings, &settings);
    EXPECT_EQ(&splash->services().pacer, &pacer);
    EXPECT_EQ(&splash->services().clock, &clock);

    // Empties the capture so that the comparison after the rebuild sees only the lines the rebuild
    // wrote.
    capture.clear();
    client.app()->build();  // a rebuild logs again and opens the launch route afresh
    // The launch route's splash starts again too.
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"[GameClient] Building MyApp widget",
                                                         "[SplashScreen] Splash screen initializing"}));
    // A single entry shows that the rebuild replaced the route stack and did not put a second
    // splash on top of the first.
    EXPECT_EQ(client.app()->navigator()->routes(), std::vector<std::string>{"/splash"});
}

// A throwing database step costs two lines, the error and its stack trace, in place of the
// completion line; loading the settings follows directly.
TEST_F(GameClientTest, AFailingDatabaseLetsStartUpGoOn) {
    options.initializeDatabase = failingDatabase;
    std::vector<std::string> logged;
    LogCapture capture;
    GameClient client(options);
    runTask(client.main());
    const auto lines = linesOf(capture, "[GameClient]");
    // Five lines are needed for the fixed indexes 1 to 4 below; a shorter list must stop the test
    // before they are read.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "[GameClient] Initializing database...");
    EXPECT_EQ(lines[2], "[GameClient] ERROR: Database initialization failed: disk full");
    // Only the prefix is compared, because the text of the trace depends on the build and the
    // machine.
    EXPECT_EQ(lines[3].rfind("[GameClient] Stack trace: ", 0), 0u);
    EXPECT_EQ(lines[4], "[GameClient] Loading UI settings...");
    EXPECT_EQ(lines.back(), "[GameClient] Desktop app started");
}

// Covers the two sources of fullscreen apart from each other: first the stored preference with the
// start option off, then the start option with an empty store.
TEST_F(GameClientTest, StoredFullscreenAndTheBuildSettingSwitchTheWindow) {
    {
        // The inner block closes this store after writing, before the client opens the same file.
        PreferencesStore store(dir.filePath("prefs.ini"));
        store.writeBool(UISettings::kFullscreenKey, true);
        store.sync();
    }
    GameClient client(options);
    runTask(client.main());
    EXPECT_TRUE(client.window()->isFullScreen());

    options.fullscreenAtStart = true;
    UISettings fresh;
    // Points at a file that was never written, so the preference stored above cannot be what makes
    // the second window fullscreen.
    fresh.setStoreOpener([this] { return std::make_unique<PreferencesStore>(dir.filePath("none.ini")); });
    options.settings = &fresh;
    LogCapture capture;
    GameClient other(options);
    runTask(other.main());
    // Index 1 is the line straight after the app mode, so the switch must be logged before the
    // database step begins.
    EXPECT_EQ(linesOf(capture, "[GameClient]").at(1), "[GameClient] Fullscreen mode enabled");
    EXPECT_TRUE(other.window()->isFullScreen());
}

TEST_F(GameClientTest, DebugLaunchRouteOpensWithoutASelection) {
    // The match it starts reads a database of the test's own.
    const auto world = ownHostWorld();
    // The world is created before the client and so destroyed after it, which keeps the override
    // in force for as long as the client's screens exist.
    options.initialRoute = "/debug-gameplay";
    GameClient client(options);
    runTask(client.main());
    auto* screen = dynamic_cast<DebugGameplayScreen*>(client.app()->navigator()->currentWidget());
    ASSERT_NE(screen, nullptr);
    // Opened as the launch route, the screen was pushed by no earlier page that could hand it a
    // selection.
    EXPECT_FALSE(screen->selection().has_value());
}

TEST_F(GameClientTest, GameplayLaunchRouteShowsTheStandaloneScreen) {
    // A first run: the database of the test's own holds no saved deck yet.
    const auto world = ownHostWorld();
    options.initialRoute = "/gameplay";
    GameClient client(options);
    runTask(client.main());
    auto* screen = dynamic_cast<GameplayScreen*>(client.app()->navigator()->currentWidget());
    ASSERT_NE(screen, nullptr);
    // main() returns while the screen may still be loading, so the page can be judged only after
    // loading ends.
    ASSERT_TRUE(spinUntil([&] { return !screen->isLoading(); }));
    EXPECT_EQ(screen->currentPage()->objectName(), "errorPage");
    EXPECT_EQ(screen->errorText(),
              QString("Failed to initialize game: Exception: No decks available. Please create a deck first."));
}

// Being a coroutine, it keeps an exception from initialize() in the task, as failingDatabase does.
// Both pointers are copied into the coroutine, but the objects behind them must live until it
// finishes.
QCoro::Task<> initializeDatabaseOver(DatabaseHelper* database, PreferencesStore* cardVersions) {
    DatabaseInitializer(*database, cardVersions).initialize();
    co_return;
}

// The start over a save cut short, a deck saved in it: the title screen's
// start fails in the game's words, naming the file; its "Retry" runs the
// database step again, and once the file is put right the start goes on.
// Neither the start, the retries nor the pages that read the saved data write
// to the damaged file.
TEST_F(GameClientTest, ACutShortSaveIsToldOnTheTitleScreenAndLeftAsItIs) {
    // The damaged file is made under the same "databases" directory that ownHostWorld() gives its
    // DatabaseHelper, so the client opens this very file.
    const std::string path = test_support::makeDamagedSave(dir.filePath("databases").toStdString(), bundle,
                                                           dir.filePath("damaged_cards.ini").toStdString());
    // The reference copy for every later comparison, taken before the client can touch the file.
    const std::string bytes = test_support::fileBytes(path);
    const auto world = ownHostWorld();
    // A plain lambda that forwards its captures as arguments. Were it a coroutine itself, its
    // captures would be reached through the lambda object, which would then have to outlive the
    // task.
    options.initializeDatabase = [database = &world->database, versions = &world->cardVersions] {
        return initializeDatabaseOver(database, versions);
    };
    const QString told = QString::fromStdString(
        "Something went wrong: The saved data could not be read (saved decks, story progress and achievements, the "
        "card catalogue). The file is left as it is: " + path);
    LogCapture capture;
    GameClient client(options);
    runTask(client.main());
    EXPECT_TRUE(capture.contains("[GameClient] ERROR: Database initialization failed: Cannot open database " + path +
                                 ": database disk image is malformed"));
    auto* splash = dynamic_cast<SplashScreen*>(client.app()->navigator()->currentWidget());
    ASSERT_NE(splash, nullptr);
    // The dialog on show (a layer over the window), none while the start runs.
    const auto dialog = [window = client.window()]() -> QWidget* {
        // A layer that has been closed may still be a child of the window, so the name alone is
        // not enough and visibility picks the one on show.
        for (auto* layer : window->findChildren<QWidget*>(SplashScreen::kErrorDialog))
            if (layer->isVisible()) return layer;
        return nullptr;
    };
    // Counts how often the database step has begun since the capture started, which tells a real
    // retry from a dialog that merely opened again.
    const auto databaseSteps = [&capture] { return linesOf(capture, "[GameClient] Initializing database...").size(); };

    // Each round judges the dialog left by the run before it and then clicks Retry. Round 1 sees
    // the start's failure and round 2 the first retry's; the click in round 2 causes a third
    // failure, whose dialog is awaited after the loop.
    for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt == 1 ? "the start" : "retry");
        // Including ready() ends the wait at once if the start wrongly succeeds; the next check
        // then fails without running into the time limit.
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr || splash->ready(); }));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->findChild<PlainLabel*>("errorContent")->text(), told);
        EXPECT_FALSE(splash->ready());
        EXPECT_EQ(databaseSteps(), attempt);
        EXPECT_EQ(test_support::fileBytes(path), bytes);
        QTest::mouseClick(dialog()->findChild<QAbstractButton*>(SplashScreen::kRetryButton), Qt::LeftButton);
        // The old dialog must be gone first, or the next round would take it for the result of the
        // new attempt.
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    }
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(test_support::fileBytes(path), bytes);

    // The pages that read the saved data say so in their own words.
    for (const char* route : {"/gameplay", "/debug-gameplay"}) {
        SCOPED_TRACE(route);
        client.app()->navigator()->push(route);
        // The current widget and its error page are looked up afresh on each pass, and either may
        // still be null while the route is opening.
        ASSERT_TRUE(spinUntil([&] {
            auto* page = client.app()->navigator()->currentWidget();
            return page && page->findChild<QWidget*>("errorPage") && page->findChild<QWidget*>("errorPage")->isVisible();
        }));
        EXPECT_EQ(test_support::fileBytes(path), bytes);
        client.app()->navigator()->pop();
        // Waits for the splash to be current again, so that the next route opens from it and its
        // dialog can be used for the last Retry.
        ASSERT_TRUE(spinUntil([&] { return client.app()->navigator()->currentWidget() == splash; }));
    }

    // The person puts a good copy in its place: Retry lets the start go on.
    QTemporaryDir good;
    // The good save is built in a directory of its own, so nothing writes to the damaged path
    // until the copy below.
    const std::string copy = test_support::makeSave(good.filePath("databases").toStdString(), bundle,
                                                    good.filePath("cards.ini").toStdString());
    // overwrite_existing is required because the damaged file is still there, and copy_file
    // reports an error for an existing target by default.
    std::filesystem::copy_file(copy, path, std::filesystem::copy_options::overwrite_existing);
    // Clicks the dialog left open since the third failure; the same client and splash carry on,
    // with no new start of the program.
    QTest::mouseClick(dialog()->findChild<QAbstractButton*>(SplashScreen::kRetryButton), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return splash->ready(); }));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(capture.contains("[GameClient] Database initialization complete"));
}

// The same fixture with a console that answers. It adds a listening FakeConsole and reads back
// what the client sent to it.
class GameClientConsoleTest : public GameClientTest {
protected:
    void SetUp() override {
        // The base set-up must come first, since it writes the refusing port into the options and
        // would otherwise undo the console's port.
        GameClientTest::SetUp();
        ASSERT_TRUE(console.listen());
        options.managementPort = console.port();
    }

    // Returns the texts in the order the console lists them, so a comparison also checks the order
    // of sending.
    std::vector<std::string> loggedMessages() const {
        std::vector<std::string> out;
        for (const Json& m : console.ofType("log")) out.push_back(m["message"].get<std::string>());
        return out;
    }

    test_support::FakeConsole console;
};

// The connection is made while start-up is already running, yet the list begins with its first
// message, so messages logged before the console is connected must reach it as well.
TEST_F(GameClientConsoleTest, RegistersAndLogsEveryStep) {
    GameClient client(options);
    runTask(client.main());
    // The splash's own lines come in too: its start wait passes at once on the instant pacer.
    ASSERT_TRUE(spinUntil([&] { return loggedMessages().size() >= 12; }));
    EXPECT_EQ(console.ofType("register").at(0)["service_id"], "desktop_game_client");
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{
                                    "Desktop Game Client started",
                                    "App mode: " + configuredModeName(),
                                    "Database initialized successfully",
                                    "UI settings loaded",
                                    "VFX database initialized: 73 effects loaded",
                                    "Starting Desktop UI",
                                    "Building app UI with routes",
                                    "Launch setting: " + launchSettingText(LaunchConfig::current()),
                                    "App mode: " + configuredModeName(),
                                    "Splash screen initializing",
                                    "Desktop UI started successfully",
                                    "Initialization complete, ready for input",
                                }));
    for (const Json& m : console.ofType("log")) EXPECT_EQ(m["level"], "info");
}

// Follows a stop command from the socket to the exit: the registered work is saved once, the exit
// code is 0, and the console is told before the connection is given up.
TEST_F(GameClientConsoleTest, StopSavesPendingWorkAndExits) {
    std::vector<std::string> saved;
    // The registry is shared by the whole process and the callback refers to a local variable, so
    // it is removed by name before the test ends.
    BeforeExit::add("test_progress", [&] { saved.push_back("progress"); });
    GameClient client(options);
    runTask(client.main());
    // Start-up does not wait for the console; the command comes once it is connected.
    ASSERT_TRUE(spinUntil([&] { return client.managementLogClient()->isConnected(); }));
    // Started only now, so the start-up lines stay out of the exact comparison below.
    LogCapture capture;
    console.sendText(R"({"type":"command","command":"stop"})");
    ASSERT_TRUE(spinUntil([&] { return !exitCodes.empty(); }));
    BeforeExit::remove("test_progress");
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_EQ(saved, std::vector<std::string>{"progress"});
    EXPECT_EQ(linesOf(capture, "[GameClient]"), (std::vector<std::string>{
                                                    "[GameClient] Received command from Management GUI: stop",
                                                    "[GameClient] Executing stop command...",
                                                    "[GameClient] Exiting gracefully...",
                                                }));
    // The client reports its status more than once on this path, and each report must say
    // "stopped".
    ASSERT_TRUE(spinUntil([&] { return console.ofType("status").size() >= 2; }));
    for (const Json& status : console.ofType("status")) EXPECT_EQ(status["status"], "stopped");
    const auto logged = loggedMessages();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Shutting down via Management GUI command"), logged.end());
    // Reconnecting has to be off after a stop, or the client would try to reach the console again
    // while it is shutting down.
    EXPECT_FALSE(client.managementLogClient()->autoReconnect());
}

// The main proof is that runTask returns at all: if start-up awaited the handshake, it would hang
// here.
TEST_F(GameClientTest, StartUpNeverWaitsForAConsoleThatDoesNotAnswer) {
    // Accepts the connection but never completes the handshake.
    QTcpServer silent;
    // Port 0 lets the system choose a free port, which serverPort() then reports.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    options.managementPort = silent.serverPort();
    GameClient client(options);
    runTask(client.main());
    ASSERT_NE(client.app(), nullptr);
    EXPECT_TRUE(client.window()->isVisible());
    EXPECT_FALSE(client.managementLogClient()->isConnected());
}

TEST_F(GameClientConsoleTest, TheConsoleModuleLoadsOnlyOnceTheWindowHasPaintedItsFirstFrame) {
    // The attempt starts in order with start-up; its module's load waits for
    // the shown window's first exposure (or, without one, the longest wait).
    // That wait is pushed far out here, so the release can only come from the
    // exposure, however slowly a loaded machine paints the first frame.
    options.consoleLoadWaitAtMost = std::chrono::hours(1);
    GameClient client(options);
    runTask(client.main());
    ASSERT_TRUE(client.window()->isVisible());
    // Visible does not yet mean painted: show() has been called, but the exposure that releases
    // the load comes through the event loop, which runs in the wait below.
    EXPECT_TRUE(ConsoleSocketLoader::standard().isHeld());
    ASSERT_TRUE(spinUntil([] { return !ConsoleSocketLoader::standard().isHeld(); }));
    EXPECT_TRUE(client.window()->windowHandle()->isExposed());
    // Shows that the held attempt goes on to connect after the release and is not dropped.
    ASSERT_TRUE(spinUntil([&] { return client.managementLogClient()->isConnected(); }));
}

// An exit can reach beforeQuit() more than once, for example by closing the window and then
// quitting. The second call must neither save again nor send a second "stopped".
TEST_F(GameClientConsoleTest, EveryNormalExitSavesAndSaysStoppedOnce) {
    std::vector<std::string> saved;
    BeforeExit::add("test_progress", [&] { saved.push_back("progress"); });
    GameClient client(options);
    runTask(client.main());
    ASSERT_TRUE(spinUntil([&] { return client.managementLogClient()->isConnected(); }));
    // What closing the window or quitting reaches through aboutToQuit.
    client.beforeQuit();
    client.beforeQuit();
    BeforeExit::remove("test_progress");
    EXPECT_EQ(saved, std::vector<std::string>{"progress"});
    // The report travels over the socket, so the first "stopped" is awaited before the reports are
    // counted.
    ASSERT_TRUE(spinUntil([&] {
        for (const Json& status : console.ofType("status"))
            if (status["status"] == "stopped") return true;
        return false;
    }));
    int stopped = 0;
    // The comparison yields true or false, which adds 1 or 0 to the count.
    for (const Json& status : console.ofType("status")) stopped += status["status"] == "stopped";
    EXPECT_EQ(stopped, 1);
}

// Calls handleCommand() directly, without main(), so neither a window nor a console connection is
// involved.
TEST_F(GameClientTest, OtherCommandsOnlyPrintAndLog) {
    // On a manual pacer a scheduled exit would run only when time is moved on
    // below, so the check after it needs no real time to pass.
    Pacer manual{Pacer::Mode::manual};
    options.pacer = &manual;
    GameClient client(options);
    std::vector<std::string> logged;
    // Takes the place of whatever receives forwarded messages, so that printed lines and forwarded
    // ones can be compared separately for each command.
    Log::setForwarder([&](LogLevel, const std::string& m) { logged.push_back(m); });
    // "STOP" in capitals gets only the two receipt lines, which shows that commands are matched by
    // exact case and that an unknown one does nothing more.
    const struct {
        const char* command;
        std::vector<std::string> lines;
        std::vector<std::string> logged;
    } cases[] = {
        {"hot_reload",
         {"[GameClient] Received command from Management GUI: hot_reload",
          "[GameClient] Hot reload triggered via Management GUI"},
         {"Received command: hot_reload", "Hot reload triggered"}},
        {"hot_restart",
         {"[GameClient] Received command from Management GUI: hot_restart",
          "[GameClient] Hot restart requested via Management GUI"},
         {"Received command: hot_restart", "Hot restart requested"}},
        {"restart",
         {"[GameClient] Received command from Management GUI: restart"},
         {"Received command: restart", "Full restart requested via Management GUI"}},
        {"STOP", {"[GameClient] Received command from Management GUI: STOP"}, {"Received command: STOP"}},
    };
    for (const auto& c : cases) {
        // A fresh capture and an emptied list for each command keep one case's lines out of the
        // next.
        LogCapture capture;
        logged.clear();
        client.handleCommand(c.command);
        EXPECT_EQ(capture.lines(), c.lines) << c.command;
        EXPECT_EQ(logged, c.logged) << c.command;
    }
    // Moves time far enough for an exit scheduled by one of the commands to fall due; none may
    // have been scheduled.
    manual.advance(std::chrono::seconds(10));
    EXPECT_TRUE(exitCodes.empty());
    // The forwarder refers to the local list, so it must be taken out before the list is
    // destroyed.
    Log::clearForwarder();
}

// A toolkit warning becomes an error line with a stack trace and one forwarded error. The debug
// message must add no captured line, which is why exactly two are expected.
TEST(ErrorHookTest, ReportsToolkitWarningsAndPassesThemOn) {
    std::vector<std::string> logged;
    Log::setForwarder([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::error) logged.push_back(m);
    });
    ErrorHook::install();
    LogCapture capture;
    qWarning("layout overflow");
    qDebug("just chatter");
    // The hook and the forwarder both act on the whole process, so both are removed before the
    // results are checked; a failing check then cannot leave them in place for later tests.
    ErrorHook::uninstall();
    Log::clearForwarder();
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "[GameClient] DESKTOP ERROR: layout overflow");
    EXPECT_EQ(capture.lines()[1].rfind("[GameClient] Stack trace: ", 0), 0u);
    EXPECT_EQ(logged, std::vector<std::string>{"Desktop error: layout overflow"});
}

}  // namespace
}  // namespace veyra
