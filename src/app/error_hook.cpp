/*
 * Routes Qt's messages into the program's log before they are shown. Debug and info messages go
 * straight to present(); more severe ones are logged with a stack trace, flushed, forwarded at
 * error level and then presented. Callers that already hold an error and its trace enter at the
 * same report() through reportError().
 */
#include "app/error_hook.h"

#include <QString>
#include <QtGlobal>

#include "base/log.h"
#include "base/stack_trace.h"

namespace veyra {
namespace {

// Null while the hook is not installed; present() then falls back to Qt's default output, so
// reportError() works without install().
QtMessageHandler previousHandler = nullptr;
bool hookInstalled = false;
// A failure while reporting (for example a warning raised by the console link)
// goes straight to Qt's output instead of back into the hook.
thread_local bool reporting = false;

void present(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler) previousHandler(type, context, message);
    else qt_message_output(type, context, message);
}

void report(QtMsgType type, const QMessageLogContext& context, const std::string& error,
            const std::string& stackTrace) {
    if (reporting) {
        present(type, context, QString::fromStdString(error));
        return;
    }
    reporting = true;
    Log::write(ErrorHook::kComponent, ErrorHook::kDesktopError + error);
    Log::write(ErrorHook::kComponent, ErrorHook::kStackTrace + stackTrace);
    // Qt ends the program once the handler returns from a fatal message, so the lines are flushed
    // before that.
    Log::flush();
    Log::forward(LogLevel::error, ErrorHook::kLoggedError + error);
    reporting = false;
    present(type, context, QString::fromStdString(error));
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) {
        present(type, context, message);
        return;
    }
    report(type, context, message.toStdString(), currentStackTrace());
}

}  // namespace

void ErrorHook::install() {
    // A second pass would store messageHandler as its own predecessor, and present() would call it
    // endlessly.
    if (hookInstalled) return;
    previousHandler = qInstallMessageHandler(messageHandler);
    hookInstalled = true;
}

void ErrorHook::uninstall() {
    if (!hookInstalled) return;
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    hookInstalled = false;
}

bool ErrorHook::installed() { return hookInstalled; }

void ErrorHook::reportError(const std::string& error, const std::string& stackTrace) {
    report(QtCriticalMsg, QMessageLogContext(), error, stackTrace);
}

}  // namespace veyra
