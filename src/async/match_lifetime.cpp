/*
 * Shares one ended flag and callback list between a match and its tokens. Ending sets the flag,
 * then runs the callbacks in subscription order.
 */
#include "async/match_lifetime.h"

#include <algorithm>

namespace veyra {
namespace detail {

struct LifetimeState {
    bool ended = false;
    // Starts at 1 because id 0 means nothing was registered.
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> listeners;

    void end() {
        if (ended) return;
        // Set before the callbacks run, so subscribing from inside one returns 0 and a nested
        // end() does nothing.
        ended = true;
        // Listeners may unsubscribe others while running, so work on a copy.
        auto pending = std::move(listeners);
        listeners.clear();
        for (auto& [id, onEnd] : pending) onEnd();
    }
};

}  // namespace detail

bool LifetimeToken::isAlive() const { return !state_ || !state_->ended; }

void LifetimeToken::check() const {
    if (!isAlive()) throw GameReset();
}

std::uint64_t LifetimeToken::subscribe(std::function<void()> onEnd) const {
    if (!state_ || state_->ended) return 0;
    const std::uint64_t id = state_->nextId++;
    state_->listeners.emplace_back(id, std::move(onEnd));
    return id;
}

void LifetimeToken::unsubscribe(std::uint64_t id) const {
    if (!state_ || id == 0) return;
    auto& ls = state_->listeners;
    // During end() the list is already empty, so callbacks taken by it still run.
    ls.erase(std::remove_if(ls.begin(), ls.end(), [id](const auto& l) { return l.first == id; }), ls.end());
}

MatchLifetime::MatchLifetime() : state_(std::make_shared<detail::LifetimeState>()) {}

MatchLifetime::~MatchLifetime() { state_->end(); }

LifetimeToken MatchLifetime::token() const { return LifetimeToken(state_); }

void MatchLifetime::reset() {
    // Swapped before ending, so a callback calling token() gets the new, live state.
    auto old = std::exchange(state_, std::make_shared<detail::LifetimeState>());
    old->end();
}

}  // namespace veyra
