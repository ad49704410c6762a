#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/json.h"

namespace veyra::test_support {

// Runs the event loop until the condition holds or the time is up. The
// default limit is far beyond what a condition takes on a loaded machine: it
// only ends a wait for something that never comes.
inline bool spinUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(30'000)) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void spinFor(std::chrono::milliseconds duration) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A management console on the loopback host that records what it receives.
class FakeConsole {
public:
    FakeConsole() : server_(QStringLiteral("console"), QWebSocketServer::NonSecureMode) {
        QObject::connect(&server_, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket* client = server_.nextPendingConnection()) {
                ++connections;
                if (dropOnArrival) {
                    client->abort();
                    client->deleteLater();
                    continue;
                }
                clients_.push_back(client);
                QObject::connect(client, &QWebSocket::textMessageReceived,
                                 [this](const QString& text) { received.push_back(parseJson(text.toStdString())); });
            }
        });
    }
    ~FakeConsole() { stop(); }

    bool listen(quint16 port = 0) { return server_.listen(QHostAddress::LocalHost, port); }
    quint16 port() const { return server_.serverPort(); }

    void sendText(const QString& text) {
        for (QWebSocket* c : clients_) c->sendTextMessage(text);
    }
    void sendBinary(const QByteArray& bytes) {
        for (QWebSocket* c : clients_) c->sendBinaryMessage(bytes);
    }
    void dropClients() {
        for (QWebSocket* c : clients_) {
            c->close();
            c->deleteLater();
        }
        clients_.clear();
    }
    void stop() {
        dropClients();
        server_.close();
    }

    std::vector<Json> ofType(const std::string& type) const {
        std::vector<Json> out;
        for (const Json& m : received)
            if (m.is_object() && m.value("type", "") == type) out.push_back(m);
        return out;
    }

    std::vector<Json> received;
    int connections = 0;
    // Hangs up on every client as soon as its handshake is done.
    bool dropOnArrival = false;

private:
    QWebSocketServer server_;
    std::vector<QWebSocket*> clients_;
};

// A loopback port where connections are refused, held for as long as this
// object lives. A port that is merely free when asked may be handed to a
// console of another test process running at the same time; a client
// retrying there would then register with that console and spoil both tests.
// A socket that is bound but not listening keeps the port and answers every
// connection with a refusal.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        socklen_t length = sizeof address;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { release(); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // 0 when no port could be bound.
    quint16 port() const { return port_; }
    // Frees the port, for a console that starts on it afterwards.
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

}  // namespace veyra::test_support
