#pragma once

#include <memory>
#include <string>

#include <QString>
#include <qcoro/qcorotask.h>

#include "services/console_socket.h"

namespace veyra {

// Loads the console socket module once, on a thread of its own so that the
// UI thread goes on meanwhile (loading Qt Network and the libraries it brings
// and setting the TLS library up take tens of milliseconds). A load can be
// held back while the UI thread needs every core (the first frame). A module
// that cannot be loaded is a reason, not an error: the caller goes on without the
// console.
class ConsoleSocketLoader {
public:
    // The module's file name; the program looks for it in its own folder.
    static constexpr const char* kModuleFileName = "veyra_console_socket.so";

    struct Result {
        console_socket_module::Make make = nullptr;
        // Why there is no maker; empty when there is one.
        std::string problem;
    };

    // The loader of the module beside the program, one per process.
    static ConsoleSocketLoader& standard();
    static QString standardFile();

    explicit ConsoleSocketLoader(QString file);
    // Waits for a load that is still running.
    ~ConsoleSocketLoader();
    ConsoleSocketLoader(const ConsoleSocketLoader&) = delete;
    ConsoleSocketLoader& operator=(const ConsoleSocketLoader&) = delete;

    const QString& file() const { return file_; }

    // Starts loading if no load has started yet; returns at once. While the
    // loader is held, the load waits for release().
    void start();
    // Holds back loads asked for from now on until release().
    void hold();
    // Starts a load held back; does nothing when not held.
    void release();
    bool isHeld() const;
    // The outcome of the one load, waiting for it from the event loop while
    // it runs (starting it first if need be).
    QCoro::Task<Result> load();

private:
    struct State;
    void launch();
    QString file_;
    std::shared_ptr<State> state_;
};

}  // namespace veyra
