#include "WebSocketConnection.h"

#include "platform/Log.h"

#include <QWebSocket>

WebSocketConnection::WebSocketConnection(QWebSocket *socket, TimePoint acceptedAt,
                                         QObject *parent)
    : QObject(parent)
    , lastFrameAt(acceptedAt)
    , m_socket(socket)
{
    m_socket->setParent(this);
}

WebSocketConnection::~WebSocketConnection() = default;

void WebSocketConnection::sendText(const QString &text)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        Log::write(QStringLiteral("Send error: the connection is not open"));
        return;
    }
    m_socket->sendTextMessage(text);
}

void WebSocketConnection::close()
{
    m_socket->close();
}
