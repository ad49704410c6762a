/*
 * Turns settings changes into page refreshes, either directly or through one queued call per
 * batch. Each connection gets its own shared flag, which marks a queued call and also cancels it,
 * so a call left from an earlier connection cannot run the new refresh.
 */
#include "ui/kit/layers/fullscreen_aware.h"

#include "services/ui_settings.h"

namespace veyra {

void FullscreenAwareMixin::connectFullscreenAware(QWidget* page, UISettings& settings, std::function<void()> refresh,
                                                  Refresh mode) {
    disconnectFullscreenAware();
    page_ = page;
    refresh_ = std::move(refresh);
    mode_ = mode;
    pending_ = std::make_shared<Pending>();
    connection_ = QObject::connect(&settings, &UISettings::changed, page, [this] { requestRefresh(); });
}

void FullscreenAwareMixin::disconnectFullscreenAware() {
    QObject::disconnect(connection_);
    connection_ = {};
    // A refresh already queued finds its flag cleared and does nothing.
    if (pending_) pending_->queued = false;
    pending_.reset();
    refresh_ = nullptr;
}

void FullscreenAwareMixin::requestRefresh() {
    if (!page_ || !refresh_) return;
    if (mode_ == Refresh::eachChange) {
        refresh_();
        return;
    }
    if (pending_->queued) return;
    pending_->queued = true;
    // Queued on the page: a page destroyed meanwhile drops the call.
    QMetaObject::invokeMethod(
        page_,
        [this, pending = pending_] {
            // Checked before any member is touched, since the mixin may be gone by now. The flag
            // is cleared before the refresh, so a request made during it queues another.
            if (!pending->queued) return;
            pending->queued = false;
            refresh_();
        },
        Qt::QueuedConnection);
}

}  // namespace veyra
