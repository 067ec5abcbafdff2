#include "HandshakeGate.h"

#include "PausableSocket.h"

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
    ~HandshakeSlot() override
    {
        if (m_gate)
            m_gate->released(m_address);
    }

private:
    QPointer<HandshakeGate> m_gate;
    QHostAddress m_address;
};

HandshakeGate::HandshakeGate(std::optional<QSslConfiguration> tls,
                             std::chrono::milliseconds timeout, QObject *parent)
    : QTcpServer(parent)
    , m_tls(std::move(tls))
    , m_timeout(timeout)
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
    if (m_total >= maxInTotal || m_perAddress.value(address) >= maxPerAddress) {
        Log::write(QStringLiteral("Refusing connection from %1: too many connections from "
                                  "there still in their handshake")
                       .arg(address.toString()));
        socket->abort();
        socket->deleteLater();
        return;
    }
    new HandshakeSlot(*this, socket, address, m_timeout);

    auto *tls = qobject_cast<QSslSocket *>(socket);
    if (!tls) {
        emit socketReady(socket);
        return;
    }
    tls->setSslConfiguration(*m_tls);
    connect(tls, &QSslSocket::encrypted, this, [this, tls] { emit socketReady(tls); });
    // A failed handshake ends the socket; nothing else to do with it.
    connect(tls, &QSslSocket::errorOccurred, tls, [tls] {
        if (!tls->isEncrypted())
            tls->abort();
    });
    tls->startServerEncryption();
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
