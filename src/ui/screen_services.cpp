#include "ui/screen_services.h"

#include "async/pacer.h"
#include "base/clock.h"
#include "services/ui_settings.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"

namespace veyra {

ScreenServices::ScreenServices() : ScreenServices(UISettings::instance(), Pacer::global(), Clock::system()) {}

ScreenServices::ScreenServices(UISettings& settingsIn, const Pacer& pacerIn, const Clock& clockIn,
                               GameModeOpener opener)
    : settings(settingsIn),
      pacer(pacerIn),
      clock(clockIn),
      openGameModeDialog(opener ? std::move(opener) : GameModeOpener([&settingsIn](QWidget* parent, bool isDemo) {
          return GameModeDialog::show(parent, isDemo, settingsIn);
      })) {}

QCoro::Task<std::optional<GameModeSelection>> ScreenServices::allRandomGameMode(QWidget* /*parent*/,
                                                                                bool /*isDemo*/) {
    co_return GameModeSelection{};
}

}  // namespace veyra
