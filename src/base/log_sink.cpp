/*
 * Builds sinks that pass each line to Log, either tagged with a component they own or unchanged.
 */
#include "base/log_sink.h"

#include "base/log.h"

namespace veyra {

LogSink consoleSink(std::string component) {
    return [component = std::move(component)](const std::string& line) { Log::write(component, line); };
}

LogSink printingSink() {
    return [](const std::string& line) { Log::print(line); };
}

}  // namespace veyra
