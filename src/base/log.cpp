#include "base/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace veyra {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    Log::Forwarder forwarder;
};

LogState& state() {
    static LogState s = [] {
        // Whatever is still buffered reaches the console on every normal exit.
        std::atexit([] { std::fflush(stdout); });
        return LogState{};
    }();
    return s;
}

}  // namespace

void Log::print(std::string_view line) {
    auto& s = state();
    bool quiet = false;
    {
        std::lock_guard lock(s.mutex);
        for (LogCapture* c : s.captures) {
            c->lines_.emplace_back(line);
            quiet = quiet || c->quiet_;
        }
    }
    if (!quiet) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Flushing every line costs a system call each; warnings and errors
        // must reach the console even if the process dies next, the rest
        // can wait for the buffer or for exit.
        if (isWarningOrError(line)) std::fflush(stdout);
    }
}

void Log::flush() { std::fflush(stdout); }

bool Log::isWarningOrError(std::string_view line) {
    return line.find("ERROR") != std::string_view::npos || line.find("WARNING") != std::string_view::npos ||
           line.find("Error") != std::string_view::npos;
}

void Log::write(std::string_view component, std::string_view message) {
    std::string line;
    line.reserve(component.size() + message.size() + 3);
    line += '[';
    line += component;
    line += "] ";
    line += message;
    print(line);
}

void Log::forward(LogLevel level, const std::string& message) {
    Forwarder f;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        f = s.forwarder;
    }
    if (f) f(level, message);
}

void Log::report(LogLevel level, std::string_view component, std::string_view message) {
    write(component, message);
    if (level == LogLevel::error) flush();
    forward(level, std::string(message));
}

void Log::setForwarder(Forwarder forwarder) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.forwarder = std::move(forwarder);
}

void Log::clearForwarder() { setForwarder(nullptr); }

bool Log::hasForwarder() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<bool>(s.forwarder);
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

bool LogCapture::contains(std::string_view exactLine) const {
    return std::find(lines_.begin(), lines_.end(), exactLine) != lines_.end();
}

bool LogCapture::containsSubstring(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace veyra
