/*
 * Holds the build flavour in one function-local static that starts as debug; initialize()
 * overwrites it with the parsed build text, and names, suffix and flags are worked out from it on
 * each call, so a later setCurrent() shows at once.
 */
#include "services/app_mode_config.h"

#include <ostream>
#include "base/text.h"

#include <cctype>

#ifndef VEYRA_APP_MODE
#define VEYRA_APP_MODE ""
#endif

namespace veyra {
namespace {

AppMode& currentMode() {
    static AppMode mode = AppMode::debug;
    return mode;
}

}  // namespace

std::string appModeText(AppMode mode) {
    switch (mode) {
        case AppMode::debug: return "AppMode.debug";
        case AppMode::demo: return "AppMode.demo";
        case AppMode::release: return "AppMode.release";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast. The switch has
    // no default label, so a compiler can warn when a new mode is left out.
    return "AppMode.debug";
}

void AppModeConfig::initialize() { currentMode() = parse(VEYRA_APP_MODE); }

AppMode AppModeConfig::parse(std::string_view text) {
    const std::string lower = lowerAscii(text);
    if (lower == "demo") return AppMode::demo;
    if (lower == "release" || lower == "regular") return AppMode::release;
    return AppMode::debug;
}

AppMode AppModeConfig::current() { return currentMode(); }

void AppModeConfig::setCurrent(AppMode mode) { currentMode() = mode; }

std::string AppModeConfig::displayName() { return displayName(current()); }

std::string AppModeConfig::displayName(AppMode mode) {
    switch (mode) {
        case AppMode::debug: return "Debug";
        case AppMode::demo: return "Demo";
        case AppMode::release: return "Release";
    }
    return "Debug";
}

std::string AppModeConfig::versionSuffix() {
    switch (current()) {
        case AppMode::debug: return "-debug";
        case AppMode::demo: return "-demo";
        // A release adds nothing to the version, while a demo build adds "-demo".
        case AppMode::release: return "";
    }
    return "-debug";
}

bool AppModeConfig::showDebugSection() { return current() == AppMode::debug; }

bool AppModeConfig::isDemo() { return current() == AppMode::demo; }

std::ostream& operator<<(std::ostream& out, AppMode value) { return out << appModeText(value); }

}  // namespace veyra
