#include "async/pacer.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <stdexcept>

#include "base/numeric.h"

namespace veyra {

double Pacer::speedFactor() const { return speedFactor_ ? speedFactor_() : 1.0; }

Pacer::Duration Pacer::scaled(Duration base) const {
    const double factor = speedFactor();
    const double ms = static_cast<double>(base.count()) * (std::isfinite(factor) ? factor : 1.0);
    return Duration(std::max<std::int64_t>(0, roundHalfAway(ms)));
}

void Pacer::schedule(Duration delay, std::function<void()> callback) const {
    if (mode_ == Mode::instant || delay.count() <= 0) {
        postToEventLoop(std::move(callback));
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) throw std::logic_error("Pacer needs a QCoreApplication");
    QTimer::singleShot(delay, Qt::PreciseTimer, app, std::move(callback));
}

void Pacer::SleepAwaiter::await_suspend(std::coroutine_handle<> handle) {
    node_ = std::make_shared<detail::WaitNode>(lifetime_);
    node_->suspend(handle);
    pacer_->schedule(delay_, [node = node_] { node->settleAndResume(); });
}

void Pacer::SleepAwaiter::await_resume() {
    if (node_) node_->finish();
    else lifetime_.check();
}

Pacer& Pacer::global() {
    static Pacer pacer;
    return pacer;
}

}  // namespace veyra
