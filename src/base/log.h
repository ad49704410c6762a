#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <initializer_list>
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
    // Prints the parts back to back as one line, without building a string
    // per line at the caller (hot paths log many lines a move).
    static void printJoined(std::initializer_list<std::string_view> parts);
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

// A whole number as text in a small buffer, for joining into a log line
// without a heap string.
class NumberText {
public:
    explicit NumberText(long long value) : size_(static_cast<std::size_t>(
                                               std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_)) {}
    operator std::string_view() const { return {digits_, size_}; }

private:
    char digits_[24];
    std::size_t size_;
};

// Captures every printed line while alive (nested captures each see the lines).
// With quiet set, captured lines are not written to stdout.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines so far. A reference taken earlier shows the lines as of the
    // last call: call again to see newer ones.
    const std::vector<std::string>& lines() const;
    bool contains(std::string_view exactLine) const;
    bool containsSubstring(std::string_view text) const;
    void clear();

private:
    friend class Log;
    void add(std::string_view line);
    // The captured text back to back in blocks of fixed capacity (a line
    // longer than a block gets one of its own): a few allocations for a whole
    // match's lines where a string per line cost one each (and one free each
    // at the end), and no block is ever copied to grow.
    struct Span {
        std::size_t block;
        std::size_t begin;
        std::size_t size;
    };
    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;
    std::vector<std::string> blocks_;
    std::vector<Span> spans_;
    // The lines as strings, made when asked for.
    mutable std::vector<std::string> lines_;
    bool quiet_;
};

}  // namespace veyra
