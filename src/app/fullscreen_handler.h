#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace veyra {

class Pacer;
class UISettings;

// Watches the whole application: F11, or Alt with the main Enter key, toggles
// fullscreen through the layout settings on every screen; after the window
// enters or leaves fullscreen it asks for fresh frames 100, 300 and 500 ms
// later, so layouts settle after the window manager resized the window.
class FullscreenHandler : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kComponent = "FullscreenHandler";
    static constexpr const char* kToggleError = "ERROR toggling fullscreen: ";
    static constexpr const char* kStackTrace = "Stack trace: ";
    static constexpr int kFrameRequestDelaysMs[3] = {100, 300, 500};

    // Registers itself as the application's event filter until destroyed.
    FullscreenHandler(QWidget* window, UISettings& settings, const Pacer& pacer, QObject* parent = nullptr);
    ~FullscreenHandler() override;

    // The key handler: whether the key event was taken.
    bool handleKeyEvent(const QKeyEvent& event);

    bool firstFrameRendered() const { return firstFrameRendered_; }
    int frameRequests() const { return frameRequests_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void safeToggleFullscreen();
    void onWindowFullscreenChanged();
    void scheduleRebuild();

    QPointer<QWidget> window_;
    UISettings* settings_;
    const Pacer* pacer_;
    bool listenersAttached_ = false;
    bool firstFrameRendered_ = false;
    int frameRequests_ = 0;
};

}  // namespace veyra
