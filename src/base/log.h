#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veyra {

enum class LogLevel { info, error };

// The one console sink. Every diagnostic line of the game goes through here as
// "[Component] message"; tests capture lines, and the management-console client
// installs a forwarder so the important lines also reach the console.
class Log {
public:
    using Forwarder = std::function<void(LogLevel level, const std::string& message)>;

    // Prints "[component] message".
    static void write(std::string_view component, std::string_view message);
    // Prints a line exactly as given.
    static void print(std::string_view line);
    // Sends a message to the forwarder (the management console) when one is set.
    // Does not print: callers print the console line themselves.
    static void forward(LogLevel level, const std::string& message);
    // Prints "[component] message" and forwards "message" at the given level.
    static void report(LogLevel level, std::string_view component, std::string_view message);

    // Writes out what is buffered. Lines are flushed at once only when they
    // carry "ERROR", "Error" or "WARNING" (and for error reports); the rest
    // goes out with the buffer, on flush() or at exit.
    static void flush();
    static bool isWarningOrError(std::string_view line);

    static void setForwarder(Forwarder forwarder);
    static void clearForwarder();
    static bool hasForwarder();
};

// Captures every printed line while alive (nested captures each see the lines).
// With quiet set, captured lines are not written to stdout.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view exactLine) const;
    bool containsSubstring(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<std::string> lines_;
    bool quiet_;
};

}  // namespace veyra
