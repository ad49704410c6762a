#include "app/game_client.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <QWindow>

#include "app/error_hook.h"
#include "app/my_app.h"
#include "app/route_table.h"
#include "app/first_window_geometry.h"
#include "app/window_fullscreen.h"
#include "async/detach.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/stack_trace.h"
#include "feedback/vfx_controller.h"
#include "feedback/vfx_database.h"
#include "rules/card_data_check.h"
#include "services/app_mode_config.h"
#include "services/asset_bundle.h"
#include "services/before_exit.h"
#include "services/card_loader_service.h"
#include "services/console_socket_loader.h"
#include "services/database_helper.h"
#include "services/database_initializer.h"
#include "services/launch_config.h"
#include "services/localization.h"
#include "services/management_log_client.h"
#include "services/ui_settings.h"
#include "ui/screens/title/splash_screen.h"

namespace veyra {
namespace {

// Console lines.
constexpr const char* kAppModeLine = "App mode: ";
constexpr const char* kFullscreenEnabled = "Fullscreen mode enabled";
constexpr const char* kFailedToConnect = "Failed to connect to Management GUI: ";
constexpr const char* kInitializingDatabase = "Initializing database...";
constexpr const char* kDatabaseComplete = "Database initialization complete";
constexpr const char* kDatabaseFailed = "ERROR: Database initialization failed: ";
constexpr const char* kLoadingUiSettings = "Loading UI settings...";
constexpr const char* kUiSettingsLoaded = "UI settings loaded";
constexpr const char* kUiSettingsFailed = "ERROR: Failed to load UI settings: ";
constexpr const char* kInitializingVfx = "Initializing VFX database...";
constexpr const char* kVfxInitialized = "VFX database initialized: ";
constexpr const char* kVfxEffects = " effects";
constexpr const char* kVfxFailed = "ERROR: VFX database initialization failed: ";
constexpr const char* kStartingApp = "Starting Desktop app...";
constexpr const char* kAppStarted = "Desktop app started";
constexpr const char* kFatalStartingApp = "FATAL ERROR starting app: ";
constexpr const char* kStackTrace = "Stack trace: ";
constexpr const char* kReceivedCommand = "Received command from Management GUI: ";
constexpr const char* kExecutingStop = "Executing stop command...";
constexpr const char* kExitingGracefully = "Exiting gracefully...";
constexpr const char* kHotReload = "Hot reload triggered via Management GUI";
constexpr const char* kHotRestart = "Hot restart requested via Management GUI";

// Messages logged to the management console.
constexpr const char* kLogStarted = "Desktop Game Client started";
constexpr const char* kLogDatabaseInitialized = "Database initialized successfully";
constexpr const char* kLogDatabaseFailed = "Database initialization failed: ";
constexpr const char* kLogUiSettingsLoaded = "UI settings loaded";
constexpr const char* kLogUiSettingsFailed = "Failed to load UI settings: ";
constexpr const char* kLogVfxInitialized = "VFX database initialized: ";
constexpr const char* kLogVfxEffectsLoaded = " effects loaded";
constexpr const char* kLogVfxFailed = "VFX database initialization failed: ";
constexpr const char* kLogStartingUi = "Starting Desktop UI";
constexpr const char* kLogUiStarted = "Desktop UI started successfully";
constexpr const char* kLogFatal = "FATAL: Failed to start app: ";
constexpr const char* kLogReceivedCommand = "Received command: ";
constexpr const char* kLogShuttingDown = "Shutting down via Management GUI command";
constexpr const char* kLogHotReload = "Hot reload triggered";
constexpr const char* kLogHotRestart = "Hot restart requested";
constexpr const char* kLogRestart = "Full restart requested via Management GUI";

// Commands.
constexpr const char* kStop = "stop";
constexpr const char* kHotReloadCommand = "hot_reload";
constexpr const char* kHotRestartCommand = "hot_restart";
constexpr const char* kRestartCommand = "restart";

constexpr std::chrono::milliseconds kStopExitDelay{100};
// The console's module loads a little after the window has painted its first
// frame (the display server then still copies the frame in and shows it, on
// the same cores), or, if no frame came (a window that is never exposed), once
// the options' longest wait after the showing has passed.
constexpr std::chrono::milliseconds kConsoleLoadAfterFirstFrame{250};

// Calls `then` from the event loop once `window` has been exposed and has
// handled that exposure (a widget window paints its first frame while
// handling it); then the filter goes.
class AfterFirstExposure : public QObject {
public:
    AfterFirstExposure(QWindow* window, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        if (window->isExposed()) {
            done();
            return;
        }
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            done();
        }
        return false;
    }

private:
    void done() {
        QTimer::singleShot(0, this, [this] {
            auto then = std::move(then_);
            deleteLater();
            if (then) then();
        });
    }
    std::function<void()> then_;
};

void print(const std::string& message) { Log::write(GameClient::kComponent, message); }
void logInfo(const std::string& message) { Log::forward(LogLevel::info, message); }
void logError(const std::string& message) { Log::forward(LogLevel::error, message); }

// Prints a guarded step's failure with its trace and logs it at "error".
void reportStepFailure(const char* printed, const char* logged, const std::exception_ptr& error) {
    const std::string text = describeError(error);
    print(printed + text);
    print(kStackTrace + currentStackTrace());
    logError(logged + text);
}

// Loads the visual-effect catalogue, then starts the process-wide controller's
// clean-up; answers the number of effects.
QCoro::Task<std::size_t> loadVisualEffects() {
    VfxDatabase& database = VfxDatabase::instance();
    co_await database.initialize();
    vfxController().initialize();
    co_return database.allVfx().size();
}
// Opens, migrates and fills the local database.
QCoro::Task<> initializeLocalDatabase() {
    // The card validation also checks effect values as the rules read them.
    CardLoaderService::setCardDataCheck(&cardDataProblems);
    DatabaseInitializer initializer(DatabaseHelper::instance());
    initializer.initialize();
    co_return;
}

}  // namespace

