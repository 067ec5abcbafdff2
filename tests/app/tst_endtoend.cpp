// The shell with its real links, on loopback: pelorn-phone plays the phone over WebSocket, an
// in-memory Bluetooth stack plays BlueZ, python3-dbusmock plays the desktop's notification
// server, and the control interface is driven over a private session bus.
#include "ControlClient.h"
#include "fakes/FakeAlertPresenter.h"
#include "FakeNotificationServer.h"
#include "PhoneSimulator.h"
#include "TestBus.h"
#include "fakes/FakePeripheralManager.h"
#include "fakes/MemoryPreferences.h"

#include "app/AppDelegate.h"
#include "app/ControlService.h"
#include "app/TransportLinks.h"
#include "store/PeerApprovals.h"
#include "link/WebSocketServer.h"
#include "platform/DBusSystemNotifier.h"
#include "store/NotificationStore.h"

#include <QDBusMessage>
#include <QDir>
#include <QTest>
#include <QtEndian>

#include <atomic>

using namespace std::chrono_literals;
using json = nlohmann::json;

namespace {

// The Bluetooth characteristic a central subscribes to before the stack will carry anything to the
// phone; central is the id of that made-up central.
const QUuid rx = BLEPeripheralServer::rxCharacteristicUUID;
const QUuid central{QStringLiteral("{0000000a-0000-4000-8000-00000000000a}")};

// Every posted notification comes from the same Chat app and carries one Reply action that accepts
// remote input, which actionsWithAndWithoutReply uses.
json posted(const QString &id, const QString &title, const QString &text)
{
    return {{"type", "notification_posted"},
            {"id", id.toStdString()},
            {"appName", "Chat"},
            {"appPackage", "org.example.chat"},
            {"title", title.toStdString()},
            {"text", text.toStdString()},
            {"timestamp", 1'700'000'000'000.0},
            {"actions", json::array({{{"id", "reply"}, {"label", "Reply"},
                                      {"hasRemoteInput", true}}})}};
}

json dismiss(const std::string &id)
{
    return {{"type", "dismiss"}, {"id", id}};
}

// The message the phone receives for the AcceptCall control method, used as the end marker by
// receivedBeforeMarker.
const json acceptCall = {{"type", "accept_call"}};

// Compared as text, which names the difference when there is one.
QString text(const QList<json> &messages)
{
    // Wrapping all messages in one JSON array makes a failed QCOMPARE print both lists in full.
    json all = json::array();
    for (const json &message : messages)
        all.push_back(message);
    return QString::fromStdString(all.dump());
}

// The frames the Bluetooth stack was asked to notify, put together and cut into texts.
QStringList bluetoothTexts(const QList<QByteArray> &values)
{
    QByteArray all;
    for (const QByteArray &value : values)
        all += value;
    QStringList texts;
    // Each frame is a 4-byte big-endian length followed by that many UTF-8 bytes; frames may span
    // notified values, so all values are joined first. For example 00 00 00 18 and a 24-byte JSON
    // text give one entry; fewer than 4 leftover bytes are dropped.
    while (all.size() >= 4) {
        const quint32 length = qFromBigEndian<quint32>(all.constData());
        texts.append(QString::fromUtf8(all.mid(4, length)));
        all.remove(0, 4 + length);
    }
    return texts;
}

} // namespace

// Each case gets a fresh AppDelegate from init on a private bus shared by the whole run, with a
// real WebSocket server on a free port and a fake Bluetooth stack.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void phoneNotificationBecomesDesktopNotification();
    void dismissThroughTheControlInterface();
    void clearAllSendsOnlyTheUnpinned();
    void actionsWithAndWithoutReply();
    void routing();
    void findPhoneEndsSilently();
    void screenshotIsSavedAndListed();
    void strangerWaitsUntilApprovedOnTheBus();

