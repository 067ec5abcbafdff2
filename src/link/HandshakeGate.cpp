#include "HandshakeGate.h"

#include "PausableSocket.h"
#include "WebSocketOptions.h"

#include "platform/Log.h"

#include <QPointer>
#include <QSslSocket>
#include <QTimer>

namespace {

// IPv4 peers of a dual-stack socket arrive as IPv4-mapped IPv6 addresses.
QHostAddress plain(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4) : address;
}

const QString slotName = QStringLiteral("pelorn-handshake-slot");

} // namespace

// One socket's place among those in their handshakes, held while it is there. A child of
// the socket: the place is given back when the socket goes, or when its upgrade is done.
class HandshakeSlot : public QObject
{
public:
    HandshakeSlot(HandshakeGate &gate, QTcpSocket *socket, QHostAddress address,
                  std::chrono::milliseconds timeout)
        : QObject(socket)
        , order(++gate.m_lastOrder)
        , m_gate(&gate)
        , m_address(std::move(address))
    {
        setObjectName(slotName);
        ++gate.m_total;
        ++gate.m_perAddress[m_address];
        // Until the upgrade is done the gate owns the socket: a socket that ends or takes
        // too long goes.
        connect(socket, &QAbstractSocket::disconnected, this, [socket] { socket->deleteLater(); });
        QTimer::singleShot(timeout, this, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
    ~HandshakeSlot() override { release(); }

    // Gives the place back now, before the socket goes.
    void release()
    {
        if (m_gate)
            std::exchange(m_gate, nullptr)->released(m_address);
    }

    const QHostAddress &address() const { return m_address; }
    bool held() const { return m_gate != nullptr; }

    // Sockets that came earlier have smaller numbers.
    const quint64 order;

private:
    QPointer<HandshakeGate> m_gate;
    QHostAddress m_address;
};

HandshakeGate::HandshakeGate(std::optional<QSslConfiguration> tls,
                             std::chrono::milliseconds timeout, QObject *parent)
    : QTcpServer(parent)
    , m_tls(std::move(tls))
    , m_timeout(timeout)
    , m_log(WebSocketOptions::untrustedLogBurst, WebSocketOptions::untrustedLogWindow)
{}

HandshakeGate::~HandshakeGate() = default;

void HandshakeGate::incomingConnection(qintptr descriptor)
{
    // The link pauses reading from a phone while the main thread catches up.
    QTcpSocket *socket = m_tls ? static_cast<QTcpSocket *>(new PausableSocket<QSslSocket>(this))
                               : new PausableSocket<QTcpSocket>(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QHostAddress address = plain(socket->peerAddress());
    const bool trusted = m_trusted.contains(address);
    const bool placeLeft =
        m_perAddress.value(address) < maxPerAddress
        && (m_total < maxInTotal || (trusted && evictOldestUntrusted()));
    if (!placeLeft) {
        m_log.write(address.toString() + QStringLiteral(" handshake"),
                    QStringLiteral("Refusing connection from %1: too many connections from "
                                   "there still in their handshake")
                        .arg(address.toString()));
        socket->abort();
        socket->deleteLater();
        return;
    }
    new HandshakeSlot(*this, socket, address, m_timeout);

    auto *tls = qobject_cast<QSslSocket *>(socket);
    if (!tls) {
        ready(socket);
        return;
    }
    tls->setSslConfiguration(*m_tls);
    connect(tls, &QSslSocket::encrypted, this, [this, tls] { ready(tls); });
    // A failed handshake ends the socket; nothing else to do with it.
    connect(tls, &QSslSocket::errorOccurred, tls, [tls] {
        if (!tls->isEncrypted())
            tls->abort();
    });
    tls->startServerEncryption();
}

void HandshakeGate::ready(QTcpSocket *socket)
{
    if (auto *writes = dynamic_cast<WatchedWrites *>(socket))
        writes->stripCorsHeadersFromResponse();
    emit socketReady(socket);
}

bool HandshakeGate::evictOldestUntrusted()
{
    HandshakeSlot *oldest = nullptr;
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
        // Only slots carry that name.
        auto *slot = static_cast<HandshakeSlot *>(
            socket->findChild<QObject *>(slotName, Qt::FindDirectChildrenOnly));
        if (!slot || !slot->held() || m_trusted.contains(slot->address()))
            continue;
        if (!oldest || slot->order < oldest->order)
            oldest = slot;
    }
    if (!oldest)
        return false;
    auto *socket = static_cast<QTcpSocket *>(oldest->parent());
    m_log.write(oldest->address().toString() + QStringLiteral(" handshake"),
                QStringLiteral("Dropping a connection from %1 still in its handshake: an "
                               "approved device needs the place")
                    .arg(oldest->address().toString()));
    oldest->release();
    socket->abort();
    socket->deleteLater();
    return true;
}

void HandshakeGate::setTrustedAddresses(QSet<QHostAddress> addresses)
{
    m_trusted = std::move(addresses);
}

QTcpSocket *HandshakeGate::takeUpgraded(const QHostAddress &address, quint16 port,
                                        QObject *owner)
{
    const QHostAddress wanted = plain(address);
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
        QObject *slot = socket->findChild<QObject *>(slotName, Qt::FindDirectChildrenOnly);
        if (!slot || plain(socket->peerAddress()) != wanted || socket->peerPort() != port)
            continue;
        delete slot;
        // The WebSocket uses the socket until it goes itself.
        connect(owner, &QObject::destroyed, socket, &QObject::deleteLater);
        return socket;
    }
    return nullptr;
}

void HandshakeGate::released(const QHostAddress &address)
{
    --m_total;
    if (--m_perAddress[address] <= 0)
        m_perAddress.remove(address);
}
