#include "WebSocketListener.h"

#include "MessageDispatcher.h"
#include "WebSocketConnection.h"

#include "platform/Log.h"
#include "platform/ServiceAnnouncer.h"
#include "store/NotificationStore.h"

#include <QPointer>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

QString endpointText(const QWebSocket &socket)
{
    QHostAddress address = socket.peerAddress();
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(ipv4);
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                             : address.toString();
    return host + QLatin1Char(':') + QString::number(socket.peerPort());
}

// Strictly valid UTF-8 only: no replacement of broken or truncated sequences.
std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

WebSocketListener::WebSocketListener(WebSocketOptions options,
                                     std::shared_ptr<const MessageDispatcher> dispatcher,
                                     WebSocketServerCounters &counters)
    : m_config(std::move(options))
    , m_dispatcher(std::move(dispatcher))
    , m_counters(counters)
{
    if (!m_config.clock)
        m_config.clock = [] { return std::chrono::steady_clock::now(); };
}

WebSocketListener::~WebSocketListener()
{
    m_counters.connections = 0;
    m_counters.listeningPort = 0;
}

void WebSocketListener::start()
{
    const std::optional<TLSIdentity> identity = loadOrCreateTLSIdentity(m_config.tls);
    if (identity) {
        Log::write(QStringLiteral("TLS configured with self-signed certificate"));
    } else {
        Log::write(
            QStringLiteral("Warning: Could not create TLS identity, falling back to plain TCP"));
    }

    m_server = new QWebSocketServer(QStringLiteral("Pelorn"),
                                    identity ? QWebSocketServer::SecureMode
                                             : QWebSocketServer::NonSecureMode,
                                    this);
    if (identity) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(identity->certificate);
        tls.setLocalCertificateChain(QList<QSslCertificate>{identity->certificate}
                                     + identity->chain);
        tls.setPrivateKey(identity->privateKey);
        // Phones present no certificate; every peer is accepted.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server->setSslConfiguration(tls);
    }
    // A socket that never completes the upgrade is dropped instead of held for ever.
    m_server->setHandshakeTimeout(m_config.handshakeTimeout);

    if (!m_server->listen(QHostAddress::Any, m_config.port)) {
        Log::write(QStringLiteral("Failed to start listener: ") + m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
    connect(m_server, &QWebSocketServer::acceptError, this, [this] {
        // The server stops accepting after a fatal accept error.
        Log::write(QStringLiteral("Listener failed: ") + m_server->errorString());
        m_counters.listeningPort = 0;
        setServerListening(false);
    });

    announce();

    const quint16 port = m_server->serverPort();
    m_counters.listeningPort = port;
    setServerListening(true);
    Log::write(QStringLiteral("WebSocket server listening on port %1%2")
                   .arg(port)
                   .arg(identity ? QStringLiteral(" (TLS)") : QString()));
}

void WebSocketListener::announce()
{
    if (!m_config.announcerFactory)
        return;
    m_announcer = m_config.announcerFactory();
    if (!m_announcer)
        return;
    QString name = computerDisplayName();
    if (name.isEmpty())
        name = QStringLiteral("Pelorn Mac");
    const QString type = QStringLiteral("_pelornws._tcp");
    const ServiceAnnouncer::TxtRecord txt = {
        {QStringLiteral("id"), m_config.deviceIdentifier.toUtf8()},
        {QStringLiteral("v"), QByteArrayLiteral("1")},
    };
    // Said once the network has the service, not when it is asked for: without DNS-SD the
    // line would claim what never happened.
    m_announcer->setPublishedHandler([type, id = m_config.deviceIdentifier](const QString &name) {
        Log::write(QStringLiteral("Bonjour service published: ") + type + QStringLiteral(" name=")
                   + name + QStringLiteral(" id=") + id);
    });
    m_announcer->publish(name, type, m_server->serverPort(), txt);
}

void WebSocketListener::accept(QWebSocket *socket)
{
    Log::write(QStringLiteral("New connection from: ") + endpointText(*socket));
    // A screenshot in base64 fits; a peer cannot make us buffer without bound. Larger
    // messages are refused with the protocol's "message too big" close.
    socket->setMaxAllowedIncomingMessageSize(WebSocketOptions::maxIncomingMessageSize);
    socket->setMaxAllowedIncomingFrameSize(WebSocketOptions::maxIncomingMessageSize);

    auto *connection = new WebSocketConnection(socket, m_config.clock(), this);
    m_connections.append(connection);
    m_counters.connections = int(m_connections.size());

    connect(socket, &QWebSocket::textMessageReceived, connection,
            [this, connection](const QString &text) { receive(connection, text); });
    connect(socket, &QWebSocket::binaryMessageReceived, connection,
            [this, connection](const QByteArray &bytes) {
                if (bytes.isEmpty())
                    return;
                // Binary content counts as traffic even when it is not text.
                connection->lastFrameAt = m_config.clock();
                if (const std::optional<QString> text = decodeUtf8(bytes))
                    receive(connection, *text);
            });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), connection,
            [this, connection] { onFailed(connection); });
    connect(socket, &QWebSocket::disconnected, connection,
            [this, connection] { onDisconnected(connection); });

    Log::write(QStringLiteral("Connection ready, starting to receive messages"));
    setWebSocketConnected(true);

    // The peer may have gone between the upgrade and now, before anyone listened.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        QMetaObject::invokeMethod(
            connection, [this, connection] { onDisconnected(connection); },
            Qt::QueuedConnection);
    }
}

