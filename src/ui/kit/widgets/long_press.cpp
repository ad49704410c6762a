#include "ui/kit/widgets/long_press.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

namespace veyra {

LongPress::LongPress(QWidget* target, const Pacer& pacer) : QObject(target), target_(target), pacer_(pacer) {
    target->installEventFilter(this);
}

void LongPress::fire() {
    fired_ = true;
    // A button keeps its pressed look until the swallowed release; let go of
    // it now so that no click can follow.
    if (auto* button = qobject_cast<QAbstractButton*>(target_)) button->setDown(false);
    Q_EMIT longPressed(pressAt_);
}

bool LongPress::eventFilter(QObject* watched, QEvent* event) {
    if (watched != target_) return false;
    switch (event->type()) {
        // The second press of a double click can be held as well.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            fired_ = false;
            pressAt_ = mouse->position().toPoint();
            timer_ = pacer_.startTimer(kHold, [this] { fire(); });
            break;
        }
        case QEvent::MouseMove: {
            // After a long press the button must not be pressed again by the
            // pointer moving over it.
            if (fired_) return true;
            if (!timer_.isActive()) break;
            const QPoint moved = static_cast<QMouseEvent*>(event)->position().toPoint() - pressAt_;
            if (moved.x() * moved.x() + moved.y() * moved.y() > kSlop * kSlop) timer_.cancel();
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            timer_.cancel();
            if (fired_) {
                fired_ = false;
                return true;
            }
            break;
        case QEvent::Hide:
        case QEvent::EnabledChange:
            timer_.cancel();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace veyra
