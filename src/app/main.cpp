#include <QFileInfo>
#include <qcoro/qcorotask.h>

#include "app/game_application.h"
#include "app/game_client.h"
#include "app/page_warmup.h"
#include "app/platform_warmup.h"
#include "async/detach.h"
#include "async/pacer.h"
#include "base/log.h"
#include "base/stack_trace.h"
#include "services/animation_config.h"

namespace {

constexpr const char* kStartupFailed = "Start-up failed: ";

// `failed` is set when start-up fails; a failure while the event loop runs
// also ends it.
QCoro::Task<> startUp(veyra::GameClient& client, bool& failed) {
    try {
        co_await client.main();
    } catch (...) {
        veyra::Log::write(veyra::GameClient::kComponent,
                          kStartupFailed + veyra::describeError(std::current_exception()));
        failed = true;
        QCoreApplication::exit(1);
    }
}

// Qt's accessibility bridge asks for the session bus as the first window
// shows, and the window waits for the answer. Where no bus can be found (none
// named, none in the user's runtime folder) the D-Bus library forks a
// launcher to start a bus of its own, on which no assistive technology
// listens: the first frame would wait for nothing. An address that does not
// exist makes the bridge give up at once.
void skipSessionBusLaunch() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"))) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/no-session-bus");
}

// A little more than the splash's first frame allocates on the main thread
// (its pictures, sprites and canvases: about 6 MB). More costs the warm-up's
// thread time that start-up, sharing the cores, then waits for.
constexpr std::size_t kFirstFrameHeap = 8u << 20;

}  // namespace

int main(int argc, char** argv) {
    skipSessionBusLaunch();
    // The heap the first frame's pictures and sprites are made in is brought
    // in by a thread of its own while start-up runs.
    veyra::HeapWarmup warmup(kFirstFrameHeap);
    veyra::GameApplication app(argc, argv);
    // The session bus and the system's font list are asked for on a thread
    // of their own while start-up runs, before the window and the splash's
    // first text wait for them.
    veyra::PlatformWarmup platform;
    QApplication::setOrganizationName(QStringLiteral("VeyraQuellum"));
    QApplication::setApplicationName(QStringLiteral("Veyra Quellum"));
    // Scaled waits of the game follow the animation speed setting.
    veyra::Pacer::global().setSpeedFactor([] { return veyra::AnimationConfig::instance().speedMultiplier(); });
    veyra::GameClient client;
    // Start-up begins at once rather than on the first turn of the event loop,
    // so the window is asked for before the loop's own first work. What it
    // awaits goes on from the loop; a failure before the loop runs ends the
    // program here, a later one ends the loop.
    bool failed = false;
    veyra::detach(startUp(client, failed), veyra::GameClient::kComponent);
    if (failed) return 1;
    // The window is shown; its first frame is painted from the loop.
    warmup.release();
    return app.exec();
}
