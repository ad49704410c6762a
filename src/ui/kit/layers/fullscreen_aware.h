#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace veyra {

class UISettings;

// Mixed into a full-page screen so that it refreshes on every change of the UI
// settings (fullscreen switching among them), shown or covered by a pushed
// page, for as long as the page exists.
//
// The page connects it first thing in its constructor, before any listener
// of its own, and the mixin drops it in its destructor, which runs after the
// page's own clean-up when the page lists it after its QWidget base:
//
//   class SettingsScreen : public QWidget, private FullscreenAwareMixin {
//       SettingsScreen(...) { connectFullscreenAware(this, settings, [this] { refresh(); }); ... }
//   };
class FullscreenAwareMixin {
public:
    enum class Refresh {
        // Every notification refreshes at once.
        eachChange,
        // Notifications before the event loop runs again give one refresh,
        // for screens that log a line per refresh.
        coalesced,
    };

    FullscreenAwareMixin(const FullscreenAwareMixin&) = delete;
    FullscreenAwareMixin& operator=(const FullscreenAwareMixin&) = delete;

protected:
    FullscreenAwareMixin() = default;
    ~FullscreenAwareMixin() { disconnectFullscreenAware(); }

    // Connects settings.changed() to `refresh`, with `page` as the context:
    // the connection ends with the page at the latest. A second call replaces
    // the first.
    void connectFullscreenAware(QWidget* page, UISettings& settings, std::function<void()> refresh,
                                Refresh mode = Refresh::eachChange);
    // Drops the connection and any coalesced refresh still pending.
    void disconnectFullscreenAware();
    // Asks for the page's refresh as a notification would: in coalesced mode
    // it joins a refresh already asked for in this turn of the event loop.
    // Nothing happens while not connected.
    void requestRefresh();

private:
    // Shared with a queued refresh, which may run after a disconnect.
    struct Pending {
        bool queued = false;
    };

    QMetaObject::Connection connection_;
    QPointer<QWidget> page_;
    std::function<void()> refresh_;
    Refresh mode_ = Refresh::eachChange;
    std::shared_ptr<Pending> pending_;
};

}  // namespace veyra
