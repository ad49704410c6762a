#pragma once

#include <string>
#include <vector>

#include "services/launch_config.h"
#include "ui/navigator.h"
#include "ui/routes.h"
#include "ui/screen_services.h"
#include "ui/screens/title/splash_screen.h"

class QWidget;

namespace veyra {

// Builds the screen for a route name (ui/routes.h), handing it the screen
// services. Nine routes are fixed entries without arguments; "/debug-gameplay"
// is generated on demand with its argument, an optional GameModeSelection
// (absent when none was passed).
class RouteTable {
public:
    // The nine fixed route names, in table order.
    static const std::vector<std::string>& fixedRoutes();

    // A new screen for a fixed route, nullptr for any other name.
    static QWidget* buildFixed(const ScreenServices& services, const std::string& name);
    // The on-demand route: a new screen for "/debug-gameplay", nullptr otherwise.
    // An argument without a GameModeSelection counts as absent.
    static QWidget* generate(const ScreenServices& services, const std::string& name, const RouteArgument& argument);
    // Fixed entries first, then the generator.
    static QWidget* build(const ScreenServices& services, const std::string& name, const RouteArgument& argument = {});
    // The navigator's route factory: build() bound to a copy of `services`.
    // A splash it builds waits with `splashWait` when one is given (start-up
    // hands it the check of what it found), else with its own wait.
    static Navigator::RouteFactory factory(ScreenServices services, SplashScreen::StartWait splashWait = {});

    // The route the program opens on for a launch setting: the splash screen
    // for the default flow, else the setting's own screen.
    static std::string launchRoute(LaunchSetting setting);
    // The route of this build's launch setting.
    static std::string initialRoute();
};

}  // namespace veyra
