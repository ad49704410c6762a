/*
 * Checks that route names build the right screens, that those screens hold the services handed to
 * the table, and that Navigator moves between them by name. RouteServices owns a full set of
 * services in a temporary folder and overrides the match host's services while it lives, so each
 * test starts by making one. RouteTable::build hands back a bare pointer that the tests take over
 * in a unique_ptr, while Navigator gets its screens through RouteTable::factory.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "app/route_table.h"
#include "async/pacer.h"
#include "async/run_task.h"
#include "base/clock.h"
#include "base/log.h"
#include "services/asset_bundle.h"
#include "services/database_helper.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "ui/screens/hosts/ai_vs_ai_unified_screen.h"
#include "ui/screens/hosts/debug_gameplay_screen.h"
#include "ui/screens/decks/deck_builder_screen.h"
#include "ui/screens/hosts/gameplay_screen.h"
#include "ui/screens/title/main_menu_screen.h"
#include "ui/navigator.h"
#include "ui/screens/settings/online_mode_screen.h"
#include "ui/screens/scenario_browser/scenario_test_screen.h"
#include "ui/screens/settings/settings_screen.h"
#include "ui/screens/title/splash_screen.h"
#include "ui/screens/story/story_mode_screen.h"

namespace veyra {
namespace {

// Services of their own, so a screen holding them can only have been handed
// them by the table.
struct RouteServices {
    // Members are built from top to bottom and destroyed in reverse. The folder comes first
    // because the database and the preference files lie in it, and settings, pacer and clock come
    // before the services that refer to them.
    QTemporaryDir dir;
    UISettings settings;
    Pacer pacer{Pacer::Mode::manual};
    FakeClock clock;
    int openerCalls = 0;
    // The opener captures this to count its calls, so a RouteServices must stay where it was
    // built. It answers with a random selection at once, without showing a dialog.
    ScreenServices services{settings, pacer, clock, [this](QWidget*, bool) {
                                ++openerCalls;
                                return ScreenServices::allRandomGameMode(nullptr, false);
                            }};
    // The debug screen starts a match: over a database of the test's own.
    DatabaseHelper database{dir.filePath("databases").toStdString(), AssetBundle::game(), clock};
    PreferencesStore cardVersions{dir.filePath("cards.ini")};
    // Declared last so that it is destroyed first: the override goes while the database, store,
    // pacer and clock it points to are still there.
    std::unique_ptr<MatchHostServices::ScopedOverride> hostOverride;

    RouteServices() {
        const QString path = dir.filePath("prefs.ini");
        // The path is copied into the opener, which therefore does not depend on the constructor's
        // local variable.
        settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
        MatchHostServices host;
        host.database = &database;
        host.cardVersionStore = &cardVersions;
        host.controller.pacer = &pacer;
        host.controller.clock = &clock;
        hostOverride = std::make_unique<MatchHostServices::ScopedOverride>(host);
    }

    // True when the route gives a Screen that holds these very services. Addresses are compared
    // rather than values, so an equal copy or a global default would not pass. A route that builds
    // nothing gives a null pointer, which fails the cast and returns false.
    template <class Screen>
    bool builds(const std::string& route, const RouteArgument& argument = {}) {
        std::unique_ptr<QWidget> widget(RouteTable::build(services, route, argument));
        auto* screen = dynamic_cast<Screen*>(widget.get());
        if (!screen) return false;
        const ScreenServices& held = screen->services();
        return &held.settings == &settings && &held.pacer == &pacer && &held.clock == &clock;
    }
};

TEST(RouteTableTest, EachRouteBuildsItsScreenWithTheGivenServices) {
    RouteServices s;
    EXPECT_TRUE(s.builds<SplashScreen>("/splash"));
    EXPECT_TRUE(s.builds<MainMenuScreen>("/main-menu"));
    EXPECT_TRUE(s.builds<OnlineModeScreen>("/online-mode"));
    EXPECT_TRUE(s.builds<StoryModeScreen>("/story-mode"));
    EXPECT_TRUE(s.builds<DeckBuilderScreen>("/deck-builder"));
    EXPECT_TRUE(s.builds<SettingsScreen>("/settings"));
    EXPECT_TRUE(s.builds<GameplayScreen>("/gameplay"));
    EXPECT_TRUE(s.builds<AIvsAIUnifiedScreen>("/ai-vs-ai"));
    EXPECT_TRUE(s.builds<ScenarioTestScreen>("/scenario-test"));
    EXPECT_TRUE(s.builds<DebugGameplayScreen>("/debug-gameplay"));
    // The fixed list has nine routes: /debug-gameplay is missing from it although build has just
    // made that screen, because it is generated on demand.
    EXPECT_EQ(RouteTable::fixedRoutes(),
              (std::vector<std::string>{"/splash", "/main-menu", "/online-mode", "/story-mode", "/deck-builder",
                                        "/settings", "/gameplay", "/ai-vs-ai", "/scenario-test"}));

    // The opener travels with the services.
    std::unique_ptr<QWidget> widget(RouteTable::build(s.services, "/main-menu"));
    auto* menu = static_cast<MainMenuScreen*>(widget.get());
    // The task is run to its end to get the selection. The count of 1 below shows that this call
    // reached the opener given to the table, and that building the screens before it did not.
    EXPECT_EQ(runTask(menu->services().openGameModeDialog(menu, false))->toString(),
              "GameModeSelection(deck: random, ai: random, side: random)");
    EXPECT_EQ(s.openerCalls, 1);
}

TEST(RouteTableTest, UnknownNamesBuildNothing) {
    RouteServices s;
    // Names must match exactly: a capital letter, a missing first slash, an underscore for the
    // hyphen or a slash at the end all make the name unknown.
    for (const char* name : {"", "/", "/Splash", "splash", "/debug_gameplay", "/splash/"}) {
        EXPECT_EQ(RouteTable::build(s.services, name), nullptr) << name;
    }
    // Only the debug route is generated on demand.
    std::unique_ptr<QWidget> fixed(RouteTable::generate(s.services, "/splash", {}));
    EXPECT_EQ(fixed, nullptr);
}

TEST(RouteTableTest, DebugRouteCarriesItsSelection) {
    RouteServices s;
    // The id and the display name of the AI differ on purpose: toString prints Aggro, so the id
    // aggressive needs a check of its own.
    const GameModeSelection selection{"Deck 1", "aggressive", "Aggro", PlayerSide::moon};
    {
        std::unique_ptr<QWidget> widget(RouteTable::build(s.services, "/debug-gameplay", selection));
        auto* screen = dynamic_cast<DebugGameplayScreen*>(widget.get());
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->selection().has_value());
        EXPECT_EQ(screen->selection()->toString(), "GameModeSelection(deck: Deck 1, ai: Aggro, side: moon)");
        EXPECT_EQ(screen->selection()->aiPersonalityId, "aggressive");
    }
    // An argument left at its default and one made from std::monostate both mean that no selection
    // was passed; the screen is still built.
    for (const RouteArgument& argument : {RouteArgument(), RouteArgument(std::monostate())}) {
        std::unique_ptr<QWidget> widget(RouteTable::build(s.services, "/debug-gameplay", argument));
        auto* screen = dynamic_cast<DebugGameplayScreen*>(widget.get());
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->selection().has_value());
    }
}

TEST(RouteTableTest, EveryLaunchSettingOpensARouteTheTableBuilds) {
    RouteServices s;
    for (LaunchSetting setting :
         {LaunchSetting::defaultFlow, LaunchSetting::mainMenu, LaunchSetting::deckBuilder, LaunchSetting::gameplay,
          LaunchSetting::debugGameplay, LaunchSetting::aiVsAi, LaunchSetting::scenarioTest, LaunchSetting::onlineMode,
          LaunchSetting::storyMode, LaunchSetting::settings}) {
        SCOPED_TRACE(launchSettingText(setting));
        // No argument is passed, so the debug gameplay route has to build without a selection here
        // too.
        std::unique_ptr<QWidget> widget(RouteTable::build(s.services, RouteTable::launchRoute(setting)));
        EXPECT_NE(widget, nullptr);
    }
}

TEST(NavigatorTest, PushReplaceAndPopByRouteName) {
    RouteServices s;
    Navigator navigator(RouteTable::factory(s.services));
    // The stack goes from /splash to /main-menu, since replace swaps the top entry, and then to
    // /main-menu with /debug-gameplay above it, which makes the count 2.
    EXPECT_TRUE(navigator.push("/splash"));
    EXPECT_TRUE(navigator.replace("/main-menu"));
    EXPECT_TRUE(navigator.push("/debug-gameplay", GameModeSelection{"d", "ai", "Ai", PlayerSide::sun}));
    EXPECT_EQ(navigator.routes(), (std::vector<std::string>{"/main-menu", "/debug-gameplay"}));
    EXPECT_EQ(navigator.count(), 2);
    auto* debug = dynamic_cast<DebugGameplayScreen*>(navigator.currentWidget());
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(&debug->services().clock, &s.clock);
    EXPECT_EQ(Navigator::of(navigator.currentWidget()), &navigator);

    // The capture starts just before the failing push, so its lines hold that one message. A
    // failed push leaves the current route as it was.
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
