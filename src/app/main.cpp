#include <QTimer>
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

QCoro::Task<> startUp(veyra::GameClient& client) {
    try {
        co_await client.main();
    } catch (...) {
        veyra::Log::write(veyra::GameClient::kComponent,
                          kStartupFailed + veyra::describeError(std::current_exception()));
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
    // Start-up runs on the event loop, so a failure can end it.
    QTimer::singleShot(0, [&client] { veyra::detach(startUp(client), veyra::GameClient::kComponent); });
    return app.exec();
}
