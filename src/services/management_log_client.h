#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include "base/clock.h"
#include "base/json.h"

namespace veyra {

class ConsoleSocket;
class ConsoleSocketLoader;

// The link to the management console, a separate tool on this machine. Keeps
// one WebSocket connection: registers the game as a service, reports its status,
// forwards log lines, pings every 30 s, and reconnects 5 s after a refused or
// lost connection for as long as it runs. Commands from the console go to
// onCommand. No operation throws; failures are printed and the client carries on.
//
// The console is always reached on the loopback host; only the port is chosen.
// The socket comes from a module loaded on the first connect (see
// ConsoleSocketLoader); without the module the client says so once and stays
// off.
class ManagementLogClient {
public:
    // Incoming console messages are refused above this size.
    static constexpr qint64 kMaxIncomingMessageBytes = 1024 * 1024;

    using CommandCallback = std::function<void(const std::string& command)>;

    static constexpr const char* kLoopbackHost = "127.0.0.1";
    static constexpr std::chrono::milliseconds kPingInterval{30'000};
    static constexpr std::chrono::milliseconds kReconnectDelay{5'000};
    // A console that accepts the connection but never completes the handshake
    // must not hold up the caller for ever.
    static constexpr std::chrono::milliseconds kHandshakeTimeout{5'000};

    ManagementLogClient(std::string serviceId, std::string serviceName, int port, int managementPort,
                        const Clock& clock = Clock::system());
    ~ManagementLogClient();
    ManagementLogClient(const ManagementLogClient&) = delete;
    ManagementLogClient& operator=(const ManagementLogClient&) = delete;

    // Opens the connection, registers, starts listening and pinging. Completes
    // normally whether or not a console is there; a failure schedules a retry.
    QCoro::Task<> connect();
    // Sends a "log" message while connected; otherwise the line is dropped.
    void log(const std::string& level, const std::string& message);
    // Sends a "status" message while connected.
    void sendStatus(const std::string& status);
    // Ends the connection for good: no more reconnects.
    QCoro::Task<> disconnect();

    void setOnCommand(CommandCallback callback) { onCommand_ = std::move(callback); }
    // Where the socket module comes from (the standard one beside the program
    // unless set); set before the first connect.
    void setSocketLoader(ConsoleSocketLoader& loader) { loader_ = &loader; }
    // Shorter timings for tests.
    void setTimings(std::chrono::milliseconds pingInterval, std::chrono::milliseconds reconnectDelay,
                    std::chrono::milliseconds handshakeTimeout = kHandshakeTimeout);

    const std::string& serviceId() const { return serviceId_; }
    const std::string& serviceName() const { return serviceName_; }
    int port() const { return port_; }
    const std::string& host() const { return host_; }
    int managementPort() const { return managementPort_; }
    bool isConnected() const { return isConnected_; }
    bool autoReconnect() const { return autoReconnect_; }
    // False once the socket module turned out to be missing: the client is off.
    bool available() const { return available_; }
    bool hasSocket() const { return static_cast<bool>(socket_); }
    bool reconnectPending() const { return reconnectTimer_.isActive(); }
    bool pinging() const { return pingTimer_.isActive(); }

    // The messages the client sends, compact JSON with keys in protocol order.
    Json registerMessage() const;
    Json statusMessage(const std::string& status) const;
    Json logMessage(const std::string& level, const std::string& message) const;
    static Json pingMessage();

    // Acts on one received text frame (binary frames are ignored before this).
    void handleMessage(const std::string& text);

private:
    using SocketPtr = std::unique_ptr<ConsoleSocket>;

    void registerService();
    void listen();
    void startPingTimer();
    void scheduleReconnect();
    void handleDisconnection();
    void send(const Json& message);
    void failAfterOpen(const std::string& error);
    void dropSocket();

    std::string serviceId_;
    std::string serviceName_;
    int port_;
    std::string host_ = kLoopbackHost;
    int managementPort_;
    SocketPtr socket_;
    bool isConnected_ = false;
    bool autoReconnect_ = true;
    bool available_ = true;
    ConsoleSocketLoader* loader_;
    QTimer reconnectTimer_;
    QTimer pingTimer_;
    CommandCallback onCommand_;
    std::chrono::milliseconds handshakeTimeout_ = kHandshakeTimeout;
    const Clock* clock_;
    // Receiver of the socket's and timers' signals; its destruction cuts them.
    QObject context_;
    // Lets coroutines that outlive the client notice it is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace veyra
