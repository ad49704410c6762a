#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace veyra {

class AssetBundle;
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
        // The database step; the default opens and migrates the local database.
        std::function<QCoro::Task<>()> initializeDatabase;
        // The visual-effect step; answers the number of effect definitions.
        std::function<QCoro::Task<std::size_t>()> initializeVfx;
        // Ends the process; the default runs the before-exit work first.
        std::function<void(int code)> exitApp;
        // Client timings (tests shorten them).
        std::chrono::milliseconds reconnectDelay{5'000};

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
    static void exitAfterSaving(int code);

private:
    QCoro::Task<> initializeWindowManager();
    void setFullScreen();
    QCoro::Task<> connectManagementConsole();
    QCoro::Task<> initializeDatabaseStep();
    void loadUiSettingsStep();
    QCoro::Task<> initializeVfxStep();
    void startApp();

    Options options_;
    std::unique_ptr<QWidget> window_;
    MyApp* app_ = nullptr;
    std::unique_ptr<ManagementLogClient> client_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace veyra
