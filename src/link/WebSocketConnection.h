#pragma once

#include <QObject>

#include <chrono>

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

    // Sends one text message.
    void sendText(const QString &text);
    // Sends the close frame; the socket goes away once the closing handshake is done.
    void close();

private:
    QWebSocket *m_socket;
};