GameClient::Options::Options()
    : fullscreenAtStart(LaunchConfig::fullscreenAtStart()),
      initialRoute(RouteTable::initialRoute()),
      initializeDatabase(initializeLocalDatabase),
      initializeVfx(loadVisualEffects),
      exitApp(&GameClient::exitApplication) {}

GameClient::GameClient(Options options) : options_(std::move(options)) {
    if (auto* app = QCoreApplication::instance()) {
        auto alive = alive_;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this, alive] {
            if (*alive) beforeQuit();
        });
    }
    if (!options_.settings) options_.settings = &UISettings::instance();
    if (!options_.pacer) options_.pacer = &Pacer::global();
    if (!options_.clock) options_.clock = &Clock::system();
    if (!options_.bundle) options_.bundle = &AssetBundle::game();
}

GameClient::~GameClient() {
    windowPicture_.stopAndWait();
    // A connection attempt still waiting for its module goes on.
    releaseConsoleLoad();
    *alive_ = false;
    if (client_) Log::clearForwarder();
    options_.settings->setWindowSwitch(nullptr);
}

void GameClient::exitApplication(int code) { QCoreApplication::exit(code); }

void GameClient::beforeQuit() {
    if (quitWorkDone_) return;
    quitWorkDone_ = true;
    if (client_ && client_->isConnected() && !stoppedSent_) {
        stoppedSent_ = true;
        client_->sendStatus("stopped");
    }
    BeforeExit::runAll();
    Log::flush();
}

QCoro::Task<> GameClient::main() {
    // Steps 1 to 5 have no handler of their own: a failure ends start-up.
    if (options_.installErrorHook) ErrorHook::install();
    if (!QCoreApplication::instance()) throw std::runtime_error("the application object does not exist");
    AppModeConfig::initialize();
    print(kAppModeLine + AppModeConfig::displayName());
    co_await initializeWindowManager();
    if (options_.fullscreenAtStart) {
        print(kFullscreenEnabled);
        setFullScreen();
    }
    Localization::instance().initialize(*options_.bundle);

    connectManagementConsole();
    co_await initializeDatabaseStep();
    loadUiSettingsStep();
    co_await initializeVfxStep();
    startApp();
}