private:
    QDBusMessage call(const QString &method, const QVariantList &arguments = {});
    QVariant property(const QString &name);
    quint16 port() const;
    NotificationStore &store() { return *m_app->store(); }
    // Dereferences without a check; only valid after init has seen the factory store the pointer.
    FakePeripheralManager &stack() { return *m_stack.load(); }
    bool storeHas(const QString &id);
    // Everything the phone received until (and without) the marker sent last.
    QList<json> receivedBeforeMarker(PhoneSimulator &phone);

    // The app connection belongs to the shell itself (notifier, URL handler); the client
    // connection plays the desktop side, holding the mock notification server and making the
    // control calls.
    const QString appConnection = QStringLiteral("app");
    const QString clientConnection = QStringLiteral("client");
    std::unique_ptr<TestBus> m_bus;
    std::unique_ptr<MemoryPreferences> m_preferences;
    std::unique_ptr<AppDelegate> m_app;
    // Not owned: the links belong to the app, and makeLinks records them here so the test can ask
    // for the server and the WebSocket state.
    TransportLinks *m_links = nullptr;
    std::atomic<FakePeripheralManager *> m_stack = nullptr;
};

void TestEndToEnd::initTestCase()
{
    // Runs once: the simulator program must exist, the private bus must run, and the mock
    // notification daemon is started for all cases together.
    QVERIFY(QFile::exists(PhoneSimulator::programPath()));
    m_bus = std::make_unique<TestBus>();
    QVERIFY(m_bus->isRunning());
    QVERIFY(m_bus->connect(appConnection).isConnected());
    QVERIFY(m_bus->startMock("notification_daemon", DBusSystemNotifier::serviceName,
                             m_bus->connect(clientConnection)));
}

void TestEndToEnd::init()
{
    // Each case counts Notify calls from zero, since the mock daemon outlives the cases.
    FakeNotificationServer(m_bus->connect(clientConnection)).clearCalls();
    m_preferences = std::make_unique<MemoryPreferences>();
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    // The phone of these cases is trusted; the case about approval turns it back on.
    m_preferences->setBoolean(PeerApprovals::requireApprovalKey, false);
    // Cleared so the wait below sees this case's stack and not the one destroyed with the last
    // app.
    m_stack = nullptr;

    AppServices services;
    // The notifier's first name is what the desktop server receives as appName, checked as
    // "Pelorn" in the first case.
    services.notifier = std::make_unique<DBusSystemNotifier>(m_bus->connect(appConnection),
                                                             "Pelorn", "pelorn");
    services.alerts = std::make_unique<FakeAlertPresenter>();
    services.makeLinks = [this] {
        auto links = std::make_unique<TransportLinks>(*m_preferences);
        links->setServerSetup([](WebSocketServer &server) {
            // Any free port, plain TCP: no identity and no way to make one.
            server.setPort(0);
            server.setTLSIdentityFolder(QDir::homePath() + "/no-identity");
            server.setOpenSSLPath("/nonexistent/openssl");
            // Nothing is announced from a test.
            server.setAnnouncerFactory({});
        });
        links->setPeripheralManagerFactory([this](PeripheralManagerDelegate &delegate) {
            auto manager = std::make_unique<FakePeripheralManager>(delegate);
            // The raw pointer is taken before ownership moves to the links, which keep the manager
            // alive for the app's lifetime.
            m_stack = manager.get();
            return manager;
        });
        m_links = links.get();
        return links;
    };
    m_app = std::make_unique<AppDelegate>(*m_preferences, std::move(services));
    // The control interface the client calls is only reachable once this registration on the app
    // connection succeeds.
    QCOMPARE(m_app->registerURLHandler(m_bus->connect(appConnection)),
             AppDelegate::Registration::registered);
    m_app->applicationDidFinishLaunching();
    // Port 0 asks for any free port, so the real port exists only after listening starts; until
    // then port() returns 0.
    QTRY_VERIFY_WITH_TIMEOUT(store().isServerListening() && port() != 0, 30'000);
    QTRY_VERIFY(m_stack.load() != nullptr);
    // Powers on the fake stack and completes its service, so Bluetooth is ready and only waits for
    // a subscriber.
    stack().simulateState(PeripheralManagerState::poweredOn);
    stack().simulateServiceAdded();
}

void TestEndToEnd::cleanup()
{
    if (m_app) {
        // A short termination wait keeps teardown quick; the null check covers an init that failed
        // before creating the app.
        m_app->setTerminationWait(100ms);
        m_app->applicationWillTerminate();
    }
    m_app.reset();
}

void TestEndToEnd::cleanupTestCase()
{
    // The mocks are stopped while the client connection still exists, then both named connections
    // are dropped before the bus goes.
    m_bus->stopMocks(DBusSystemNotifier::serviceName, m_bus->connect(clientConnection));
    TestBus::disconnect(appConnection);
    TestBus::disconnect(clientConnection);
    m_bus.reset();
}

quint16 TestEndToEnd::port() const
{
    // Returns 0 while the links or their server are not yet made, which init's wait reads as not
    // ready.
    return m_links && m_links->server() ? m_links->server()->listeningPort() : 0;
}

QDBusMessage TestEndToEnd::call(const QString &method, const QVariantList &arguments)
{
    return ControlClient::call(m_bus->connect(clientConnection), method, arguments);
}

QVariant TestEndToEnd::property(const QString &name)
{
    return ControlClient::property(m_bus->connect(clientConnection), name);
}

bool TestEndToEnd::storeHas(const QString &id)
{
    const auto &list = store().notifications();
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const PhoneNotification &n) { return n.id == id; });
}

