#pragma once

#include "MessageDispatcher.h"
#include "WebSocketConnection.h"
#include "WebSocketOptions.h"

#include "platform/Log.h"
#include "platform/MainThread.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class HandshakeGate;
class PeerApprovals;
class QWebSocket;
class QTimer;
class QWebSocketServer;
class ServiceAnnouncer;

// What the main thread may read while the server's thread changes it.
struct WebSocketServerCounters
{
    std::atomic<int> connections{0};
    std::atomic<quint16> listeningPort{0};
    // Connections not being read while the main thread catches up.
    std::atomic<int> pausedConnections{0};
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

    // Main thread, before the listener moves to its thread. Without approvals every
    // connection is the phone at once; with them a connection waits for their verdict.
    void setPeerApprovals(PeerApprovals *approvals);
    // The approved addresses (normalised text form) and whether approval is asked for at
    // all: a connection from a trusted address takes a phone's place at once; any other waits
    // in a small pool of its own, sends small messages only, and gives way to newer ones.
    void setTrustedAddresses(const QSet<QString> &addresses);
    void setApprovalRequired(bool required);

    void start();
    void stop();
    void sendToAll(const QString &text);
    void closeStaleConnections(double idleThreshold);
    // The approvals' verdicts: these connections are the phone / are closed (policy).
    void admit(const QList<quint64> &ids);
    void refuseConnections(const QList<quint64> &ids);

private:
    void accept(QWebSocket *socket);
    void refuse(QWebSocket *socket);
    void arrived(WebSocketConnection *connection, WebSocketConnection::Message message);
    void receiveWaiting(WebSocketConnection *connection);
    void receive(WebSocketConnection *connection, QByteArray utf8);
    void dispatch(WebSocketConnection *connection, QByteArray utf8,
                  MessageDispatcher::Trace trace = MessageDispatcher::Trace::none);
    bool isTrusted(const QString &address) const;
    // The phones' places taken: connections that are trusted or admitted, not on their way out.
    qsizetype placesTaken() const;
    // Makes room among the waiting connections for a new one from `address`.
    void makeRoomToWait(const QString &address);
    void evict(WebSocketConnection *connection);
    void onUnsentExceeded(WebSocketConnection *connection);
    // A line about a connection: as it is for the phone, limited per address for anyone else.
    void logAbout(const WebSocketConnection *connection, const QString &line);
    void logAboutAddress(bool trusted, const QString &address, const QString &line);
    // Posts the main-thread work of the messages read so far (see m_batch).
    void postBatch();
    // Back-pressure: a connection whose message left the main thread too far behind is not
    // read until it has caught up.
    void pauseIfBehind(WebSocketConnection *connection);
    void resumeIfCaughtUp();
    // The main thread has run what was posted before a paused connection went still.
    void mainThreadCaughtUp();
    void forgetPaused(WebSocketConnection *connection);
    // A message from a connection that is not admitted yet: a ping is answered, anything
    // else is kept for later.
    void holdOrAnswer(WebSocketConnection *connection, QByteArray utf8);
    // Publishes the number of admitted connections and the store's WebSocket flag.
    void updateAdmittedCount();
    void tellApprovals(std::function<void(PeerApprovals &)> call);
    void onFailed(WebSocketConnection *connection);
    // The one line about a connection that was never admitted: what it sent, in numbers.
    void logEndWhileWaiting(const WebSocketConnection *connection);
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
    QList<WebSocketConnection *> m_paused;
    QTimer *m_backlogCheck = nullptr;
    // Only dereferenced on the main thread.
    QPointer<PeerApprovals> m_approvals;
    bool m_gated = false;
    QSet<QString> m_trusted;
    bool m_approvalRequired = true;
    Log::Throttle m_log;
    // What connections that went before their verdict had sent, until the verdict comes.
    QHash<quint64, std::deque<QByteArray>> m_departed;
    quint64 m_lastId = 0;
    bool m_anyAdmitted = false;
    // The main-thread work of the messages read from the sockets, posted once the frames
    // that came in together are read (or maxBatch of them, by itself): one hand-over per
    // read rather than per message. Posted before anything else this thread tells the main
    // thread.
    MainThreadBatch m_batch{WebSocketOptions::maxBatch};
    bool m_batchPostQueued = false;
    // Reaches this listener from the main thread for as long as it lives.
    struct Contact
    {
        QMutex mutex;
        WebSocketListener *listener = nullptr;
    };
    std::shared_ptr<Contact> m_contact;
    bool m_caughtUpAsked = false;
};
