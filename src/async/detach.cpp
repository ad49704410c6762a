/*
 * Chooses how a detached task's exception is logged: a note once its lifetime has ended,
 * otherwise, or with a default token, an error.
 */
#include "async/detach.h"

#include "base/log.h"

namespace veyra::detail {

void reportDetachedFailure(const std::string& tag, const LifetimeToken& lifetime, const std::string& what) {
    if (!lifetime.isAlive()) {
        Log::write(tag, kDetachedTaskStopped + what);
        return;
    }
    Log::report(LogLevel::error, tag, kDetachedTaskFailed + what);
}

}  // namespace veyra::detail