QCoro::Task<> GameClient::initializeWindowManager() {
    window_ = std::make_unique<QWidget>();
    // The first window fits the screen's free area: a 1280x720 screen gets
    // the whole menu, the version line included.
    placeFirstWindow(window_.get());
    // A window that starts full screen takes its size only once shown.
    if (!options_.fullscreenAtStart) warmWindowPicture();
    co_return;
}

namespace {

// The window's picture where it is an image in this process's memory.
const QImage* windowPictureOf(QWidget* window) {
    QBackingStore* store = window->backingStore();
    if (!store) return nullptr;
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    return static_cast<const QImage*>(device);
}

}  // namespace

void GameClient::warmWindowPicture() {
    QWidget* window = window_.get();
    // The window's picture is made with the window; its first paint writes
    // all of it. Made now at the window's size, it is kept by that paint.
    window->winId();
    if (QBackingStore* store = window->backingStore()) store->resize(window->size());
    const QImage* picture = windowPictureOf(window);
    if (!picture) return;
    // Nothing paints before the window is shown, and startApp() ends the
    // warm-up before showing it.
    warmedPicture_ = picture->constBits();
    windowPicture_.start(warmedPicture_, static_cast<std::size_t>(picture->sizeInBytes()));
}

void GameClient::endWindowPictureWarmup() {
    // The first paint writes every page of the picture: those the warm-up
    // did not come to are brought in here, at a quarter of what the paint
    // would pay for them, unless the picture has been made anew meanwhile.
    const QImage* picture = windowPictureOf(window_.get());
    if (picture && warmedPicture_ && picture->constBits() == warmedPicture_)
        windowPicture_.stopAndBringInTheRest();
    else
        windowPicture_.stopAndWait();
}

void GameClient::setFullScreen() { setWindowFullScreen(window_.get(), true); }

void GameClient::connectManagementConsole() {
    client_ = std::make_unique<ManagementLogClient>(kServiceId, kServiceName, 0, options_.managementPort);
    client_->setTimings(ManagementLogClient::kPingInterval, options_.reconnectDelay);
    client_->setOnCommand([this](const std::string& command) { handleCommand(command); });
    ManagementLogClient* client = client_.get();
    auto backlog = std::make_shared<ConsoleBacklog>();
    backlog_ = backlog;
    Log::setForwarder([client, backlog](LogLevel level, const std::string& message) {
        if (backlog->holding) {
            backlog->lines.emplace_back(static_cast<int>(level), message);
            return;
        }
        client->log(level == LogLevel::error ? "error" : "info", message);
    });
    // The module's load (tens of milliseconds of the dynamic loader's work
    // on a thread of its own) would share the cores with the first frame,
    // which nothing of the console is wanted for: the attempt starts now, its
    // load once the window has painted (see startApp()).
    ConsoleSocketLoader::standard().hold();
    consoleLoadHeld_ = true;
    detach(connectInBackground(), kComponent);
}

void GameClient::releaseConsoleLoad() {
    if (!consoleLoadHeld_) return;
    consoleLoadHeld_ = false;
    ConsoleSocketLoader::standard().release();
}

QCoro::Task<> GameClient::connectInBackground() {
    auto alive = alive_;
    auto backlog = backlog_;
    std::exception_ptr failure;
    try {
        co_await client_->connect();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) co_return;
    backlog->holding = false;
    auto held = std::move(backlog->lines);
    backlog->lines.clear();
    if (failure) {
        print(kFailedToConnect + describeError(failure));
        co_return;
    }
    // Lines sent while no console is connected are dropped, as always.
    logInfo(kLogStarted);
    logInfo(kAppModeLine + AppModeConfig::displayName());
    if (options_.fullscreenAtStart) logInfo(kFullscreenEnabled);
    for (auto& [level, message] : held) Log::forward(static_cast<LogLevel>(level), message);
}