QList<json> TestEndToEnd::receivedBeforeMarker(PhoneSimulator &phone)
{
    // Messages to one phone leave in order: once the marker is there, so is all before it.
    const qsizetype before = phone.received().size();
    // An empty list is returned when the call fails or the marker does not arrive within 20 s, so
    // the caller's text comparison fails and shows what was expected.
    if (call("AcceptCall").type() != QDBusMessage::ReplyMessage)
        return {};
    if (!QTest::qWaitFor(
            [&] {
                const QList<json> all = phone.received();
                // Counting from the size before the call keeps an earlier accept_call from passing
                // as this marker.
                return all.size() > before && all.last() == acceptCall;
            },
            20'000)) {
        return {};
    }
    QList<json> all = phone.received();
    all.removeLast();
    return all;
}

void TestEndToEnd::phoneNotificationBecomesDesktopNotification()
{
    FakeNotificationServer server(m_bus->connect(clientConnection));
    const QStringList chat = {"--app", "Chat", "--package", "org.example.chat"};

    // Each run starts a one-shot simulator process for one command and must exit with 0; the
    // desktop summary is the app name and the body is "title: text".
    QCOMPARE(PhoneSimulator(port()).run(QStringList{"notify", "Ann", "Lunch at noon?",
                                                    "--id", "lunch-1"} + chat), 0);
    QTRY_COMPARE(server.notifyCalls().size(), 1);
    FakeNotificationServer::NotifyCall first = server.notifyCalls().first();
    QCOMPARE(first.appName, "Pelorn");
    QCOMPARE(first.summary, "Chat");
    QCOMPARE(first.body, "Ann: Lunch at noon?");
    // A first notification replaces nothing, so its replacesId is 0; the repeat of lunch-1 must
    // reuse the id the server returned.
    QCOMPARE(first.replacesId, 0u);
    QCOMPARE(first.hints.value("sound-name").toString(), "message-new-instant");

    // The same id again replaces the desktop notification; another id gets its own.
    QCOMPARE(PhoneSimulator(port()).run(QStringList{"notify", "Ann", "Make it one?",
                                                    "--id", "lunch-1"} + chat), 0);
    QTRY_COMPARE(server.notifyCalls().size(), 2);
    // An empty title leaves the body as the text alone, checked below.
    QCOMPARE(PhoneSimulator(port()).run(QStringList{"notify", "", "Parcel delivered",
                                                    "--id", "parcel-1"} + chat), 0);
    QTRY_COMPARE(server.notifyCalls().size(), 3);

    const QList<FakeNotificationServer::NotifyCall> calls = server.notifyCalls();
    QVERIFY(calls.at(1).replacesId != 0);
    QCOMPARE(calls.at(1).body, "Ann: Make it one?");
    QCOMPARE(calls.at(2).replacesId, 0u);
    QCOMPARE(calls.at(2).body, "Parcel delivered");
}

void TestEndToEnd::dismissThroughTheControlInterface()
{
    PhoneSimulator phone(port());
    QVERIFY(phone.connect());
    phone.send(posted("d1", "Ann", "Hi"));
    phone.send(posted("d2_sub_1", "Ann", "Hi again"));
    QTRY_VERIFY(storeHas("d1") && storeHas("d2_sub_1"));

    // Both Dismiss calls are answered and both notifications leave the store, yet only d1 reaches
    // the phone as a dismiss.
    QCOMPARE(call("Dismiss", {"d1"}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(call("Dismiss", {"d2_sub_1"}).type(), QDBusMessage::ReplyMessage);

    QCOMPARE(text(receivedBeforeMarker(phone)), text({dismiss("d1")}));
    QVERIFY(store().notifications().isEmpty());
}

void TestEndToEnd::clearAllSendsOnlyTheUnpinned()
{
    PhoneSimulator phone(port());
    QVERIFY(phone.connect());
    for (const QString id : {"a", "b", "c", "d", "e"})
        phone.send(posted(id, "Ann", "text " + id));
    QTRY_COMPARE(store().notifications().size(), 5);
    // Pinning b and d keeps them; the three unpinned ones are sent newest first, e, c then a, and
    // two remain in the store.
    call("TogglePin", {"b"});
    call("TogglePin", {"d"});

    QCOMPARE(call("ClearAll").type(), QDBusMessage::ReplyMessage);

    QCOMPARE(text(receivedBeforeMarker(phone)),
             text({dismiss("e"), dismiss("c"), dismiss("a")}));
    QCOMPARE(store().notifications().size(), 2);
}

void TestEndToEnd::actionsWithAndWithoutReply()
{
    PhoneSimulator phone(port());
    QVERIFY(phone.connect());
    phone.send(posted("m1", "Ann", "Coming?"));
    QTRY_VERIFY(storeHas("m1"));

    // An empty reply text sends the action without a replyText field, as the expected list below
    // shows.
    call("ExecuteAction", {"m1", "reply", ""});
    call("ExecuteAction", {"m1", "reply", "On my way"});

    // Without a reply the field is absent, not empty.
    QCOMPARE(text(receivedBeforeMarker(phone)),
             text({{{"type", "execute_action"}, {"id", "m1"}, {"actionId", "reply"}},
                   {{"type", "execute_action"}, {"id", "m1"}, {"actionId", "reply"},
                    {"replyText", "On my way"}}}));
}

void TestEndToEnd::routing()
{
    // Neither link has a phone: nothing goes anywhere.
    call("AcceptCall");
    // With no subscriber and no phone connected, AcceptCall must leave the stack's sent values
    // empty.
    stack().settle();
    QVERIFY(stack().sentValues().isEmpty());

    // Only Bluetooth.
    stack().simulateSubscribe(central, rx);
    call("RejectCall");
    // One subscription is enough for Bluetooth to carry the call as a single framed text.
    QTRY_COMPARE(bluetoothTexts(stack().sentValues()), QStringList{R"({"type":"reject_call"})"});

    // Both: WebSocket wins and Bluetooth gets nothing more.
    PhoneSimulator phone(port());
    QVERIFY(phone.connect());
    // Waiting for the WebSocket link first keeps FindPhone from being sent while Bluetooth is
    // still the only route.
    QTRY_VERIFY(m_links->hasWebSocketConnection());
    call("FindPhone");
    QCOMPARE(text(receivedBeforeMarker(phone)), text({{{"type", "find_phone"}}}));
    stack().settle();
    // Bluetooth still holds only the earlier reject_call, so find_phone went over WebSocket alone.
    QCOMPARE(bluetoothTexts(stack().sentValues()), QStringList{R"({"type":"reject_call"})"});
}

void TestEndToEnd::findPhoneEndsSilently()
{
    // With a 300 ms timeout, FindingPhone is true right after the call and turns false on its own;
    // the phone gets only find_phone and no stop_find_phone.
    m_app->setFindPhoneTimeout(300ms);
    PhoneSimulator phone(port());
    QVERIFY(phone.connect());

    call("FindPhone");
    QVERIFY(property("FindingPhone").toBool());
    QTRY_VERIFY(!property("FindingPhone").toBool());

    QCOMPARE(text(receivedBeforeMarker(phone)), text({{{"type", "find_phone"}}}));
}

void TestEndToEnd::screenshotIsSavedAndListed()
{
    // A small picture written to the home folder serves as the file the simulator sends.
    const QString image = QDir::homePath() + "/phone-shot.png";
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(image));

    QCOMPARE(PhoneSimulator(port()).run({"screenshot", image}), 0);

    QTRY_COMPARE(store().recentScreenshots().size(), 1);
    // The copy lands under Pictures/Pelorn with the same name and must match the original byte for
    // byte.
    const QString saved = QDir::homePath() + "/Pictures/Pelorn/phone-shot.png";
    QCOMPARE(store().recentScreenshots().first().filePath, saved);
    QFile original(image), copy(saved);
    QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), original.readAll());
    QVERIFY(property("Screenshots").toString().contains("phone-shot.png"));
}

