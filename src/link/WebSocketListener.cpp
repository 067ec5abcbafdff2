#include "WebSocketListener.h"

#include "HandshakeGate.h"
#include "IncomingMessage.h"
#include "MessageDispatcher.h"
#include "ReadPages.h"
#include "WebSocketConnection.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/ServiceAnnouncer.h"
#include "store/NotificationStore.h"
#include "store/PeerApprovals.h"

#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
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

// Messages from this size on are handled once Qt has let go of its own copy.
constexpr qsizetype largeMessageSize = 1024 * 1024;

// A large text in UTF-8, converted a piece at a time. The text is ours alone (Qt has let go
// of it): what is converted is given back to the system at once, so the text (two bytes a
// character) and its UTF-8 are never resident in full together.
QByteArray releasingUtf8(QString &&text)
{
    constexpr qsizetype piece = 256 * 1024;
    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray utf8;
    // Room for a text in ASCII, as the phone's are; more is made when needed.
    utf8.reserve(text.size() + encoder.requiredSpace(piece));
    qsizetype written = 0;
    const char *releaseFrom = reinterpret_cast<const char *>(text.constData());
    for (qsizetype at = 0; at < text.size(); at += piece) {
        const QStringView part = QStringView(text).sliced(at, std::min(piece, text.size() - at));
        utf8.resize(written + encoder.requiredSpace(part.size()));
        // The encoder keeps a pair of surrogates split between two pieces.
        written = encoder.appendToBuffer(utf8.data() + written, part) - utf8.constData();
        releaseFrom = ReadPages::release(
            releaseFrom, reinterpret_cast<const char *>(part.data() + part.size()));
    }
    utf8.resize(written);
    text = QString();
    return utf8;
}

// The message in UTF-8; a text is let go of as soon as it is converted.
QByteArray utf8Of(WebSocketConnection::Message &&message)
{
    if (QString *text = std::get_if<QString>(&message)) {
        if (text->isDetached() && text->size() >= largeMessageSize)
            return releasingUtf8(std::move(*text));
        QByteArray utf8 = text->toUtf8();
        *text = QString();
        return utf8;
    }
    return std::get<QByteArray>(std::move(message));
}

// Strictly valid UTF-8 only: no replacement of broken or truncated sequences.
bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

WebSocketListener::WebSocketListener(WebSocketOptions options,
                                     std::shared_ptr<const MessageDispatcher> dispatcher,
                                     WebSocketServerCounters &counters)
    : m_config(std::move(options))
    , m_dispatcher(std::move(dispatcher))
    , m_counters(counters)
    , m_log(WebSocketOptions::untrustedLogBurst, WebSocketOptions::untrustedLogWindow,
            m_config.clock)
{
    if (!m_config.clock)
        m_config.clock = [] { return std::chrono::steady_clock::now(); };
    m_contact = std::make_shared<Contact>();
    m_contact->listener = this;
}

