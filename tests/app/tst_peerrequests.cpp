// The desktop notification that asks about a device on the network: the shell with its real
// WebSocket link on loopback, a client socket as the device, and python3-dbusmock as the
// desktop's notification server, whose ActionInvoked signal plays the user's click.
#include "FakeNotificationServer.h"
#include "TestBus.h"
#include "fakes/FakeAlertPresenter.h"
#include "fakes/FakePeripheralManager.h"
#include "fakes/MemoryPreferences.h"

#include "app/AppDelegate.h"
#include "app/PeerRequestPopups.h"
#include "app/TransportLinks.h"
#include "link/WebSocketServer.h"
#include "platform/DBusSystemNotifier.h"
#include "store/NotificationStore.h"
#include "store/PeerApprovals.h"

#include <QDir>
#include <QTest>
#include <QWebSocket>

using namespace std::chrono_literals;

namespace {

using CloseCodes = QList<QWebSocketProtocol::CloseCode>;
const CloseCodes policyViolation{QWebSocketProtocol::CloseCodePolicyViolated};

const QString posted = QStringLiteral(
    R"({"type":"notification_posted","id":"n1","appName":"Chat","appPackage":"org.chat",)"
    R"("title":"Ann","text":"Hi","timestamp":1500})");

// The device: a client socket and how it was closed.
struct Device
{
    CloseCodes closeCodes;
    QWebSocket socket;

    explicit Device(quint16 port)
    {
        QObject::connect(&socket, &QWebSocket::disconnected, &socket,
                         [this] { closeCodes.append(socket.closeCode()); });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }
};

} // namespace

class TestPeerRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void theQuestionOnTheDesktop();
    void answerFromTheDesktop_data();
    void answerFromTheDesktop();
    void settledElsewhereTakesTheQuestionAway();

private:
    // A device connects and says something; returns once the desktop asks about it.
    std::unique_ptr<Device> connectStranger();
    quint16 port() const { return m_links ? m_links->server()->listeningPort() : 0; }

    const QString appConnection = QStringLiteral("peers-app");
    const QString testConnection = QStringLiteral("peers-test");
    std::unique_ptr<TestBus> m_bus;
    std::unique_ptr<MemoryPreferences> m_preferences;
    std::unique_ptr<AppDelegate> m_app;
    TransportLinks *m_links = nullptr;
};

void TestPeerRequests::initTestCase()
{
    m_bus = std::make_unique<TestBus>();
    QVERIFY(m_bus->isRunning());
    QVERIFY(m_bus->connect(appConnection).isConnected());
    QVERIFY(m_bus->connect(testConnection).isConnected());
}

void TestPeerRequests::init()
{
    // Each case starts its own server, which numbers its notifications from 1.
    QVERIFY(m_bus->startMock("notification_daemon", DBusSystemNotifier::serviceName,
                             m_bus->connect(testConnection),
                             FakeNotificationServer::parameters({"body", "actions"})));
    m_preferences = std::make_unique<MemoryPreferences>();
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);

    AppServices services;
    services.notifier = std::make_unique<DBusSystemNotifier>(m_bus->connect(appConnection),
                                                             "Pelorn", "pelorn");
    services.alerts = std::make_unique<FakeAlertPresenter>();
    services.makeLinks = [this] {
        auto links = std::make_unique<TransportLinks>(*m_preferences);
        links->setServerSetup([](WebSocketServer &server) {
            server.setPort(0);
            server.setTLSIdentityFolder(QDir::homePath() + "/no-identity");
            server.setOpenSSLPath("/nonexistent/openssl");
            server.setAnnouncerFactory({});
        });
        links->setPeripheralManagerFactory([](PeripheralManagerDelegate &delegate) {
            return std::make_unique<FakePeripheralManager>(delegate);
        });
        m_links = links.get();
        return links;
    };
    m_app = std::make_unique<AppDelegate>(*m_preferences, std::move(services));
    m_app->applicationDidFinishLaunching();
    QTRY_VERIFY_WITH_TIMEOUT(m_app->store()->isServerListening() && port() != 0, 30'000);
}

void TestPeerRequests::cleanup()
{
    if (m_app) {
        m_app->setTerminationWait(50ms);
        m_app->applicationWillTerminate();
    }
    m_app.reset();
    m_links = nullptr;
    m_bus->stopMocks(DBusSystemNotifier::serviceName, m_bus->connect(testConnection));
}

