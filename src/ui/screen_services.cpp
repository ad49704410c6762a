/*
 * Binds the two services and the clock by reference and moves the opener in; the default
 * constructor delegates with the process-wide instances and leaves the opener empty.
 */
#include "ui/screen_services.h"

#include "async/pacer.h"
#include "base/clock.h"
#include "services/ui_settings.h"

namespace veyra {

ScreenServices::ScreenServices() : ScreenServices(UISettings::instance(), Pacer::global(), Clock::system()) {}

ScreenServices::ScreenServices(UISettings& settingsIn, const Pacer& pacerIn, const Clock& clockIn,
                               GameModeOpener opener)
    : settings(settingsIn),
      pacer(pacerIn),
      clock(clockIn),
      openGameModeDialog(std::move(opener)) {}

QCoro::Task<std::optional<GameModeSelection>> ScreenServices::allRandomGameMode(QWidget* /*parent*/,
                                                                                bool /*isDemo*/) {
    // The optional returned here holds a default-built selection, so the caller reads it as a
    // choice made, not as a dismissal.
    co_return GameModeSelection{};
}

}  // namespace veyra