WebSocketListener::~WebSocketListener()
{
    {
        QMutexLocker lock(&m_contact->mutex);
        m_contact->listener = nullptr;
    }
    // The WebSockets run over the gate's TCP sockets: they go first.
    qDeleteAll(findChildren<WebSocketConnection *>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<QWebSocket *>(Qt::FindDirectChildrenOnly));
    delete m_server;
    delete m_gate;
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

    std::optional<QSslConfiguration> tls;
    if (identity) {
        tls = QSslConfiguration::defaultConfiguration();
        tls->setLocalCertificate(identity->certificate);
        tls->setLocalCertificateChain(QList<QSslCertificate>{identity->certificate}
                                      + identity->chain);
        tls->setPrivateKey(identity->privateKey);
        // Phones present no certificate; every peer is accepted.
        tls->setPeerVerifyMode(QSslSocket::VerifyNone);
    }
    // The gate takes sockets through TCP and TLS, the WebSocket server does the upgrade. A
    // socket that never completes them is dropped instead of held for ever.
    m_gate = new HandshakeGate(tls, m_config.handshakeTimeout, this);
    setTrustedAddresses(m_trusted);
    m_server = new QWebSocketServer(QStringLiteral("Pelorn"), QWebSocketServer::NonSecureMode,
                                    this);
    m_server->setHandshakeTimeout(m_config.handshakeTimeout);
    // The phone's app sends no Origin; a handshake with one comes from a web page that a
    // browser on this network shows, which has no business here.
    connect(m_server, &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator *authenticator) {
                const QString origin = authenticator->origin();
                authenticator->setAllowed(origin.isEmpty());
                if (!origin.isEmpty()) {
                    m_log.write(QStringLiteral("origin"),
                                QStringLiteral("Refusing a WebSocket handshake from a web page "
                                               "(Origin: ")
                                    + Log::peerText(origin) + QLatin1Char(')'));
                }
            });

    if (!m_gate->listen(QHostAddress::Any, m_config.port)) {
        Log::write(QStringLiteral("Failed to start listener: ") + m_gate->errorString());
        delete m_server;
        m_server = nullptr;
        delete m_gate;
        m_gate = nullptr;
        return;
    }
    connect(m_gate, &HandshakeGate::socketReady, m_server,
            [server = m_server](QTcpSocket *socket) { server->handleConnection(socket); });
    connect(m_server, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
    connect(m_gate, &QTcpServer::acceptError, this, [this] {
        // The server stops accepting after a fatal accept error.
        Log::write(QStringLiteral("Listener failed: ") + m_gate->errorString());
        m_counters.listeningPort = 0;
        setServerListening(false);
    });

    announce();

    const quint16 port = m_gate->serverPort();
    // Logged before the port is published: whoever sees the port finds the line too.
    Log::write(QStringLiteral("WebSocket server listening on port %1%2")
                   .arg(port)
                   .arg(identity ? QStringLiteral(" (TLS)") : QString()));
    m_counters.listeningPort = port;
    // The plain-TCP fallback is never silent: the control interface shows it too.
    setServerListening(true, identity.has_value());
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
        name = QStringLiteral("Pelorn Computer");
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
    m_announcer->publish(name, type, m_gate->serverPort(), txt);
}

void WebSocketListener::accept(QWebSocket *socket)
{
    // Its TCP socket has done its handshakes and lives as long as the WebSocket.
    QTcpSocket *transport = m_gate->takeUpgraded(socket->peerAddress(), socket->peerPort(),
                                                 socket);
    const QString peer = socket->peerAddress().toString();
    const QString address = PeerApprovals::normalizedAddress(peer).value_or(peer);
    const bool trusted = isTrusted(address);
    if (trusted) {
        if (placesTaken() >= WebSocketOptions::maxConnections) {
            refuse(socket);
            return;
        }
    } else {
        // A device nobody approved waits apart: it never takes a phone's place.
        makeRoomToWait(address);
    }
    const QString endpoint = endpointText(*socket);
    logAboutAddress(trusted, address, QStringLiteral("New connection from: ") + endpoint);
    // A screenshot in base64 fits; a peer cannot make us buffer without bound. Larger
    // messages are refused with the protocol's "message too big" close. Until a connection
    // is the phone it may only ping: it gets a small limit until it is admitted.
    const qint64 maxSize = trusted ? WebSocketOptions::maxIncomingMessageSize
                                   : WebSocketOptions::maxPendingMessageSize;
    socket->setMaxAllowedIncomingMessageSize(maxSize);
    socket->setMaxAllowedIncomingFrameSize(maxSize);

    auto *connection = new WebSocketConnection(socket, m_config.clock(), this);
    connection->setTransport(transport);
    connection->id = ++m_lastId;
    connection->address = address;
    connection->endpoint = endpoint;
    connection->trusted = trusted;
    connection->admitted = !m_gated;
    m_connections.append(connection);
    connect(connection, &QObject::destroyed, this, [this, connection] {
        if (m_paused.removeAll(connection) > 0)
            m_counters.pausedConnections = int(m_paused.size());
    });
    connection->setUnsentLimit(m_config.maxUnsentBytes,
                               [this, guard = QPointer<WebSocketConnection>(connection)] {
                                   if (guard)
                                       onUnsentExceeded(guard);
                               });

    connect(socket, &QWebSocket::textMessageReceived, connection,
            [this, connection](const QString &text) {
                if (text.isEmpty())
                    return;
                connection->lastFrameAt = m_config.clock();
                arrived(connection, text);
            });
    connect(socket, &QWebSocket::binaryMessageReceived, connection,
            [this, connection](const QByteArray &bytes) {
                if (bytes.isEmpty())
                    return;
                // Binary content counts as traffic even when it is not text.
                connection->lastFrameAt = m_config.clock();
                if (isUtf8(bytes))
                    arrived(connection, bytes);
            });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), connection,
            [this, connection] { onFailed(connection); });
    connect(socket, &QWebSocket::disconnected, connection,
            [this, connection] { onDisconnected(connection); });

    // A device that waits gets one line as it comes and one as it goes, whatever it sends.
    if (!connection->isWaiting())
        Log::write(QStringLiteral("Connection ready, starting to receive messages"));
    if (connection->admitted) {
        updateAdmittedCount();
    } else {
        // Until the verdict comes back it may only ping; it counts for nothing.
        tellApprovals([id = connection->id, address = connection->address](PeerApprovals &a) {
            a.connectionOpened(id, address);
        });
    }

    // The peer may have gone between the upgrade and now, before anyone listened.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        QMetaObject::invokeMethod(
            connection, [this, connection] { onDisconnected(connection); },
            Qt::QueuedConnection);
    }
}

