// Devices that wait for the user's approval, on real sockets over loopback: what they may do
// while they wait, and what allowing, denying and silence do to them.
#include "ServerFixture.h"

#include "store/PeerApprovals.h"

#include <QSignalSpy>
#include <QWebSocket>

using namespace std::chrono_literals;

namespace {

const QString loopback = QStringLiteral("127.0.0.1");
const QString pong = QStringLiteral(R"({"type":"pong"})");

QString posted(const QString &id, const QString &text = QStringLiteral("Hi"))
{
    return QStringLiteral(R"({"type":"notification_posted","id":"%1","appName":"Chat",)"
                          R"("appPackage":"org.chat","title":"Ann","text":"%2",)"
                          R"("timestamp":1500})")
        .arg(id, text);
}

QString removed(const QString &id)
{
    return QStringLiteral(R"({"type":"notification_removed","id":"%1"})").arg(id);
}

QStringList idsIn(const NotificationStore &store)
{
    QStringList ids;
    for (const PhoneNotification &n : store.notifications())
        ids.append(n.id);
    return ids;
}

// One device on the network: a client socket, what it received and how it was closed.
struct Device
{
    QStringList received;
    QList<QWebSocketProtocol::CloseCode> closeCodes;
    // Last: its destructor still reports the disconnection to the members above.
    QWebSocket socket;

    explicit Device(const QUrl &url)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString &text) { received.append(text); });
        QObject::connect(&socket, &QWebSocket::disconnected, &socket,
                         [this] { closeCodes.append(socket.closeCode()); });
        socket.open(url);
    }

    bool waitConnected()
    {
        return QTest::qWaitFor(
            [this] { return socket.state() == QAbstractSocket::ConnectedState; }, 20'000);
    }
    bool waitClosed()
    {
        return QTest::qWaitFor([this] { return !closeCodes.isEmpty(); }, 20'000);
    }
    // Everything sent before has been handled by the server once the pong is back.
    bool roundTrip()
    {
        const qsizetype before = received.size();
        socket.sendTextMessage(QStringLiteral(R"({"type":"ping"})"));
        return QTest::qWaitFor([&] { return received.size() > before; }, 20'000)
               && received.last() == pong;
    }
};

} // namespace

class ApprovalTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void waitingDeviceIsAnsweredButNeitherHeardNorTold();
    void allowAppliesWhatWaitedInOrder();
    void heldMessagesAreCapped_data();
    void heldMessagesAreCapped();
    void denyClosesWithPolicyViolationAndBlocks();
    void silenceClosesWithoutBlock();
    void approvedAddressIsAdmittedAfterRestart();
    void deviceThatSaysOneThingAndLeaves_data();
    void deviceThatSaysOneThingAndLeaves();
    void pollingDeviceIsNeverApprovedByThePairingScreen();

private:
    bool start();
    bool waitPending(const QStringList &expected);

    MemoryPreferences m_approvalPreferences;
    double m_now = 1'800'000'000.0;
    std::unique_ptr<PeerApprovals> m_approvals;
    std::unique_ptr<ServerFixture> m_fixture;
};

void ApprovalTest::init()
{
    m_now = 1'800'000'000.0;
    m_approvals = std::make_unique<PeerApprovals>(m_approvalPreferences);
    m_approvals->setClock([this] { return m_now; });
    m_fixture = std::make_unique<ServerFixture>();
}

void ApprovalTest::cleanup()
{
    m_fixture.reset();
    m_approvals.reset();
    m_approvalPreferences.remove(ApprovedPeers::key);
}

bool ApprovalTest::start()
{
    m_fixture->server.setPeerApprovals(m_approvals.get());
    return m_fixture->start();
}

bool ApprovalTest::waitPending(const QStringList &expected)
{
    return QTest::qWaitFor([&] { return m_approvals->pendingPeers() == expected; }, 20'000);
}

void ApprovalTest::waitingDeviceIsAnsweredButNeitherHeardNorTold()
{
    QVERIFY(start());
    ServerFixture &f = *m_fixture;
    QSignalSpy asked(m_approvals.get(), &PeerApprovals::requestAdded);
    QSignalSpy withdrawn(m_approvals.get(), &PeerApprovals::requestRemoved);

    Device device(f.url());
    QVERIFY(device.waitConnected());
    QVERIFY(waitPending({loopback}));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().first().toString(), loopback);

    device.socket.sendTextMessage(posted("n1"));
    device.socket.sendTextMessage(
        QStringLiteral(R"({"type":"call_state","callState":"ringing"})"));
    QVERIFY(device.roundTrip());
    // What the desktop sends goes to the phone only; the waiting device is no phone.
    f.server.send(OutgoingMessage{"find_phone", {}, {}, {}});
    QVERIFY(device.roundTrip());
    QCOMPARE(device.received, QStringList({pong, pong}));

    QCoreApplication::processEvents();
    QVERIFY(f.store.notifications().isEmpty());
    QVERIFY(!f.store.incomingCallState());
    QVERIFY(!f.server.hasConnections());
    QCOMPARE(f.server.connectionCount(), 0);
    QVERIFY(!f.store.wsConnected());
    QCOMPARE(f.store.activeTransport(), PhoneTransport::none);

    // Leaving withdraws the question.
    device.socket.close();
    QVERIFY(waitPending({}));
    QCOMPARE(withdrawn.size(), 1);
    QVERIFY(m_approvals->approvedPeers().isEmpty());
}

