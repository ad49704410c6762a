#include <gtest/gtest.h>

#include "services/app_mode_config.h"
#include "services/launch_config.h"

namespace veyra {
namespace {

TEST(AppModeConfigTest, ParsesModeTextIgnoringLetterCase) {
    const struct {
        const char* text;
        AppMode mode;
    } cases[] = {
        {"demo", AppMode::demo},       {"DEMO", AppMode::demo},       {"Demo", AppMode::demo},
        {"release", AppMode::release}, {"RELEASE", AppMode::release}, {"regular", AppMode::release},
        {"ReGuLaR", AppMode::release}, {"debug", AppMode::debug},     {"", AppMode::debug},
        {" demo", AppMode::debug},     {"demo ", AppMode::debug},     {"prod", AppMode::debug},
    };
    for (const auto& c : cases) EXPECT_EQ(AppModeConfig::parse(c.text), c.mode) << '"' << c.text << '"';
}

TEST(AppModeConfigTest, DerivedGettersFollowTheMode) {
    const struct {
        AppMode mode;
        const char* name;
        const char* suffix;
        bool debugSection;
        bool demo;
        const char* text;
    } cases[] = {
        {AppMode::debug, "Debug", "-debug", true, false, "AppMode.debug"},
        {AppMode::demo, "Demo", "-demo", false, true, "AppMode.demo"},
        {AppMode::release, "Release", "", false, false, "AppMode.release"},
    };
    for (const auto& c : cases) {
        AppModeConfig::setCurrent(c.mode);
        EXPECT_EQ(AppModeConfig::displayName(), c.name);
        EXPECT_EQ(AppModeConfig::versionSuffix(), c.suffix);
        EXPECT_EQ(AppModeConfig::showDebugSection(), c.debugSection);
        EXPECT_EQ(AppModeConfig::isDemo(), c.demo);
        EXPECT_EQ(appModeText(c.mode), c.text);
    }
}

// The build's own settings (-DAPP_MODE=..., -DLAUNCH_SETTING=..., -DFULLSCREEN=...)
// decide; the tests compare against what this build was configured with.
TEST(AppModeConfigTest, ThisBuildUsesItsConfiguredMode) {
    const AppMode configured = AppModeConfig::parse(VEYRA_APP_MODE);
    AppModeConfig::setCurrent(configured == AppMode::debug ? AppMode::release : AppMode::debug);
    AppModeConfig::initialize();
    EXPECT_EQ(AppModeConfig::current(), configured);
    EXPECT_EQ(AppModeConfig::displayName(), AppModeConfig::displayName(configured));
}

TEST(LaunchConfigTest, ParsesWholeTextsIgnoringLetterCase) {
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
        EXPECT_EQ(setting, c.setting) << '"' << c.text << '"';
        EXPECT_EQ(LaunchConfig::routeFor(setting), c.route) << '"' << c.text << '"';
    }
}

TEST(LaunchConfigTest, ThisBuildOpensOnItsConfiguredRoute) {
    const LaunchSetting configured = LaunchConfig::parse(VEYRA_LAUNCH_SETTING);
    EXPECT_EQ(LaunchConfig::current(), configured);
    EXPECT_EQ(LaunchConfig::initialRoute(), LaunchConfig::routeFor(configured));
    EXPECT_EQ(LaunchConfig::fullscreenAtStart(), LaunchConfig::parseFullscreen(VEYRA_FULLSCREEN));
}

TEST(LaunchConfigTest, FullscreenOnlyForTrueInAnyCase) {
    EXPECT_TRUE(LaunchConfig::parseFullscreen("true"));
    EXPECT_TRUE(LaunchConfig::parseFullscreen("TRUE"));
    EXPECT_TRUE(LaunchConfig::parseFullscreen("True"));
    for (const char* text : {"false", "", "1", "yes", " true", "true "}) {
        EXPECT_FALSE(LaunchConfig::parseFullscreen(text)) << '"' << text << '"';
    }
}

TEST(LaunchConfigTest, TextFormsNameEveryValue) {
    EXPECT_EQ(launchSettingText(LaunchSetting::aiVsAi), "LaunchSetting.aiVsAi");
    EXPECT_EQ(launchSettingText(LaunchSetting::settings), "LaunchSetting.settings");
}

}  // namespace
}  // namespace veyra
