/*
 * Keeps named actions in a vector, so that they run in the order they were added, and logs one
 * that throws instead of letting it stop the rest.
 */
#include "services/before_exit.h"

#include <exception>
#include <utility>
#include <vector>

#include "base/log.h"
#include "base/stack_trace.h"

namespace veyra {
namespace {

std::vector<std::pair<std::string, BeforeExit::Action>>& actions() {
    static std::vector<std::pair<std::string, BeforeExit::Action>> list;
    return list;
}

}  // namespace

void BeforeExit::add(const std::string& name, Action action) {
    for (auto& [n, a] : actions()) {
        if (n == name) {
            // A replaced action keeps its old place in the order.
            a = std::move(action);
            return;
        }
    }
    actions().emplace_back(name, std::move(action));
}

void BeforeExit::remove(const std::string& name) {
    std::erase_if(actions(), [&](const auto& entry) { return entry.first == name; });
}

void BeforeExit::runAll() {
    // Copied so an action may add or remove others without disturbing the walk.
    const auto list = actions();
    // The walk uses the copy, so an action removed by an earlier one still runs this time, and one
    // added meanwhile does not.
    for (const auto& [name, action] : list) {
        try {
            if (action) action();
        } catch (...) {
            Log::write(kComponent, name + kFailed + describeError(std::current_exception()));
        }
    }
}

void BeforeExit::clear() { actions().clear(); }

}  // namespace veyra
