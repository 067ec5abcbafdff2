#pragma once

#include "OutgoingMessage.h"

#include "store/NotificationStore.h"

#include <QObject>
#include <QPointer>

#include <functional>

class Preferences;
class WebSocketServerDelegate;

// The phone's link over the local network, and the one dispatch of every incoming message.
class WebSocketServer : public QObject
{
    Q_OBJECT

public:
    // Sends one message back over the link the message came from.
    using Reply = std::function<void(const OutgoingMessage &)>;

    static constexpr quint16 defaultPort = 9876;

    // `preferences` (device identifier, TLS settings) must outlive the server.
    explicit WebSocketServer(Preferences &preferences, QObject *parent = nullptr);
    ~WebSocketServer() override;

    // Before start(): tests listen on another port.
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }

    // Main thread, once: remembers the store (weakly) and starts listening on the server's
    // own thread.
    void start(NotificationStore *store);
    // Queues the shutdown (close frames to every phone, store flags cleared); returns at once.
    void stop();
    // Main thread: sends to every open connection.
    void send(const OutgoingMessage &message);
    // Whether at least one phone is connected; safe from any thread.
    bool hasConnections() const;
    // Closes connections idle for longer than `idleThreshold` seconds. Virtual so that the
    // Bluetooth link's tests can watch for it.
    virtual void closeStaleConnections(double idleThreshold);

    // The identifier that names this computer to the phone (created on first use).
    static QString deviceIdentifier(Preferences &preferences);

    // Held weakly. A delegate that is a QObject is forgotten when it is destroyed.
    void setDelegate(WebSocketServerDelegate *delegate);
    // Held weakly.
    void setStore(NotificationStore *store);
    NotificationStore *store() const { return m_store.data(); }

    // Decodes one complete message and applies it: store changes and delegate calls are
    // queued to the main thread, in arrival order; "ping" is answered at once through `reply`.
    // Safe to call from any thread; never fails towards the caller.
    void handleMessage(const QString &text, const Reply &reply) const;

private:
    // The delegate, or null once a QObject delegate is destroyed. Main thread.
    WebSocketServerDelegate *liveDelegate() const;

    Preferences &m_preferences;
    quint16 m_port = defaultPort;
    QPointer<NotificationStore> m_store;
    QPointer<QObject> m_delegateObject;
    WebSocketServerDelegate *m_delegate = nullptr;
    bool m_delegateGuarded = false;
};
