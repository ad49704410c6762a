/*
 * Turns failures into text for reports: the current call stack where execinfo.h is available, and
 * the message held in an exception pointer.
 */
#include "base/stack_trace.h"

#include <cstdlib>

#if defined(__has_include)
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define VEYRA_HAVE_EXECINFO 1
#endif
#endif

namespace veyra {

// Deep enough to reach the game code behind a toolkit message.
constexpr int kMaxFrames = 24;

std::string currentStackTrace() {
#ifdef VEYRA_HAVE_EXECINFO
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // The array and its strings come as one malloc'd block, so the single free below releases
    // everything.
    char** names = backtrace_symbols(frames, count);
    if (!names) return "(no stack trace)";
    std::string out;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i) {
        // Numbers are shifted by one so that the caller appears as #0.
        out += "\n#";
        out += std::to_string(i - 1);
        out += ' ';
        out += names[i];
    }
    std::free(names);
    return out;
#else
    return "(no stack trace)";
#endif
}

}  // namespace veyra

namespace veyra {

std::string describeError(const std::exception_ptr& error) {
    if (!error) return "unknown error";
    try {
        // The stored exception's type can only be examined by throwing it again and catching it.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace veyra
