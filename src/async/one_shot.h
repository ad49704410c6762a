#pragma once

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "async/async_errors.h"
#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "async/wait_node.h"

namespace veyra {

// A completion signal for many waiters. It settles once: the first complete()
// or fail() wins and later calls are ignored. Waiters are resumed from the
// event loop in the order they started waiting, never inside complete(), so
// the code that completes the signal runs to its end first. Destroying an
// unsettled OneShot fails its waiters with OneShotAbandoned.
//
// Note for callers (g++ 12): never build an aggregate with a non-trivial
// destructor inside a co_await operand (`co_await f(Options{token})`): the
// compiler destroys that temporary twice. Pass plain arguments or a named
// variable instead; the waits here take plain arguments for that reason.
template <class T = void>
class OneShot {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        bool settled = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::shared_ptr<detail::WaitNode>> waiters;
    };

public:
    class Awaiter {
    public:
        Awaiter(std::shared_ptr<State> state, LifetimeToken lifetime,
                std::optional<std::chrono::milliseconds> timeout, const Pacer* pacer)
            : state_(std::move(state)), lifetime_(std::move(lifetime)), timeout_(timeout), pacer_(pacer) {}

        bool await_ready() const noexcept { return state_->settled || !lifetime_.isAlive(); }

        void await_suspend(std::coroutine_handle<> handle) {
            node_ = std::make_shared<detail::WaitNode>(lifetime_);
            node_->suspend(handle);
            state_->waiters.push_back(node_);
            if (timeout_) {
                timer_ = pacer_->startTimer(*timeout_, [node = node_] {
                    node->settleAndResume(std::make_exception_ptr(WaitTimeout()));
                });
            }
        }

        T await_resume() {
            // A wait that ended before its timeout leaves no timer behind.
            timer_.cancel();
            if (node_) {
                auto& ws = state_->waiters;
                ws.erase(std::remove(ws.begin(), ws.end(), node_), ws.end());
                node_->finish();
            } else {
                lifetime_.check();
            }
            if (state_->error) std::rethrow_exception(state_->error);
            if constexpr (!std::is_void_v<T>) return *state_->value;
        }

    private:
        std::shared_ptr<State> state_;
        LifetimeToken lifetime_;
        std::optional<std::chrono::milliseconds> timeout_;
        const Pacer* pacer_;
        std::shared_ptr<detail::WaitNode> node_;
        PacerTimer timer_;
    };

    OneShot() = default;
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;
    ~OneShot() {
        if (state_->settled) return;
        auto waiters = std::move(state_->waiters);
        for (auto& w : waiters) w->settle(std::make_exception_ptr(OneShotAbandoned()));
    }

    bool isSettled() const { return state_->settled; }
    bool isCompleted() const { return state_->settled && !state_->error; }
    bool isFailed() const { return state_->settled && state_->error != nullptr; }

    // Each returns true when this call settled the signal, false when it was
    // already settled (the call is then ignored).
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool complete(U value) {
        if (state_->settled) return false;
        state_->value.emplace(std::move(value));
        return settle();
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool complete() {
        if (state_->settled) return false;
        state_->value.emplace();
        return settle();
    }
    bool fail(std::exception_ptr error) {
        if (state_->settled || !error) return false;
        state_->error = std::move(error);
        return settle();
    }
    template <class E>
        requires std::is_base_of_v<std::exception, E>
    bool fail(E error) {
        return fail(std::make_exception_ptr(std::move(error)));
    }

    // co_await shot.wait(token): a waiter arriving after the signal settled
    // continues at once; the reset or destruction of the token's match ends the
    // wait with GameReset.
    Awaiter wait(LifetimeToken lifetime = {}) const {
        return Awaiter(state_, std::move(lifetime), std::nullopt, nullptr);
    }
    // As wait, but fails with WaitTimeout after `timeout` as paced by `pacer`.
    Awaiter waitWithTimeout(std::chrono::milliseconds timeout, LifetimeToken lifetime = {},
                            const Pacer& pacer = Pacer::global()) const {
        return Awaiter(state_, std::move(lifetime), timeout, &pacer);
    }
    Awaiter operator co_await() const { return wait(); }

private:
    bool settle() {
        state_->settled = true;
        auto waiters = std::move(state_->waiters);
        state_->waiters.clear();
        for (auto& w : waiters) w->settle();
        return true;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace veyra
