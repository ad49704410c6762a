#include <qcoro/qcorotask.h>

#include "app/game_application.h"
#include "app/game_client.h"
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

}  // namespace

int main(int argc, char** argv) {
    veyra::GameApplication app(argc, argv);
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
    return app.exec();
}
