#pragma once

#include <iosfwd>
#include <string>

namespace veyra {

// Named layouts of the match screen. The index in this order is what the
// preferences store keeps; custom means "changed by hand since the last preset".
enum class UIPreset { balanced, boardFocus, cardFocus, streamerMode, competitive, custom };

inline constexpr int kUIPresetCount = 6;

// "UIPreset.balanced" and so on.
std::string uiPresetText(UIPreset preset);
// The text form, so that test failures and streams show names, not numbers.
std::ostream& operator<<(std::ostream& out, UIPreset value);

// The values one preset sets (board width and height both take boardPercent).
struct UIPresetValues {
    double infoPanelPercent;
    double boardPercent;
    double playerPanelPercent;
    double actionPanelWidth;
    double gameAreaPercent;
    double handAreaPercent;
};

// The values of every preset but custom.
UIPresetValues presetValues(UIPreset preset);

}  // namespace veyra
