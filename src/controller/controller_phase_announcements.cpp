/*
 * Puts up three timed announcements: the phase banner, the shift and the pre-battle intro. Each
 * coroutine hands a display and a clear callback to its own wait object, so completing one
 * announcement does not end another. While a phase or a shift is announced, onCellTap only allows
 * looking at units, and the phase banner also holds back endTurn and the mulligan calls.
 */
#include "controller/unified_game_controller.h"

namespace veyra {

QCoro::Task<> UnifiedGameController::showPhaseAnnouncement(GamePhase phase) {
    // That phase is still on show: one banner is enough.
    if (isDisposed() || course_.announcedPhase == phase) co_return;
    LifetimeToken token = gameManager_->lifetimeToken();
    const auto fallback = AnnouncementWait::fallbackFor(kPhaseAnnouncementTime, config.speed());
    std::function<void()> display = [this, phase] {
        course_.announcedPhase = phase;
        notifyListeners();
    };
    std::function<void()> clear = [this] {
        course_.announcedPhase.reset();
        notifyListeners();
    };
    co_await phaseWait_.show(pacer_, fallback, token, display, clear);
}

QCoro::Task<> UnifiedGameController::showVeyraShift(bool isSun) {
    if (isDisposed()) co_return;
    LifetimeToken token = gameManager_->lifetimeToken();
    const auto fallback = AnnouncementWait::fallbackFor(kVeyraShiftTime, config.speed());
    std::function<void()> display = [this, isSun] {
        // A stored false is an announcement too, because onCellTap asks whether a value is present
        // and not what it is.
        course_.announcedShift = isSun;
        notifyListeners();
    };
    std::function<void()> clear = [this] {
        course_.announcedShift.reset();
        notifyListeners();
    };
    co_await shiftWait_.show(pacer_, fallback, token, display, clear);
}

QCoro::Task<> UnifiedGameController::showPreBattleIntro() {
    if (isDisposed()) co_return;
    LifetimeToken token = gameManager_->lifetimeToken();
    const auto fallback = AnnouncementWait::fallbackFor(kPreBattleIntroTime, config.speed());
    std::function<void()> display = [this] {
        // onCellTap does not test this flag, so the intro alone does not hold back board taps.
        showingPreBattleIntro_ = true;
        notifyListeners();
    };
    std::function<void()> clear = [this] {
        showingPreBattleIntro_ = false;
        notifyListeners();
    };
    co_await introWait_.show(pacer_, fallback, token, display, clear);
}

// The shift has no early end: it always lasts its fallback time.
void UnifiedGameController::onAnnouncementComplete() {
    if (!isDisposed()) phaseWait_.complete();
}

void UnifiedGameController::onPreBattleIntroComplete() {
    if (!isDisposed()) introWait_.complete();
}

}  // namespace veyra
