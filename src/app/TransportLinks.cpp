/*
 * Builds and owns both phone links. start() creates one MessageDispatcher shared by a
 * WebSocketServer and a BLEPeripheralServer, and applies whatever approvals, setup hook and
 * peripheral factory were stored before it. The Bluetooth side's idle callback closes stale
 * WebSocket connections on the main thread. stop() halts both links but keeps the objects.
 */
#include "TransportLinks.h"

#include "link/BLEPeripheralServer.h"
#include "link/MessageDispatcher.h"
#include "link/WebSocketServer.h"
#include "platform/MainThread.h"
#include "platform/ServiceAnnouncer.h"

#include <QPointer>

TransportLinks::TransportLinks(Preferences &preferences)
    : m_preferences(preferences)
{}

TransportLinks::~TransportLinks()
{
    // The Bluetooth link is torn down before the WebSocket server that its callback refers to.
    m_bleServer.reset();
    m_server.reset();
}

void TransportLinks::start(NotificationStore *store, WebSocketServerDelegate *delegate)
{
    m_dispatcher = std::make_shared<MessageDispatcher>();
    m_dispatcher->setDelegate(delegate);
    m_server = std::make_unique<WebSocketServer>(m_preferences, m_dispatcher);
    // Approvals set after start() never reach this server.
    m_server->setPeerApprovals(m_approvals);
    // Phones on the network find this computer through DNS-SD.
    m_server->setAnnouncerFactory([] { return createAvahiServiceAnnouncer(); });
    // The hook runs after the defaults above and before the server starts.
    if (m_serverSetup)
        m_serverSetup(*m_server);
    // Without a store the server is built but not started, while Bluetooth still starts below.
    if (store)
        m_server->start(store);

    m_bleServer = m_peripheralFactory
                      ? std::make_unique<BLEPeripheralServer>(m_preferences, m_peripheralFactory)
                      : std::make_unique<BLEPeripheralServer>(m_preferences);
    // The Bluetooth thread asks; the server is reached on the main thread, where it lives.
    const QPointer<WebSocketServer> server(m_server.get());
    m_bleServer->startPeripheral(m_dispatcher, [server](double idleThreshold) {
        onMainThread([server, idleThreshold] {
            if (server)
                server->closeStaleConnections(idleThreshold);
        });
    });
}

void TransportLinks::stop()
{
    if (m_server)
        m_server->stop();
    if (m_bleServer)
        m_bleServer->stopPeripheral();
}

bool TransportLinks::hasWebSocketConnection() const
{
    return m_server && m_server->hasConnections();
}

bool TransportLinks::hasBluetooth() const
{
    return m_bleServer != nullptr;
}

bool TransportLinks::sendOverWebSocket(const OutgoingMessage &message)
{
    if (!hasWebSocketConnection())
        return false;
    // True means handed to the server, not confirmed delivered.
    m_server->send(message);
    return true;
}

bool TransportLinks::sendOverBluetooth(const OutgoingMessage &message)
{
    // False both when there is no Bluetooth server and when its send fails.
    return m_bleServer && m_bleServer->send(message);
}
