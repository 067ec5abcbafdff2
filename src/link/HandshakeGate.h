#pragma once

#include "platform/Log.h"

#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QSslConfiguration>
#include <QTcpServer>

#include <chrono>
#include <optional>

class QTcpSocket;

// The listening socket of the WebSocket link. Takes every new TCP connection through its TLS
// handshake (when there is an identity) and hands it on for the WebSocket upgrade, and limits
// the sockets still in their handshakes: a few per remote address and a bound in total, so
// that one device holding idle sockets open cannot lock every other phone out. An approved
// address always gets a place: when all are taken, the oldest socket from an address that is
// not approved gives up its place. A socket still in its handshakes after the time-out is
// dropped.
class HandshakeGate : public QTcpServer
{
    Q_OBJECT

public:
    static constexpr int maxPerAddress = 4;
    static constexpr int maxInTotal = 64;

    // Without `tls`, plain TCP.
    HandshakeGate(std::optional<QSslConfiguration> tls, std::chrono::milliseconds timeout,
                  QObject *parent = nullptr);
    ~HandshakeGate() override;

    // The socket from `address`:`port` whose WebSocket upgrade is done: it no longer counts
    // as in its handshake. It stays this gate's child until `owner` is destroyed.
    QTcpSocket *takeUpgraded(const QHostAddress &address, quint16 port, QObject *owner);

    // The approved addresses (IPv4 as IPv4, not mapped into IPv6).
    void setTrustedAddresses(QSet<QHostAddress> addresses);

signals:
    // Through TCP (and TLS): the WebSocket upgrade is next.
    void socketReady(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class HandshakeSlot;
    void released(const QHostAddress &address);
    // Drops the socket longest in its handshake from an address that is not trusted; false
    // when every socket in its handshake is from a trusted address.
    bool evictOldestUntrusted();
    void ready(QTcpSocket *socket);

    std::optional<QSslConfiguration> m_tls;
    std::chrono::milliseconds m_timeout;
    QHash<QHostAddress, int> m_perAddress;
    int m_total = 0;
    quint64 m_lastOrder = 0;
    QSet<QHostAddress> m_trusted;
    Log::Throttle m_log;
};
