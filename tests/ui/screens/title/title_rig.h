#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/log.h"
#include "screen_fixture/settle.h"
#include "services/app_mode_config.h"
#include "services/asset_bundle.h"
#include "services/localization.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "ui/navigator.h"
#include "ui/placeholder_screen.h"
#include "ui/screen_services.h"
#include "ui/screens/title/main_menu_screen.h"
#include "ui/screens/title/splash_screen.h"

namespace veyra {

// The title screens in a shown window on virtual time: a manual pacer bound
// to a fake clock, settings over a temporary store, the game's translations,
// a navigator whose routes are the title screens and placeholders for the
// rest, lines forwarded to the management console, and a game-mode opener
// the test answers.
struct TitleRig {
    using Forwarded = std::pair<LogLevel, std::string>;

    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    QTemporaryDir settingsDir;
    UISettings settings;
    ScreenServices::GameModeOpener opener;
    ScreenServices services;
    QWidget window;
    Navigator* navigator;
    std::vector<Forwarded> forwarded;
    // The arguments of the other routes pushed, in order.
    std::vector<RouteArgument> arguments;
    AppMode savedMode = AppModeConfig::current();

    explicit TitleRig(AppMode mode = AppMode::debug, QSize size = {1280, 720},
                      ScreenServices::GameModeOpener gameModeOpener = {})
        : services(settings, pacer, clock,
                   [this](QWidget* parent, bool isDemo) { return opener(parent, isDemo); }),
          navigator(new Navigator(
              [this](const std::string& name, const RouteArgument& argument) -> QWidget* {
                  if (name == SplashScreen::kRoute) return new SplashScreen(services);
                  if (name == MainMenuScreen::kRoute) return new MainMenuScreen(services);
                  arguments.push_back(argument);
                  const QString route = QString::fromStdString(name);
                  return new PlaceholderScreen(services, route, route);
              },
              &window)) {
        opener = gameModeOpener ? std::move(gameModeOpener) : ScreenServices::GameModeOpener(
                                                                  ScreenServices::allRandomGameMode);
        AppModeConfig::setCurrent(mode);
        if (!Localization::instance().isInitialized()) Localization::instance().initialize(AssetBundle::game());
        pacer.bindClock(&clock);
        const QString path = settingsDir.filePath("preferences.ini");
        settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
        settings.setPacer(pacer);
        navigator->setTimeSources(clock, pacer);
        Log::setForwarder([this](LogLevel level, const std::string& message) { forwarded.emplace_back(level, message); });
        window.resize(size);
        navigator->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
    }

    ~TitleRig() {
        Log::clearForwarder();
        delete navigator;
        settle();
        pacer.bindClock(nullptr);
        AppModeConfig::setCurrent(savedMode);
    }

    // Virtual time: every wait due within the span runs in due order, the
    // event loop between them.
    void advance(std::chrono::milliseconds span) {
        settle();
        pacer.advance(span);
        settle();
    }

    // The forwarded messages alone, in order.
    std::vector<std::string> forwardedMessages() const {
        std::vector<std::string> out;
        for (const auto& [level, message] : forwarded) out.push_back(message);
        return out;
    }

    template <class T>
    QList<T*> all() const {
        return window.findChildren<T*>();
    }

    template <class T = QWidget>
    T* find(const char* objectName) const {
        return window.findChild<T*>(QString::fromUtf8(objectName));
    }

    // The picture of the whole window at this moment.
    QImage picture() { return window.grab().toImage(); }

    static void click(QWidget* widget, QPoint at = {}) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
    }
};

}  // namespace veyra
