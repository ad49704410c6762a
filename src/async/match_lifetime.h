#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "async/async_errors.h"

namespace veyra {

namespace detail {
struct LifetimeState;
}

// A view of one match's life. Coroutines of the match hold a token and check it
// after every co_await; waits given a token are woken (with GameReset) as soon
// as the match is reset or destroyed, so their frames unwind and are freed.
// A default-constructed token belongs to no match and never ends.
class LifetimeToken {
public:
    LifetimeToken() = default;

    bool isAlive() const;
    // Throws GameReset when the match was reset or destroyed.
    void check() const;

    // Calls `onEnd` once when the lifetime ends (never if it has already ended
    // or the token belongs to no match). Returns an id for unsubscribe, 0 when
    // nothing was registered. The callback must not resume coroutines itself.
    std::uint64_t subscribe(std::function<void()> onEnd) const;
    void unsubscribe(std::uint64_t id) const;

private:
    friend class MatchLifetime;
    explicit LifetimeToken(std::shared_ptr<detail::LifetimeState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::LifetimeState> state_;
};

// Owned by a match: ends the current token when reset or destroyed.
class MatchLifetime {
public:
    MatchLifetime();
    ~MatchLifetime();
    MatchLifetime(const MatchLifetime&) = delete;
    MatchLifetime& operator=(const MatchLifetime&) = delete;

    // The token of the current match; tokens taken before a reset stay ended.
    LifetimeToken token() const;
    // Ends the current token and starts a fresh one.
    void reset();

private:
    std::shared_ptr<detail::LifetimeState> state_;
};

}  // namespace veyra
