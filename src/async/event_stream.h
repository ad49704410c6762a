#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "async/wait_node.h"

namespace veyra {

// A listener's place in an EventStream. Cancelling it, or destroying it,
// stops every delivery to that listener, including events already queued.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<bool> active) : active_(std::move(active)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            active_ = std::move(other.active_);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    bool isActive() const { return active_ && *active_; }
    void cancel() {
        if (active_) *active_ = false;
        active_.reset();
    }

private:
    std::shared_ptr<bool> active_;
};

// Change notification without Qt signals. emit() reaches the listeners
// subscribed at that moment, from the event loop after the emitting call has
// returned, in emit order; so a listener never runs inside the code that
// changed the state, and may itself subscribe, cancel or emit. A destroyed
// stream delivers nothing more, queued events included.
template <class T>
class EventStream {
    struct Listener {
        std::shared_ptr<bool> active;
        std::shared_ptr<std::function<void(const T&)>> callback;
    };
    struct State {
        std::vector<Listener> listeners;
        void prune() {
            std::erase_if(listeners, [](const Listener& l) { return !*l.active; });
        }
    };

public:
    EventStream() = default;
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    [[nodiscard]] Subscription subscribe(std::function<void(const T&)> callback) {
        state_->prune();
        auto active = std::make_shared<bool>(true);
        state_->listeners.push_back(
            {active, std::make_shared<std::function<void(const T&)>>(std::move(callback))});
        return Subscription(std::move(active));
    }

    void emit(T value) {
        emitWith([&value] { return std::move(value); });
    }

    // As emit(), but make() builds the event only when someone listens: a
    // stream nobody subscribed to (a headless match) costs no copy of it.
    template <class Make>
    void emitWith(Make&& make) {
        state_->prune();
        if (state_->listeners.empty()) return;
        postToEventLoop([weak = std::weak_ptr<State>(state_), listeners = state_->listeners,
                         value = T(std::forward<Make>(make)())] {
            for (const Listener& listener : listeners) {
                // A listener may destroy the stream or cancel later listeners.
                if (weak.expired()) return;
                if (*listener.active) (*listener.callback)(value);
            }
        });
    }

    // Listeners whose subscription is still active.
    std::size_t listenerCount() const {
        return std::count_if(state_->listeners.begin(), state_->listeners.end(),
                             [](const Listener& l) { return *l.active; });
    }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace veyra
