/*
 * Sends diagnostic lines to stdout and hands each one to the captures registered at that moment.
 * write and report tag the message and go through printJoined to print, which feeds the captures
 * under the mutex and then writes to stdout unless one of them is quiet. Forwarding is a separate
 * path: report prints first, then passes the bare message to the forwarder. The capture list and
 * the forwarder share one state object and one mutex, and captures enter and leave the list in
 * their constructor and destructor.
 */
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
    // Built on first use, so a log call or capture made during static initialisation elsewhere
    // still finds it ready.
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
            c->add(line);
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

void Log::printJoined(std::initializer_list<std::string_view> parts) {
    // Each thread joins in its own buffer, which keeps its capacity between
    // lines (print calls nothing that could join another line meanwhile).
    thread_local std::string line;
    line.clear();
    for (std::string_view part : parts) line += part;
    print(line);
}

void Log::write(std::string_view component, std::string_view message) {
    printJoined({"[", component, "] ", message});
}

void Log::forward(LogLevel level, const std::string& message) {
    Forwarder f;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        // Copied under the lock and called after it is released: a forwarder that logs or replaces
        // itself would otherwise block on the mutex its own thread holds.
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

void LogCapture::add(std::string_view line) {
    // Runs with the mutex held by Log::print. With a capacity of 65536 and 65530 characters used,
    // a line of 10 starts a new block and the last 6 places stay unused.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < line.size()) {
        blocks_.emplace_back().reserve(std::max(kBlockSize, line.size()));
    }
    std::string& block = blocks_.back();
    // Recorded before the text is appended, while block.size() is still the line's start.
    spans_.push_back({blocks_.size() - 1, block.size(), line.size()});
    block += line;
}

const std::vector<std::string>& LogCapture::lines() const {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The strings already made mark the progress: with 3 in lines_ and 5 spans, only spans 3 and 4
    // are converted.
    for (std::size_t i = lines_.size(); i < spans_.size(); ++i) {
        const Span& span = spans_[i];
        lines_.emplace_back(blocks_[span.block], span.begin, span.size);
    }
    return lines_;
}

void LogCapture::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // All three must be emptied together: spans index into blocks_, and lines() starts at
    // lines_.size(), so leftover strings would hide new lines.
    blocks_.clear();
    spans_.clear();
    lines_.clear();
}

bool LogCapture::contains(std::string_view exactLine) const {
    const auto& all = lines();
    return std::find(all.begin(), all.end(), exactLine) != all.end();
}

bool LogCapture::containsSubstring(std::string_view text) const {
    const auto& all = lines();
    return std::any_of(all.begin(), all.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace veyra
