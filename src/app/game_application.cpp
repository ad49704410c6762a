/*
 * Wraps Qt's event delivery so that a throwing handler costs one event and an error report, while
 * the event loop carries on.
 */
#include "app/game_application.h"

#include <exception>

#include "app/error_hook.h"
#include "base/stack_trace.h"

namespace veyra {

GameApplication::GameApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GameApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ErrorHook::reportError(describeError(std::current_exception()),
                               currentStackTrace());
        // Tells the sender that the event was not handled.
        return false;
    }
}

}  // namespace veyra