void WebSocketListener::refuse(QWebSocket *socket)
{
    Log::write(QStringLiteral("Refusing connection from %1: %2 connections are open")
                   .arg(endpointText(*socket))
                   .arg(WebSocketOptions::maxConnections));
    socket->setParent(this);
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never answers the close frame is cut off after the handshake time.
    QTimer::singleShot(m_config.handshakeTimeout, socket, &QWebSocket::abort);
    // "Try again later" (1013): Qt has no name for it.
    socket->close(QWebSocketProtocol::CloseCode(1013), QStringLiteral("try again later"));
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

bool WebSocketListener::isTrusted(const QString &address) const
{
    return !m_gated || !m_approvalRequired || m_trusted.contains(address);
}

qsizetype WebSocketListener::placesTaken() const
{
    return std::count_if(m_connections.cbegin(), m_connections.cend(),
                         [](const WebSocketConnection *c) {
                             return (c->trusted || c->admitted) && !c->refused;
                         });
}

void WebSocketListener::makeRoomToWait(const QString &address)
{
    // Oldest first: the list is in the order of acceptance.
    WebSocketConnection *oldest = nullptr;
    WebSocketConnection *oldestFromThere = nullptr;
    int waiting = 0;
    int fromThere = 0;
    for (WebSocketConnection *connection : std::as_const(m_connections)) {
        if (!connection->isWaiting())
            continue;
        ++waiting;
        if (!oldest)
            oldest = connection;
        if (connection->address == address) {
            ++fromThere;
            if (!oldestFromThere)
                oldestFromThere = connection;
        }
    }
    if (fromThere >= WebSocketOptions::maxPendingPerAddress)
        evict(oldestFromThere);
    else if (waiting >= WebSocketOptions::maxPendingInTotal)
        evict(oldest);
}

void WebSocketListener::evict(WebSocketConnection *connection)
{
    logAbout(connection, QStringLiteral("Closing the connection from %1: the oldest of those "
                                        "waiting for approval, to make room")
                             .arg(connection->endpoint));
    // Nothing it sent counts any more; its place is free at once.
    connection->refused = true;
    connection->takeHeld();
    connection->closeNow(QWebSocketProtocol::CloseCode(1013), QStringLiteral("try again later"),
                         m_config.handshakeTimeout);
}

void WebSocketListener::onUnsentExceeded(WebSocketConnection *connection)
{
    if (connection->ended)
        return;
    logAbout(connection, QStringLiteral("Closing the connection from %1: %2 bytes wait to be "
                                        "sent to it (it does not read)")
                             .arg(connection->endpoint)
                             .arg(connection->unsentBytes()));
    connection->socket()->abort();
}

void WebSocketListener::logAbout(const WebSocketConnection *connection, const QString &line)
{
    logAboutAddress(connection->trusted || connection->admitted, connection->address, line);
}

void WebSocketListener::logAboutAddress(bool trusted, const QString &address,
                                        const QString &line)
{
    if (trusted)
        Log::write(line);
    else
        m_log.write(address, line);
}

void WebSocketListener::setTrustedAddresses(const QSet<QString> &addresses)
{
    m_trusted = addresses;
    if (!m_gate)
        return;
    QSet<QHostAddress> hosts;
    for (const QString &address : addresses)
        hosts.insert(QHostAddress(address));
    m_gate->setTrustedAddresses(std::move(hosts));
}

void WebSocketListener::setApprovalRequired(bool required)
{
    m_approvalRequired = required;
}

void WebSocketListener::arrived(WebSocketConnection *connection,
                                WebSocketConnection::Message message)
{
    const qsizetype size = std::visit([](const auto &m) { return m.size(); }, message);
    if (connection->waiting.empty() && size < largeMessageSize) {
        receive(connection, utf8Of(std::move(message)));
        return;
    }
    // A large message (a screenshot is tens of MiB) is handled from the event loop, once Qt
    // has let go of its own copy, so that only one copy is alive at a time. The messages
    // after it wait behind it.
    connection->waiting.push_back(std::move(message));
    if (connection->waiting.size() == 1) {
        QMetaObject::invokeMethod(
            connection, [this, connection] { receiveWaiting(connection); },
            Qt::QueuedConnection);
    }
}

void WebSocketListener::receiveWaiting(WebSocketConnection *connection)
{
    while (!connection->waiting.empty()) {
        WebSocketConnection::Message message = std::move(connection->waiting.front());
        connection->waiting.pop_front();
        receive(connection, utf8Of(std::move(message)));
    }
}

void WebSocketListener::receive(WebSocketConnection *connection, QByteArray utf8)
{
    if (connection->refused)
        return;
    if (!connection->admitted) {
        // Counted, not logged one by one: one line tells about it when it ends.
        ++connection->messagesWhileWaiting;
        connection->bytesWhileWaiting += quint64(utf8.size());
        if (qint64(connection->bytesWhileWaiting) > WebSocketOptions::maxPendingBytes
            && connection->isWaiting()) {
            logAbout(connection, QStringLiteral("Closing the connection from %1: more than %2 "
                                                "bytes sent while waiting for approval")
                                     .arg(connection->endpoint)
                                     .arg(WebSocketOptions::maxPendingBytes));
            connection->refused = true;
            connection->takeHeld();
            connection->closeNow(QWebSocketProtocol::CloseCode(1013),
                                 QStringLiteral("try again later"), m_config.handshakeTimeout);
            return;
        }
        holdOrAnswer(connection, std::move(utf8));
        return;
    }
    dispatch(connection, std::move(utf8), MessageDispatcher::Trace::summary);
}

void WebSocketListener::dispatch(WebSocketConnection *connection, QByteArray utf8,
                                 MessageDispatcher::Trace trace)
{
    // The reply is sent during the call, while the connection is still there; the plain
    // pointer keeps the function small enough to need no memory of its own.
    const bool queued = m_dispatcher->handleUtf8(
        std::move(utf8),
        [connection](const OutgoingMessage &message) {
            const std::optional<QString> encoded = message.encode();
            if (connection && encoded)
                connection->sendText(*encoded);
        },
        trace, &m_batch);
    if (!queued)
        return;
    if (!m_batch.empty() && !std::exchange(m_batchPostQueued, true)) {
        // After the frames that are read with this one.
        QMetaObject::invokeMethod(this, &WebSocketListener::postBatch, Qt::QueuedConnection);
    }
    // Only a connection that adds to the main thread's work waits: a phone that only pings
    // is answered at once, whatever the others send.
    if (connection)
        pauseIfBehind(connection);
}

void WebSocketListener::postBatch()
{
    m_batchPostQueued = false;
    m_batch.post();
}

void WebSocketListener::pauseIfBehind(WebSocketConnection *connection)
{
    if (mainThreadBacklog() + m_batch.size() < WebSocketOptions::pauseReadingAtBacklog
        || connection->isReadingPaused() || connection->ended)
        return;
    connection->setReadingPaused(true);
    if (!connection->isReadingPaused())
        return; // a socket that cannot pause (none so far) is read as before
    m_paused.append(connection);
    m_counters.pausedConnections = int(m_paused.size());
    if (!m_backlogCheck) {
        m_backlogCheck = new QTimer(this);
        m_backlogCheck->setInterval(WebSocketOptions::backlogCheckInterval);
        connect(m_backlogCheck, &QTimer::timeout, this, &WebSocketListener::resumeIfCaughtUp);
    }
    m_backlogCheck->start();
    // Reading resumes as soon as the main thread is through what came before, not at the
    // next look at its backlog; the looks remain for work others post meanwhile.
    if (!std::exchange(m_caughtUpAsked, true)) {
        postBatch();
        onMainThread([contact = m_contact] {
            QMutexLocker lock(&contact->mutex);
            if (contact->listener) {
                QMetaObject::invokeMethod(contact->listener,
                                          &WebSocketListener::mainThreadCaughtUp,
                                          Qt::QueuedConnection);
            }
        });
    }
}

void WebSocketListener::mainThreadCaughtUp()
{
    m_caughtUpAsked = false;
    if (!m_paused.isEmpty())
        resumeIfCaughtUp();
}

void WebSocketListener::resumeIfCaughtUp()
{
    if (mainThreadBacklog() > WebSocketOptions::resumeReadingAtBacklog && !m_paused.isEmpty())
        return;
    m_backlogCheck->stop();
    // In the order they were paused: the first to wait is the first read again.
    for (WebSocketConnection *connection : std::exchange(m_paused, {}))
        connection->setReadingPaused(false);
    m_counters.pausedConnections = 0;
}

void WebSocketListener::forgetPaused(WebSocketConnection *connection)
{
    // What it sent before it went still counts: it is taken now, whatever the backlog (an
    // ended connection is not paused again).
    if (m_paused.removeAll(connection) > 0) {
        m_counters.pausedConnections = int(m_paused.size());
        connection->readAllNow();
    }
}

void WebSocketListener::holdOrAnswer(WebSocketConnection *connection, QByteArray utf8)
{
    // A waiting phone must not give up: its pings are answered as always. Anything larger
    // than a ping can be is not decoded here at all.
    if (utf8.size() <= WebSocketOptions::maxPendingPingSize) {
        const std::optional<IncomingMessage> message = IncomingMessage::decode(utf8);
        if (message && message->type == QLatin1String("ping")) {
            ++connection->pingsAnswered;
            dispatch(connection, std::move(utf8));
            return;
        }
    }
    if (connection->hold(utf8) && !connection->heldDropLogged) {
        // Once per connection: a flood must not flood the log as well.
        connection->heldDropLogged = true;
        logAbout(connection, QStringLiteral("Messages from ") + connection->address
                   + QStringLiteral(" are dropped while it waits for approval: more than %1 "
                                    "messages or %2 bytes")
                         .arg(WebSocketConnection::maxHeldMessages)
                         .arg(WebSocketConnection::maxHeldBytes));
    }
}

void WebSocketListener::setPeerApprovals(PeerApprovals *approvals)
{
    m_approvals = approvals;
    m_gated = approvals != nullptr;
}

void WebSocketListener::admit(const QList<quint64> &ids)
{
    for (quint64 id : ids) {
        // It went just before it was admitted: what it said still counts; no one is left to
        // answer a ping.
        if (const auto departed = m_departed.find(id); departed != m_departed.end()) {
            for (QByteArray &utf8 : std::exchange(departed.value(), {}))
                dispatch(nullptr, std::move(utf8), MessageDispatcher::Trace::summary);
            m_departed.erase(departed);
        }
    }
    for (WebSocketConnection *connection : std::as_const(m_connections)) {
        if (connection->admitted || connection->refused || !ids.contains(connection->id))
            continue;
        if (!connection->trusted && placesTaken() >= WebSocketOptions::maxConnections) {
            // Every phone's place is taken: it is told to come back, as at the door.
            Log::write(QStringLiteral("Refusing connection from %1: %2 connections are open")
                           .arg(connection->endpoint)
                           .arg(WebSocketOptions::maxConnections));
            connection->refused = true;
            connection->takeHeld();
            connection->closeNow(QWebSocketProtocol::CloseCode(1013),
                                 QStringLiteral("try again later"), m_config.handshakeTimeout);
            continue;
        }
        connection->admitted = true;
        Log::write(QStringLiteral("Connection from ") + connection->address
                   + QStringLiteral(" admitted"));
        // It is the phone now: it may send its screenshots.
        connection->socket()->setMaxAllowedIncomingMessageSize(
            WebSocketOptions::maxIncomingMessageSize);
        connection->socket()->setMaxAllowedIncomingFrameSize(
            WebSocketOptions::maxIncomingMessageSize);
        updateAdmittedCount();
        // What it sent while it waited takes effect now, in the order it was sent.
        for (QByteArray &utf8 : connection->takeHeld())
            dispatch(connection, std::move(utf8), MessageDispatcher::Trace::summary);
    }
}

void WebSocketListener::refuseConnections(const QList<quint64> &ids)
{
    for (quint64 id : ids)
        m_departed.remove(id);
    for (WebSocketConnection *connection : std::as_const(m_connections)) {
        if (!ids.contains(connection->id) || connection->refused)
            continue;
        connection->admitted = false;
        connection->refused = true;
        connection->takeHeld();
        logAbout(connection, QStringLiteral("Closing the connection from ")
                                 + connection->address + QStringLiteral(": not approved"));
        connection->close(QWebSocketProtocol::CloseCodePolicyViolated,
                          QStringLiteral("Not approved on this computer"));
    }
    updateAdmittedCount();
}

void WebSocketListener::onFailed(WebSocketConnection *connection)
{
    if (std::exchange(connection->ended, true))
        return;
    forgetPaused(connection);
    if (!connection->trusted && !connection->admitted)
        logEndWhileWaiting(connection);
    else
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
        // The reason may be the peer's own words (its close frame).
        // One arg() for both: a "%2" in the peer's reason stays as it is.
        logAbout(connection, QStringLiteral("Receive error: %1 (close code %2)")
                                 .arg(Log::peerText(socket->closeReason()),
                                      QString::number(int(socket->closeCode()))));
        break;
    default:
        break;
    }
    // A failed connection was already reported and removed.
    if (!std::exchange(connection->ended, true)) {
        forgetPaused(connection);
        if (!connection->trusted && !connection->admitted)
            logEndWhileWaiting(connection);
        else
            Log::write(QStringLiteral("Connection cancelled"));
        removeConnection(connection);
    }
    connection->deleteLater();
}

