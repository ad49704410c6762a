#pragma once

#include <functional>
#include <string>

namespace veyra {

// Work that must be done before the process ends on purpose (pending saves,
// closing the database). Parts of the program register their flush here; the
// exit path runs them all, in the order they were added, before it exits.
class BeforeExit {
public:
    using Action = std::function<void()>;

    static constexpr const char* kComponent = "BeforeExit";
    // "<name> failed: <error>"
    static constexpr const char* kFailed = " failed: ";

    // Adds or replaces (by name) one action.
    static void add(const std::string& name, Action action);
    static void remove(const std::string& name);
    // Runs every action; a failing one is printed and the rest still run.
    static void runAll();
    static void clear();
};

}  // namespace veyra
