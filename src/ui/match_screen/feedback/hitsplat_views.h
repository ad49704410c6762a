#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "async/event_stream.h"
#include "base/clock.h"
#include "base/ordered.h"
#include "feedback/hitsplat.h"
#include "feedback/hitsplat_controller.h"
#include "model/board/position.h"
#include "ui/match_screen/feedback/paint_support.h"

namespace veyra {

// One floating number: a dark box with the number in its style, popping in,
// rising and fading over 1200 ms from the moment it was made. The controller's
// timer, not the end of the animation, removes it.
class HitsplatWidget {
public:
    struct Tracks {
        double scale;
        double rise;  // pixels up
        double opacity;
    };
    // The three tracks at `elapsedMs` since the start.
    static Tracks tracksAt(double elapsedMs);

    // The clock must outlive the widget; the animation starts now.
    HitsplatWidget(HitsplatEvent event, int index, const Clock& clock);

    const HitsplatEvent& event() const { return event_; }
    int index() const { return index_; }
    // A list change moves the box to its new place at once; the animation goes on.
    void setIndex(int index) { index_ = index; }
    double elapsedMs() const;
    bool isAnimating() const;

    // The box before its animation: centred in the entry whose top-left corner
    // is `entryTopLeft` and which is `entryWidth` wide.
    QRectF boxRect(QPointF entryTopLeft, double entryWidth) const;
    void paint(QPainter& painter, QPointF entryTopLeft, double entryWidth) const;

private:
    // The box, its shadow and the number, centred on the origin.
    void paintBox(QPainter& painter, const QSizeF& box) const;

    HitsplatEvent event_;
    int index_;
    const Clock& clock_;
    std::int64_t startMicros_;
    // The box never changes: it is drawn once into this picture, which the
    // animation moves, scales and fades.
    mutable QImage picture_;
};

// The floating numbers of one board cell, stacked above it (the oldest
// lowest) without clipping to the cell: the widget covers the cell plus the
// room above it that the numbers rise into. Pointer input passes through.
class PositionHitsplatOverlay : public QWidget {
    Q_OBJECT
public:
    // Room above and beside the cell that the stacked, rising and scaled boxes need.
    static constexpr double kHeadroom = 240;
    static constexpr double kSideMargin = 40;

    // The controller and clock must outlive the overlay.
    PositionHitsplatOverlay(HitsplatController& controller, Position position, const Clock& clock = Clock::system(),
                            QWidget* parent = nullptr);

    // Resubscribes to a different controller; the same one changes nothing.
    void setController(HitsplatController& controller);
    void setPosition(Position position);
    // Places the widget over the cell (in the parent's coordinates) and the room above it.
    void setCellRect(const QRectF& cellRect);

    // The top edge of the entry at `index`, from the cell's top.
    static double entryTop(int index) { return -25.0 - 15.0 * index; }

    // Paints the numbers over the cell whose top-left corner and width are given.
    void paintLayer(QPainter& painter, QPointF cellTopLeft, double cellWidth) const;

    const Position& position() const { return position_; }
    const std::vector<HitsplatEvent>& hitsplats() const { return events_; }
    // The entry of a live event, or null.
    const HitsplatWidget* widgetFor(const std::string& eventId) const;
    bool isTicking() const { return ticker_.isRunning(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void subscribe();
    void reload();
    void refreshTicker();

    HitsplatController* controller_;
    Position position_;
    const Clock& clock_;
    std::vector<HitsplatEvent> events_;
    OrderedMap<std::string, std::unique_ptr<HitsplatWidget>> widgets_;
    Subscription addedSub_;
    Subscription removedSub_;
    FrameTicker ticker_;
};

}  // namespace veyra
