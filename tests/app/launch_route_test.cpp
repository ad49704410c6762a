/*
 * Checks how a launch text becomes the route the program opens on. LaunchConfig::parse turns the
 * text into a LaunchSetting and RouteTable::launchRoute turns that into a route; the first test
 * runs a table of texts through both steps. The second compares RouteTable::initialRoute with the
 * same two steps.
 */
#include <gtest/gtest.h>

#include "app/route_table.h"
#include "services/launch_config.h"

namespace veyra {
namespace {

// The build's launch setting (-DLAUNCH_SETTING=...) names the screen the
// program opens on: the setting's text is read whole, in any letter case, and
// the route table gives its route.
TEST(LaunchRouteTest, LaunchTextsOpenTheirRoutesIgnoringLetterCase) {
    // The last rows name no screen: parse gives defaultFlow for them rather than failing, and that
    // opens /splash. Matching takes main_menu and MainMenu but not main-menu, and a leading space
    // is not trimmed.
    const struct {
        const char* text;
        LaunchSetting setting;
        const char* route;
    } cases[] = {
        {"main_menu", LaunchSetting::mainMenu, "/main-menu"},
        {"MAIN_MENU", LaunchSetting::mainMenu, "/main-menu"},
        {"MainMenu", LaunchSetting::mainMenu, "/main-menu"},
        {"deck_builder", LaunchSetting::deckBuilder, "/deck-builder"},
        {"deckbuilder", LaunchSetting::deckBuilder, "/deck-builder"},
        {"gameplay", LaunchSetting::gameplay, "/gameplay"},
        {"debug_gameplay", LaunchSetting::debugGameplay, "/debug-gameplay"},
        {"debuggameplay", LaunchSetting::debugGameplay, "/debug-gameplay"},
        {"ai_vs_ai", LaunchSetting::aiVsAi, "/ai-vs-ai"},
        {"AIvsAI", LaunchSetting::aiVsAi, "/ai-vs-ai"},
        {"scenario_test", LaunchSetting::scenarioTest, "/scenario-test"},
        {"scenariotest", LaunchSetting::scenarioTest, "/scenario-test"},
        {"online_mode", LaunchSetting::onlineMode, "/online-mode"},
        {"onlinemode", LaunchSetting::onlineMode, "/online-mode"},
        {"story_mode", LaunchSetting::storyMode, "/story-mode"},
        {"storymode", LaunchSetting::storyMode, "/story-mode"},
        {"Settings", LaunchSetting::settings, "/settings"},
        {"default", LaunchSetting::defaultFlow, "/splash"},
        {"", LaunchSetting::defaultFlow, "/splash"},
        {" main_menu", LaunchSetting::defaultFlow, "/splash"},
        {"/main-menu", LaunchSetting::defaultFlow, "/splash"},
        {"main", LaunchSetting::defaultFlow, "/splash"},
        {"main-menu", LaunchSetting::defaultFlow, "/splash"},
    };
    for (const auto& c : cases) {
        const LaunchSetting setting = LaunchConfig::parse(c.text);
        // The quotes in the message make an empty text or a leading space visible.
        EXPECT_EQ(setting, c.setting) << '"' << c.text << '"';
        EXPECT_EQ(RouteTable::launchRoute(setting), c.route) << '"' << c.text << '"';
    }
}

// Holds for whichever setting the build was given, since the expected route is worked out from the
// same macro.
TEST(LaunchRouteTest, ThisBuildOpensOnItsConfiguredRoute) {
    EXPECT_EQ(RouteTable::initialRoute(), RouteTable::launchRoute(LaunchConfig::parse(VEYRA_LAUNCH_SETTING)));
}

}  // namespace
}  // namespace veyra
