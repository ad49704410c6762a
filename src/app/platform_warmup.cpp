#include "app/platform_warmup.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>

namespace veyra {

PlatformWarmup::PlatformWarmup() {
    if (!QGuiApplication::instance()) return;
    try {
        worker_ = std::thread([] {
            // The bus first: the window shows a few milliseconds from now,
            // the first text is measured only after the sky is drawn.
            static_cast<void>(QDBusConnection::sessionBus().isConnected());
            static_cast<void>(QFontDatabase::families());
        });
    } catch (...) {
        // No thread: the window and the first text ask for them, as they would.
    }
}

PlatformWarmup::~PlatformWarmup() { finish(); }

void PlatformWarmup::finish() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace veyra
