#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/motion/timeline.h"

namespace veyra {

// The base of the announcements laid over a match screen for a while: one
// Timeline run forward from creation, repainted on frame ticks while it runs,
// and a completion callback that runs exactly once: when the run ends, or
// when the overlay is destroyed first (the host dropped it early). Either way
// the controller waiting on it is released.
class AnnouncementOverlay : public QWidget {
    Q_OBJECT
public:
    enum class InputMode {
        // Taps and hovers reach the views beneath.
        passThrough,
        // Nothing beneath the overlay takes pointer input.
        blockAll,
    };

    // `component` names the overlay in console lines ("PhaseAnnouncement").
    // The run starts at once on `clock`; its end is due on `pacer`. Both must
    // outlive the overlay.
    AnnouncementOverlay(std::string component, const Clock& clock, const Pacer& pacer, Timeline::Duration duration,
                        std::function<void()> onComplete, InputMode inputMode, QWidget* parent = nullptr);
    ~AnnouncementOverlay() override;

    // Runs onComplete the first time only. An error it throws is caught and
    // logged as "[<component>] completion failed: <what>"; it still counts as
    // the one run.
    void completeOnce();
    bool isCompleted() const { return completed_; }

    // A host's rebuild may hand a running overlay a new callback; the run
    // goes on.
    void setOnComplete(std::function<void()> onComplete) { onComplete_ = std::move(onComplete); }

    InputMode inputMode() const { return inputMode_; }
    const Timeline& timeline() const { return timeline_; }
    // The run's progress, 0 to 1, read from the clock.
    double progress() const { return timeline_.value(); }
    // What a frame of the run repaints: all that the run may draw. The whole
    // overlay unless a kind says less; an overlay lies over the whole screen,
    // so repainting all of it repaints every view beneath on every frame.
    virtual QRect frameArea() const { return rect(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void runEnded();

    std::string component_;
    std::function<void()> onComplete_;
    InputMode inputMode_;
    bool completed_ = false;
    Timeline timeline_;
    FrameTicker ticker_;
};

}  // namespace veyra
