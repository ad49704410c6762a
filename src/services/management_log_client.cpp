#include "services/management_log_client.h"

#include <QCoreApplication>
#include <QTimer>
#include <qcoro/qcorotimer.h>

#include "async/detach.h"
#include "async/one_shot.h"
#include "base/log.h"
#include "base/stack_trace.h"
#include "services/console_socket.h"
#include "services/console_socket_loader.h"
#include "services/local_timestamp.h"

namespace veyra {
namespace {

constexpr const char* kComponent = "ManagementLogClient";
constexpr const char* kAlreadyConnected = "Already connected";
constexpr const char* kConnectingTo = "Connecting to ws://";
constexpr const char* kConnected = "✓ Connected to Management GUI";
constexpr const char* kFailedToConnect = "Failed to connect: ";
constexpr const char* kRegistrationSent = "Registration sent";
constexpr const char* kConnectionClosed = "WebSocket connection closed";
constexpr const char* kWebSocketError = "WebSocket error: ";
constexpr const char* kFailedToSendPing = "Failed to send ping: ";
constexpr const char* kAttemptingReconnect = "Attempting to reconnect...";
constexpr const char* kRegistrationAcknowledged = "✓ Registration acknowledged";
constexpr const char* kReceivedCommand = "Received command: ";
constexpr const char* kUnknownMessageType = "Unknown message type: ";
constexpr const char* kFailedToHandle = "Failed to handle message: ";
constexpr const char* kFailedToSendStatus = "Failed to send status: ";
constexpr const char* kFailedToSendLog = "Failed to send log: ";
constexpr const char* kDisconnected = "Disconnected";
constexpr const char* kMessageTooLarge = "Refused a console message over 1 MiB (";
constexpr const char* kNoSocketModule = "No console link: the WebSocket module could not be loaded (";
constexpr const char* kStaysOff = "); the management console stays off";

constexpr std::chrono::milliseconds kCloseTimeout{1'000};
constexpr std::chrono::milliseconds kClosePollStep{10};

void print(const std::string& message) { Log::write(kComponent, message); }

std::int64_t processId() { return static_cast<std::int64_t>(QCoreApplication::applicationPid()); }

// Opens the socket and waits for the handshake to finish, fail or time out.
// Gives the error text on failure.
QCoro::Task<std::optional<std::string>> openSocket(ConsoleSocket* socket, const std::string& url,
                                                   std::chrono::milliseconds timeout) {
    // Settled by the first of: handshake done, socket error, disconnect, timeout.
    // (Awaiting QTimer::timeout through qCoro trips UBSan on Qt's private-signal
    // argument, so the wait goes through our own one-shot signal.)
    OneShot<> settled;
    enum class Outcome { pending, opened, failed } outcome = Outcome::pending;
    auto settle = [&outcome, &settled](Outcome o) {
        if (outcome != Outcome::pending) return;
        outcome = o;
        settled.complete();
    };
    QObject context;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &context, [&settled] { settled.complete(); });
    ConsoleSocket::Events events;
    events.connected = [&] { settle(Outcome::opened); };
    events.failed = [&] { settle(Outcome::failed); };
    events.disconnected = [&] { settle(Outcome::failed); };
    socket->setEvents(std::move(events));
    deadline.start(timeout);
    socket->open(url);
    co_await settled.wait();
    socket->setEvents({});
    deadline.stop();
    if (outcome == Outcome::opened) co_return std::nullopt;
    if (outcome == Outcome::pending) {
        socket->abort();
        co_return std::string("the console did not answer within ") + std::to_string(timeout.count()) + " ms";
    }
    co_return socket->errorString();
}

}  // namespace

ManagementLogClient::ManagementLogClient(std::string serviceId, std::string serviceName, int port,
                                         int managementPort, const Clock& clock)
    : serviceId_(std::move(serviceId)),
      serviceName_(std::move(serviceName)),
      port_(port),
      managementPort_(managementPort),
      loader_(&ConsoleSocketLoader::standard()),
      clock_(&clock) {
    reconnectTimer_.setSingleShot(true);
    reconnectTimer_.setInterval(kReconnectDelay);
    pingTimer_.setInterval(kPingInterval);
    QObject::connect(&reconnectTimer_, &QTimer::timeout, &context_, [this] {
        if (!autoReconnect_ || isConnected_) return;
        print(kAttemptingReconnect);
        // Not awaited: connect() keeps its own retry going.
        detach(connect(), kComponent);
    });
    QObject::connect(&pingTimer_, &QTimer::timeout, &context_, [this] {
        if (!isConnected_ || !socket_) return;
        try {
            send(pingMessage());
        } catch (const std::exception& e) {
            print(std::string(kFailedToSendPing) + e.what());
        }
    });
}

ManagementLogClient::~ManagementLogClient() {
    *alive_ = false;
    if (!socket_) return;
    socket_->setEvents({});
    socket_->abort();
}

void ManagementLogClient::setTimings(std::chrono::milliseconds pingInterval,
                                     std::chrono::milliseconds reconnectDelay,
                                     std::chrono::milliseconds handshakeTimeout) {
    pingTimer_.setInterval(pingInterval);
    reconnectTimer_.setInterval(reconnectDelay);
    handshakeTimeout_ = handshakeTimeout;
}

Json ManagementLogClient::registerMessage() const {
    Json m = Json::object();
    m["type"] = "register";
    m["service_id"] = serviceId_;
    m["service_name"] = serviceName_;
    m["pid"] = processId();
    m["port"] = port_;
    return m;
}

Json ManagementLogClient::statusMessage(const std::string& status) const {
    Json m = Json::object();
    m["type"] = "status";
    m["service_id"] = serviceId_;
    m["status"] = status;
    m["pid"] = processId();
    return m;
}

Json ManagementLogClient::logMessage(const std::string& level, const std::string& message) const {
    Json m = Json::object();
    m["type"] = "log";
    m["service_id"] = serviceId_;
    m["level"] = level;
    m["message"] = message;
    m["timestamp"] = localIsoTimestamp(clock_->nowMicros());
    return m;
}

Json ManagementLogClient::pingMessage() {
    Json m = Json::object();
    m["type"] = "ping";
    return m;
}

void ManagementLogClient::send(const Json& message) {
    if (!socket_ || !socket_->isValid()) throw std::runtime_error("the WebSocket is not open");
    socket_->sendText(message.dump());
}

QCoro::Task<> ManagementLogClient::connect() {
    if (isConnected_) {
        print(kAlreadyConnected);
        co_return;
    }
    const std::string address = "ws://" + host_ + ":" + std::to_string(managementPort_);
    print(kConnectingTo + host_ + ":" + std::to_string(managementPort_) + "...");

    auto alive = alive_;
    // The socket's module is loaded on a thread of its own the first time
    // (Qt Network and its libraries, and the TLS set-up that every WebSocket
    // reads): whoever started the attempt goes on at once, and start-up
    // shows its window meanwhile. The attempt goes on from the event loop.
    const ConsoleSocketLoader::Result module = co_await loader_->load();
    if (!*alive) co_return;
    if (!module.make) {
        if (available_) print(kNoSocketModule + module.problem + kStaysOff);
        available_ = false;
        co_return;
    }
    SocketPtr socket(module.make());
    // The console only sends small control messages; without a cap one huge
    // frame would be buffered whole and its memory kept for good.
    socket->setMaxIncomingSize(kMaxIncomingMessageBytes);
    const std::optional<std::string> failure = co_await openSocket(socket.get(), address, handshakeTimeout_);
    if (!*alive) co_return;
    if (failure) {
        print(kFailedToConnect + *failure);
        scheduleReconnect();
        co_return;
    }
    if (isConnected_) {
        // Another attempt finished first; keep that connection.
        socket->abort();
        co_return;
    }

    socket_ = std::move(socket);
    isConnected_ = true;
    print(kConnected);
    try {
        registerService();
        listen();
        startPingTimer();
    } catch (const std::exception& e) {
        failAfterOpen(e.what());
    }
}

void ManagementLogClient::failAfterOpen(const std::string& error) {
    // Leave no half-open state behind: a client marked connected without a
    // working socket would never try again.
    print(kFailedToConnect + error);
    isConnected_ = false;
    pingTimer_.stop();
    if (socket_) socket_->abort();
    dropSocket();
    scheduleReconnect();
}

void ManagementLogClient::registerService() {
    if (!isConnected_ || !socket_) return;
    send(registerMessage());
    print(kRegistrationSent);
}

void ManagementLogClient::listen() {
    ConsoleSocket* socket = socket_.get();
    ConsoleSocket::Events events;
    events.textReceived = [this](const std::string& text) { handleMessage(text); };
    events.disconnected = [this, socket] {
        if (socket_.get() != socket) return;
        socket->setEvents({});
        print(kConnectionClosed);
        if (socket->closedForTooMuchData()) {
            // The socket closes itself on an over-size message; the link is
            // opened again at once rather than after the usual delay.
            print(kMessageTooLarge + socket->closeReason() + "); reconnecting");
            handleDisconnection();
            if (autoReconnect_) {
                reconnectTimer_.stop();
                detach(connect(), kComponent);
            }
            return;
        }
        handleDisconnection();
    };
    events.failed = [this, socket] {
        if (socket_.get() != socket) return;
        // After the first error nothing more is heard from this socket.
        socket->setEvents({});
        print(kWebSocketError + socket->errorString());
        handleDisconnection();
    };
    socket->setEvents(std::move(events));
}

void ManagementLogClient::startPingTimer() {
    pingTimer_.stop();
    pingTimer_.start();
}

void ManagementLogClient::scheduleReconnect() {
    reconnectTimer_.stop();
    reconnectTimer_.start();
}

void ManagementLogClient::handleDisconnection() {
    isConnected_ = false;
    pingTimer_.stop();
    dropSocket();
    if (autoReconnect_) scheduleReconnect();
}

void ManagementLogClient::dropSocket() {
    if (!socket_) return;
    socket_->setEvents({});
    socket_.reset();
}

void ManagementLogClient::handleMessage(const std::string& text) {
    try {
        const Json message = parseJson(text);
        if (!message.is_object()) throw JsonFormatError("$", "expected object, got " + jsonKindName(message));
        const JsonReader reader(message);
        const std::optional<std::string> type = reader.optString("type");
        if (type == "register_ack") {
            print(kRegistrationAcknowledged);
            sendStatus("running");
        } else if (type == "command") {
            const std::optional<std::string> command = reader.optString("command");
            if (!command) return;
            print(kReceivedCommand + *command);
            if (onCommand_) onCommand_(*command);
        } else if (type == "pong") {
            // Keep-alive answer; nothing to do.
        } else {
            print(kUnknownMessageType + type.value_or("null"));
        }
    } catch (const std::exception& e) {
        print(kFailedToHandle + std::string(e.what()));
    }
}

void ManagementLogClient::sendStatus(const std::string& status) {
    if (!isConnected_ || !socket_) return;
    try {
        send(statusMessage(status));
    } catch (const std::exception& e) {
        print(kFailedToSendStatus + std::string(e.what()));
    }
}

void ManagementLogClient::log(const std::string& level, const std::string& message) {
    if (!isConnected_ || !socket_) return;
    try {
        send(logMessage(level, message));
    } catch (const std::exception& e) {
        print(kFailedToSendLog + std::string(e.what()));
    }
}

QCoro::Task<> ManagementLogClient::disconnect() {
    autoReconnect_ = false;
    reconnectTimer_.stop();
    pingTimer_.stop();
    if (socket_) {
        sendStatus("stopped");
        auto alive = alive_;
        ConsoleSocket* socket = socket_.get();
        // Dropped meanwhile when the close is reported (no new socket follows:
        // reconnecting is off).
        auto kept = [this, socket] { return socket_.get() == socket; };
        socket->close();
        // The console answers the close handshake at once; give up waiting after a while.
        for (auto waited = std::chrono::milliseconds(0); kept() && !socket->isUnconnected() && waited < kCloseTimeout;
             waited += kClosePollStep) {
            co_await QCoro::sleepFor(kClosePollStep);
            if (!*alive) co_return;
        }
        if (kept() && !socket->isUnconnected()) socket->abort();
        dropSocket();
    }
    isConnected_ = false;
    print(kDisconnected);
}

}  // namespace veyra
