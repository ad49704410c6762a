#include <gtest/gtest.h>

#include <memory>

#include "app/route_table.h"
#include "base/log.h"
#include "ui/ai_vs_ai_unified_screen.h"
#include "ui/debug_gameplay_screen.h"
#include "ui/deck_builder_screen.h"
#include "ui/gameplay_screen.h"
#include "ui/main_menu_screen.h"
#include "ui/navigator.h"
#include "ui/online_mode_screen.h"
#include "ui/scenario_test_screen.h"
#include "ui/settings_screen.h"
#include "ui/splash_screen.h"
#include "ui/story_mode_screen.h"

namespace veyra {
namespace {

template <class Screen>
bool builds(const std::string& route, const std::any& argument = {}) {
    std::unique_ptr<QWidget> screen(RouteTable::build(route, argument));
    return dynamic_cast<Screen*>(screen.get()) != nullptr;
}

TEST(RouteTableTest, EachRouteBuildsItsScreen) {
    EXPECT_TRUE(builds<SplashScreen>("/splash"));
    EXPECT_TRUE(builds<MainMenuScreen>("/main-menu"));
    EXPECT_TRUE(builds<OnlineModeScreen>("/online-mode"));
    EXPECT_TRUE(builds<StoryModeScreen>("/story-mode"));
    EXPECT_TRUE(builds<DeckBuilderScreen>("/deck-builder"));
    EXPECT_TRUE(builds<SettingsScreen>("/settings"));
    EXPECT_TRUE(builds<GameplayScreen>("/gameplay"));
    EXPECT_TRUE(builds<AIvsAIUnifiedScreen>("/ai-vs-ai"));
    EXPECT_TRUE(builds<ScenarioTestScreen>("/scenario-test"));
    EXPECT_TRUE(builds<DebugGameplayScreen>("/debug-gameplay"));
    EXPECT_EQ(RouteTable::fixedRoutes(),
              (std::vector<std::string>{"/splash", "/main-menu", "/online-mode", "/story-mode", "/deck-builder",
                                        "/settings", "/gameplay", "/ai-vs-ai", "/scenario-test"}));
}

TEST(RouteTableTest, UnknownNamesBuildNothing) {
    for (const char* name : {"", "/", "/Splash", "splash", "/debug_gameplay", "/splash/"}) {
        EXPECT_EQ(RouteTable::build(name), nullptr) << name;
    }
    // Only the debug route is generated on demand.
    std::unique_ptr<QWidget> fixed(RouteTable::generate("/splash", {}));
    EXPECT_EQ(fixed, nullptr);
}

TEST(RouteTableTest, DebugRouteCarriesItsSelection) {
    const GameModeSelection selection{"Deck 1", "aggressive", "Aggro", PlayerSide::moon};
    const std::any arguments[] = {selection, std::optional<GameModeSelection>(selection)};
    for (const std::any& argument : arguments) {
        std::unique_ptr<QWidget> widget(RouteTable::build("/debug-gameplay", argument));
        auto* screen = dynamic_cast<DebugGameplayScreen*>(widget.get());
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->selection().has_value());
        EXPECT_EQ(screen->selection()->toString(), "GameModeSelection(deck: Deck 1, ai: Aggro, side: moon)");
        EXPECT_EQ(screen->selection()->aiPersonalityId, "aggressive");
    }
    for (const std::any& argument : {std::any(), std::any(std::optional<GameModeSelection>()), std::any(42)}) {
        std::unique_ptr<QWidget> widget(RouteTable::build("/debug-gameplay", argument));
        auto* screen = dynamic_cast<DebugGameplayScreen*>(widget.get());
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->selection().has_value());
    }
}

TEST(NavigatorTest, PushReplaceAndPopByRouteName) {
    Navigator navigator(&RouteTable::build);
    EXPECT_TRUE(navigator.push("/splash"));
    EXPECT_TRUE(navigator.replace("/main-menu"));
    EXPECT_TRUE(navigator.push("/debug-gameplay", GameModeSelection{"d", "ai", "Ai", PlayerSide::sun}));
    EXPECT_EQ(navigator.routes(), (std::vector<std::string>{"/main-menu", "/debug-gameplay"}));
    EXPECT_EQ(navigator.count(), 2);
    EXPECT_NE(dynamic_cast<DebugGameplayScreen*>(navigator.currentWidget()), nullptr);
    EXPECT_EQ(Navigator::of(navigator.currentWidget()), &navigator);

    LogCapture capture;
    EXPECT_FALSE(navigator.push("/nowhere"));
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"[Navigator] Unknown route: /nowhere"});
    EXPECT_EQ(navigator.currentRoute(), "/debug-gameplay");

    EXPECT_TRUE(navigator.pop());
    EXPECT_EQ(navigator.currentRoute(), "/main-menu");
    EXPECT_NE(dynamic_cast<MainMenuScreen*>(navigator.currentWidget()), nullptr);
    EXPECT_FALSE(navigator.pop());  // the last screen stays
    EXPECT_EQ(navigator.count(), 1);
}

}  // namespace
}  // namespace veyra
