#include "ui/kit/layers/announcement_overlay.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <exception>

#include "base/log.h"

namespace veyra {

AnnouncementOverlay::AnnouncementOverlay(std::string component, const Clock& clock, const Pacer& pacer,
                                         Timeline::Duration duration, std::function<void()> onComplete,
                                         InputMode inputMode, QWidget* parent)
    : QWidget(parent),
      component_(std::move(component)),
      onComplete_(std::move(onComplete)),
      inputMode_(inputMode),
      timeline_(clock, pacer, duration),
      ticker_([this] { update(frameArea()); }, this) {
    setAttribute(Qt::WA_TransparentForMouseEvents, inputMode == InputMode::passThrough);
    // The end is due on the pacer; a late one finds the overlay gone and does
    // nothing (the timer also goes with the timeline).
    timeline_.setOnEnd([self = QPointer<AnnouncementOverlay>(this)] {
        if (self) self->runEnded();
    });
    timeline_.forward();
    ticker_.setLive(true);
}

AnnouncementOverlay::~AnnouncementOverlay() {
    // Dropped before its end: the waiting controller is released now.
    completeOnce();
}

void AnnouncementOverlay::runEnded() {
    ticker_.setLive(false);
    update();
    completeOnce();
}

void AnnouncementOverlay::completeOnce() {
    if (completed_) return;
    completed_ = true;
    // Copies: the callback may destroy the overlay.
    const auto callback = onComplete_;
    const std::string component = component_;
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& error) {
        Log::write(component, std::string("completion failed: ") + error.what());
    } catch (...) {
        Log::write(component, "completion failed: unknown error");
    }
}

void AnnouncementOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }
void AnnouncementOverlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void AnnouncementOverlay::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void AnnouncementOverlay::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void AnnouncementOverlay::wheelEvent(QWheelEvent* event) { event->accept(); }

}  // namespace veyra
