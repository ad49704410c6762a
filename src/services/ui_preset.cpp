/*
 * Maps each layout preset to its text form and to the panel sizes it sets.
 */
#include "services/ui_preset.h"

#include <ostream>

namespace veyra {

std::string uiPresetText(UIPreset preset) {
    switch (preset) {
        case UIPreset::balanced: return "UIPreset.balanced";
        case UIPreset::boardFocus: return "UIPreset.boardFocus";
        case UIPreset::cardFocus: return "UIPreset.cardFocus";
        case UIPreset::streamerMode: return "UIPreset.streamerMode";
        case UIPreset::competitive: return "UIPreset.competitive";
        case UIPreset::custom: return "UIPreset.custom";
    }
    // Reached by a value outside the enum, such as a cast integer; the switch covers the named
    // ones.
    return "UIPreset.custom";
}

UIPresetValues presetValues(UIPreset preset) {
    switch (preset) {
        case UIPreset::boardFocus: return {10, 70, 10, 160, 80, 20};
        case UIPreset::cardFocus: return {18, 50, 12, 200, 65, 35};
        case UIPreset::streamerMode: return {12, 50, 23, 200, 75, 25};
        case UIPreset::competitive: return {8, 72, 8, 140, 78, 22};
        case UIPreset::balanced:
        case UIPreset::custom: break;
    }
    // balanced, and also custom, which has no values of its own. Across, 17.5 + 50 + 17.5 makes
    // 85; down, 84 + 16 makes 100.
    return {17.5, 50, 17.5, 200, 84, 16};
}

std::ostream& operator<<(std::ostream& out, UIPreset value) { return out << uiPresetText(value); }

}  // namespace veyra
