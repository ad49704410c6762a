#include "async/wait_node.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <stdexcept>

namespace veyra {

namespace {

// A posted call. Posted events of low priority are delivered after every
// pending event of normal priority, which queued invocations use.
class CallEvent : public QEvent {
public:
    static QEvent::Type type() {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    explicit CallEvent(std::function<void()> fn) : QEvent(type()), fn_(std::move(fn)) {}
    void run() { fn_(); }

private:
    std::function<void()> fn_;
};

// A posted marker: delivering it records its number as reached. Markers are
// delivered in the order they were posted, so the highest number delivered
// tells every earlier marker's fate too.
class MarkerEvent : public QEvent {
public:
    static QEvent::Type type() {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    explicit MarkerEvent(std::uint64_t number) : QEvent(type()), number_(number) {}
    std::uint64_t number() const { return number_; }

private:
    std::uint64_t number_;
};

std::atomic<std::uint64_t> markersPosted{0};
std::atomic<std::uint64_t> markersDelivered{0};

class CallReceiver : public QObject {
public:
    using QObject::QObject;
    bool event(QEvent* event) override {
        if (event->type() == CallEvent::type()) {
            static_cast<CallEvent*>(event)->run();
            return true;
        }
        if (event->type() == MarkerEvent::type()) {
            const std::uint64_t number = static_cast<MarkerEvent*>(event)->number();
            if (number > markersDelivered) markersDelivered = number;
            return true;
        }
        return QObject::event(event);
    }
};

// The receiver of posted calls and markers, owned by the application, so a
// later application gets a fresh one.
CallReceiver* callReceiver() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) throw std::logic_error("postToEventLoop needs a QCoreApplication");
    static QPointer<CallReceiver> receiver;
    if (!receiver) receiver = new CallReceiver(app);
    return receiver;
}

}  // namespace

void postToEventLoopAfterPending(std::function<void()> fn) {
    QCoreApplication::postEvent(callReceiver(), new CallEvent(std::move(fn)), Qt::LowEventPriority);
}

std::uint64_t postMarkerAfterPending() {
    CallReceiver* receiver = callReceiver();
    const std::uint64_t number = markersPosted.fetch_add(1) + 1;
    QCoreApplication::postEvent(receiver, new MarkerEvent(number), Qt::LowEventPriority);
    return number;
}

bool markerReached(std::uint64_t marker) { return markersDelivered >= marker; }

void postToEventLoop(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) throw std::logic_error("postToEventLoop needs a QCoreApplication");
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

namespace detail {

void WaitNode::suspend(std::coroutine_handle<> handle) {
    handle_ = handle;
    std::weak_ptr<WaitNode> weak = weak_from_this();
    subscription_ = lifetime_.subscribe([weak] {
        if (auto self = weak.lock()) self->settle(std::make_exception_ptr(GameReset()));
    });
    // A lifetime that ended before the subscription gives no callback.
    if (!lifetime_.isAlive()) settle(std::make_exception_ptr(GameReset()));
}

bool WaitNode::record(std::exception_ptr error) {
    if (settled_) return false;
    settled_ = true;
    error_ = std::move(error);
    return true;
}

bool WaitNode::settle(std::exception_ptr error) {
    if (!record(std::move(error))) return false;
    postToEventLoop([self = shared_from_this()] { self->handle_.resume(); });
    return true;
}

bool WaitNode::settleAndResume(std::exception_ptr error) {
    if (!record(std::move(error))) return false;
    // The handle may be the last owner of this node's awaiter; keep it alive.
    auto self = shared_from_this();
    self->handle_.resume();
    return true;
}

void WaitNode::finish() {
    lifetime_.unsubscribe(subscription_);
    subscription_ = 0;
    lifetime_.check();
    if (error_) std::rethrow_exception(error_);
}

}  // namespace detail
}  // namespace veyra
