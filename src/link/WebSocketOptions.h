#pragma once

#include "TlsIdentity.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

class ServiceAnnouncer;

// What the WebSocket link starts with. The server fills it on the main thread; the listener
// takes it over on the server's thread.
struct WebSocketOptions
{
    // Makes the DNS-SD announcer, on the server's thread.
    using AnnouncerFactory = std::function<std::unique_ptr<ServiceAnnouncer>()>;
    // Tells the time for idle checks; called on the server's thread.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr quint16 defaultPort = 9876;
    // Large enough for a phone screenshot in base64.
    static constexpr qint64 maxIncomingMessageSize = 32 * 1024 * 1024;
    static constexpr std::chrono::milliseconds defaultHandshakeTimeout{10'000};
    // Phones connected at once; more are told to try again later. Connections that wait for
    // the user's approval do not count here: they have places of their own, below.
    static constexpr int maxConnections = 16;
    // Connections from addresses that are not approved, waiting for the user's answer: a
    // few per address and a few in all. When there is no place left, the oldest waiting
    // connection (from the same address first) makes way for the new one. A connection from
    // an approved address never waits for a place here.
    static constexpr int maxPendingPerAddress = 2;
    static constexpr int maxPendingInTotal = 8;
    // A connection not admitted yet may send messages (and frames) of this size at most: it
    // may only ping until it is the phone. Once admitted, maxIncomingMessageSize.
    static constexpr qint64 maxPendingMessageSize = 64 * 1024;
    // A waiting connection's message is read to see whether it is a ping (which is answered
    // at once) only up to this size: a ping is some twenty bytes, and reading every large
    // message of a waiting device would let it take the link's time from the phone. Larger
    // ones are kept unread until the verdict.
    static constexpr qsizetype maxPendingPingSize = 1024;
    // What a waiting connection may send in all while it waits: a phone that waits has at
    // most its backlog to send (and only so much of it is kept, see WebSocketConnection);
    // past this, it is closed ("try again later"), so that a device that streams cannot keep
    // the link busy at the phone's expense.
    static constexpr qint64 maxPendingBytes = 2 * 1024 * 1024;
    // A peer that does not take what it is sent (a flood of pings whose pongs are never
    // read) is cut off once this much waits to be written to it.
    static constexpr qint64 defaultMaxUnsentBytes = 4 * 1024 * 1024;
    // Lines about devices that are not approved, per address: this many in each window, the
    // rest counted (a device that reconnects in a loop cannot fill the log).
    static constexpr int untrustedLogBurst = 10;
    static constexpr std::chrono::milliseconds untrustedLogWindow{60'000};
    // A connection whose message leaves the main thread this many blocks behind stops being
    // read until the main thread is down to `resumeReadingAtBacklog`: a phone that sends
    // faster than the desktop applies its messages waits, instead of filling memory and
    // holding up everything else on the main thread. Small enough that the main thread
    // catches up within a few milliseconds.
    static constexpr std::size_t pauseReadingAtBacklog = 256;
    static constexpr std::size_t resumeReadingAtBacklog = 64;
    // The most messages whose main-thread work is handed over at once. Each hand-over may
    // wake the main thread, which costs the link more than a message's dispatch; well below
    // pauseReadingAtBacklog, so that a full batch alone never pauses reading.
    static constexpr std::size_t maxBatch = 128;
    // How often a paused link looks at the main thread's backlog.
    static constexpr std::chrono::milliseconds backlogCheckInterval{2};

    quint16 port = defaultPort;
    TLSIdentitySettings tls;
    QString deviceIdentifier;
    AnnouncerFactory announcerFactory;
    Clock clock;
    std::chrono::milliseconds handshakeTimeout = defaultHandshakeTimeout;
    qint64 maxUnsentBytes = defaultMaxUnsentBytes;
};
