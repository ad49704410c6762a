/*
 * Plays one long session in a single SettingsRig: from the menu to the settings, into the panel
 * editor, through a preset, a mouse drag and a save, and back out by way of the fullscreen switch.
 * The steps share one navigator, one settings object and one store, so each begins in the state
 * the last one left and their order matters. After a step the test looks at the route stack, the
 * widgets or the stored text.
 */
#include <gtest/gtest.h>

#include <QStyle>
#include <QStyleOptionSlider>

#include "settings_rig.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/layers/transient_notice.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// Clicks the widget named `name` on the top page.
void storyClick(SettingsRig& rig, const QString& name) {
    QWidget* widget = rig.find(name);
    // A missing widget fails the test but returns from this helper only; the caller goes on with
    // its next line.
    ASSERT_NE(widget, nullptr) << name.toStdString();
    SettingsRig::click(widget);
}

TEST(SettingsStoryTest, FromTheMenuToPanelSizesAPresetADragASaveFullscreenAndBack) {
    SettingsRig rig;
    rig.open<MainMenuScreen>(MainMenuScreen::kRoute);
    rig.advance(1800ms);  // the menu's entry

    // 1. "Settings", then "Panel Sizes".
    storyClick(rig, "menuButton_settings");
    rig.advance(100ms);
    ASSERT_EQ(rig.navigator->currentRoute(), "/settings");
    storyClick(rig, SettingsScreen::kPanelSizesTile);
    // The whole stack is compared, to show that the editor lies over the settings page and has not
    // replaced it.
    ASSERT_EQ(rig.navigator->routes(), (std::vector<std::string>{"/main-menu", "/settings", ""}));

    // 2. "Board Focus", then the info panel dragged with the mouse.
    storyClick(rig, UISettingsScreen::presetChipName(UIPreset::boardFocus));
    EXPECT_EQ(rig.find<QLabel>(UISettingsScreen::kPresetDescription)->text(), "Maximized board for better visibility");
    auto* info = rig.find<QSlider>("infoPanelSlider");
    const QPoint from(info->width() / 4, info->height() / 2);
    QTest::mousePress(info, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(info, from + QPoint(40, 0));
    QTest::mouseMove(info, from + QPoint(80, 0));
    QTest::mouseRelease(info, Qt::LeftButton, Qt::NoModifier, from + QPoint(80, 0));
    settle();
    EXPECT_EQ(rig.settings.currentPreset(), UIPreset::custom);
    EXPECT_FALSE(rig.find(UISettingsScreen::kPresetDescription)->isVisibleTo(rig.current()));
    const double dragged = rig.settings.infoPanelPercent();
    // "Board Focus" puts the info panel at 10%, so a larger value shows that the drag to the right
    // reached the settings.
    EXPECT_GT(dragged, 10);

    // 3. Save: the message, and the store holds the new values.
    storyClick(rig, UISettingsScreen::kSaveButton);
    EXPECT_EQ(rig.find<TransientNotice>("transientNotice")->text(), "Settings saved");
    // The preset is stored as a number in text; 5 is custom, which the drag left behind.
    EXPECT_EQ(rig.stored(UISettings::kPresetKey), "5");
    EXPECT_EQ(rig.stored(UISettings::kInfoPanelKey), PreferencesStore::realText(dragged));
    EXPECT_EQ(rig.stored(UISettings::kBoardKey), PreferencesStore::realText(rig.settings.boardPercent()));

    // 4. Back, and "Fullscreen Mode".
    storyClick(rig, kBackButtonName);
    ASSERT_EQ(rig.navigator->currentRoute(), "/settings");
    storyClick(rig, SettingsScreen::kFullscreenSwitch);
    rig.advance(200ms);
    EXPECT_EQ(rig.find<QLabel>(SettingsScreen::kFullscreenSubtitle)->text(), "Press F11 or toggle to exit");
    EXPECT_EQ(rig.windowSwitches, std::vector<bool>{true});

    // 5. Back to the menu.
    storyClick(rig, kBackButtonName);
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/main-menu"});
    EXPECT_NE(dynamic_cast<MainMenuScreen*>(rig.current()), nullptr);
}

}  // namespace
}  // namespace veyra
