#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebSocketProtocol>

#include <chrono>
#include <deque>
#include <functional>
#include <variant>

class QTcpSocket;
class QWebSocket;
class ReadPausable;

// One accepted phone connection. Lives on the server's thread and owns its socket.
class WebSocketConnection : public QObject
{
    Q_OBJECT

public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // What a connection keeps while it waits for the user's approval.
    static constexpr qsizetype maxHeldMessages = 64;
    static constexpr qsizetype maxHeldBytes = 1024 * 1024;

    WebSocketConnection(QWebSocket *socket, TimePoint acceptedAt, QObject *parent = nullptr);
    ~WebSocketConnection() override;

    QWebSocket *socket() const { return m_socket; }

    // The last received message with content; the moment of acceptance until then.
    TimePoint lastFrameAt;
    // The end (failure or close) was reported: a socket may report both, in either order,
    // and the connection is counted out once. Kept here, on the connection itself, so that
    // nothing about an old connection can ever match a new one.
    bool ended = false;

    // Names the connection to the approvals on the main thread.
    quint64 id = 0;
    // The peer's address as the approvals know it.
    QString address;
    // Whether it is the phone: only an admitted connection reaches the store, is sent to and
    // counts for routing.
    bool admitted = false;
    // On its way out as not approved: nothing it sends counts any more.
    bool refused = false;
    // Whether dropping held messages has been logged.
    bool heldDropLogged = false;
    // Came from an approved address (or approval is off): it takes one of the phones' places
    // at once and may send messages of full size.
    bool trusted = false;
    // "address:port", for the log.
    QString endpoint;
    // What it sent while it waited for approval, for the one line logged about it.
    quint64 messagesWhileWaiting = 0;
    quint64 bytesWhileWaiting = 0;
    quint64 pingsAnswered = 0;

    // Whether it waits among the connections that are not approved (see WebSocketOptions).
    bool isWaiting() const { return !trusted && !admitted && !refused; }

    // A received message: text, or UTF-8 bytes that came as a binary message.
    using Message = std::variant<QString, QByteArray>;
    // Messages waiting to be handled from the event loop, in the order they came.
    std::deque<Message> waiting;

    // The socket the WebSocket runs over, when reading from it can be paused.
    void setTransport(QTcpSocket *transport);
    // Stops or resumes taking frames from the phone; see ReadPausable.
    void setReadingPaused(bool paused);
    bool isReadingPaused() const;
    // Takes every frame that waits in the socket now, paused or not.
    void readAllNow();

    // Sends one text message.
    void sendText(const QString &text);
    // Sends the close frame; the socket goes away once the closing handshake is done.
    void close(QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
               const QString &reason = {});
    // Sends the close frame and ends the connection without waiting for the peer's answer;
    // a peer that does not even take the close frame is cut off after `grace`.
    void closeNow(QWebSocketProtocol::CloseCode code, const QString &reason,
                  std::chrono::milliseconds grace);
    // The limit of what waits to be sent to the peer; beyond it `exceeded` is called once,
    // from the event loop.
    void setUnsentLimit(qint64 bytes, std::function<void()> exceeded);
    qint64 unsentBytes() const;

    // Keeps one message (UTF-8) until the connection is admitted; beyond the limits the
    // oldest go. Reports whether anything was dropped, `utf8` included when it alone is over
    // the byte limit.
    bool hold(const QByteArray &utf8);
    // The kept messages in arrival order; none are kept afterwards.
    std::deque<QByteArray> takeHeld();

private:
    ReadPausable *reading() const;

    QWebSocket *m_socket;
    QPointer<QTcpSocket> m_transport;
    std::deque<QByteArray> m_held;
    qsizetype m_heldBytes = 0;
};