void TestEndToEnd::strangerWaitsUntilApprovedOnTheBus()
{
    // Approval was switched off by init; turning it on makes this phone a stranger, and the
    // Bluetooth subscription gives the shell a working link meanwhile.
    m_app->peerApprovals()->setRequireApproval(true);
    stack().simulateSubscribe(central, rx);

    PhoneSimulator phone(port());
    QVERIFY(phone.connect());
    phone.send(posted("w1", "Ann", "Let me in"));
    // The waiting peer is listed by its loopback address.
    QTRY_COMPARE(property("PendingPeers").toStringList(), QStringList{"127.0.0.1"});
    // Pings are answered while it waits.
    phone.send({{"type", "ping"}});
    QVERIFY(phone.waitForReceived(1));
    QCOMPARE(text(phone.received()), text({{{"type", "pong"}}}));

    // A waiting device does not take the phone's traffic away from Bluetooth.
    QVERIFY(!m_links->hasWebSocketConnection());
    call("FindPhone");
    QTRY_COMPARE(bluetoothTexts(stack().sentValues()), QStringList{R"({"type":"find_phone"})"});
    QVERIFY(!storeHas("w1"));
    QCOMPARE(property("Connected").toBool(), true);
    QCOMPARE(property("Transport").toString(), "bluetooth");

    QCOMPARE(call("ApprovePeer", {"127.0.0.1"}).type(), QDBusMessage::ReplyMessage);
    // w1 appears only after approval, so the message posted while waiting was held rather than
    // dropped.
    QTRY_VERIFY(storeHas("w1"));
    QCOMPARE(property("ApprovedPeers").toStringList(), QStringList{"127.0.0.1"});
    QCOMPARE(property("PendingPeers").toStringList(), QStringList{});
    QTRY_VERIFY(m_links->hasWebSocketConnection());
    call("StopFindPhone");
    // The phone's list still starts with the earlier pong; stop_find_phone now goes over WebSocket
    // and Bluetooth keeps only find_phone.
    QCOMPARE(text(receivedBeforeMarker(phone)),
             text({{{"type", "pong"}}, {{"type", "stop_find_phone"}}}));
    stack().settle();
    QCOMPARE(bluetoothTexts(stack().sentValues()), QStringList{R"({"type":"find_phone"})"});
}

// QTEST_MAIN creates an application object, so the event loop runs for the bus, the server and the
// QTRY waits.
QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
