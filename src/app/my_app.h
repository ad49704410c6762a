#pragma once

#include <string>

#include <QWidget>

namespace veyra {

class FullscreenHandler;
class Navigator;
class Pacer;
class UISettings;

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

    // `window` is the top-level window the app fills.
    MyApp(QWidget* window, UISettings& settings, const Pacer& pacer, std::string initialRoute);

    // Logs its lines and (re)builds the navigator and the fullscreen handler.
    void build();

    Navigator* navigator() const { return navigator_; }
    FullscreenHandler* fullscreenHandler() const { return fullscreenHandler_; }

private:
    UISettings* settings_;
    const Pacer* pacer_;
    std::string initialRoute_;
    Navigator* navigator_ = nullptr;
    FullscreenHandler* fullscreenHandler_ = nullptr;
};

}  // namespace veyra
