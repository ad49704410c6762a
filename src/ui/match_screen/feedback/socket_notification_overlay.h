#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "async/event_stream.h"
#include "base/clock.h"
#include "base/ordered.h"
#include "feedback/socket_notification_controller.h"
#include "ui/match_screen/feedback/paint_support.h"
#include "ui/match_screen/feedback/socket_notification_popup.h"

namespace veyra {

class AssetBundle;

// The layer of socket notifications over the board: one popup per live
// notification, later ones on top. It copies the controller's live
// notifications when it starts and then follows both streams of that
// controller. Pointer input passes through.
class SocketNotificationOverlay : public QWidget {
    Q_OBJECT
public:
    // The controller, clock and bundle must outlive the overlay; a null
    // bundle reads card art from the game's bundle.
    SocketNotificationOverlay(SocketNotificationController& controller, PositionToScreen cellToScreen,
                              double cellSize, const Clock& clock = Clock::system(),
                              const AssetBundle* bundle = nullptr, QWidget* parent = nullptr);

    void paintLayer(QPainter& painter) const;
    // The board's new cell width after a resize, for the popups shown from
    // now on; a popup already shown keeps the size it was made with.
    void setCellSize(double cellSize) { cellSize_ = cellSize; }
    double cellSize() const { return cellSize_; }

    const OrderedMap<std::string, std::unique_ptr<SocketNotificationPopup>>& popups() const { return popups_; }
    bool isTicking() const { return ticker_.isRunning(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void add(const SocketNotificationEvent& event);
    void refreshTicker();

    PositionToScreen cellToScreen_;
    double cellSize_;
    const Clock& clock_;
    const AssetBundle* bundle_;
    OrderedMap<std::string, std::unique_ptr<SocketNotificationPopup>> popups_;
    Subscription addedSub_;
    Subscription removedSub_;
    FrameTicker ticker_;
};

}  // namespace veyra