void ApprovalTest::allowAppliesWhatWaitedInOrder()
{
    LogCapture log;
    QVERIFY(start());
    ServerFixture &f = *m_fixture;
    Device device(f.url());
    QVERIFY(device.waitConnected());
    QVERIFY(waitPending({loopback}));

    device.socket.sendTextMessage(posted("n1"));
    device.socket.sendTextMessage(posted("n2"));
    device.socket.sendTextMessage(removed("n1"));
    device.socket.sendTextMessage(posted("n3"));
    QVERIFY(device.roundTrip());

    QVERIFY(m_approvals->approve(loopback));
    // In the order sent: n1 is gone again, n3 is the newest.
    QTRY_COMPARE(idsIn(f.store), QStringList({"n3", "n2"}));
    QTRY_VERIFY(f.store.wsConnected());
    QVERIFY(f.server.hasConnections());
    QCOMPARE(m_approvals->approvedPeers(), QStringList{loopback});
    QVERIFY(m_approvals->pendingPeers().isEmpty());

    // Now it is the phone: it is told, and heard at once.
    f.server.send(OutgoingMessage{"find_phone", {}, {}, {}});
    QTRY_COMPARE(device.received.last(), QString(R"({"type":"find_phone"})"));
    device.socket.sendTextMessage(posted("n4"));
    QTRY_COMPARE(idsIn(f.store).first(), QString("n4"));
    QCOMPARE(log.linesStartingWith("Connection from 127.0.0.1 admitted").size(), 1);
}

void ApprovalTest::heldMessagesAreCapped_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("textSize");
    QTest::addColumn<QStringList>("kept"); // newest first

    // 70 small ones: the 6 oldest go.
    QStringList newest64;
    for (int i = 69; i >= 6; --i)
        newest64.append(QString("n%1").arg(i));
    QTest::newRow("more than 64") << 70 << 10 << newest64;
    // 60 KiB each (a waiting device may send no more than 64 KiB at once): 17 fit in 1 MiB,
    // the 3 oldest go.
    QStringList newest17;
    for (int i = 19; i >= 3; --i)
        newest17.append(QString("n%1").arg(i));
    QTest::newRow("more than 1 MiB") << 20 << 60 * 1024 << newest17;
}

void ApprovalTest::heldMessagesAreCapped()
{
    QFETCH(int, count);
    QFETCH(int, textSize);
    QFETCH(QStringList, kept);

    LogCapture log;
    QVERIFY(start());
    ServerFixture &f = *m_fixture;
    Device device(f.url());
    QVERIFY(device.waitConnected());
    QVERIFY(waitPending({loopback}));

    for (int i = 0; i < count; ++i)
        device.socket.sendTextMessage(posted(QString("n%1").arg(i), QString(textSize, 'x')));
    // The pings between are answered and take no room.
    QVERIFY(device.roundTrip());

    QVERIFY(m_approvals->approve(loopback));
    QTRY_VERIFY(f.store.wsConnected());
    device.socket.sendTextMessage(posted("marker"));
    QTRY_COMPARE(idsIn(f.store).value(0), QString("marker"));
    QCOMPARE(idsIn(f.store).mid(1), kept);
    // Said once, however many went.
    QCOMPARE(log.linesStartingWith("Messages from 127.0.0.1 are dropped").size(), 1);
}

void ApprovalTest::denyClosesWithPolicyViolationAndBlocks()
{
    m_approvals->setBlockTime(10min);
    QVERIFY(start());
    ServerFixture &f = *m_fixture;
    QSignalSpy asked(m_approvals.get(), &PeerApprovals::requestAdded);

    Device device(f.url());
    QVERIFY(device.waitConnected());
    QVERIFY(waitPending({loopback}));
    device.socket.sendTextMessage(posted("n1"));
    QVERIFY(device.roundTrip());

    QVERIFY(m_approvals->deny(loopback));
    QVERIFY(device.waitClosed());
    QCOMPARE(device.closeCodes, {QWebSocketProtocol::CloseCodePolicyViolated});
    QVERIFY(f.store.notifications().isEmpty());

    // Back within the ten minutes: closed again without a question.
    m_now += 9 * 60;
    Device again(f.url());
    QVERIFY(again.waitClosed());
    QCOMPARE(again.closeCodes, {QWebSocketProtocol::CloseCodePolicyViolated});
    QCOMPARE(asked.size(), 1);

    // After them it may ask again.
    m_now += 2 * 60;
    Device later(f.url());
    QVERIFY(later.waitConnected());
    QVERIFY(waitPending({loopback}));
    QCOMPARE(asked.size(), 2);
    QVERIFY(later.closeCodes.isEmpty());
    QVERIFY(f.store.notifications().isEmpty());
}

