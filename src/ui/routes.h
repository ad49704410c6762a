#pragma once

#include <variant>

#include "controller/game_mode_selection.h"

namespace veyra {

// Every screen of the program is reached by one of these route names: the
// route table builds them, the menus and the way back open them, and the
// launch setting starts on one of them.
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

// Where going back from a navigator's only page leads, so that a page opened
// directly never leaves the window empty.
inline constexpr const char* kBackFallback = kMainMenu;
}  // namespace routes

// What a route is opened with: nothing, or the game-mode dialog's choices for
// "/debug-gameplay". A route that takes no argument ignores one.
using RouteArgument = std::variant<std::monostate, GameModeSelection>;

// The selection an argument carries, or nullptr.
inline const GameModeSelection* gameModeSelectionOf(const RouteArgument& argument) {
    return std::get_if<GameModeSelection>(&argument);
}

}  // namespace veyra
