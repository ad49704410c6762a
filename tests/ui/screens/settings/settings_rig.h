#pragma once

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/log.h"
#include "screen_fixture/settle.h"
#include "services/asset_bundle.h"
#include "services/localization.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "ui/navigator.h"
#include "ui/placeholder_screen.h"
#include "ui/screen_services.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"
#include "ui/screens/settings/online_mode_screen.h"
#include "ui/screens/settings/settings_screen.h"
#include "ui/screens/settings/ui_settings_screen.h"
#include "ui/screens/title/main_menu_screen.h"

namespace veyra {

// The settings pages in a shown window on virtual time: a manual pacer bound
// to a fake clock, settings over a temporary store whose openings are
// counted (and which can be made to fail), a window switch that records or
// throws, the game's translations, lines forwarded to the management
// console, and a navigator with the main menu, the settings pages and
// placeholders for the rest.
struct SettingsRig {
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    QTemporaryDir dir;
    QString storePath = dir.filePath("preferences.ini");
    UISettings settings;
    ScreenServices services{settings, pacer, clock, GameModeDialog::opener(settings)};
    int storeOpenings = 0;
    bool storeFails = false;
    std::vector<bool> windowSwitches;
    bool windowSwitchThrows = false;
    std::vector<std::string> forwarded;
    QWidget window;
    Navigator* navigator;

    explicit SettingsRig(QSize size = {1280, 720})
        : navigator(new Navigator(
              [this](const std::string& name, const RouteArgument&) -> QWidget* {
                  if (name == MainMenuScreen::kRoute) return new MainMenuScreen(services);
                  if (name == SettingsScreen::kRoute) return new SettingsScreen(services);
                  if (name == OnlineModeScreen::kRoute) return new OnlineModeScreen(services);
                  const QString route = QString::fromStdString(name);
                  return new PlaceholderScreen(services, route, route);
              },
              &window)) {
        if (!Localization::instance().isInitialized()) Localization::instance().initialize(AssetBundle::game());
        pacer.bindClock(&clock);
        settings.setStoreOpener([this] {
            ++storeOpenings;
            if (storeFails) throw std::runtime_error("the disk is full");
            return std::make_unique<PreferencesStore>(storePath);
        });
        settings.setWindowSwitch([this](bool on) {
            if (windowSwitchThrows) throw std::runtime_error("no window manager");
            windowSwitches.push_back(on);
        });
        settings.setPacer(pacer);
        navigator->setTimeSources(clock, pacer);
        Log::setForwarder([this](LogLevel, const std::string& message) { forwarded.push_back(message); });
        window.resize(size);
        navigator->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
    }

    ~SettingsRig() {
        Log::clearForwarder();
        delete navigator;
        settle();
        pacer.bindClock(nullptr);
    }

    // Every wait due within the span runs in due order, the event loop
    // between them.
    void advance(std::chrono::milliseconds span) {
        settle();
        pacer.advance(span);
        settle();
    }

    template <class T>
    T* open(const char* route) {
        navigator->push(route);
        settle();
        return dynamic_cast<T*>(navigator->currentWidget());
    }

    QWidget* current() const { return navigator->currentWidget(); }

    template <class T = QWidget>
    T* find(const QString& objectName) const {
        return current()->findChild<T*>(objectName);
    }

    // How many times `message` reached the management console.
    int forwardedCount(const std::string& message) const {
        return static_cast<int>(std::count(forwarded.begin(), forwarded.end(), message));
    }

    // What the preferences store holds under `key` (empty when absent).
    QString stored(const char* key) const {
        PreferencesStore store(storePath);
        return store.readText(key).value_or(QString());
    }

    static void click(QWidget* widget, QPoint at = {}) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
        settle();
    }
};

// The text of every label under `root` that is shown.
inline std::vector<QLabel*> shownLabels(QWidget* root) {
    std::vector<QLabel*> out;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root)) out.push_back(label);
    }
    return out;
}

}  // namespace veyra
