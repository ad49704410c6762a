/*
 * Holds the table of layout sliders and the table of preset chips that the layout editors draw
 * from, with the helpers that go with them. A slider row pairs its range and look with a getter
 * and a setter, both captureless lambdas stored as plain function pointers, so an editor reads and
 * writes a setting without naming it. The tables are constants with static storage, so spans,
 * references and addresses taken from them stay valid for the whole run. No state is kept here; it
 * lives in the settings object passed in.
 */
#include "ui/match_screen/layout_overlay/layout_slider_bindings.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "base/numeric.h"
#include "services/ui_settings.h"
#include "ui/kit/paint/palette.h"

namespace veyra {
namespace {

using G = LayoutSliderGroup;

// While the aspect lock is off, "Game Board" still shows the board percent,
// the value it writes, so its thumb follows its own drags; the board width
// has its own slider then.
constexpr std::array<LayoutSliderBinding, 8> kSliders{{
    {"Info Panel", palette::blue, 8, 25, "%", [](const UISettings& s) { return s.infoPanelPercent(); },
     [](UISettings& s, double v) { s.setInfoPanelPercent(v); }, false, G::horizontal},
    {"Game Board", palette::green, 40, 80, "%", [](const UISettings& s) { return s.boardPercent(); },
     [](UISettings& s, double v) { s.setBoardPercent(v); }, true, G::horizontal},
    {"Player Panel", palette::red, 8, 25, "%", [](const UISettings& s) { return s.playerPanelPercent(); },
     [](UISettings& s, double v) { s.setPlayerPanelPercent(v); }, false, G::horizontal},
    {"Action Panel", palette::orange, 120, 300, "px", [](const UISettings& s) { return s.actionPanelWidth(); },
     [](UISettings& s, double v) { s.setActionPanelWidth(v); }, false, G::horizontal},
    {"Game Area", palette::teal, 60, 85, "%", [](const UISettings& s) { return s.gameAreaPercent(); },
     [](UISettings& s, double v) { s.setGameAreaPercent(v); }, false, G::vertical},
    {"Hand Area", palette::purple, 15, 40, "%", [](const UISettings& s) { return s.handAreaPercent(); },
     [](UISettings& s, double v) { s.setHandAreaPercent(v); }, false, G::vertical},
    {"Board Width", palette::greenLight, 40, 80, "%", [](const UISettings& s) { return s.boardWidthPercent(); },
     [](UISettings& s, double v) { s.setBoardWidthPercent(v); }, false, G::boardSize},
    {"Board Height", palette::green600, 40, 80, "%", [](const UISettings& s) { return s.boardHeightPercent(); },
     [](UISettings& s, double v) { s.setBoardHeightPercent(v); }, false, G::boardSize},
}};

// The length is tied to kUIPresetCount: a chip too many does not compile, but one too few does and
// leaves a last chip with an empty label, so add a chip along with each new preset.
constexpr std::array<PresetChip, kUIPresetCount> kChips{{
    {"Balanced", UIPreset::balanced},
    {"Board Focus", UIPreset::boardFocus},
    {"Card Focus", UIPreset::cardFocus},
    {"Streamer Mode", UIPreset::streamerMode},
    {"Competitive", UIPreset::competitive},
    {"Custom", UIPreset::custom},
}};

}  // namespace

std::span<const LayoutSliderBinding> layoutSliders() { return kSliders; }

// Compares the whole label, case and spaces included: "Info Panel" is found, "InfoPanel" throws.
const LayoutSliderBinding& layoutSlider(std::string_view label) {
    for (const auto& slider : kSliders) {
        if (slider.label == label) return slider;
    }
    throw std::invalid_argument("no layout slider is labelled \"" + std::string(label) + "\"");
}

std::string layoutSliderObjectName(const LayoutSliderBinding& slider) {
    std::string name = "slider_";
    for (const char c : slider.label) {
        if (c != ' ') name += c;
    }
    return name;
}

std::string formatLayoutSliderValue(double value, std::string_view suffix) {
    if (suffix == "px") return std::to_string(roundHalfAway(value)) + std::string(suffix);
    // Works in whole tenths: 17.46 becomes 175 and prints as "17.5". The sign is written apart
    // because -5 tenths divide to 0 with remainder -5, which would print as "0.-5".
    const std::int64_t tenths = roundHalfAway(value * 10);
    const std::int64_t magnitude = std::llabs(tenths);
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
    return text + std::string(suffix);
}

std::span<const PresetChip> presetChips() { return kChips; }

bool presetChipSelected(const PresetChip& chip, const UISettings& settings) {
    return chip.preset == settings.currentPreset();
}

bool presetChipChoosable(const PresetChip& chip) { return chip.preset != UIPreset::custom; }

bool pressPresetChip(const PresetChip& chip, UISettings& settings) {
    if (!presetChipChoosable(chip) || presetChipSelected(chip, settings)) return false;
    settings.applyPreset(chip.preset);
    return true;
}

}  // namespace veyra
