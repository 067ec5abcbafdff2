#pragma once

#include "PhoneLinks.h"

#include <QPointer>

#include <memory>

class BLEPeripheralServer;
class Preferences;
class WebSocketServer;

// PhoneLinks over the real WebSocketServer and BLEPeripheralServer.
class TransportLinks final : public PhoneLinks
{
public:
    // `preferences` must outlive the links.
    explicit TransportLinks(Preferences &preferences);
    ~TransportLinks() override;

    // Before start(): tests listen on another port.
    void setPort(quint16 port) { m_port = port; }

    void start(NotificationStore *store, WebSocketServerDelegate *delegate) override;
    void stop() override;
    bool hasWebSocketConnection() const override;
    bool hasBluetooth() const override;
    void sendOverWebSocket(const OutgoingMessage &message) override;
    void sendOverBluetooth(const OutgoingMessage &message) override;

    WebSocketServer *server() const { return m_server.get(); }
    BLEPeripheralServer *bleServer() const { return m_bleServer.get(); }

private:
    Preferences &m_preferences;
    quint16 m_port = 0; // 0: the server's own port
    std::unique_ptr<WebSocketServer> m_server;
    std::unique_ptr<BLEPeripheralServer> m_bleServer;
};
