// The console socket module: a ConsoleSocket over Qt's WebSocket. Built as a
// module of its own and loaded by ConsoleSocketLoader, never linked into the
// program.
#include <QByteArray>
#include <QUrl>
#include <QWebSocket>
#include <QtGlobal>

#include "services/console_socket.h"

namespace veyra {
namespace {

class WebSocketConsoleSocket final : public ConsoleSocket {
public:
    WebSocketConsoleSocket() : socket_(new QWebSocket()) {
        // Each report runs on a copy of its receiver: a receiver may replace
        // the receivers or drop this socket while it runs.
        links_[0] = QObject::connect(socket_, &QWebSocket::connected, socket_, [this] { report(events_.connected); });
        links_[1] = QObject::connect(socket_, &QWebSocket::disconnected, socket_, [this] { report(events_.disconnected); });
        links_[2] = QObject::connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket_,
                                     [this](QAbstractSocket::SocketError) { report(events_.failed); });
        links_[3] = QObject::connect(socket_, &QWebSocket::textMessageReceived, socket_, [this](const QString& text) {
            const auto receiver = events_.textReceived;
            if (receiver) receiver(text.toStdString());
        });
    }

    ~WebSocketConsoleSocket() override {
        for (const QMetaObject::Connection& link : links_) QObject::disconnect(link);
        // The socket may be the sender of the report being handled right now.
        socket_->deleteLater();
    }

    void setEvents(Events events) override { events_ = std::move(events); }

    void setMaxIncomingSize(std::int64_t bytes) override {
        socket_->setMaxAllowedIncomingMessageSize(static_cast<quint64>(bytes));
        socket_->setMaxAllowedIncomingFrameSize(static_cast<quint64>(bytes));
    }

    void open(const std::string& url) override { socket_->open(QUrl(QString::fromStdString(url))); }
    void sendText(const std::string& text) override { socket_->sendTextMessage(QString::fromStdString(text)); }
    bool isValid() const override { return socket_->isValid(); }
    bool isUnconnected() const override { return socket_->state() == QAbstractSocket::UnconnectedState; }
    void close() override { socket_->close(); }
    void abort() override { socket_->abort(); }
    std::string errorString() const override { return socket_->errorString().toStdString(); }
    bool closedForTooMuchData() const override {
        return socket_->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData;
    }
    std::string closeReason() const override { return socket_->closeReason().toStdString(); }

private:
    static void report(const std::function<void()>& receiver) {
        const auto copy = receiver;
        if (copy) copy();
    }

    QWebSocket* socket_;
    QMetaObject::Connection links_[4];
    Events events_;
};

}  // namespace
}  // namespace veyra

extern "C" Q_DECL_EXPORT veyra::ConsoleSocket* veyra_console_socket_make() {
    return new veyra::WebSocketConsoleSocket();
}

extern "C" Q_DECL_EXPORT void veyra_console_socket_prepare() {
    // Making a WebSocket reads the TLS library's default configuration (the
    // library and its certificate store are loaded for that, tens of
    // milliseconds), though a plain link never uses it. Done once here, off
    // the UI thread, so that the first real socket is made at once.
    QWebSocket warmUp;
}
