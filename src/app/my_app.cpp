/*
 * Places the app's root widget in its window and fills it with a navigator. The constructor lays
 * out the widget without margins and then calls build(), which sets the title and theme, opens the
 * initial route and attaches the fullscreen handler. A later build() replaces both objects and
 * starts again from that same route.
 */
#include "app/my_app.h"

#include <QApplication>
#include <QVBoxLayout>

#include "app/app_theme.h"
#include "app/fullscreen_handler.h"
#include "app/route_table.h"
#include "base/log.h"
#include "services/app_mode_config.h"
#include "services/launch_config.h"
#include "services/localization.h"
#include "ui/navigator.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"

namespace veyra {

MyApp::MyApp(QWidget* window, UISettings& settings, const Pacer& pacer, const Clock& clock, std::string initialRoute,
             SplashScreen::StartWait splashWait)
    : QWidget(window),
      services_(settings, pacer, clock, GameModeDialog::opener(settings)),
      initialRoute_(std::move(initialRoute)),
      splashWait_(std::move(splashWait)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A window that already has a layout keeps it, since a widget can hold only one.
    if (window) {
        auto* windowLayout = window->layout() ? window->layout() : new QVBoxLayout(window);
        windowLayout->setContentsMargins(0, 0, 0, 0);
        windowLayout->addWidget(this);
    }
    build();
}

void MyApp::build() {
    Log::write(kComponent, kBuilding);
    Log::forward(LogLevel::info, kBuildingLogged);
    Log::forward(LogLevel::info, kLaunchSetting + launchSettingText(LaunchConfig::current()));
    Log::forward(LogLevel::info, kAppMode + AppModeConfig::displayName());

    window()->setWindowTitle(QString::fromStdString(Localization::instance().tr(kTitleKey)));
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) applyDarkTheme(*app);

    // Both are null on the first build, where delete does nothing. On a rebuild the old navigator
    // leaves the layout as it is destroyed.
    delete fullscreenHandler_;
    delete navigator_;
    navigator_ = new Navigator(RouteTable::factory(services_, splashWait_), this);
    // Set before the push below, which opens the first screen.
    navigator_->setTimeSources(services_.clock, services_.pacer);
    layout()->addWidget(navigator_);
    navigator_->push(initialRoute_);
    fullscreenHandler_ = new FullscreenHandler(window(), services_.settings, services_.pacer, this);
}

}  // namespace veyra