void WebSocketListener::logEndWhileWaiting(const WebSocketConnection *connection)
{
    logAbout(connection, QStringLiteral("Connection from %1 ended without approval: %2 "
                                        "messages (%3 bytes) received, %4 pings answered")
                             .arg(connection->endpoint)
                             .arg(connection->messagesWhileWaiting)
                             .arg(connection->bytesWhileWaiting)
                             .arg(connection->pingsAnswered));
}

void WebSocketListener::removeConnection(WebSocketConnection *connection)
{
    if (m_connections.removeAll(connection) > 0 && m_gated) {
        if (!connection->admitted && !connection->refused) {
            // The verdict may be on its way already; until it is here, keep what it said.
            std::deque<QByteArray> held = connection->takeHeld();
            if (!held.empty())
                m_departed.insert(connection->id, std::move(held));
        }
        tellApprovals([id = connection->id](PeerApprovals &a) { a.connectionClosed(id); });
    }
    updateAdmittedCount();
}

void WebSocketListener::updateAdmittedCount()
{
    const auto count = std::count_if(m_connections.cbegin(), m_connections.cend(),
                                     [](const WebSocketConnection *c) { return c->admitted; });
    m_counters.connections = int(count);
    if ((count > 0) != m_anyAdmitted) {
        m_anyAdmitted = count > 0;
        setWebSocketConnected(m_anyAdmitted);
    }
}

