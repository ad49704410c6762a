#pragma once

#include <QObject>
#include <QPoint>
#include <chrono>

#include "async/pacer.h"

class QWidget;

namespace veyra {

// Watches a widget for a press held 500 ms without moving more than 8 px and
// then emits longPressed. The release that ends a long press is swallowed, so
// the click that would follow it never happens; a shorter press stays an
// ordinary click. The hold is timed on the screen's pacer, so tests step it.
// Owned by the widget it watches.
class LongPress : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHold{500};
    static constexpr int kSlop = 8;

    LongPress(QWidget* target, const Pacer& pacer);

Q_SIGNALS:
    // The press position in the target's coordinates.
    void longPressed(QPoint position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fire();

    QWidget* target_;
    const Pacer& pacer_;
    PacerTimer timer_;
    QPoint pressAt_;
    bool fired_ = false;
};

}  // namespace veyra