void ApprovalTest::silenceClosesWithoutBlock()
{
    m_approvals->setAnswerTimeout(100ms);
    QVERIFY(start());
    ServerFixture &f = *m_fixture;

    Device device(f.url());
    QVERIFY(device.waitConnected());
    device.socket.sendTextMessage(posted("n1"));
    QVERIFY(device.waitClosed());
    QCOMPARE(device.closeCodes, {QWebSocketProtocol::CloseCodePolicyViolated});
    QVERIFY(m_approvals->pendingPeers().isEmpty());

    // No block: the next attempt waits for an answer again, which comes this time.
    m_approvals->setAnswerTimeout(10min);
    Device again(f.url());
    QVERIFY(again.waitConnected());
    QVERIFY(waitPending({loopback}));
    again.socket.sendTextMessage(posted("n2"));
    QVERIFY(again.roundTrip());
    QVERIFY(m_approvals->approve(loopback));
    QTRY_COMPARE(idsIn(f.store), QStringList{"n2"});
}

void ApprovalTest::approvedAddressIsAdmittedAfterRestart()
{
    m_approvals->approve(loopback);
    // A new start: new approvals from the same preferences.
    m_approvals = std::make_unique<PeerApprovals>(m_approvalPreferences);
    m_approvals->setClock([this] { return m_now + 24 * 60 * 60; });
    QSignalSpy asked(m_approvals.get(), &PeerApprovals::requestAdded);
    QVERIFY(start());
    ServerFixture &f = *m_fixture;

    Device device(f.url());
    QVERIFY(device.waitConnected());
    device.socket.sendTextMessage(posted("n1"));
    QTRY_COMPARE(idsIn(f.store), QStringList{"n1"});
    QVERIFY(f.server.hasConnections());
    QCOMPARE(asked.size(), 0);
}

void ApprovalTest::deviceThatSaysOneThingAndLeaves_data()
{
    QTest::addColumn<QString>("trust"); // approved, off or stranger
    QTest::addColumn<bool>("heard");

    // Gone before the verdict came back from the main thread: what it said still counts.
    QTest::newRow("approved before") << "approved" << true;
    QTest::newRow("approval off") << "off" << true;
    // A stranger that left is never heard, even when allowed afterwards.
    QTest::newRow("stranger") << "stranger" << false;
}

void ApprovalTest::deviceThatSaysOneThingAndLeaves()
{
    QFETCH(QString, trust);
    QFETCH(bool, heard);

    if (trust == "approved")
        m_approvals->approve(loopback);
    m_approvals->setRequireApproval(trust != "off");
    QVERIFY(start());
    ServerFixture &f = *m_fixture;
    QSignalSpy withdrawn(m_approvals.get(), &PeerApprovals::requestRemoved);

    for (const QString id : {"n1", "n2"}) {
        Device device(f.url());
        QVERIFY(device.waitConnected());
        device.socket.sendTextMessage(posted(id));
        device.socket.close();
        QVERIFY(device.waitClosed());
    }
    // Once the stranger's questions are withdrawn, allowing it comes too late for what it said.
    if (!heard)
        QTRY_COMPARE(withdrawn.size(), 2);
    // A last one that stays marks when the others have been dealt with.
    m_approvals->approve(loopback);
    Device marker(f.url());
    QVERIFY(marker.waitConnected());
    marker.socket.sendTextMessage(posted("marker"));
    QTRY_COMPARE(idsIn(f.store).value(0), QString("marker"));
    QCOMPARE(idsIn(f.store).mid(1), heard ? QStringList({"n2", "n1"}) : QStringList{});
}

// The attack: a device reconnects every moment, so that it is there whenever the user opens
// the panel on the pairing screen. It must get nothing without a click, and having asked
// before it is not offered as the phone being paired.
void ApprovalTest::pollingDeviceIsNeverApprovedByThePairingScreen()
{
    QVERIFY(start());
    ServerFixture &f = *m_fixture;
    for (int round = 0; round < 3; ++round) {
        Device device(f.url());
        QVERIFY(device.waitConnected());
        QVERIFY(waitPending({loopback}));
        device.socket.sendTextMessage(posted(QStringLiteral("n%1").arg(round)));
        QVERIFY(device.roundTrip());
        // The user opens the panel while the device is connected.
        if (round == 1)
            m_approvals->setPairingScreenVisible(true);
        device.socket.close();
        QVERIFY(waitPending({}));
    }
    // The pairing screen is still showing: the device comes once more.
    Device device(f.url());
    QVERIFY(device.waitConnected());
    QVERIFY(waitPending({loopback}));
    QVERIFY(device.roundTrip());
    QCOMPARE(device.received, QStringList{pong});
    QVERIFY(m_approvals->pairingRequests().isEmpty());
    QVERIFY(m_approvals->approvedPeers().isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(f.store.notifications().isEmpty());
    QVERIFY(!f.server.hasConnections());
}

QTEST_GUILESS_MAIN(ApprovalTest)
#include "tst_approval.moc"
