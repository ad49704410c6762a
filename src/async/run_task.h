#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "async/pacer.h"

namespace veyra {

// runTask gave up waiting.
class TaskTimeout : public std::runtime_error {
public:
    static constexpr const char* kMessage = "Task did not finish before the timeout";
    TaskTimeout() : std::runtime_error(kMessage) {}
};

namespace detail {

template <class T>
struct RunTaskState {
    QEventLoop* loop = nullptr;
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    std::exception_ptr error;
};

// Holds only the shared state, so a task that outlives a timed-out runTask
// never writes into its stack.
template <class T>
QCoro::Task<> watchTask(QCoro::Task<T> task, std::shared_ptr<RunTaskState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            state->value.emplace();
        } else {
            state->value.emplace(co_await task);
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    Pacer::endInstantBatches();
    if (state->loop) state->loop->quit();
}

}  // namespace detail

// The wall-clock guard of a run of a whole match (a test's or a tool's): it
// only ends a run that would never finish, so it lies far beyond the longest
// match on a sanitizer build of a loaded machine. A match that takes half a
// minute alone there took over two under a parallel test run beside another
// build; a guard near that time fails sound runs.
inline constexpr std::chrono::minutes kWholeMatchHangGuard{15};

// For tests and tools: runs the Qt event loop until `task` finishes and returns
// its result (rethrowing its exception). Throws TaskTimeout when it has not
// finished within `timeout` of real time. The default is far beyond what a
// task takes even on a heavily loaded machine: it only ends a run that would
// never finish. Needs a QCoreApplication. Game code never calls this: it would
// nest event loops.
template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    auto state = std::make_shared<detail::RunTaskState<T>>();
    detail::watchTask<T>(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        QTimer::singleShot(timeout, &loop, [&loop] { loop.quit(); });
        state->loop = &loop;
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done) throw TaskTimeout();
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) return std::move(*state->value);
}

}  // namespace veyra
