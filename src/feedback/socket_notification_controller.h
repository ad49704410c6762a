#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "async/event_stream.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "base/ordered.h"
#include "feedback/socket_notification.h"

namespace veyra {

// The live socket notifications of one match: at most three (a fourth pushes
// out the oldest), each removed 1500 ms after it was shown by a timer of the
// match's pacer. Shown events and removed ids go out on two streams,
// delivered from the event loop after the call that caused them.
class SocketNotificationController {
public:
    static constexpr std::size_t kMaxLive = 3;

    // The pacer times the removals; the clock stamps ids and createdAt. Both
    // must outlive the controller.
    explicit SocketNotificationController(const Pacer& pacer = Pacer::global(), const Clock& clock = Clock::system());
    SocketNotificationController(const SocketNotificationController&) = delete;
    SocketNotificationController& operator=(const SocketNotificationController&) = delete;

    // A notification whose id is live replaces that one in place with a fresh
    // timer, and nothing else is removed.
    void showNotification(CardPtr card, const std::string& cardName,
                          const std::optional<std::string>& effectDescription, const std::string& karma,
                          Position position);
    // Nothing happens for an id that is not live.
    void removeNotification(const std::string& id);

    EventStream<SocketNotificationEvent>& notificationStream() { return notificationStream_; }
    EventStream<std::string>& removalStream() { return removalStream_; }
    // A copy of the live notifications by id, oldest first.
    OrderedMap<std::string, SocketNotificationEvent> activeNotifications() const { return live_; }

private:
    void removeOldest();
    void startTimer(const std::string& id);

    const Pacer* pacer_;
    const Clock* clock_;
    OrderedMap<std::string, SocketNotificationEvent> live_;
    OrderedMap<std::string, PacerTimer> timers_;
    EventStream<SocketNotificationEvent> notificationStream_;
    EventStream<std::string> removalStream_;
};

}  // namespace veyra
