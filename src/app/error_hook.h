#pragma once

#include <string>

namespace veyra {

// The global hook for errors the UI toolkit reports: Qt's warnings, criticals
// and fatal messages, and exceptions escaping event handlers (see
// GameApplication). Each is printed with its stack trace, sent to the
// management console at level "error" when one is linked, and then passed on to
// Qt's own message output.
class ErrorHook {
public:
    static constexpr const char* kComponent = "GameClient";
    static constexpr const char* kDesktopError = "DESKTOP ERROR: ";
    static constexpr const char* kStackTrace = "Stack trace: ";
    static constexpr const char* kLoggedError = "Desktop error: ";

    // Installs the hook as Qt's message handler (once; later calls do nothing).
    static void install();
    static void uninstall();
    static bool installed();

    // Reports one error: the two console lines, the console log, then Qt's own
    // presentation of it as a critical message.
    static void reportError(const std::string& error, const std::string& stackTrace);
};

}  // namespace veyra
