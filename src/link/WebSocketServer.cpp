/*
 * Runs the WebSocket listener on a thread of its own while the server object stays on the main
 * thread. start() builds a WebSocketOptions from the preferences and the values given to the
 * setters, creates the listener, moves it to the thread and queues its start. Every later request
 * (send, stop, closing stale connections, trust updates) is queued to the listener as a call that
 * runs on that thread. Counts and the bound port are read back through the counters object, which
 * both threads share. The setters only matter before start(), and start() creates the listener
 * once: later calls only hand the store to the dispatcher again.
 */
#include "WebSocketServer.h"

#include "DeviceIdentifier.h"
#include "WebSocketListener.h"

#include "platform/HandOff.h"
#include "store/PeerApprovals.h"

WebSocketServer::WebSocketServer(Preferences &preferences,
                                 std::shared_ptr<MessageDispatcher> dispatcher, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_counters(std::make_unique<WebSocketServerCounters>())
    , m_dispatcher(std::move(dispatcher))
{}

WebSocketServer::~WebSocketServer()
{
    // The listener and its sockets are deleted on their own thread as it finishes.
    m_thread.quit();
    // Blocks until the thread has ended, so the listener is done with m_counters and m_dispatcher
    // before these members are destroyed after this body.
    m_thread.wait();
}

void WebSocketServer::start(NotificationStore *store)
{
    // Runs on every call, even a repeated one that returns at the next line.
    m_dispatcher->setStore(store);
    if (m_listener)
        return;

    WebSocketOptions config;
    config.port = m_port;
    // Preferences are read here, on the main thread, never on the server's thread.
    config.tls = TLSIdentitySettings::fromPreferences(m_preferences);
    if (!m_openSSLPath.isEmpty())
        config.tls.openSSLPath = m_openSSLPath;
    if (!m_tlsFolder.isEmpty())
        config.tls.folder = m_tlsFolder;
    config.deviceIdentifier = DeviceIdentifier::read(m_preferences);
    config.announcerFactory = m_announcerFactory;
    config.clock = m_clock;
    config.handshakeTimeout = m_handshakeTimeout;
    config.maxUnsentBytes = m_maxUnsentBytes;

    // The listener holds a reference to the counters that this server owns.
    m_listener = new WebSocketListener(std::move(config), m_dispatcher, *m_counters);
    m_listener->setPeerApprovals(m_approvals);
    m_listener->moveToThread(&m_thread);
    if (m_approvals) {
        // Queued: the verdicts are carried out on the server's thread.
        connect(m_approvals, &PeerApprovals::admitted, m_listener, &WebSocketListener::admit);
        connect(m_approvals, &PeerApprovals::refused, m_listener,
                &WebSocketListener::refuseConnections);
        // Approved devices keep their places however many others knock.
        connect(m_approvals, &PeerApprovals::approvedPeersChanged, this,
                &WebSocketServer::pushTrust);
        connect(m_approvals, &PeerApprovals::requireApprovalChanged, this,
                &WebSocketServer::pushTrust);
        // Queued before the start call below, and both go to the same thread in order, so the
        // listener knows who is trusted before it starts accepting.
        pushTrust();
    }
    connect(&m_thread, &QThread::finished, m_listener, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("com.pelorn.websocket"));
    m_thread.start();
    // The TLS identity may take a while (openssl); it is made there, not here.
    QMetaObject::invokeMethod(m_listener, &WebSocketListener::start, Qt::QueuedConnection);
}

void WebSocketServer::stop()
{
    if (m_listener)
        QMetaObject::invokeMethod(m_listener, &WebSocketListener::stop, Qt::QueuedConnection);
}

void WebSocketServer::send(const OutgoingMessage &message)
{
    const std::optional<QString> text = message.encode();
    // A message that cannot be encoded, or a server that was never started, is dropped without
    // notice.
    if (!text || !m_listener)
        return;
    QMetaObject::invokeMethod(
        m_listener,
        handedOver([listener = m_listener, text = *text] { listener->sendToAll(text); }),
        Qt::QueuedConnection);
}

void WebSocketServer::pushTrust()
{
    if (!m_approvals || !m_listener)
        return;
    QSet<QString> trusted;
    // An address that cannot be normalized is kept as given; duplicates after normalizing collapse
    // in the set.
    for (const QString &address : m_approvals->approvedPeers())
        trusted.insert(PeerApprovals::normalizedAddress(address).value_or(address));
    const bool required = m_approvals->requireApproval();
    QMetaObject::invokeMethod(
        m_listener,
        handedOver([listener = m_listener, trusted = std::move(trusted), required] {
            listener->setApprovalRequired(required);
            listener->setTrustedAddresses(trusted);
        }),
        Qt::QueuedConnection);
}

void WebSocketServer::setPeerApprovals(PeerApprovals *approvals)
{
    // Only stored: the approval signals are connected in start(), so a call made after start() has
    // no effect on the running listener.
    m_approvals = approvals;
}

bool WebSocketServer::hasConnections() const
{
    return connectionCount() > 0;
}

int WebSocketServer::connectionCount() const
{
    // Reads the value the listener keeps on its own thread, without queuing anything to it.
    return m_counters->connections.load();
}

int WebSocketServer::pausedConnectionCount() const
{
    return m_counters->pausedConnections.load();
}

quint16 WebSocketServer::listeningPort() const
{
    return m_counters->listeningPort.load();
}

void WebSocketServer::closeStaleConnections(double idleThreshold)
{
    if (!m_listener)
        return;
    QMetaObject::invokeMethod(
        m_listener,
        handedOver([listener = m_listener, idleThreshold] {
            listener->closeStaleConnections(idleThreshold);
        }),
        Qt::QueuedConnection);
}
