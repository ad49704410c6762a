#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "services/ui_preset.h"

namespace veyra {

class UISettings;

// The layout editors (the overlay over the match screen and the full settings
// page) edit the same values with the same ranges. This is the one place that
// says which values there are, how each is read and written, and which preset
// chips exist; each editor draws them in its own look.

// Where a slider stands in an editor. The board size pair is shown only while
// the aspect lock is off, because the lock derives both from the board percent.
enum class LayoutSliderGroup { horizontal, vertical, boardSize };

struct LayoutSliderBinding {
    std::string_view label;
    std::uint32_t color;  // ARGB
    double min;
    double max;
    std::string_view suffix;  // "%" or "px"
    // The value the slider shows, read back from the settings after every
    // write, so the thumb follows what the setter stored.
    double (*get)(const UISettings&);
    // Every movement writes at once; the setter clamps and ignores changes
    // below its own threshold.
    void (*set)(UISettings&, double);
    bool highlighted;
    LayoutSliderGroup group;
};

// The eight sliders in the order the editors show them: info panel, game
// board, player panel, action panel; game area, hand area; board width, board
// height.
std::span<const LayoutSliderBinding> layoutSliders();

// The slider with this label; throws std::invalid_argument naming it when there
// is none.
const LayoutSliderBinding& layoutSlider(std::string_view label);

// "slider_" + the label without spaces ("slider_InfoPanel"): how tests and
// tools find a slider.
std::string layoutSliderObjectName(const LayoutSliderBinding& slider);

// The value as its chip shows it: one decimal and the suffix ("17.5%"), or no
// decimals for pixels ("200px"). Halves round away from zero.
std::string formatLayoutSliderValue(double value, std::string_view suffix);

struct PresetChip {
    std::string_view label;
    UIPreset preset;
};

// One chip per preset, in the presets' order; "Custom" last.
std::span<const PresetChip> presetChips();

// A chip is shown selected when its preset is the current one.
bool presetChipSelected(const PresetChip& chip, const UISettings& settings);
// Only "Custom" cannot be chosen: the settings become custom by themselves
// when a value is edited.
bool presetChipChoosable(const PresetChip& chip);

// Applies the chip's preset unless it is "Custom" or already the current
// preset (a repeated press changes and notifies nothing). Answers whether it
// applied.
bool pressPresetChip(const PresetChip& chip, UISettings& settings);

}  // namespace veyra
