#pragma once

#include "TlsIdentity.h"

#include <QString>

#include <chrono>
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

    quint16 port = defaultPort;
    TLSIdentitySettings tls;
    QString deviceIdentifier;
    AnnouncerFactory announcerFactory;
    Clock clock;
    std::chrono::milliseconds handshakeTimeout = defaultHandshakeTimeout;
};
