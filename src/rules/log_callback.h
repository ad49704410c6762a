#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace veyra {

// Where a rule system sends its diagnostic lines. The match hands one in that
// prints to the console; without one the lines are dropped.
using LogCallback = std::function<void(const std::string& line)>;

// Passes prefix + text to the callback when there is one.
inline void logWithPrefix(const LogCallback& callback, std::string_view prefix, std::string_view text) {
    if (!callback) return;
    std::string line;
    line.reserve(prefix.size() + text.size());
    line.append(prefix).append(text);
    callback(line);
}

}  // namespace veyra