void TestPeerRequests::cleanupTestCase()
{
    TestBus::disconnect(appConnection);
    TestBus::disconnect(testConnection);
    m_bus.reset();
}

std::unique_ptr<Device> TestPeerRequests::connectStranger()
{
    auto device = std::make_unique<Device>(port());
    const FakeNotificationServer server(m_bus->connect(testConnection));
    if (!QTest::qWaitFor([&] { return server.notifyCalls().size() == 1; }, 20'000))
        return nullptr;
    device->socket.sendTextMessage(posted);
    return device;
}

void TestPeerRequests::theQuestionOnTheDesktop()
{
    const auto device = connectStranger();
    QVERIFY(device);
    const FakeNotificationServer server(m_bus->connect(testConnection));
    const FakeNotificationServer::NotifyCall call = server.notifyCalls().first();
    QCOMPARE(call.appName, "Pelorn");
    QCOMPARE(call.summary, "A device at 127.0.0.1 wants to connect");
    // Keys and labels; a click on the popup opens the panel, where the request is as well.
    QCOMPARE(call.actions, QStringList({"default", "Open", "allow", "Allow", "deny", "Deny"}));
    QVERIFY(m_app->store()->notifications().isEmpty());
}

void TestPeerRequests::answerFromTheDesktop_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("admitted");
    QTest::newRow("Allow") << "allow" << true;
    QTest::newRow("Deny") << "deny" << false;
}

void TestPeerRequests::answerFromTheDesktop()
{
    QFETCH(QString, key);
    QFETCH(bool, admitted);

    const auto device = connectStranger();
    QVERIFY(device);
    const FakeNotificationServer server(m_bus->connect(testConnection));
    QTRY_COMPARE(m_app->peerApprovals()->pendingPeers(), QStringList{"127.0.0.1"});

    server.invokeAction(1, key);

    if (admitted) {
        // What it sent while it waited arrives now.
        QTRY_COMPARE(m_app->store()->notifications().size(), 1);
        QTRY_VERIFY(m_links->hasWebSocketConnection());
        QCOMPARE(m_app->peerApprovals()->approvedPeers(), QStringList{"127.0.0.1"});
        QVERIFY(device->closeCodes.isEmpty());
    } else {
        QTRY_COMPARE(device->closeCodes, policyViolation);
        QVERIFY(m_app->store()->notifications().isEmpty());
        QVERIFY(m_app->peerApprovals()->approvedPeers().isEmpty());
        // Refused without another question while the block lasts.
        Device again(port());
        QTRY_COMPARE(again.closeCodes, policyViolation);
        QCOMPARE(server.notifyCalls().size(), 1);
    }
    QVERIFY(m_app->peerApprovals()->pendingPeers().isEmpty());
}

void TestPeerRequests::settledElsewhereTakesTheQuestionAway()
{
    const auto device = connectStranger();
    QVERIFY(device);
    const FakeNotificationServer server(m_bus->connect(testConnection));

    // Answered in the panel (or on the bus): the desktop's question goes away.
    QTRY_COMPARE(m_app->peerApprovals()->pendingPeers(), QStringList{"127.0.0.1"});
    QVERIFY(m_app->peerApprovals()->approve("127.0.0.1"));
    QTRY_COMPARE(server.closeCalls(), QList<uint>{1});
    QTRY_COMPARE(m_app->store()->notifications().size(), 1);

    // A device that leaves before anyone answers takes its question with it.
    QVERIFY(m_app->peerApprovals()->forget("127.0.0.1"));
    QTRY_COMPARE(device->closeCodes, policyViolation);
    Device leaving(port());
    QTRY_COMPARE(m_app->peerApprovals()->pendingPeers(), QStringList{"127.0.0.1"});
    // Server id 2 went to the phone notification the device sent once it was let in.
    QTRY_COMPARE(server.notifyCalls().size(), 3);
    QCOMPARE(server.notifyCalls().at(2).summary, "A device at 127.0.0.1 wants to connect");
    leaving.socket.close();
    QTRY_COMPARE(server.closeCalls(), QList<uint>({1, 3}));
    QVERIFY(m_app->peerApprovals()->pendingPeers().isEmpty());
}

QTEST_MAIN(TestPeerRequests)
#include "tst_peerrequests.moc"
