#pragma once

#include "OutgoingMessage.h"

#include "store/NotificationStore.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <functional>
#include <memory>

class PeerApprovals;
class Preferences;
class ServiceAnnouncer;
class WebSocketListener;
class WebSocketServerDelegate;
struct WebSocketServerCounters;

// The phone's link over the local network, and the one dispatch of every incoming message.
class WebSocketServer : public QObject
{
    Q_OBJECT

public:
    // Sends one message back over the link the message came from.
    using Reply = std::function<void(const OutgoingMessage &)>;

    // Makes the DNS-SD announcer, on the server's thread.
    using AnnouncerFactory = std::function<std::unique_ptr<ServiceAnnouncer>()>;
    // Tells the time for idle checks; called on the server's thread.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr quint16 defaultPort = 9876;
    // Large enough for a phone screenshot in base64.
    static constexpr qint64 maxIncomingMessageSize = 32 * 1024 * 1024;
    static constexpr std::chrono::milliseconds defaultHandshakeTimeout{10'000};

    // `preferences` (device identifier, TLS settings) must outlive the server.
    explicit WebSocketServer(Preferences &preferences, QObject *parent = nullptr);
    ~WebSocketServer() override;

    // Before start(): tests listen on another port (0: any free one, see listeningPort()).
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }

    // Before start(). Without a factory nothing is announced.
    void setAnnouncerFactory(AnnouncerFactory factory) { m_announcerFactory = std::move(factory); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setHandshakeTimeout(std::chrono::milliseconds timeout) { m_handshakeTimeout = timeout; }
    // Where the TLS identity is kept and made; empty keeps the default.
    void setOpenSSLPath(const QString &path) { m_openSSLPath = path; }
    void setTLSIdentityFolder(const QString &folder) { m_tlsFolder = folder; }

    // Main thread, once: remembers the store (weakly) and starts listening on the server's
    // own thread.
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
    // The bound port while listening, else 0; safe from any thread.
    quint16 listeningPort() const;
    // Closes connections idle for longer than `idleThreshold` seconds; returns at once.
    // Virtual so that the Bluetooth link's tests can watch for it.
    virtual void closeStaleConnections(double idleThreshold);

    // The identifier that names this computer to the phone (created on first use).
    static QString deviceIdentifier(Preferences &preferences);

    // Held weakly. A delegate that is a QObject is forgotten when it is destroyed. Set before
    // start(): the server's thread reads it.
    void setDelegate(WebSocketServerDelegate *delegate);
    // Held weakly.
    void setStore(NotificationStore *store);
    // Before start(), main thread, held weakly: who decides which connections are the phone.
    // Without it every connection is.
    void setPeerApprovals(PeerApprovals *approvals);
    NotificationStore *store() const { return m_store.data(); }

    // Decodes one complete message and applies it: store changes and delegate calls are
    // queued to the main thread, in arrival order; "ping" is answered at once through `reply`.
    // Safe to call from any thread; never fails towards the caller.
    void handleMessage(const QString &text, const Reply &reply) const;
    // The same, for a caller that already holds `text` in UTF-8 as `utf8`.
    void handleMessage(const QString &text, const QByteArray &utf8, const Reply &reply) const;

private:
    // The delegate, or null once a QObject delegate is destroyed. Main thread.
    WebSocketServerDelegate *liveDelegate() const;

    Preferences &m_preferences;
    quint16 m_port = defaultPort;
    AnnouncerFactory m_announcerFactory;
    Clock m_clock;
    std::chrono::milliseconds m_handshakeTimeout = defaultHandshakeTimeout;
    QString m_openSSLPath;
    QString m_tlsFolder;
    // The server's own thread; the listener lives there from start() to destruction.
    QThread m_thread;
    WebSocketListener *m_listener = nullptr;
    std::unique_ptr<WebSocketServerCounters> m_counters;
    QPointer<NotificationStore> m_store;
    QPointer<PeerApprovals> m_approvals;
    QPointer<QObject> m_delegateObject;
    WebSocketServerDelegate *m_delegate = nullptr;
    bool m_delegateGuarded = false;
};
