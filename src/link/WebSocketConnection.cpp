/*
 * Wraps one accepted WebSocket: it owns the socket, passes sends and closes to it, and reaches the
 * TCP transport under it only through a QPointer. dynamic_cast finds whether that transport offers
 * WatchedWrites or ReadPausable; without them, or before setTransport, those calls do nothing or
 * report zero or false. It also keeps a bounded queue of UTF-8 messages while the connection waits
 * for approval.
 */
#include "WebSocketConnection.h"

#include "PausableSocket.h"

#include "platform/Log.h"

#include <QTimer>
#include <QWebSocket>

WebSocketConnection::WebSocketConnection(QWebSocket *socket, TimePoint acceptedAt,
                                         QObject *parent)
    : QObject(parent)
    , lastFrameAt(acceptedAt)
    , m_socket(socket)
{
    // Reparenting means the socket is deleted along with this connection.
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

void WebSocketConnection::close(QWebSocketProtocol::CloseCode code, const QString &reason)
{
    m_socket->close(code, reason);
}

void WebSocketConnection::closeNow(QWebSocketProtocol::CloseCode code, const QString &reason,
                                   std::chrono::milliseconds grace)
{
    m_socket->close(code, reason);
    // With no transport there is nothing to end gracefully, so the socket is cut at once.
    if (!m_transport) {
        m_socket->abort();
        return;
    }
    // The close frame leaves first, then the connection ends.
    m_transport->disconnectFromHost();
    // The socket is the timer's context: once the socket is gone, the abort never fires.
    QTimer::singleShot(grace, m_socket, &QWebSocket::abort);
}

void WebSocketConnection::setUnsentLimit(qint64 bytes, std::function<void()> exceeded)
{
    if (auto *writes = dynamic_cast<WatchedWrites *>(m_transport.data()))
        writes->setUnsentLimit(bytes, std::move(exceeded));
}

qint64 WebSocketConnection::unsentBytes() const
{
    const auto *writes = dynamic_cast<const WatchedWrites *>(m_transport.data());
    return writes ? writes->unsentBytes() : 0;
}

bool WebSocketConnection::hold(const QByteArray &utf8)
{
    // A message that alone is over the byte limit is not kept and counts as dropped.
    if (utf8.size() > maxHeldBytes)
        return true;
    m_held.push_back(utf8);
    m_heldBytes += utf8.size();
    bool dropped = false;
    // Example: with 900 KiB kept, a 200 KiB message makes 1100 KiB, so the oldest go until the
    // total is at most 1 MiB.
    while (qsizetype(m_held.size()) > maxHeldMessages || m_heldBytes > maxHeldBytes) {
        m_heldBytes -= m_held.front().size();
        m_held.pop_front();
        dropped = true;
    }
    return dropped;
}

std::deque<QByteArray> WebSocketConnection::takeHeld()
{
    // Reset together with the queue, so the byte count always matches m_held.
    m_heldBytes = 0;
    return std::exchange(m_held, {});
}

void WebSocketConnection::setTransport(QTcpSocket *transport)
{
    m_transport = transport;
}

ReadPausable *WebSocketConnection::reading() const
{
    return dynamic_cast<ReadPausable *>(m_transport.data());
}

void WebSocketConnection::setReadingPaused(bool paused)
{
    if (ReadPausable *r = reading())
        r->setReadingPaused(paused);
}

bool WebSocketConnection::isReadingPaused() const
{
    const ReadPausable *r = reading();
    return r && r->isReadingPaused();
}

void WebSocketConnection::readAllNow()
{
    if (ReadPausable *r = reading())
        r->readAllNow();
}
