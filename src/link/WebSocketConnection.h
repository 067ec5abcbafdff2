#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <variant>

class QWebSocket;

// One accepted phone connection. Lives on the server's thread and owns its socket.
class WebSocketConnection : public QObject
{
    Q_OBJECT

public:
    using TimePoint = std::chrono::steady_clock::time_point;

    WebSocketConnection(QWebSocket *socket, TimePoint acceptedAt, QObject *parent = nullptr);
    ~WebSocketConnection() override;

    QWebSocket *socket() const { return m_socket; }

    // The last received message with content; the moment of acceptance until then.
    TimePoint lastFrameAt;
    // The end (failure or close) was reported: a socket may report both, in either order,
    // and the connection is counted out once. Kept here, on the connection itself, so that
    // nothing about an old connection can ever match a new one.
    bool ended = false;

    // A received message: text, or UTF-8 bytes that came as a binary message.
    using Message = std::variant<QString, QByteArray>;
    // Messages waiting to be handled from the event loop, in the order they came.
    std::deque<Message> waiting;

    // Sends one text message.
    void sendText(const QString &text);
    // Sends the close frame; the socket goes away once the closing handshake is done.
    void close();

private:
    QWebSocket *m_socket;
};
