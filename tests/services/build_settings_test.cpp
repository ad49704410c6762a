/*
 * Tests the settings chosen when the program is built: the application mode, the launch setting
 * and the fullscreen start. The parsers are checked on literal text, and the values in force are
 * compared with parsing the same build macros here, so the tests hold under any build
 * configuration. The mode is shared state that tests overwrite, while the launch settings are only
 * read.
 */
#include <gtest/gtest.h>

#include "services/app_mode_config.h"
#include "services/launch_config.h"

namespace veyra {
namespace {

TEST(AppModeConfigTest, ParsesModeTextIgnoringLetterCase) {
    // Letter case is ignored but spaces are not trimmed: " demo", an unknown word and empty text
    // all fall back to debug. "regular" is a second word for release.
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
        // The getters without arguments read the mode set here. The last row leaves release in
        // force, so a test that needs a certain mode has to set it itself.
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
    // Starts from a mode that surely differs from the configured one; otherwise the check would
    // pass even if initialize did nothing. A debug build starts from release, a demo or release
    // build from debug.
    AppModeConfig::setCurrent(configured == AppMode::debug ? AppMode::release : AppMode::debug);
    AppModeConfig::initialize();
    EXPECT_EQ(AppModeConfig::current(), configured);
    EXPECT_EQ(AppModeConfig::displayName(), AppModeConfig::displayName(configured));
}

// The route each setting opens on is the route table's (tests/app).
TEST(LaunchConfigTest, ThisBuildUsesItsConfiguredSetting) {
    const LaunchSetting configured = LaunchConfig::parse(VEYRA_LAUNCH_SETTING);
    EXPECT_EQ(LaunchConfig::current(), configured);
    EXPECT_EQ(LaunchConfig::fullscreenAtStart(), LaunchConfig::parseFullscreen(VEYRA_FULLSCREEN));
}

TEST(LaunchConfigTest, FullscreenOnlyForTrueInAnyCase) {
    EXPECT_TRUE(LaunchConfig::parseFullscreen("true"));
    EXPECT_TRUE(LaunchConfig::parseFullscreen("TRUE"));
    EXPECT_TRUE(LaunchConfig::parseFullscreen("True"));
    // No trimming and no other words for yes: anything but the bare word counts as false.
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
