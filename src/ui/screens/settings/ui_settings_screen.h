#pragma once

#include <QMetaObject>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/kit/layers/fullscreen_aware.h"
#include "services/ui_preset.h"
#include "ui/kit/paint/icons.h"
#include "ui/match_screen/layout_overlay/layout_slider_bindings.h"
#include "ui/screen_services.h"

class QVBoxLayout;

namespace veyra {

class AppBar;
class LayoutPreview;
class LayoutSliderRow;
class PaintedButton;
class PlainLabel;
class ToggleSwitch;
class UISettings;

// The full-page editor of the match screen's layout, pushed by the settings
// page: presets, the eight values on sliders, the aspect lock, and a live
// preview. It edits the UI settings directly; what it changes is saved by
// Save, or on leaving when anything changed since.
class UISettingsScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "UISettingsScreen";
    static constexpr const char* kOpened = "UI Settings screen opened";
    static constexpr const char* kTitle = "UI Layout Settings";
    static constexpr const char* kResetMessage = "Reset to default layout";
    static constexpr const char* kSavedMessage = "Settings saved";
    static constexpr const char* kSaveFailedMessage = "Failed to save settings";
    static constexpr std::chrono::milliseconds kMessageDuration{2000};

    static constexpr const char* kResetButton = "resetButton";
    static constexpr const char* kSaveButton = "saveButton";
    static constexpr const char* kLockAspectSwitch = "lockAspectSwitch";
    static constexpr const char* kLockAspectSubtitle = "lockAspectSubtitle";
    static constexpr const char* kPresetDescription = "presetDescription";

    // "presetChip_" followed by the preset's name ("presetChip_boardFocus").
    static QString presetChipName(UIPreset preset);
    // The line under the chips; empty for custom.
    static QString presetDescription(UIPreset preset);

    explicit UISettingsScreen(const ScreenServices& services, QWidget* parent = nullptr);
    // Leaving: the edits since the last save are saved.
    ~UISettingsScreen() override;

    const ScreenServices& services() const { return services_; }
    bool hasUnsavedChanges() const { return hasUnsavedChanges_; }
    LayoutPreview* preview() const { return preview_; }
    const std::vector<LayoutSliderRow*>& sliderRows() const { return sliderRows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onSettingsChanged();
    // Every control and the preview from the settings, with the controls'
    // signals blocked.
    void refresh();
    void resetLayout();
    void saveLayout();
    void showMessage(const QString& text, std::uint32_t fill);

    QWidget* buildPreviewSide();
    QWidget* buildControlsSide();
    // A titled block: header, optional subtitle, and a dark box around `content`.
    QWidget* buildSection(IconId icon, const QString& title, const QString& subtitle, QWidget* content);
    QWidget* buildPresets();
    // The rows of the sliders of `group`, 16 apart.
    void addSliderRows(QVBoxLayout* column, LayoutSliderGroup group, QWidget* parent);
    QWidget* buildSliders(LayoutSliderGroup group);
    QWidget* buildAdvanced();
    void onSliderMoved(const LayoutSliderBinding& binding, double value);

    ScreenServices services_;
    UISettings& settings_;
    bool hasUnsavedChanges_ = false;
    QMetaObject::Connection ownListener_;
    AppBar* appBar_;
    LayoutPreview* preview_ = nullptr;
    ToggleSwitch* lockSwitch_ = nullptr;
    PlainLabel* lockSubtitle_ = nullptr;
    QWidget* divider_ = nullptr;
    std::vector<std::pair<UIPreset, PaintedButton*>> chips_;
    PlainLabel* description_ = nullptr;
    std::vector<LayoutSliderRow*> sliderRows_;
};

}  // namespace veyra
