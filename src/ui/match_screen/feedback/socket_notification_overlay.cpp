/*
 * Stream callbacks add or erase popups in a map keyed by notification id, and each such change
 * re-evaluates the ticker and requests a repaint. The ticker's own callback does the same, so
 * frames run only while some popup is in its entrance. A settled popup stays in the map and is
 * painted on demand until its id arrives on the removal stream.
 */
#include "ui/match_screen/feedback/socket_notification_overlay.h"

#include <QPaintEvent>

namespace veyra {

SocketNotificationOverlay::SocketNotificationOverlay(SocketNotificationController& controller,
                                                     PositionToScreen cellToScreen, double cellSize,
                                                     const Clock& clock, const AssetBundle* bundle, QWidget* parent)
    : QWidget(parent),
      cellToScreen_(std::move(cellToScreen)),
      cellSize_(cellSize),
      clock_(clock),
      bundle_(bundle),
      ticker_([this] {
          // Checked on the tick itself: the first tick after the last entrance ends stops the
          // ticker, and the update() that follows still paints the resting state.
          refreshTicker();
          update();
      }, this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // Subscribing comes before the copy of the live set below, so an event may arrive both ways;
    // add() drops the repeat.
    addedSub_ = controller.notificationStream().subscribe([this](const SocketNotificationEvent& e) { add(e); });
    removedSub_ = controller.removalStream().subscribe([this](const std::string& id) {
        popups_.erase(id);
        refreshTicker();
        update();
    });
    const auto live = controller.activeNotifications();
    for (auto it = live.begin(); it != live.end(); ++it) add(it->second);
}

void SocketNotificationOverlay::add(const SocketNotificationEvent& event) {
    // The copy taken at start may meet the same event again from the stream.
    const auto existing = popups_.find(event.id);
    if (existing != popups_.end() && existing->second->event().createdAt == event.createdAt) return;
    // Keyed by id: an event that replaces a live one of its id starts afresh
    // in that one's place.
    popups_.insert_or_assign(event.id,
                             std::make_unique<SocketNotificationPopup>(event, cellToScreen_, cellSize_, clock_, bundle_));
    refreshTicker();
    update();
}

void SocketNotificationOverlay::refreshTicker() {
    bool animating = false;
    for (auto it = popups_.begin(); it != popups_.end() && !animating; ++it) animating = it->second->isAnimating();
    ticker_.setLive(animating);
}

void SocketNotificationOverlay::paintLayer(QPainter& painter) const {
    for (auto it = popups_.begin(); it != popups_.end(); ++it) it->second->paint(painter);
}

void SocketNotificationOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLayer(painter);
}

}  // namespace veyra
