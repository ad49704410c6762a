/*
 * Drives the settings page with simulated clicks and direct changes to the settings, then checks
 * the widgets, the window switch calls, the forwarded log lines, the routes and the stored values.
 * A fullscreen change needs two steps: the click or call that starts it, and an advance of virtual
 * time after which the page shows the result. Settling alone runs the event loop without moving
 * that clock. The later tests cover a page that is hidden under another or destroyed while the
 * settings live on in the rig.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "settings_rig.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/widgets/toggle_switch.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// A rig with the settings page open.
struct SettingsPageRig : SettingsRig {
    SettingsScreen* screen;

    // The base rig is complete before this body runs, so the page opens in a window already shown
    // at the requested size.
    explicit SettingsPageRig(QSize size = {1280, 720}) : SettingsRig(size) {
        screen = open<SettingsScreen>(SettingsScreen::kRoute);
    }
    // This lookup and subtitle() search the current page, so they work only while the settings
    // page is on top. fullscreenIcon() goes through the kept pointer instead, which holds as long
    // as the page exists.
    ToggleSwitch* toggle() const { return find<ToggleSwitch>(SettingsScreen::kFullscreenSwitch); }
    QString subtitle() const { return find<PlainLabel>(SettingsScreen::kFullscreenSubtitle)->text(); }
    IconId fullscreenIcon() const { return screen->tile(SettingsScreen::kFullscreenTile)->look().icon; }
};

TEST(SettingsScreenTest, OpenedWhileFullscreenShowsTheSwitchOnTheExitGlyphAndTheWayOut) {
    SettingsRig rig;
    rig.settings.setFullscreen(true);
    // The change must have finished before the page is opened, because this test is about the
    // state a new page starts from, not about one it is told of later.
    rig.advance(200ms);
    ASSERT_TRUE(rig.settings.isFullscreen());

    auto* screen = rig.open<SettingsScreen>(SettingsScreen::kRoute);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isFullscreen());
    EXPECT_TRUE(rig.find<ToggleSwitch>(SettingsScreen::kFullscreenSwitch)->isOn());
    EXPECT_EQ(screen->tile(SettingsScreen::kFullscreenTile)->look().icon, IconId::fullscreenExit);
    EXPECT_EQ(rig.find<PlainLabel>(SettingsScreen::kFullscreenSubtitle)->text(), "Press F11 or toggle to exit");
    EXPECT_EQ(rig.forwardedCount(SettingsScreen::kDisplayed), 1);
}

TEST(SettingsScreenTest, EntryTitlesAreDrawnInWhite) {
    SettingsPageRig rig(QSize(1280, 1300));  // every entry in sight
    const QImage picture = rig.screen->grab().toImage();
    for (const char* name : {SettingsScreen::kPanelSizesTile, SettingsScreen::kFullscreenTile, "creditsTile"}) {
        SCOPED_TRACE(name);
        SettingsTile* tile = rig.screen->tile(name);
        ASSERT_NE(tile, nullptr);
        // The brightest pixel of the title's glyphs.
        const QLabel* title = tile->findChildren<QLabel*>().front();
        // The title's rectangle is mapped to the page, the same origin as the grabbed picture.
        // QRect::bottom() and right() are inclusive (a top of 100 and a height of 20 give 119),
        // hence the <= in the loops and the strict check against the picture's height.
        const QRect area(title->mapTo(rig.screen, QPoint()), title->size());
        int brightest = 0;
        ASSERT_LT(area.bottom(), picture.height());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                brightest = std::max(brightest, picture.pixelColor(x, y).lightness());
            }
        }
        // Lightness runs from 0 to 255; the small margin allows for glyphs whose smoothed strokes
        // never reach full white.
        EXPECT_GE(brightest, 250);
    }
}

TEST(SettingsScreenTest, TheSwitchAndTheRestOfTheEntrySwitchTheWindowAndReportTheNewState) {
    SettingsPageRig rig;
    EXPECT_FALSE(rig.toggle()->isOn());
    EXPECT_EQ(rig.subtitle(), "Enable for immersive gameplay");
    EXPECT_EQ(rig.fullscreenIcon(), IconId::fullscreen);

    SettingsRig::click(rig.toggle());
    // The window is switched by the time the click returns, before any virtual time has passed;
    // the page follows only after the advance below.
    EXPECT_EQ(rig.windowSwitches, std::vector<bool>{true});
    // The settle of the settings is still running: nothing shown changes yet.
    EXPECT_FALSE(rig.toggle()->isOn());
    rig.advance(200ms);
    EXPECT_TRUE(rig.screen->isFullscreen());
    EXPECT_TRUE(rig.toggle()->isOn());
    EXPECT_EQ(rig.subtitle(), "Press F11 or toggle to exit");
    EXPECT_EQ(rig.fullscreenIcon(), IconId::fullscreenExit);
    EXPECT_EQ(rig.forwardedCount("Fullscreen mode: enabled"), 1);
    EXPECT_EQ(rig.stored(UISettings::kFullscreenKey), "true");

    // A tap on the entry's text goes the other way.
    SettingsRig::click(rig.find<PlainLabel>(SettingsScreen::kFullscreenSubtitle));
    rig.advance(200ms);
    EXPECT_EQ(rig.windowSwitches, (std::vector<bool>{true, false}));
    EXPECT_FALSE(rig.toggle()->isOn());
    EXPECT_EQ(rig.subtitle(), "Enable for immersive gameplay");
    EXPECT_EQ(rig.forwardedCount("Fullscreen mode: disabled"), 1);
}

TEST(SettingsScreenTest, AWindowSwitchThatFailsLeavesTheSwitchOffAndReportsNoChange) {
    SettingsPageRig rig;
    // The rig throws before it records the call, so a failed switch leaves windowSwitches empty.
    rig.windowSwitchThrows = true;
    LogCapture console;
    SettingsRig::click(rig.toggle());
    rig.advance(200ms);
    EXPECT_FALSE(rig.settings.isFullscreen());
    EXPECT_FALSE(rig.screen->isFullscreen());
    EXPECT_FALSE(rig.toggle()->isOn());
    EXPECT_EQ(rig.subtitle(), "Enable for immersive gameplay");
    // The line names the state after the attempt, so a failed switch to fullscreen is reported as
    // disabled.
    EXPECT_EQ(rig.forwardedCount("Fullscreen mode: disabled"), 1);
    EXPECT_EQ(rig.forwardedCount("Fullscreen mode: enabled"), 0);
    EXPECT_TRUE(console.containsSubstring("[UISettings] Failed to toggle fullscreen: "));
}

TEST(SettingsScreenTest, PanelSizesPushesTheLayoutEditorAsAnUnnamedPage) {
    SettingsPageRig rig;
    SettingsRig::click(rig.screen->tile(SettingsScreen::kPanelSizesTile));
    EXPECT_EQ(rig.navigator->routes(), (std::vector<std::string>{"/settings", ""}));
    ASSERT_NE(dynamic_cast<UISettingsScreen*>(rig.current()), nullptr);
    EXPECT_EQ(rig.forwardedCount(UISettingsScreen::kOpened), 1);

    SettingsRig::click(rig.find(kBackButtonName));
    EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/settings"});
    // The same pointer shows that the page stayed alive under the editor and was not built anew.
    EXPECT_EQ(rig.current(), rig.screen);
}

TEST(SettingsScreenTest, EveryOtherEntryShowsItsTextsAndATapChangesNothing) {
    struct Case {
        const char* tile;
        QString title;
        QString subtitle;
        QString trailing;
    };
    const std::vector<Case> cases = {
        {"musicVolumeTile", "Music Volume", "Coming soon", "100%"},
        {"sfxVolumeTile", "Sound Effects Volume", "Coming soon", "100%"},
        {"qualityTile", "Graphics Quality", "Coming soon", "High"},
        {"resolutionTile", "Resolution", "Coming soon", "Auto"},
        {"keybindingsTile", "Key Bindings", "Coming soon", ""},
        {"profileTile", "Profile", "Coming soon", ""},
        {"signOutTile", "Sign Out", "Coming soon", ""},
        {"versionTile", "Version", "0.1.27-alpha", ""},
        {"creditsTile", "Credits", "Coming soon", ""},
    };
    // One rig serves all the cases, so the route, window and store checks are cumulative: a tap
    // that had an effect would also fail the cases after it.
    SettingsPageRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        SettingsTile* tile = rig.screen->tile(c.tile);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->look().title, c.title);
        EXPECT_EQ(tile->look().subtitle, c.subtitle);
        EXPECT_EQ(tile->look().trailingText, c.trailing);
        EXPECT_EQ(tile->look().action, TileAction::none);

        const auto forwardedBefore = rig.forwarded.size();
        SettingsRig::click(tile);
        // Half a second of virtual time gives a delayed effect, such as a postponed save, the
        // chance to show before the checks.
        rig.advance(500ms);
        EXPECT_EQ(rig.navigator->routes(), std::vector<std::string>{"/settings"});
        EXPECT_TRUE(rig.windowSwitches.empty());
        EXPECT_EQ(rig.storeOpenings, 0);
        EXPECT_EQ(rig.forwarded.size(), forwardedBefore);
    }
}

TEST(SettingsScreenTest, NotificationsInOneTurnGiveOneLineAndACoveredPageStillReports) {
    SettingsPageRig rig;
    ASSERT_EQ(rig.forwardedCount(SettingsScreen::kDisplayed), 1);
    rig.settings.applyPreset(UIPreset::boardFocus);
    rig.settings.applyPreset(UIPreset::cardFocus);
    settle();
    EXPECT_EQ(rig.forwardedCount(SettingsScreen::kDisplayed), 2);

    // With the editor on top the settings page is hidden but still in the navigator, so the next
    // preset raises its count from 2 to 3.
    SettingsRig::click(rig.screen->tile(SettingsScreen::kPanelSizesTile));
    ASSERT_NE(rig.current(), rig.screen);
    rig.settings.applyPreset(UIPreset::competitive);
    settle();
    EXPECT_EQ(rig.forwardedCount(SettingsScreen::kDisplayed), 3);
}

TEST(SettingsScreenTest, AChangeMadeElsewhereMovesTheSwitchWithOneLine) {
    SettingsPageRig rig;
    // As F11 does: the settings toggle themselves.
    rig.settings.toggleFullscreen();
    rig.advance(200ms);
    EXPECT_TRUE(rig.toggle()->isOn());
    EXPECT_EQ(rig.fullscreenIcon(), IconId::fullscreenExit);
    // One line came from the opening and one from the change, although the toggle passed through a
    // wait.
    EXPECT_EQ(rig.forwardedCount(SettingsScreen::kDisplayed), 2);
    // The enabled line belongs to a switch made through the page; a toggle made directly on the
    // settings does not produce it.
    EXPECT_EQ(rig.forwardedCount("Fullscreen mode: enabled"), 0);
}

TEST(SettingsLifetimeTest, LeavingDuringAChangeStillSwitchesAndLogsWithoutTouchingTheClosedPage) {
    SettingsPageRig rig;
    // QPointer becomes null when the page is destroyed, while rig.screen would dangle, so only
    // this pointer may be examined after leaving.
    QPointer<SettingsScreen> screen = rig.screen;
    SettingsRig::click(rig.toggle());
    SettingsRig::click(rig.find(kBackButtonName));
    settle();
    ASSERT_TRUE(screen.isNull());

    // The change was started by the click and is still waiting here. The settings outlive the
    // page, so it completes and its line is forwarded once with no page left to update.
    rig.advance(200ms);
    EXPECT_EQ(rig.windowSwitches, std::vector<bool>{true});
    EXPECT_TRUE(rig.settings.isFullscreen());
    EXPECT_EQ(rig.forwardedCount("Fullscreen mode: enabled"), 1);
}

TEST(SettingsLifetimeTest, TheLayoutEditorClosedWithItsWindowSavesItsEdits) {
    SettingsPageRig rig;
    SettingsRig::click(rig.screen->tile(SettingsScreen::kPanelSizesTile));
    ASSERT_NE(dynamic_cast<UISettingsScreen*>(rig.current()), nullptr);
    rig.settings.setGameAreaPercent(70);
    delete rig.navigator;
    // The rig's destructor deletes the navigator too; null makes that a no-op instead of a second
    // delete. From here current(), find() and open() must not be called, as they go through this
    // pointer.
    rig.navigator = nullptr;
    settle();
    // The save happened with no advance of virtual time, so it came from the closing and not from
    // a timer. stored() below opens the file directly and does not add to this count.
    EXPECT_EQ(rig.storeOpenings, 1);
    EXPECT_EQ(rig.stored(UISettings::kGameAreaKey), "70.0");
    // The settings page went with it: a later change reaches no page.
    const auto forwardedBefore = rig.forwarded.size();
    rig.settings.applyPreset(UIPreset::competitive);
    settle();
    EXPECT_EQ(rig.forwarded.size(), forwardedBefore);
}

}  // namespace
}  // namespace veyra
