#pragma once

#include <QCoroTask>
#include <exception>
#include <string>

#include "async/async_errors.h"
#include "async/match_lifetime.h"

namespace veyra {

namespace detail {

// Logs the failure of a detached task under its tag. A failure after the
// task's match ended is the normal way such work stops and is only noted.
void reportDetachedFailure(const std::string& tag, const LifetimeToken& lifetime, const std::string& what);

template <class T>
QCoro::Task<> runDetached(QCoro::Task<T> task, std::string tag, LifetimeToken lifetime) {
    try {
        co_await task;
    } catch (const GameReset&) {
        // The match was reset or closed: stopping is the expected outcome.
    } catch (const std::exception& e) {
        reportDetachedFailure(tag, lifetime, e.what());
    } catch (...) {
        reportDetachedFailure(tag, lifetime, "unknown error");
    }
}

}  // namespace detail

// Text of the console line for a detached task that failed: "[<tag>] Task failed: <error>".
inline constexpr const char* kDetachedTaskFailed = "Task failed: ";
// Noted instead when the failure came after its match ended.
inline constexpr const char* kDetachedTaskStopped = "Task stopped after its match ended: ";

// Runs fire-and-forget work: the task keeps running on its own and its frame
// is freed when it ends; an exception is written to the log under `tag`
// instead of being lost. GameReset (its match was reset) ends it quietly.
template <class T>
void detach(QCoro::Task<T> task, std::string tag, LifetimeToken lifetime = {}) {
    detail::runDetached(std::move(task), std::move(tag), std::move(lifetime));
}

}  // namespace veyra
