#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace veyra {

// The WebSocket that carries the link to the management console, as the
// management-log client uses it. The socket itself lives in a module of its
// own (Qt WebSockets with Qt Network and the libraries those bring: TLS,
// Kerberos, proxy look-up), loaded by ConsoleSocketLoader when the link is
// first opened, so that the program's start does not load them.
//
// The module and the program are built together; the interface is plain C++
// with standard types and nothing of the program's own code, so the module
// needs no symbol of the program.
class ConsoleSocket {
public:
    // What the socket reports, on the event loop. A report may drop the
    // socket (destroy it) while it is being handled.
    struct Events {
        std::function<void()> connected;
        std::function<void()> disconnected;
        std::function<void()> failed;
        std::function<void(const std::string& text)> textReceived;
    };

    virtual ~ConsoleSocket() = default;

    // Replaces the reports' receivers; empty ones report nowhere.
    virtual void setEvents(Events events) = 0;
    // Incoming messages and frames above this size close the link.
    virtual void setMaxIncomingSize(std::int64_t bytes) = 0;
    virtual void open(const std::string& url) = 0;
    virtual void sendText(const std::string& text) = 0;
    // Open and able to send.
    virtual bool isValid() const = 0;
    // Neither connecting, connected nor closing.
    virtual bool isUnconnected() const = 0;
    virtual void close() = 0;
    virtual void abort() = 0;
    virtual std::string errorString() const = 0;
    // The link was closed because a message or frame was over the size limit.
    virtual bool closedForTooMuchData() const = 0;
    virtual std::string closeReason() const = 0;

    ConsoleSocket() = default;
    ConsoleSocket(const ConsoleSocket&) = delete;
    ConsoleSocket& operator=(const ConsoleSocket&) = delete;
};

// The module's entry points, as C names.
namespace console_socket_module {
// ConsoleSocket* (): a new socket, owned by the caller; on the UI thread.
inline constexpr const char* kMakeSymbol = "veyra_console_socket_make";
// void (): sets up once what every socket needs (the TLS library's
// configuration, read even for plain links); on any thread, before the first
// socket is made.
inline constexpr const char* kPrepareSymbol = "veyra_console_socket_prepare";
using Make = ConsoleSocket* (*)();
using Prepare = void (*)();
}  // namespace console_socket_module

}  // namespace veyra
