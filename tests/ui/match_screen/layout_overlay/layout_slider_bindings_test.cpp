/*
 * Checks the table that ties the labels of the layout sliders to values in UISettings, together
 * with the value texts and preset chips shown beside them. A test looks a slider up by its label,
 * writes through its setter and reads back through its getter. The settings are not independent:
 * info panel, board and player panel share one sum, so writing one can move the others. For this
 * reason each write starts from fresh settings, with the aspect lock turned off first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "services/ui_settings.h"
#include "ui/match_screen/layout_overlay/layout_slider_bindings.h"

namespace veyra {
namespace {

// Board width and height take writes only while the lock is off.
UISettings& bindingsUnlocked(UISettings& settings) {
    // Returns the object it was given, so the call can stand inside the argument list of a setter.
    // Turning the lock off also makes the preset custom.
    settings.setLockAspectRatio(false);
    return settings;
}

// The values lie inside the ranges, so they come back as written. The board at 60 leaves 85 - 60 =
// 25, or 12.5 for each side panel, which is above their minimum of 8.
TEST(LayoutSliderBindingsTest, EachSliderWritesTheValueItReadsBack) {
    struct Case {
        const char* label;
        double written;
        double readBack;
    };
    const Case cases[] = {
        {"Info Panel", 20, 20},     {"Game Board", 60, 60}, {"Player Panel", 12, 12}, {"Action Panel", 250, 250},
        {"Game Area", 70, 70},      {"Hand Area", 30, 30},  {"Board Width", 70, 70},  {"Board Height", 45, 45},
    };
    // The loop uses the same index for both tables, so their sizes must agree before it starts.
    ASSERT_EQ(layoutSliders().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        EXPECT_EQ(layoutSliders()[i].label, c.label);  // the order the editors show
        UISettings settings;
        const auto& slider = layoutSlider(c.label);
        slider.set(bindingsUnlocked(settings), c.written);
        EXPECT_NEAR(slider.get(settings), c.readBack, 1e-9);
        EXPECT_EQ(settings.currentPreset(), UIPreset::custom);
    }
}

TEST(LayoutSliderBindingsTest, RangesAgreeWithTheSettersClamps) {
    // A slider's ends must be where its setter clamps, or a thumb could never
    // reach an end (or would jump back from it). Beyond an end nothing moves
    // further. The board at 80 leaves 2.5 for each side panel, which clamp to
    // 8, and the sum of 96 is scaled back to 85.
    struct Case {
        const char* label;
        double atMin;
        double atMax;
    };
    // The board's low end needs no correction: 40 leaves 45, or 22.5 for each side panel, which is
    // within 8 to 25. At the high end 80 + 8 + 8 = 96 is scaled to 85, and the board reads back
    // about 70.83.
    const Case cases[] = {
        {"Info Panel", 8, 25},    {"Game Board", 40, 80.0 * 85 / 96}, {"Player Panel", 8, 25},
        {"Action Panel", 120, 300}, {"Game Area", 60, 85},               {"Hand Area", 15, 40},
        {"Board Width", 40, 80},  {"Board Height", 40, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto& slider = layoutSlider(c.label);
        // Writes each end and then a value far beyond it. Both must read back the same, which
        // shows that the setter clamps for itself and does not rely on the slider to stay in
        // range.
        for (const auto& [written, expected] : {std::pair{slider.min, c.atMin}, std::pair{slider.min - 50, c.atMin},
                                                std::pair{slider.max, c.atMax}, std::pair{slider.max + 500, c.atMax}}) {
            UISettings settings;
            slider.set(bindingsUnlocked(settings), written);
            EXPECT_NEAR(slider.get(settings), expected, 1e-9) << "written " << written;
        }
    }
}

TEST(LayoutSliderBindingsTest, LooksGroupsAndNames) {
    struct Case {
        const char* label;
        const char* objectName;
        std::uint32_t color;
        const char* suffix;
        bool highlighted;
        LayoutSliderGroup group;
    };
    const Case cases[] = {
        {"Info Panel", "slider_InfoPanel", 0xFF2196F3, "%", false, LayoutSliderGroup::horizontal},
        {"Game Board", "slider_GameBoard", 0xFF4CAF50, "%", true, LayoutSliderGroup::horizontal},
        {"Player Panel", "slider_PlayerPanel", 0xFFF44336, "%", false, LayoutSliderGroup::horizontal},
        {"Action Panel", "slider_ActionPanel", 0xFFFF9800, "px", false, LayoutSliderGroup::horizontal},
        {"Game Area", "slider_GameArea", 0xFF009688, "%", false, LayoutSliderGroup::vertical},
        {"Hand Area", "slider_HandArea", 0xFF9C27B0, "%", false, LayoutSliderGroup::vertical},
        {"Board Width", "slider_BoardWidth", 0xFF81C784, "%", false, LayoutSliderGroup::boardSize},
        {"Board Height", "slider_BoardHeight", 0xFF43A047, "%", false, LayoutSliderGroup::boardSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto& slider = layoutSlider(c.label);
        // The object name is "slider_" and the label without its spaces. The overlay's tests find
        // the slider widgets by it, so a changed label changes the name as well.
        EXPECT_EQ(layoutSliderObjectName(slider), c.objectName);
        EXPECT_EQ(slider.color, c.color);
        EXPECT_EQ(slider.suffix, c.suffix);
        EXPECT_EQ(slider.highlighted, c.highlighted);
        EXPECT_EQ(slider.group, c.group);
    }
    try {
        layoutSlider("Hand Size");
        // Reached only when nothing was thrown.
        FAIL() << "an unknown label must throw";
    } catch (const std::invalid_argument& error) {
        // The message has to quote the label, so that a misspelt one can be seen in the error.
        EXPECT_NE(std::string(error.what()).find("\"Hand Size\""), std::string::npos) << error.what();
    }
}

TEST(LayoutSliderBindingsTest, ValueChipTexts) {
    struct Case {
        double value;
        const char* suffix;
        const char* text;
    };
    // Percentages keep one decimal and pixels none, and halves round away from zero. 17.25 and
    // -0.25 are exact in binary and so are true ties: rounding half to even would give 17.2% and
    // -0.2%, not 17.3% and -0.3%.
    const Case cases[] = {
        {17.5, "%", "17.5%"}, {70, "%", "70.0%"},   {17.25, "%", "17.3%"},  {44.444, "%", "44.4%"},
        {0.04, "%", "0.0%"},  {-0.25, "%", "-0.3%"}, {200, "px", "200px"}, {199.5, "px", "200px"},
        {120.49, "px", "120px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatLayoutSliderValue(c.value, c.suffix), c.text);
    }
}

TEST(LayoutSliderBindingsTest, PresetChipsApplyOnceAndCustomNever) {
    const char* labels[] = {"Balanced", "Board Focus", "Card Focus", "Streamer Mode", "Competitive", "Custom"};
    ASSERT_EQ(presetChips().size(), std::size(labels));
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(presetChips()[i].label, labels[i]);
        // The position of a chip equals the number of its UIPreset value, so a new preset has to
        // take the same place in both.
        EXPECT_EQ(presetChips()[i].preset, static_cast<UIPreset>(i));
    }
    const PresetChip& balanced = presetChips()[0];
    const PresetChip& competitive = presetChips()[4];
    const PresetChip& custom = presetChips()[5];

    UISettings settings;
    int notified = 0;
    QObject::connect(&settings, &UISettings::changed, [&notified] { ++notified; });
    // New settings stand on Balanced, which makes its chip the selected one. A press answers
    // whether it applied anything, and a refused press must not notify either.
    EXPECT_TRUE(presetChipSelected(balanced, settings));
    EXPECT_FALSE(pressPresetChip(balanced, settings));  // already selected
    EXPECT_FALSE(pressPresetChip(custom, settings));
    EXPECT_FALSE(presetChipChoosable(custom));
    EXPECT_EQ(notified, 0);

    // The first of the two notifications counted at the end. Changing the lock leaves the preset,
    // so the settings become custom without a press on that chip.
    settings.setLockAspectRatio(false);
    EXPECT_TRUE(presetChipSelected(custom, settings));
    EXPECT_TRUE(pressPresetChip(competitive, settings));
    // A preset's widths are taken as they stand: 8 + 72 + 8 = 88 is not scaled down to the 85 that
    // holds for the sliders.
    EXPECT_EQ(settings.infoPanelPercent(), 8);
    EXPECT_EQ(settings.boardPercent(), 72);
    EXPECT_EQ(settings.playerPanelPercent(), 8);
    EXPECT_EQ(settings.actionPanelWidth(), 140);
    EXPECT_EQ(settings.gameAreaPercent(), 78);
    EXPECT_EQ(settings.handAreaPercent(), 22);
    // The preset also turns the lock back on.
    EXPECT_TRUE(settings.lockAspectRatio());
    EXPECT_TRUE(presetChipSelected(competitive, settings));
    EXPECT_FALSE(pressPresetChip(competitive, settings));
    // One for the lock and one for the whole preset; the refused presses added none.
    EXPECT_EQ(notified, 2);
}

}  // namespace
}  // namespace veyra
