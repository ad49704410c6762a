#pragma once

#include <QCoroTask>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "async/match_lifetime.h"
#include "async/one_shot.h"
#include "async/pacer.h"

namespace veyra {

// One kind of timed on-screen moment (a phase banner, a shift, the intro, an
// opponent's draw): it shows until the screen reports it finished or its
// fallback time has passed. Showings of one kind queue behind each other and
// never overlap; kinds are independent.
class AnnouncementWait {
public:
    using Duration = std::chrono::milliseconds;

    // round(base / speed), halves away from zero: the match speed divides.
    static Duration fallbackFor(Duration base, double speed);

    // The completer of the latest showing; null before the first.
    const std::shared_ptr<OneShot<>>& completer() const { return completer_; }
    bool isShowing() const { return completer_ && !completer_->isSettled(); }

    // Waits for the pending showing of this kind, then shows: `display` sets
    // the shown value, and once the showing ends `clear` removes it unless a
    // newer showing of this kind has taken over. Every wait belongs to
    // `lifetime`: when it ends the coroutine stops (GameReset) without calling
    // back. The callbacks must live as long as that generation.
    QCoro::Task<> show(const Pacer& pacer, Duration fallback, LifetimeToken lifetime, std::function<void()> display,
                       std::function<void()> clear);

    // The screen's early end: completes the pending showing, if any. Returns
    // whether it did.
    bool complete();

private:
    std::shared_ptr<OneShot<>> completer_;
};

// Polls `paused` every 100 ms within `lifetime` and returns once it is false.
QCoro::Task<> waitWhilePaused(const Pacer& pacer, LifetimeToken lifetime, std::function<bool()> paused);

}  // namespace veyra
