#pragma once

#include <string>

#include <QWidget>

#include "ui/screen_services.h"
#include "ui/screens/title/splash_screen.h"

namespace veyra {

class FullscreenHandler;
class Navigator;

// The root view: sets the window's title and the dark theme, holds the
// navigator that opens on the launch route, and wraps everything in the
// fullscreen handler.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "GameClient";
    static constexpr const char* kBuilding = "Building MyApp widget";
    static constexpr const char* kBuildingLogged = "Building app UI with routes";
    static constexpr const char* kLaunchSetting = "Launch setting: ";
    static constexpr const char* kAppMode = "App mode: ";
    static constexpr const char* kTitleKey = "app.title";

    // `window` is the top-level window the app fills. The screens get the
    // settings, pacer and clock given here; a splash opened by its route
    // waits with `splashWait` when one is given.
    MyApp(QWidget* window, UISettings& settings, const Pacer& pacer, const Clock& clock, std::string initialRoute,
          SplashScreen::StartWait splashWait = {});

    // Logs its lines and (re)builds the navigator and the fullscreen handler.
    void build();

    Navigator* navigator() const { return navigator_; }
    FullscreenHandler* fullscreenHandler() const { return fullscreenHandler_; }
    const ScreenServices& services() const { return services_; }

private:
    ScreenServices services_;
    std::string initialRoute_;
    SplashScreen::StartWait splashWait_;
    Navigator* navigator_ = nullptr;
    FullscreenHandler* fullscreenHandler_ = nullptr;
};

}  // namespace veyra
