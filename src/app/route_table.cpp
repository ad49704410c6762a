/*
 * Maps route names to newly made screens. A navigator calls the closure from factory(), which
 * makes a splash with its own wait itself and passes other requests to build(). That tries the
 * fixed table first and then the one route that takes an argument. The table is made once and
 * shared by lookup and by the list of names, so a new fixed route needs only an entry there.
 * Launch settings are turned into the same route names.
 */
#include "app/route_table.h"

#include <functional>
#include <optional>
#include <utility>

#include "ui/screens/hosts/ai_vs_ai_unified_screen.h"
#include "ui/screens/hosts/debug_gameplay_screen.h"
#include "ui/screens/decks/deck_builder_screen.h"
#include "ui/screens/hosts/gameplay_screen.h"
#include "ui/screens/title/main_menu_screen.h"
#include "ui/screens/settings/online_mode_screen.h"
#include "ui/screens/hosts/scenario_gameplay_screen.h"
#include "ui/screens/scenario_browser/scenario_test_screen.h"
#include "ui/screens/settings/settings_screen.h"
#include "ui/screens/title/splash_screen.h"
#include "ui/screens/story/story_mode_screen.h"

namespace veyra {
namespace {

using Builder = std::function<QWidget*(const ScreenServices&)>;

// Screen must derive from QWidget and be constructible from the services alone.
template <class Screen>
Builder make() {
    return [](const ScreenServices& services) { return new Screen(services); };
}

// Made on the first call, so it does not depend on the order in which other files' statics are
// initialised. The order of entries is the order fixedRoutes() reports.
const std::vector<std::pair<std::string, Builder>>& fixedTable() {
    static const std::vector<std::pair<std::string, Builder>> table = {
        {routes::kSplash, make<SplashScreen>()},
        {routes::kMainMenu, make<MainMenuScreen>()},
        {routes::kOnlineMode, make<OnlineModeScreen>()},
        {routes::kStoryMode, make<StoryModeScreen>()},
        {routes::kDeckBuilder, make<DeckBuilderScreen>()},
        {routes::kSettings, make<SettingsScreen>()},
        {routes::kGameplay, make<GameplayScreen>()},
        {routes::kAiVsAi, make<AIvsAIUnifiedScreen>()},
        {routes::kScenarioTest,
         [](const ScreenServices& services) -> QWidget* {
             // The inner function makes the page for a chosen scenario from the services passed to
             // it at that time. It captures nothing, so it holds no reference to the outer
             // `services`.
             return new ScenarioTestScreen(services, [](const ScenarioPtr& scenario, const ScreenServices& pageServices) {
                 return new ScenarioGameplayScreen(scenario, pageServices);
             });
         }},
    };
    return table;
}

// Copies the selection out, so the result does not point into the argument.
std::optional<GameModeSelection> selectionOf(const RouteArgument& argument) {
    if (const GameModeSelection* selection = gameModeSelectionOf(argument)) return *selection;
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& RouteTable::fixedRoutes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : fixedTable()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

QWidget* RouteTable::buildFixed(const ScreenServices& services, const std::string& name) {
    for (const auto& [route, builder] : fixedTable()) {
        if (route == name) return builder(services);
    }
    return nullptr;
}

QWidget* RouteTable::generate(const ScreenServices& services, const std::string& name, const RouteArgument& argument) {
    if (name != routes::kDebugGameplay) return nullptr;
    return new DebugGameplayScreen(services, selectionOf(argument));
}

// For example, "/debug-gameplay" matches no table entry and reaches generate(), while an unknown
// name falls through both and gives nullptr.
QWidget* RouteTable::build(const ScreenServices& services, const std::string& name, const RouteArgument& argument) {
    if (QWidget* screen = buildFixed(services, name)) return screen;
    return generate(services, name, argument);
}

// The closure owns its services and wait, so it can be called after factory() has returned.
Navigator::RouteFactory RouteTable::factory(ScreenServices services, SplashScreen::StartWait splashWait) {
    return [services = std::move(services), splashWait = std::move(splashWait)](const std::string& name,
                                                                                const RouteArgument& argument) {
        // An empty wait tests false, and the splash then comes from the table like other screens.
        // The cast gives both returns the type QWidget*, which the lambda's deduced return type
        // requires.
        if (splashWait && name == routes::kSplash)
            return static_cast<QWidget*>(new SplashScreen(services, nullptr, std::nullopt, splashWait));
        return build(services, name, argument);
    };
}

std::string RouteTable::launchRoute(LaunchSetting setting) {
    switch (setting) {
        case LaunchSetting::defaultFlow: return routes::kSplash;
        case LaunchSetting::mainMenu: return routes::kMainMenu;
        case LaunchSetting::deckBuilder: return routes::kDeckBuilder;
        case LaunchSetting::gameplay: return routes::kGameplay;
        case LaunchSetting::debugGameplay: return routes::kDebugGameplay;
        case LaunchSetting::aiVsAi: return routes::kAiVsAi;
        case LaunchSetting::scenarioTest: return routes::kScenarioTest;
        case LaunchSetting::onlineMode: return routes::kOnlineMode;
        case LaunchSetting::storyMode: return routes::kStoryMode;
        case LaunchSetting::settings: return routes::kSettings;
    }
    // Reached only by a value outside the cases above. With no default label, compilers can warn
    // when a new setting has no case.
    return routes::kSplash;
}

std::string RouteTable::initialRoute() { return launchRoute(LaunchConfig::current()); }

}  // namespace veyra