void WebSocketListener::tellApprovals(std::function<void(PeerApprovals &)> call)
{
    postBatch();
    onMainThread([approvals = m_approvals, call = std::move(call)] {
        if (approvals)
            call(*approvals);
    });
}

void WebSocketListener::sendToAll(const QString &text)
{
    // A device that waits for approval is told nothing.
    for (WebSocketConnection *connection : std::as_const(m_connections)) {
        if (connection->admitted)
            connection->sendText(text);
    }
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
    // The gate and the WebSocket server stay until the end: the connections' close
    // frames still travel over the gate's sockets.
    if (m_gate)
        m_gate->close();
    m_counters.listeningPort = 0;
    // The close frames leave as the event loop runs; the list is empty at once.
    const QList<WebSocketConnection *> closing = std::exchange(m_connections, {});
    m_counters.connections = 0;
    m_anyAdmitted = false;
    m_departed.clear();
    m_paused.clear();
    m_counters.pausedConnections = 0;
    if (m_backlogCheck)
        m_backlogCheck->stop();
    for (WebSocketConnection *connection : closing) {
        connection->close();
        if (m_gated)
            tellApprovals([id = connection->id](PeerApprovals &a) { a.connectionClosed(id); });
    }
    setServerListening(false);
    setWebSocketConnected(false);
}

void WebSocketListener::setServerListening(bool listening, bool encrypted)
{
    postBatch();
    m_dispatcher->updateStore([listening, encrypted](NotificationStore &store) {
        store.setServerListening(listening);
        store.setServerEncrypted(encrypted);
    });
}

void WebSocketListener::setWebSocketConnected(bool connected)
{
    postBatch();
    m_dispatcher->updateStore(
        [connected](NotificationStore &store) { store.setWebSocketConnected(connected); });
}
