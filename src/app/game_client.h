#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>
#include <qcoro/qcorotask.h>

#include "app/page_warmup.h"
#include "async/match_lifetime.h"
#include "ui/screen_services.h"

namespace veyra {

class AssetBundle;
class Clock;
class ManagementLogClient;
class MyApp;
class Pacer;
class UISettings;

// The program's start-up: brings the process-wide services up one after
// another and then shows the root view. Also answers the management console's
// commands.
class GameClient {
public:
    static constexpr const char* kComponent = "GameClient";
    static constexpr const char* kServiceId = "desktop_game_client";
    static constexpr const char* kServiceName = "Desktop Game Client";
    static constexpr int kManagementPort = 9000;

    // What start-up works with. The defaults are the game's own; tests replace
    // the steps that reach outside the process.
    struct Options {
        bool fullscreenAtStart;
        int managementPort = kManagementPort;
        bool installErrorHook = true;
        std::string initialRoute;
        AssetBundle* bundle = nullptr;     // the game's bundle
        UISettings* settings = nullptr;    // the process-wide settings
        const Pacer* pacer = nullptr;      // the game's pacer
        const Clock* clock = nullptr;      // the system clock
        // The database step; the default opens and migrates the local database.
        std::function<QCoro::Task<>()> initializeDatabase;
        // The visual-effect step; answers the number of effect definitions.
        std::function<QCoro::Task<std::size_t>()> initializeVfx;
        // Ends the event loop. The before-exit work runs from beforeQuit(),
        // which every normal exit reaches.
        std::function<void(int code)> exitApp;
        // Client timings (tests shorten them).
        std::chrono::milliseconds reconnectDelay{5'000};
        // How long after the window is shown the console's module loads at
        // the latest, when no first frame has come by then.
        std::chrono::milliseconds consoleLoadWaitAtMost{1'000};

        Options();
    };

    explicit GameClient(Options options = Options());
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    // Runs start-up. Fails when a step without a handler of its own (1 to 5)
    // fails, or when the app cannot be started.
    QCoro::Task<> main();

    // Acts on one command from the management console.
    void handleCommand(const std::string& command);

    ManagementLogClient* managementLogClient() const { return client_.get(); }
    QWidget* window() const { return window_.get(); }
    MyApp* app() const { return app_; }

    // The default exit: pending work is saved, then the event loop ends with `code`.
    // Ends the event loop with the code; the quit handler does the rest.
    static void exitApplication(int code);

    // The work of every normal exit (window closed, quit, the console's
    // "stop"): sends "stopped" when connected and not yet sent, then runs the
    // before-exit actions. Runs once; connected to the application's aboutToQuit.
    void beforeQuit();

private:
    QCoro::Task<> initializeWindowManager();
    void setFullScreen();
    // Starts connecting in the background: start-up never waits for the console.
    void connectManagementConsole();
    QCoro::Task<> connectInBackground();
    QCoro::Task<> initializeDatabaseStep();
    // The launch splash's wait: its own, then, when the database step found
    // the saved data unreadable, a failed start in the game's words (the
    // splash shows it with its "Retry", which runs the database step again).
    QCoro::Task<> splashStartWait(const ScreenServices& services, LifetimeToken token);
    void loadUiSettingsStep();
    QCoro::Task<> initializeVfxStep();
    void startApp();
    // Makes the window's picture at the window's size and has its pages
    // brought in while start-up goes on.
    void warmWindowPicture();
    // Ends the picture's warm-up before the window shows.
    void endWindowPictureWarmup();
    // Lets the console's module load, held back for the first frame.
    void releaseConsoleLoad();

    Options options_;
    std::unique_ptr<QWidget> window_;
    // Reads the window's picture until the window is shown (ended then, and
    // by the destructor before the window goes). The picture's pixels as they
    // were when it started.
    PageWarmup windowPicture_;
    const uchar* warmedPicture_ = nullptr;
    bool consoleLoadHeld_ = false;
    MyApp* app_ = nullptr;
    std::unique_ptr<ManagementLogClient> client_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Console lines of start-up held back until the first connection attempt
    // settles, so the console still receives start-up in order.
    struct ConsoleBacklog {
        bool holding = true;
        std::vector<std::pair<int, std::string>> lines;
    };
    std::shared_ptr<ConsoleBacklog> backlog_;
    // The file of saved data the database step could not read; none when it
    // was read (or the step failed otherwise).
    std::optional<std::string> unreadableSavedData_;
    bool unreadableSavedDataShown_ = false;
    bool stoppedSent_ = false;
    bool quitWorkDone_ = false;
};

}  // namespace veyra
