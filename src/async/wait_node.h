#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "async/match_lifetime.h"

namespace veyra {

// Runs `fn` later from the Qt event loop of the application. Calls posted
// here run in the order they were posted. Throws std::logic_error when there
// is no QCoreApplication.
void postToEventLoop(std::function<void()> fn);
// As postToEventLoop, but `fn` runs only after every call posted by
// postToEventLoop before it runs, including those posted after this one.
void postToEventLoopAfterPending(std::function<void()> fn);

// Posts a marker that is delivered in the same place a call posted by
// postToEventLoopAfterPending now would run, and returns its number;
// markerReached(number) is true once it has been delivered. Cheaper than
// posting a call that sets a shared flag: nothing to own, nothing to wrap.
std::uint64_t postMarkerAfterPending();
bool markerReached(std::uint64_t marker);

namespace detail {

// One suspended coroutine waiting for something (a timer, a one-shot signal,
// the end of its match's lifetime). Whichever comes first settles the node;
// later settlements are ignored. The node is shared by everything that may
// settle it, so none of them needs the others to be alive, and the suspended
// frame is resumed exactly once, always from the event loop.
class WaitNode : public std::enable_shared_from_this<WaitNode> {
public:
    explicit WaitNode(LifetimeToken lifetime) : lifetime_(std::move(lifetime)) {}
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;

    // Records the handle and wakes the node (with GameReset) when the lifetime ends.
    void suspend(std::coroutine_handle<> handle);

    bool isSettled() const { return settled_; }
    // Records the outcome (nullptr: success) and posts the resume. Safe to
    // call from anywhere, including inside the code that completes a signal.
    bool settle(std::exception_ptr error = nullptr);
    // As settle, but resumes at once: only for callers that run straight from
    // the event loop (timer and posted callbacks).
    bool settleAndResume(std::exception_ptr error = nullptr);

    // Called from await_resume: stops listening to the lifetime, throws
    // GameReset when the lifetime has ended, or rethrows the recorded error.
    void finish();

private:
    bool record(std::exception_ptr error);

    LifetimeToken lifetime_;
    std::uint64_t subscription_ = 0;
    std::coroutine_handle<> handle_;
    bool settled_ = false;
    std::exception_ptr error_;
};

}  // namespace detail
}  // namespace veyra
