#pragma once

#include "PhoneLinks.h"

#include "link/BLEPeripheralServer.h"

#include <functional>
#include <memory>

class MessageDispatcher;
class PeerApprovals;
class Preferences;
class WebSocketServer;

// PhoneLinks over the real WebSocketServer and BLEPeripheralServer.
class TransportLinks final : public PhoneLinks
{
public:
    // `preferences` must outlive the links.
    explicit TransportLinks(Preferences &preferences);
    ~TransportLinks() override;

    // Before start(): more settings of the WebSocket server (tests: port, TLS identity).
    void setServerSetup(std::function<void(WebSocketServer &)> setup)
    {
        m_serverSetup = std::move(setup);
    }
    // Before start(): the Bluetooth stack; without one, BlueZ on the system bus.
    void setPeripheralManagerFactory(BLEPeripheralServer::PeripheralManagerFactory factory)
    {
        m_peripheralFactory = std::move(factory);
    }

    void start(NotificationStore *store, WebSocketServerDelegate *delegate) override;
    void setPeerApprovals(PeerApprovals *approvals) override { m_approvals = approvals; }
    void stop() override;
    bool hasWebSocketConnection() const override;
    bool hasBluetooth() const override;
    bool sendOverWebSocket(const OutgoingMessage &message) override;
    bool sendOverBluetooth(const OutgoingMessage &message) override;

    WebSocketServer *server() const { return m_server.get(); }
    BLEPeripheralServer *bleServer() const { return m_bleServer.get(); }

private:
    Preferences &m_preferences;
    std::function<void(WebSocketServer &)> m_serverSetup;
    BLEPeripheralServer::PeripheralManagerFactory m_peripheralFactory;
    PeerApprovals *m_approvals = nullptr;
    // Both links hand their messages to this one dispatch.
    std::shared_ptr<MessageDispatcher> m_dispatcher;
    std::unique_ptr<WebSocketServer> m_server;
    std::unique_ptr<BLEPeripheralServer> m_bleServer;
};
