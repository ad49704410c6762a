#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace veyra {

// Where a match object sends its diagnostic lines. The game connects a match's
// sink to Log (console and management console); look-ahead probes and headless
// runs leave it empty or capturing. An empty sink must cost nothing, so callers
// build a line's text only when the sink is set (see logLazy).
using LogSink = std::function<void(const std::string& line)>;

// The rule systems' name for the same thing.
using LogCallback = LogSink;

// Passes prefix + text to the sink when there is one.
inline void logWithPrefix(const LogSink& sink, std::string_view prefix, std::string_view text) {
    if (!sink) return;
    std::string line;
    line.reserve(prefix.size() + text.size());
    line.append(prefix).append(text);
    sink(line);
}

// Calls build() for the line's text only when the sink is set.
template <class Build>
void logLazy(const LogSink& sink, Build&& build) {
    if (!sink) return;
    sink(std::forward<Build>(build)());
}

// A sink that prints every line through Log::write under the component.
LogSink consoleSink(std::string component);

// A sink that prints every line as it is, through Log::print. Match objects
// and rule systems send whole lines ("[Component] message"), so this is the
// sink the game connects them to.
LogSink printingSink();

}  // namespace veyra
