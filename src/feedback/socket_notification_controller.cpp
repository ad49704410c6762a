/*
 * Keeps the live notifications in live_ and their pending removals in timers_, both under the
 * event's id. Showing one stores it, emits it and starts a timer, whose callback ends in
 * removeNotification, as does the eviction of the oldest. That shared path clears both maps and
 * emits the id.
 */
#include "feedback/socket_notification_controller.h"

#include <utility>

namespace veyra {

SocketNotificationController::SocketNotificationController(const Pacer& pacer, const Clock& clock)
    : pacer_(&pacer), clock_(&clock) {}

void SocketNotificationController::showNotification(CardPtr card, const std::string& cardName,
                                                    const std::optional<std::string>& effectDescription,
                                                    const std::string& karma, Position position) {
    // The position is not part of the id, so the same card name at two cells within one
    // millisecond is one notification, shown at the later cell.
    SocketNotificationEvent event(cardName, karma, position, effectDescription, std::move(card), *clock_);
    const std::string id = event.id;
    if (auto it = live_.find(id); it != live_.end()) {
        // Same card name within one millisecond: the later one takes the
        // earlier one's place and only that timer restarts.
        timers_.erase(id);
        it.value() = event;
        notificationStream_.emit(std::move(event));
        startTimer(id);
        return;
    }
    // Only a new id gets here, so a replacement never evicts another notification.
    if (live_.size() >= kMaxLive) removeOldest();
    live_.insert_or_assign(id, event);
    notificationStream_.emit(std::move(event));
    startTimer(id);
}

void SocketNotificationController::startTimer(const std::string& id) {
    timers_.insert_or_assign(id, pacer_->startTimer(SocketNotificationStyle::kDuration,
                                                    [this, id] { removeNotification(id); }));
}

void SocketNotificationController::removeOldest() {
    const SocketNotificationEvent* oldest = nullptr;
    for (const auto& [id, event] : live_) {
        // The strict comparison keeps the earlier entry in iteration order when two times are
        // equal.
        if (!oldest || event.createdAt < oldest->createdAt) oldest = &event;
    }
    // A copy, since the id inside live_ is destroyed before removeNotification has finished with
    // it.
    if (oldest) removeNotification(std::string(oldest->id));
}

void SocketNotificationController::removeNotification(const std::string& id) {
    auto it = live_.find(id);
    // A second removal of the same id stops here, so no duplicate goes out on the stream.
    if (it == live_.end()) return;
    live_.erase(it);
    timers_.erase(id);
    removalStream_.emit(id);
}

}  // namespace veyra
