#pragma once

#include "MessageDispatcher.h"
#include "OutgoingMessage.h"
#include "WebSocketOptions.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <memory>

class NotificationStore;
class PeerApprovals;
class Preferences;
class WebSocketListener;
struct WebSocketServerCounters;

// The phone's link over the local network. Every complete message goes to the dispatcher.
class WebSocketServer : public QObject
{
    Q_OBJECT

public:
    using AnnouncerFactory = WebSocketOptions::AnnouncerFactory;
    using Clock = WebSocketOptions::Clock;

    static constexpr quint16 defaultPort = WebSocketOptions::defaultPort;
    static constexpr qint64 maxIncomingMessageSize = WebSocketOptions::maxIncomingMessageSize;
    static constexpr std::chrono::milliseconds defaultHandshakeTimeout =
        WebSocketOptions::defaultHandshakeTimeout;

    // `preferences` (device identifier, TLS settings) must outlive the server. `dispatcher`
    // may be shared with the other link.
    explicit WebSocketServer(
        Preferences &preferences,
        std::shared_ptr<MessageDispatcher> dispatcher = std::make_shared<MessageDispatcher>(),
        QObject *parent = nullptr);
    ~WebSocketServer() override;

    // Before start(): tests listen on another port (0: any free one, see listeningPort()).
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }

    // Before start(). Without a factory nothing is announced.
    void setAnnouncerFactory(AnnouncerFactory factory) { m_announcerFactory = std::move(factory); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setHandshakeTimeout(std::chrono::milliseconds timeout) { m_handshakeTimeout = timeout; }
    // Tests: how much may wait to be sent to a peer that does not read before it is cut off.
    void setMaxUnsentBytes(qint64 bytes) { m_maxUnsentBytes = bytes; }
    // Where the TLS identity is kept and made; empty keeps the default.
    void setOpenSSLPath(const QString &path) { m_openSSLPath = path; }
    void setTLSIdentityFolder(const QString &folder) { m_tlsFolder = folder; }

    // Main thread, once: hands the store (held weakly) to the dispatcher and starts listening
    // on the server's own thread.
    void start(NotificationStore *store);
    // Queues the shutdown (close frames to every phone, store flags cleared); returns at once.
    void stop();
    // Main thread: sends to every open connection.
    void send(const OutgoingMessage &message);
    // Whether at least one phone is connected (a connection waiting for approval is not);
    // safe from any thread.
    bool hasConnections() const;
    // Safe from any thread.
    int connectionCount() const;
    // Connections not being read while the main thread catches up; safe from any thread.
    int pausedConnectionCount() const;
    // The bound port while listening, else 0; safe from any thread.
    quint16 listeningPort() const;
    // Main thread: closes connections idle for longer than `idleThreshold` seconds; returns
    // at once.
    void closeStaleConnections(double idleThreshold);

    // Before start(), main thread, held weakly: who decides which connections are the phone.
    // Without it every connection is.
    void setPeerApprovals(PeerApprovals *approvals);

    // Where the messages of this link go (store and delegate are set there).
    MessageDispatcher &dispatcher() const { return *m_dispatcher; }

private:
    // Tells the link thread who is approved, now and whenever it changes.
    void pushTrust();

    Preferences &m_preferences;
    quint16 m_port = defaultPort;
    AnnouncerFactory m_announcerFactory;
    Clock m_clock;
    std::chrono::milliseconds m_handshakeTimeout = defaultHandshakeTimeout;
    qint64 m_maxUnsentBytes = WebSocketOptions::defaultMaxUnsentBytes;
    QString m_openSSLPath;
    QString m_tlsFolder;
    // The server's own thread; the listener lives there from start() to destruction.
    QThread m_thread;
    WebSocketListener *m_listener = nullptr;
    std::unique_ptr<WebSocketServerCounters> m_counters;
    std::shared_ptr<MessageDispatcher> m_dispatcher;
    QPointer<PeerApprovals> m_approvals;
};
