#include "async/wait_node.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <stdexcept>

namespace veyra {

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
