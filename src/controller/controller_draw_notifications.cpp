/*
 * Shows the other side's draw for a limited time: the draw is put into course_, and drawWait_
 * holds it there until onDrawNotificationComplete ends the wait or the fallback time runs out.
 */
#include "controller/unified_game_controller.h"

namespace veyra {

QCoro::Task<> UnifiedGameController::showDrawNotification(DrawVfxInfo info, Player player) {
    // Only the other side's draws are shown.
    if (isDisposed() || player == state_->humanPlayer) co_return;
    LifetimeToken token = gameManager_->lifetimeToken();
    const auto fallback = AnnouncementWait::fallbackFor(kDrawNotificationTime, config.speed());
    std::function<void()> display = [this, info, player] {
        // The draw and the player's name are set before the single notification, so listeners get
        // them together.
        course_.drawNotification = info;
        course_.drawNotificationPlayerName = gameManager_->getPlayerName(player);
        notifyListeners();
    };
    std::function<void()> clear = [this] {
        course_.drawNotification.reset();
        course_.drawNotificationPlayerName.reset();
        notifyListeners();
    };
    co_await drawWait_.show(pacer_, fallback, token, display, clear);
}

void UnifiedGameController::onDrawNotificationComplete() {
    if (!isDisposed()) drawWait_.complete();
}

}  // namespace veyra
