#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace veyra {

// A ~60 Hz timer for one view. setLive(true) starts it, setLive(false) stops
// it, so a view with nothing moving costs no frames. Views own one each: a
// ticker per screen would repaint views that show nothing live. The frame
// callback only asks for a repaint; what moves is read from the clock while
// painting.
class FrameTicker : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 16;

    explicit FrameTicker(std::function<void()> onFrame, QObject* parent = nullptr);
    void setLive(bool live);
    bool isRunning() const { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> onFrame_;
};

}  // namespace veyra
