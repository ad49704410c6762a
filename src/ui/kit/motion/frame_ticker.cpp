/*
 * Calls a function at a fixed interval while switched on.
 */
#include "ui/kit/motion/frame_ticker.h"

namespace veyra {

FrameTicker::FrameTicker(std::function<void()> onFrame, QObject* parent)
    : QObject(parent), onFrame_(std::move(onFrame)) {
    timer_.setInterval(kIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { onFrame_(); });
}

void FrameTicker::setLive(bool live) {
    // Starting an active QTimer restarts its interval, so repeated calls could keep putting off
    // the next frame.
    if (live && !timer_.isActive()) timer_.start();
    if (!live && timer_.isActive()) timer_.stop();
}

}  // namespace veyra
