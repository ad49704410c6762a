#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace veyra {

// The screen the program opens on. Order matters: it is the enumeration's order.
enum class LaunchSetting {
    defaultFlow,
    mainMenu,
    deckBuilder,
    gameplay,
    debugGameplay,
    aiVsAi,
    scenarioTest,
    onlineMode,
    storyMode,
    settings,
};

// "LaunchSetting.defaultFlow" and so on.
std::string launchSettingText(LaunchSetting setting);
// The text form, so that test failures and streams show names, not numbers.
std::ostream& operator<<(std::ostream& out, LaunchSetting value);

// The build-time launch settings (LAUNCH_SETTING, FULLSCREEN); the route
// table names the screen each setting opens on. Holds no state:
// every getter works the answer out afresh from the build's texts.
class LaunchConfig {
public:
    static LaunchSetting current();

    // Case-insensitive whole-text match; anything unknown (the empty text, a
    // route name, text with spaces) gives defaultFlow.
    static LaunchSetting parse(std::string_view text);

    // Whether the build asks for a fullscreen window at start: the text lower-cased
    // equals "true".
    static bool fullscreenAtStart();
    static bool parseFullscreen(std::string_view text);
};

}  // namespace veyra
