/*
 * Flushes deferred deletions once up front and again after each loop turn, so zero rounds still
 * flushes once.
 */
#include "screen_fixture/settle.h"

#include <QApplication>
#include <QEvent>

namespace veyra {

void settle(int rounds) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace veyra
