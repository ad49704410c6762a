#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <cstdlib>

#include "settings_rig.h"

namespace veyra {
namespace {

// Writes each page, at its top and scrolled to its end, at the window sizes
// a person uses, for a look at what is cut off or unreadable.
TEST(SettingsPicturesTest, GrabsEveryPageAtItsSizes) {
    const char* out = std::getenv("SETTINGS_GRABS");
    if (!out) GTEST_SKIP() << "set SETTINGS_GRABS to a folder to write the pictures";
    for (QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(800, 480)}) {
        SettingsRig rig(size);
        const auto save = [&](const char* page) {
            settle();
            rig.current()->grab().save(
                QString("%1/%2_%3x%4.png").arg(out, page).arg(size.width()).arg(size.height()));
        };
        const auto scrollToEnd = [&] {
            for (QScrollArea* area : rig.current()->findChildren<QScrollArea*>()) {
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            }
        };
        auto* settingsPage = rig.open<SettingsScreen>(SettingsScreen::kRoute);
        save("settings");
        scrollToEnd();
        save("settings_end");
        SettingsRig::click(settingsPage->tile(SettingsScreen::kPanelSizesTile));
        save("layout");
        rig.settings.setLockAspectRatio(false);
        scrollToEnd();
        save("layout_unlocked_end");
        rig.open<OnlineModeScreen>(OnlineModeScreen::kRoute);
        save("online");
    }
}

}  // namespace
}  // namespace veyra
