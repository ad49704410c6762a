#pragma once

#include <QMetaObject>
#include <QWidget>
#include <chrono>
#include <functional>
#include <vector>

#include "ui/kit/paint/icons.h"
#include "ui/match_screen/layout_overlay/layout_slider_bindings.h"

class QVBoxLayout;

namespace veyra {

class Chip;
class Slider;
class Pacer;
class PaintedButton;
class ToggleSwitch;
class UISettings;

// The layout editor over the match screen: a dimmed backdrop and, at the
// right edge, a panel with the preset chips, the layout sliders, the aspect
// lock and Reset / Save. Every control writes straight into the settings, and
// the screen behind relays itself out at once, so each change is seen live.
//
// From creation until it closes it listens to the settings: any change, one
// made elsewhere included, marks it changed and refreshes what it shows.
// Closing (the backdrop, the close cross, or the overlay being destroyed)
// stops listening and, when something changed since the last Save, saves, so
// leaving keeps every change.
class UISettingsOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 380;
    static constexpr int kPanelInset = 16;
    static constexpr std::chrono::milliseconds kSnackBarDuration{2000};

    static constexpr const char* kTitle = "UI Layout";
    static constexpr const char* kResetMessage = "Reset to defaults";
    static constexpr const char* kSavedMessage = "Settings saved";
    static constexpr const char* kSaveFailedMessage = "Failed to save settings";

    // `settings` and `pacer` outlive the overlay.
    UISettingsOverlay(std::function<void()> onClose, UISettings& settings, const Pacer& pacer,
                      QWidget* parent = nullptr);
    ~UISettingsOverlay() override;

    bool hasChanges() const { return hasChanges_; }
    QWidget* panel() const { return panel_; }
    // The value chip of a slider ("17.5%"), for what a person reads.
    QString valueText(const LayoutSliderBinding& slider) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SliderRow {
        const LayoutSliderBinding* binding;
        QWidget* row;
        Slider* slider;
        Chip* valueChip;
    };
    struct ChipButton {
        const PresetChip* chip;
        PaintedButton* button;
    };

    void onSettingsChanged();
    // Shows what the settings hold now.
    void refresh();
    // Runs once: stops listening and saves what changed.
    void finish();
    void requestClose();
    void save();
    void placePanel();

    QWidget* buildHeader(QWidget* parent);
    QWidget* buildPresetsSection(QWidget* parent);
    PaintedButton* buildPresetChip(const PresetChip& chip, QWidget* parent);
    QWidget* buildHorizontalLayoutSection(QWidget* parent);
    QWidget* buildVerticalLayoutSection(QWidget* parent);
    QWidget* buildAdvancedSection(QWidget* parent);
    // The titled frame around a section's content; `fill` lays the content
    // into the box it is given.
    QWidget* buildSection(IconId icon, const QString& title, const std::function<void(QVBoxLayout*)>& fill,
                          QWidget* parent);
    QWidget* buildLayoutSlider(const LayoutSliderBinding& binding, QWidget* parent);
    QWidget* buildFooter(QWidget* parent);
    void showSnackBar(const QString& text);

    std::function<void()> onClose_;
    UISettings& settings_;
    const Pacer& pacer_;
    bool hasChanges_ = false;
    bool finished_ = false;
    QMetaObject::Connection settingsConnection_;

    QWidget* backdrop_ = nullptr;
    QWidget* panel_ = nullptr;
    std::vector<ChipButton> chips_;
    std::vector<SliderRow> sliders_;
    ToggleSwitch* lockSwitch_ = nullptr;
};

}  // namespace veyra
