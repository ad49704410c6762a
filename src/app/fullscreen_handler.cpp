/*
 * Filters the events of the whole application to serve one window. Key presses become a fullscreen
 * toggle through the settings, not a direct change to the window. The window's own state change,
 * whatever caused it, is what later triggers the extra repaints, and these are skipped until a
 * first paint has been seen.
 */
#include "app/fullscreen_handler.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindowStateChangeEvent>

#include "async/detach.h"
#include "async/pacer.h"
#include "base/log.h"
#include "base/stack_trace.h"
#include "services/ui_settings.h"

namespace veyra {

FullscreenHandler::FullscreenHandler(QWidget* window, UISettings& settings, const Pacer& pacer, QObject* parent)
    : QObject(parent), window_(window), settings_(&settings), pacer_(&pacer) {
    listenersAttached_ = true;
    QCoreApplication::instance()->installEventFilter(this);
}

FullscreenHandler::~FullscreenHandler() {
    // The application object may already be gone when this runs, and then there is no filter left
    // to remove.
    if (listenersAttached_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool FullscreenHandler::handleKeyEvent(const QKeyEvent& event) {
    // Key-up and held-key repeats are not ours.
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
    const bool f11 = event.key() == Qt::Key_F11;
    // Qt::Key_Return is the main Enter key; the keypad's is Qt::Key_Enter.
    const bool altEnter = event.key() == Qt::Key_Return && (event.modifiers() & Qt::AltModifier) &&
                          !(event.modifiers() & Qt::KeypadModifier);
    if (!f11 && !altEnter) return false;
    safeToggleFullscreen();
    // Through eventFilter(), true stops the event here, so no widget receives the key as well.
    return true;
}

void FullscreenHandler::safeToggleFullscreen() {
    try {
        // The task is not awaited, so the catch below sees only what is thrown before detach()
        // returns.
        detach(settings_->toggleFullscreen(), kComponent);
    } catch (...) {
        Log::write(kComponent, kToggleError + describeError(std::current_exception()));
        Log::write(kComponent, kStackTrace + currentStackTrace());
    }
}

bool FullscreenHandler::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return handleKeyEvent(*static_cast<QKeyEvent*>(event));
        case QEvent::Paint:
            // The filter sees objects of every kind, so the widget check must come before the
            // cast. A paint of any child counts, since window() leads to its top-level widget.
            if (!firstFrameRendered_ && window_ && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == window_) {
                firstFrameRendered_ = true;
            }
            break;
        case QEvent::WindowStateChange:
            if (window_ && watched == window_) {
                const auto* change = static_cast<QWindowStateChangeEvent*>(event);
                const bool was = change->oldState() & Qt::WindowFullScreen;
                const bool is = window_->windowState() & Qt::WindowFullScreen;
                // Minimising or maximising sends this event too; only a change of the fullscreen
                // bit counts.
                if (was != is) onWindowFullscreenChanged();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void FullscreenHandler::onWindowFullscreenChanged() {
    // Switches made before the first frame (at start-up) need no extra frames.
    if (firstFrameRendered_) scheduleRebuild();
}

void FullscreenHandler::scheduleRebuild() {
    // The callbacks run up to half a second later, when the handler or the window may be gone;
    // both are checked through guarded pointers.
    QPointer<FullscreenHandler> self(this);
    for (int delay : kFrameRequestDelaysMs) {
        // The delays all count from this moment rather than from each other. A second switch adds
        // three more requests and cancels none.
        pacer_->schedule(std::chrono::milliseconds(delay), [self] {
            if (!self || !self->window_) return;
            ++self->frameRequests_;
            self->window_->update();
        });
    }
}

}  // namespace veyra
