#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace veyra {

// The flavour of this build. Order matters: it is the enumeration's order.
enum class AppMode { debug, demo, release };

// "AppMode.debug", "AppMode.demo", "AppMode.release".
std::string appModeText(AppMode mode);
// The text form, so that test failures and streams show names, not numbers.
std::ostream& operator<<(std::ostream& out, AppMode value);

// Which flavour of the program this build is, fixed at build time (APP_MODE).
// Until initialize() has run the mode reads as debug.
class AppModeConfig {
public:
    // Sets the current mode from the build's APP_MODE text.
    static void initialize();

    // Case-insensitive: "demo" -> demo; "release" or "regular" -> release;
    // anything else, the empty text included -> debug.
    static AppMode parse(std::string_view text);

    static AppMode current();
    static std::string displayName();
    static std::string displayName(AppMode mode);
    static std::string versionSuffix();
    static bool showDebugSection();
    static bool isDemo();

    // For tests that need another flavour.
    static void setCurrent(AppMode mode);
};

// ASCII lower case of a build setting text.

}  // namespace veyra
