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
    // Phones connected at once; more are told to try again later.
    static constexpr int maxConnections = 16;
    // A connection whose message leaves the main thread this many blocks behind stops being
    // read until the main thread is down to `resumeReadingAtBacklog`: a phone that sends
    // faster than the desktop applies its messages waits, instead of filling memory and
    // holding up everything else on the main thread. Small enough that the main thread
    // catches up within a few milliseconds.
    static constexpr std::size_t pauseReadingAtBacklog = 256;
    static constexpr std::size_t resumeReadingAtBacklog = 64;
    // How often a paused link looks at the main thread's backlog.
    static constexpr std::chrono::milliseconds backlogCheckInterval{2};

    quint16 port = defaultPort;
    TLSIdentitySettings tls;
    QString deviceIdentifier;
    AnnouncerFactory announcerFactory;
    Clock clock;
    std::chrono::milliseconds handshakeTimeout = defaultHandshakeTimeout;
};