QCoro::Task<> GameClient::initializeDatabaseStep() {
    std::exception_ptr failure;
    unreadableSavedData_.reset();
    try {
        print(kInitializingDatabase);
        co_await options_.initializeDatabase();
        logInfo(kLogDatabaseInitialized);
        print(kDatabaseComplete);
    } catch (const SavedDataUnreadable& e) {
        unreadableSavedData_ = e.path();
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) reportStepFailure(kDatabaseFailed, kLogDatabaseFailed, failure);
}

QCoro::Task<> GameClient::splashStartWait(const ScreenServices& services, LifetimeToken token) {
    co_await SplashScreen::pacedStartWait(services, token);
    if (!unreadableSavedData_) co_return;
    // Asked again after the person has read it: the file may have been put
    // right meanwhile.
    if (unreadableSavedDataShown_) co_await initializeDatabaseStep();
    token.check();
    if (!unreadableSavedData_) co_return;
    unreadableSavedDataShown_ = true;
    throw std::runtime_error(savedDataUnreadableText(*unreadableSavedData_));
}

void GameClient::loadUiSettingsStep() {
    try {
        print(kLoadingUiSettings);
        QWidget* window = window_.get();
        options_.settings->setWindowSwitch([window](bool on) { setWindowFullScreen(window, on); });
        options_.settings->load();
        logInfo(kLogUiSettingsLoaded);
        print(kUiSettingsLoaded);
    } catch (...) {
        reportStepFailure(kUiSettingsFailed, kLogUiSettingsFailed, std::current_exception());
    }
}

QCoro::Task<> GameClient::initializeVfxStep() {
    std::exception_ptr failure;
    try {
        print(kInitializingVfx);
        const std::size_t count = co_await options_.initializeVfx();
        logInfo(kLogVfxInitialized + std::to_string(count) + kLogVfxEffectsLoaded);
        print(kVfxInitialized + std::to_string(count) + kVfxEffects);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) reportStepFailure(kVfxFailed, kLogVfxFailed, failure);
}

void GameClient::startApp() {
    try {
        print(kStartingApp);
        logInfo(kLogStartingUi);
        app_ = new MyApp(window_.get(), *options_.settings, *options_.pacer, *options_.clock, options_.initialRoute,
                         [this](const ScreenServices& services, LifetimeToken token) {
                             return splashStartWait(services, std::move(token));
                         });
        endWindowPictureWarmup();
        window_->show();
        if (consoleLoadHeld_) {
            auto alive = alive_;
            const auto release = [this, alive] {
                if (*alive) releaseConsoleLoad();
            };
            if (QWindow* shown = window_->windowHandle()) {
                new AfterFirstExposure(shown, [window = window_.get(), release] {
                    QTimer::singleShot(kConsoleLoadAfterFirstFrame, window, release);
                });
            }
            QTimer::singleShot(options_.consoleLoadWaitAtMost, window_.get(), release);
        }
        // Only a shown window knows its frame, and the window manager may
        // report it a little later; the frame counts too.
        for (const int delayMs : {0, 300}) {
            QTimer::singleShot(delayMs, window_.get(), [window = window_.get()] { refitShownWindow(window); });
        }
        print(kAppStarted);
        logInfo(kLogUiStarted);
    } catch (...) {
        reportStepFailure(kFatalStartingApp, kLogFatal, std::current_exception());
        throw;
    }
}

void GameClient::handleCommand(const std::string& command) {
    print(kReceivedCommand + command);
    logInfo(kLogReceivedCommand + command);
    if (command == kStop) {
        print(kExecutingStop);
        logInfo(kLogShuttingDown);
        if (client_) {
            stoppedSent_ = true;
            client_->sendStatus("stopped");
            detach(client_->disconnect(), kComponent);
        }
        auto alive = alive_;
        options_.pacer->schedule(kStopExitDelay, [this, alive] {
            if (!*alive) return;
            print(kExitingGracefully);
            options_.exitApp(0);
        });
    } else if (command == kHotReloadCommand) {
        print(kHotReload);
        logInfo(kLogHotReload);
    } else if (command == kHotRestartCommand) {
        print(kHotRestart);
        logInfo(kLogHotRestart);
    } else if (command == kRestartCommand) {
        logInfo(kLogRestart);
    }
}

}  // namespace veyra
