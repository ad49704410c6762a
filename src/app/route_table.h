#pragma once

#include <any>
#include <string>
#include <vector>

#include "ui/navigator.h"
#include "ui/screen_services.h"

class QWidget;

namespace veyra {

// Every screen of the program is reached by one of these route names.
namespace routes {
inline constexpr const char* kSplash = "/splash";
inline constexpr const char* kMainMenu = "/main-menu";
inline constexpr const char* kOnlineMode = "/online-mode";
inline constexpr const char* kStoryMode = "/story-mode";
inline constexpr const char* kDeckBuilder = "/deck-builder";
inline constexpr const char* kSettings = "/settings";
inline constexpr const char* kGameplay = "/gameplay";
inline constexpr const char* kAiVsAi = "/ai-vs-ai";
inline constexpr const char* kScenarioTest = "/scenario-test";
inline constexpr const char* kDebugGameplay = "/debug-gameplay";
}  // namespace routes

// Builds the screen for a route name, handing it the screen services. Nine
// routes are fixed entries without arguments; "/debug-gameplay" is generated
// on demand with its argument, an optional GameModeSelection (absent when none
// was passed).
class RouteTable {
public:
    // The nine fixed route names, in table order.
    static const std::vector<std::string>& fixedRoutes();

    // A new screen for a fixed route, nullptr for any other name.
    static QWidget* buildFixed(const ScreenServices& services, const std::string& name);
    // The on-demand route: a new screen for "/debug-gameplay", nullptr otherwise.
    // The argument may hold a GameModeSelection or an optional one; anything
    // else counts as absent.
    static QWidget* generate(const ScreenServices& services, const std::string& name, const std::any& argument);
    // Fixed entries first, then the generator.
    static QWidget* build(const ScreenServices& services, const std::string& name, const std::any& argument = {});
    // The navigator's route factory: build() bound to a copy of `services`.
    static Navigator::RouteFactory factory(ScreenServices services);
};

}  // namespace veyra
