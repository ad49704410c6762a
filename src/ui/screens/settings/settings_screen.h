#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "async/match_lifetime.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/kit/paint/icons.h"
#include "ui/screen_services.h"
#include "ui/routes.h"

namespace veyra {

class AppBar;
class PlainLabel;
class ScreenLifetime;
class ToggleSwitch;

// What an entry shows at its right end.
enum class TileTrailing { none, chevron, text, fullscreenSwitch };
// What a tap on an entry does.
enum class TileAction { none, openPanelSizes, toggleFullscreen };

// One entry of the settings page, its texts already translated.
struct SettingsTileLook {
    const char* objectName = "";
    IconId icon = IconId::info;
    QString title;
    QString subtitle;
    TileTrailing trailing = TileTrailing::none;
    QString trailingText;
    // What the switch shows, when the entry has one.
    bool switchOn = false;
    TileAction action = TileAction::none;
};

// One section: its header and its entries.
struct SettingsSectionLook {
    IconId icon;
    QString title;
    // The header's colour: the section's own, or light grey.
    std::uint32_t color;
    std::vector<SettingsTileLook> tiles;
};

// The page's six sections for a fullscreen flag, in order, texts translated.
std::vector<SettingsSectionLook> settingsSections(bool isFullscreen);

// One entry: a leading icon in light grey, a white title over a mid-grey
// subtitle, and a trailing view. An entry with an action is a button (a tap
// anywhere on it but its switch emits clicked()); one without takes no input.
class SettingsTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr int kIconSize = 24;
    static constexpr int kMinHeight = 72;

    explicit SettingsTile(const SettingsTileLook& look, QWidget* parent = nullptr);

    // Shows `look` (same trailing kind and action as before).
    void setLook(const SettingsTileLook& look);
    const SettingsTileLook& look() const { return look_; }
    // The entry's switch, when it has one.
    ToggleSwitch* toggle() const { return toggle_; }
    PlainLabel* subtitleLabel() const { return subtitle_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsTileLook look_;
    PlainLabel* title_;
    PlainLabel* subtitle_;
    PlainLabel* trailingText_ = nullptr;
    ToggleSwitch* toggle_ = nullptr;
};

// The general settings page on "/settings": the way to the layout editor,
// the fullscreen switch, and the places of settings still to come. It
// refreshes on every change of the UI settings, and F11 anywhere moves its
// switch.
class SettingsScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "Settings";
    static constexpr const char* kRoute = routes::kSettings;
    static constexpr const char* kDisplayed = "Settings screen displayed";
    static constexpr const char* kFullscreenMode = "Fullscreen mode: ";

    // Entries that tests and the layout screen find by name.
    static constexpr const char* kPanelSizesTile = "panelSizesTile";
    static constexpr const char* kFullscreenTile = "fullscreenTile";
    static constexpr const char* kFullscreenSwitch = "fullscreenSwitch";
    static constexpr const char* kFullscreenSubtitle = "fullscreenSubtitle";

    explicit SettingsScreen(const ScreenServices& services, QWidget* parent = nullptr);
    ~SettingsScreen() override;

    const ScreenServices& services() const { return services_; }
    // The screen's copy of the fullscreen flag, which the switch shows.
    bool isFullscreen() const { return isFullscreen_; }
    SettingsTile* tile(const QString& objectName) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Shows the state and reports the page on the management console.
    void refresh();
    // The screen's own settings listener: while shown, takes the flag.
    void updateFullscreenState();
    // Asks for the flag to be `value`; the change finishes even after the
    // screen has closed.
    void toggleFullscreen(bool value);
    void onTileClicked(TileAction action);
    // After a requested change: the flag as it now is, shown.
    void takeFullscreenState();
    static QCoro::Task<> runToggle(UISettings& settings, QPointer<SettingsScreen> screen, LifetimeToken shown,
                                   bool value);

    ScreenServices services_;
    ScreenLifetime* lifetime_;
    bool isFullscreen_ = false;
    QMetaObject::Connection ownListener_;
    AppBar* appBar_;
    std::vector<SettingsTile*> tiles_;
};

}  // namespace veyra
