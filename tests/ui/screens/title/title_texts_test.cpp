/*
 * Checks the texts of the title screens: that the listed keys and those of the menu entries have
 * translations, and that labels take their text literally. Both tests start from a TitleRig, whose
 * constructor loads the translations if nothing has yet. The second test stacks a failing splash
 * over the main menu, so one search of the window covers the labels of both.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "title_rig.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

TEST(TitleTextsTest, EveryKeyTheTitleScreensUseIsTranslated) {
    TitleRig rig;
    const std::vector<std::string> keys = {
        "app.title",         "app.version",
        "demo.badge",        "main_menu.online_mode",
        "main_menu.story_mode", "main_menu.deck_builder",
        "main_menu.settings", "main_menu.story_demo",
        "main_menu.gameplay_demo", "debug.gameplay",
        "debug.gameplay_subtitle", "splash.loading",
        "splash.press_any_button", "errors.unknown",
        "common.retry",
    };
    for (const std::string& key : keys) EXPECT_TRUE(Localization::instance().has(key)) << key;
    for (AppMode mode : {AppMode::debug, AppMode::demo, AppMode::release}) {
        for (const MenuEntry& entry : MainMenuScreen::entriesFor(mode)) {
            EXPECT_TRUE(Localization::instance().has(entry.titleKey)) << entry.titleKey;
            EXPECT_TRUE(Localization::instance().has(entry.subtitleKey())) << entry.subtitleKey();
        }
    }
    // The menu and the splash show the same version.
    EXPECT_EQ(Localization::instance().tr("app.version"), SplashScreen::kVersion);
}

TEST(TitleTextsTest, EveryLabelOfTheTitleScreensIsPlainText) {
    int failures = 0;
    SplashScreen::StartWait failing = [&failures](const ScreenServices&, LifetimeToken) -> QCoro::Task<> {
        ++failures;
        throw std::runtime_error("<b>bold</b>");
        // The unreachable co_return makes the lambda a coroutine, so the exception is stored in
        // the task and comes out where the task is awaited, not at the call.
        co_return;
    };
    TitleRig rig(AppMode::debug);
    rig.navigator->push(MainMenuScreen::kRoute);
    rig.navigator->push(new SplashScreen(rig.services, nullptr, 1, failing), SplashScreen::kRoute);
    rig.advance(100ms);
    ASSERT_EQ(failures, 1);
    const QList<QLabel*> labels = rig.window.findChildren<QLabel*>();
    EXPECT_FALSE(labels.isEmpty());
    // QLabel defaults to Qt::AutoText, which would read the tags in the thrown message as markup.
    for (QLabel* label : labels) EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

}  // namespace
}  // namespace veyra
