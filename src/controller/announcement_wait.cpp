#include "controller/announcement_wait.h"

#include "base/numeric.h"

namespace veyra {

namespace {
constexpr std::chrono::milliseconds kPausePoll{100};
}

AnnouncementWait::Duration AnnouncementWait::fallbackFor(Duration base, double speed) {
    return Duration(roundHalfAway(static_cast<double>(base.count()) / speed));
}

QCoro::Task<> AnnouncementWait::show(const Pacer& pacer, Duration fallback, LifetimeToken lifetime,
                                     std::function<void()> display, std::function<void()> clear) {
    // A loop, not a single wait: several showings queued behind one pending
    // showing resume together, and each must then wait for the one that went
    // first.
    while (completer_ && !completer_->isSettled()) {
        auto previous = completer_;
        co_await previous->wait(lifetime);
    }
    auto mine = std::make_shared<OneShot<>>();
    completer_ = mine;
    if (display) display();
    // Never cancelled: firing after an early end does nothing.
    pacer.schedule(fallback, [weak = std::weak_ptr<OneShot<>>(mine), lifetime] {
        if (!lifetime.isAlive()) return;
        if (auto shot = weak.lock()) shot->complete();
    });
    co_await mine->wait(lifetime);
    if (completer_ == mine && clear) clear();
}

bool AnnouncementWait::complete() {
    return completer_ && completer_->complete();
}

QCoro::Task<> waitWhilePaused(const Pacer& pacer, LifetimeToken lifetime, std::function<bool()> paused) {
    while (paused && paused()) co_await pacer.sleep(kPausePoll, lifetime);
}

}  // namespace veyra
