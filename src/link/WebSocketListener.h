#pragma once

#include "WebSocketConnection.h"
#include "WebSocketOptions.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <memory>

class HandshakeGate;
class MessageDispatcher;
class QWebSocket;
class QWebSocketServer;
class ServiceAnnouncer;

// What the main thread may read while the server's thread changes it.
struct WebSocketServerCounters
{
    std::atomic<int> connections{0};
    std::atomic<quint16> listeningPort{0};
};

// The network side of WebSocketServer. Lives on the server's thread; every member function
// runs there. Owns the listening socket, the connections and the DNS-SD announcement.
class WebSocketListener : public QObject
{
    Q_OBJECT

public:
    // `counters` belong to the WebSocketServer, which outlives this object.
    WebSocketListener(WebSocketOptions options,
                      std::shared_ptr<const MessageDispatcher> dispatcher,
                      WebSocketServerCounters &counters);
    ~WebSocketListener() override;

    void start();
    void stop();
    void sendToAll(const QString &text);
    void closeStaleConnections(double idleThreshold);

private:
    void accept(QWebSocket *socket);
    void refuse(QWebSocket *socket);
    void arrived(WebSocketConnection *connection, WebSocketConnection::Message message);
    void receiveWaiting(WebSocketConnection *connection);
    void receive(WebSocketConnection *connection, QByteArray utf8);
    void onFailed(WebSocketConnection *connection);
    void onDisconnected(WebSocketConnection *connection);
    void removeConnection(WebSocketConnection *connection);
    void announce();
    // Not listening is never encrypted.
    void setServerListening(bool listening, bool encrypted = false);
    void setWebSocketConnected(bool connected);

    WebSocketOptions m_config;
    const std::shared_ptr<const MessageDispatcher> m_dispatcher;
    WebSocketServerCounters &m_counters;
    HandshakeGate *m_gate = nullptr;
    QWebSocketServer *m_server = nullptr;
    std::unique_ptr<ServiceAnnouncer> m_announcer;
    QList<WebSocketConnection *> m_connections;
};
