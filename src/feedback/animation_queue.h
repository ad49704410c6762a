#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QCoroTask>

#include "async/match_lifetime.h"
#include "async/one_shot.h"
#include "async/pacer.h"
#include "base/log_sink.h"
#include "base/ordered.h"

namespace veyra {

namespace detail {
struct AnimationQueueState;
struct AnimationEntry;
}  // namespace detail

// One animation the match waits for, as handed out by
// AnimationQueue::registerAnimation. Copies share the registration. It
// completes once: the first complete() or completeWithError() removes the
// entry from its queue and logs at once; later calls do nothing.
class AnimationRegistration {
public:
    AnimationRegistration() = default;

    const std::string& name() const;
    bool isCompleted() const;
    // True when this call completed it.
    bool complete();
    bool completeWithError(const std::string& error);
    // Settles when the registration completes (or fails with its error).
    const OneShot<>& completion() const;

private:
    friend class AnimationQueue;
    AnimationRegistration(std::shared_ptr<detail::AnimationEntry> entry, std::weak_ptr<detail::AnimationQueueState> queue)
        : entry_(std::move(entry)), queue_(std::move(queue)) {}

    std::shared_ptr<detail::AnimationEntry> entry_;
    std::weak_ptr<detail::AnimationQueueState> queue_;
};

// The animations of one match that have yet to end, so that the turn loop and
// the AI can wait for them. A wait covers the registrations present when it
// starts and gives up after 10 seconds of the match's pacer, completing
// everything still registered.
class AnimationQueue {
public:
    static constexpr const char* kLogPrefix = "[AnimationQueue] ";
    static constexpr std::chrono::milliseconds kWaitLimit{10'000};

    // The pacer times the 10 s limit; a wait ends with GameReset when the
    // token's match ends. The pacer must outlive the queue.
    explicit AnimationQueue(const Pacer& pacer = Pacer::global(), LifetimeToken lifetime = {});
    ~AnimationQueue();
    AnimationQueue(const AnimationQueue&) = delete;
    AnimationQueue& operator=(const AnimationQueue&) = delete;

    // Receives "[AnimationQueue] ..." lines; empty: silent.
    LogSink onLog;

    AnimationRegistration registerAnimation(const std::string& name);
    // The names of the registrations not yet completed, in registration order.
    std::vector<std::string> activeAnimations() const;
    std::size_t activeCount() const;

    QCoro::Task<> waitForAllAnimations();

private:
    friend class AnimationRegistration;
    friend struct detail::AnimationQueueState;
    void log(const std::string& message) const { logWithPrefix(onLog, kLogPrefix, message); }

    const Pacer* pacer_;
    LifetimeToken lifetime_;
    std::shared_ptr<detail::AnimationQueueState> state_;
};

}  // namespace veyra