void WebSocketListener::receive(WebSocketConnection *connection, const QString &text)
{
    if (text.isEmpty())
        return;
    connection->lastFrameAt = m_config.clock();
    // One conversion serves both the log line and the decoder.
    static constexpr QByteArrayView prefix("Received message: ");
    const QByteArray utf8 = text.toUtf8();
    QByteArray line;
    line.reserve(prefix.size() + utf8.size());
    line.append(prefix).append(utf8);
    Log::writeUtf8(line);
    const QPointer<WebSocketConnection> origin(connection);
    m_dispatcher->handleMessage(text, utf8, [origin](const OutgoingMessage &message) {
        const std::optional<QString> encoded = message.encode();
        if (origin && encoded)
            origin->sendText(*encoded);
    });
}

void WebSocketListener::onFailed(WebSocketConnection *connection)
{
    if (m_failed.contains(connection))
        return;
    m_failed.append(connection);
    Log::write(QStringLiteral("Connection failed: ") + connection->socket()->errorString());
    removeConnection(connection);
}

void WebSocketListener::onDisconnected(WebSocketConnection *connection)
{
    // Qt answers what it cannot receive (a broken frame, text that is not UTF-8, a message
    // over the cap) by closing with the matching code; that is this connection's receive error.
    const QWebSocket *socket = connection->socket();
    switch (socket->closeCode()) {
    case QWebSocketProtocol::CloseCodeProtocolError:
    case QWebSocketProtocol::CloseCodeWrongDatatype:
    case QWebSocketProtocol::CloseCodeTooMuchData:
        Log::write(QStringLiteral("Receive error: %1 (close code %2)")
                       .arg(socket->closeReason())
                       .arg(int(socket->closeCode())));
        break;
    default:
        break;
    }
    // A failed connection was already reported and removed.
    if (!m_failed.removeAll(connection)) {
        Log::write(QStringLiteral("Connection cancelled"));
        removeConnection(connection);
    }
    connection->deleteLater();
}

void WebSocketListener::removeConnection(WebSocketConnection *connection)
{
    m_connections.removeAll(connection);
    m_counters.connections = int(m_connections.size());
    if (m_connections.isEmpty())
        setWebSocketConnected(false);
}

void WebSocketListener::sendToAll(const QString &text)
{
    for (WebSocketConnection *connection : std::as_const(m_connections))
        connection->sendText(text);
}

void WebSocketListener::closeStaleConnections(double idleThreshold)
{
    if (m_connections.isEmpty())
        return;
    const auto now = m_config.clock();
    for (WebSocketConnection *connection : std::as_const(m_connections)) {
        const std::chrono::duration<double> idle = now - connection->lastFrameAt;
        if (idle.count() > idleThreshold) {
            Log::write(QStringLiteral("Closing stale WS (idle > %1s) — BLE central subscribed")
                           .arg(qint64(idleThreshold)));
            connection->close();
        }
    }
}

void WebSocketListener::stop()
{
    if (m_announcer) {
        m_announcer->withdraw();
        m_announcer.reset();
    }
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    m_counters.listeningPort = 0;
    // The close frames leave as the event loop runs; the list is empty at once.
    const QList<WebSocketConnection *> closing = std::exchange(m_connections, {});
    m_counters.connections = 0;
    for (WebSocketConnection *connection : closing)
        connection->close();
    setServerListening(false);
    setWebSocketConnected(false);
}

void WebSocketListener::setServerListening(bool listening)
{
    m_dispatcher->updateStore(
        [listening](NotificationStore &store) { store.setServerListening(listening); });
}

void WebSocketListener::setWebSocketConnected(bool connected)
{
    m_dispatcher->updateStore(
        [connected](NotificationStore &store) { store.setWebSocketConnected(connected); });
}
