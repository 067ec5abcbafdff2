#pragma once

#include "link/OutgoingMessage.h"

class NotificationStore;
class PeerApprovals;
class WebSocketServerDelegate;

// The two ways to the phone as the application shell sees them: the WebSocket link on the
// local network and the Bluetooth LE link.
class PhoneLinks
{
public:
    virtual ~PhoneLinks() = default;

    // Main thread, once: creates both links and starts them. `store` and `delegate` are held
    // weakly and must be alive now.
    virtual void start(NotificationStore *store, WebSocketServerDelegate *delegate) = 0;
    // Before start(): who decides which network connections are the phone (held weakly).
    // Links that cannot tell connections apart ignore it.
    virtual void setPeerApprovals(PeerApprovals *approvals) { (void)approvals; }
    // Queues the shutdown of both links (close frames to the phone); returns at once.
    virtual void stop() = 0;

    // Whether a phone is connected over WebSocket; must not race with the link's thread.
    virtual bool hasWebSocketConnection() const = 0;
    // Whether the Bluetooth transport exists (it drops what it cannot deliver itself).
    virtual bool hasBluetooth() const = 0;

    // Both hand the message to the link's own thread and report whether the link could take
    // it: a phone connected over WebSocket, a central subscribed over Bluetooth. Whether the
    // phone then receives it, nobody learns.
    virtual bool sendOverWebSocket(const OutgoingMessage &message) = 0;
    virtual bool sendOverBluetooth(const OutgoingMessage &message) = 0;
};
