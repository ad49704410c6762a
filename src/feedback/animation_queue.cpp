/*
 * Tracks running animations and lets coroutines wait for them. The queue and its registrations
 * meet in one shared state, which the queue and a running wait hold strongly and a registration
 * holds weakly. Completing a registration first settles its entry's OneShot and then calls finish,
 * which removes the entry and strikes its key from the wait groups; a group whose last key goes is
 * released. The queue's destructor clears the state's owner pointer, which later steps check
 * before they use the queue.
 */
#include "feedback/animation_queue.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace veyra {

namespace detail {

// Shared by the copies of a registration and the active map, so the name and the completion stay
// readable after the entry has left the map.
struct AnimationEntry {
    std::uint64_t key = 0;
    std::string name;
    OneShot<> completion;
};

// The snapshot of one waitForAllAnimations: the keys it still waits for.
struct AnimationWaitGroup {
    OrderedSet<std::uint64_t> pending;
    OneShot<> done;
};

struct AnimationQueueState {
    AnimationQueue* owner = nullptr;
    // Entries are told apart by key and not by name, as two running animations may carry the same
    // name.
    std::uint64_t nextKey = 1;
    OrderedMap<std::uint64_t, std::shared_ptr<AnimationEntry>> active;
    std::vector<std::shared_ptr<AnimationWaitGroup>> waits;

    // Runs once per entry, because its callers reach it only when their own call settled the
    // completion.
    void finish(const AnimationEntry& entry, const std::string* error) {
        active.erase(entry.key);
        for (const auto& wait : waits) {
            if (!wait->pending.contains(entry.key)) continue;
            wait->pending.erase(entry.key);
            // An error fails the wait at once, even while other keys are still pending.
            if (error) wait->done.fail(std::runtime_error(*error));
            else if (wait->pending.empty()) wait->done.complete();
        }
        if (!owner || !owner->onLog) return;
        const std::string remaining = " (remaining: " + std::to_string(active.size()) + ")";
        if (error) owner->log("Animation error: " + entry.name + " - " + *error + remaining);
        else owner->log("Animation completed: " + entry.name + remaining);
    }
};

}  // namespace detail

const std::string& AnimationRegistration::name() const {
    static const std::string kNone;
    return entry_ ? entry_->name : kNone;
}

bool AnimationRegistration::isCompleted() const { return !entry_ || entry_->completion.isSettled(); }

const OneShot<>& AnimationRegistration::completion() const {
    static OneShot<> none;
    // The static initialiser settles the shared OneShot on the first call, so awaiting an empty
    // registration finds it done, in line with isCompleted().
    static const bool settled = none.complete();
    (void)settled;
    return entry_ ? entry_->completion : none;
}

bool AnimationRegistration::complete() {
    // Settling comes first and acts as the gate: a repeated call gets false here and never reaches
    // finish.
    if (!entry_ || !entry_->completion.complete()) return false;
    if (auto queue = queue_.lock()) queue->finish(*entry_, nullptr);
    return true;
}

bool AnimationRegistration::completeWithError(const std::string& error) {
    if (!entry_ || !entry_->completion.fail(std::runtime_error(error))) return false;
    if (auto queue = queue_.lock()) queue->finish(*entry_, &error);
    return true;
}

AnimationQueue::AnimationQueue(const Pacer& pacer, LifetimeToken lifetime)
    : pacer_(&pacer), lifetime_(std::move(lifetime)), state_(std::make_shared<detail::AnimationQueueState>()) {
    state_->owner = this;
}

// A suspended wait can keep the state alive after this; the null owner tells it that there is no
// queue left to log to.
AnimationQueue::~AnimationQueue() { state_->owner = nullptr; }

AnimationRegistration AnimationQueue::registerAnimation(const std::string& name) {
    auto entry = std::make_shared<detail::AnimationEntry>();
    entry->key = state_->nextKey++;
    entry->name = name;
    state_->active.insert_or_assign(entry->key, entry);
    logLazy(onLog, [&] {
        return kLogPrefix + ("Animation registered: " + name + " (active: " + std::to_string(state_->active.size()) + ")");
    });
    return AnimationRegistration(std::move(entry), state_);
}

std::vector<std::string> AnimationQueue::activeAnimations() const {
    std::vector<std::string> names;
    names.reserve(state_->active.size());
    for (const auto& [key, entry] : state_->active) names.push_back(entry->name);
    return names;
}

std::size_t AnimationQueue::activeCount() const { return state_->active.size(); }

namespace {

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// Runs on the shared state, not on the queue object, so a queue destroyed
// during the wait is never touched again.
QCoro::Task<> waitForAll(std::shared_ptr<detail::AnimationQueueState> state, const Pacer* pacer,
                         LifetimeToken lifetime) {
    AnimationQueue* queue = state->owner;
    if (!queue) co_return;
    auto log = [&](const std::string& message) {
        if (state->owner && state->owner->onLog) state->owner->onLog(AnimationQueue::kLogPrefix + message);
    };
    if (state->active.empty()) {
        log("waitForAllAnimations: No active animations");
        co_return;
    }
    if (queue->onLog) {
        log("waitForAllAnimations: Waiting for " + std::to_string(state->active.size()) + " animations...");
        log("  Active: " + joinNames(queue->activeAnimations()));
    }
    auto wait = std::make_shared<detail::AnimationWaitGroup>();
    // With keys 4 and 5 active, finishing 4 leaves {5}, and finishing 5 empties the set and
    // completes the wait.
    for (const auto& [key, entry] : state->active) wait->pending.insert(key);
    state->waits.push_back(wait);

    bool timedOut = false;
    std::optional<std::string> error;
    try {
        co_await wait->done.waitWithTimeout(AnimationQueue::kWaitLimit, lifetime, *pacer);
    } catch (const WaitTimeout&) {
        timedOut = true;
    } catch (const GameReset&) {
        // The end of the match is passed on to the caller, not logged as a wait error. The group
        // is taken out first, or finish would keep visiting it.
        std::erase(state->waits, wait);
        throw;
    } catch (const std::exception& e) {
        error = e.what();
    }
    std::erase(state->waits, wait);
    // When the queue was destroyed during the wait, the rest is skipped, including the forced
    // completion after a timeout.
    if (!state->owner) co_return;

    if (timedOut) {
        if (state->owner->onLog) {
            log("WARNING: Animation wait timed out! Remaining: " + joinNames(state->owner->activeAnimations()));
        }
        // From a copy: each completion removes its own entry.
        std::vector<std::shared_ptr<detail::AnimationEntry>> left;
        for (const auto& [key, entry] : state->active) left.push_back(entry);
        for (const auto& entry : left) {
            // An entry settled in the meantime answers false here and is not finished a second
            // time.
            if (entry->completion.complete()) state->finish(*entry, nullptr);
        }
    } else if (error) {
        // The error is logged and not rethrown, so the caller goes on; animations that are still
        // running stay registered.
        log("Animation wait error: " + *error);
    }
    log("waitForAllAnimations: Complete");
}

}  // namespace

QCoro::Task<> AnimationQueue::waitForAllAnimations() { return waitForAll(state_, pacer_, lifetime_); }

}  // namespace veyra
