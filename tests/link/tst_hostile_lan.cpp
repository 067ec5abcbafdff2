// Devices on the local network that are not the phone, played by another WebSocket client
// (python3-websockets) and raw sockets from other loopback addresses: they must not keep the
// approved phone out, fill memory or the log, or get in through a web page.
#include "ServerFixture.h"

#include "link/HandshakeGate.h"
#include "store/PeerApprovals.h"

#include <QProcess>
#include <QSslSocket>
#include <QWebSocket>

using namespace std::chrono_literals;

namespace {

const QString phoneAddress = QStringLiteral("127.0.0.1");
const QString pong = QStringLiteral(R"({"type":"pong"})");

// Another device: lan_device.py with its connections from one source address.
class LanDevice
{
public:
    LanDevice(const QUrl &url, const QString &source, int count, const QStringList &action)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            while (m_process.canReadLine())
                m_lines.append(QString::fromUtf8(m_process.readLine().trimmed()));
        });
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{qEnvironmentVariable("PELORN_SOURCE_DIR")
                                        + "/tests/link/lan_device.py",
                                    url.toString(), source, QString::number(count)}
                            + action);
    }
    ~LanDevice() { finish(); }

    // Lines starting with `prefix`, such as "open " or "closed 3 ".
    QStringList lines(const QString &prefix) const
    {
        QStringList found;
        for (const QString &line : m_lines) {
            if (line.startsWith(prefix))
                found.append(line);
        }
        return found;
    }
    qsizetype count(const QString &prefix) const { return lines(prefix).size(); }
    // Connections open now.
    qsizetype openNow() const { return count("open ") - count("closed "); }
    bool waitFor(const std::function<bool()> &condition, int ms = 30'000)
    {
        return QTest::qWaitFor(condition, ms);
    }
    // Its close codes, by connection.
    QList<int> closeCodes() const
    {
        QList<int> codes;
        for (const QString &line : lines("closed "))
            codes.append(line.section(' ', 2, 2).toInt());
        return codes;
    }
    void finish()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; },
                             30'000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QStringList m_lines;
    QProcess m_process;
};

// The approved phone, from 127.0.0.1.
struct Phone
{
    QStringList received;
    QList<QWebSocketProtocol::CloseCode> closeCodes;
    QWebSocket socket;

    explicit Phone(const QUrl &url)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString &text) { received.append(text); });
        QObject::connect(&socket, &QWebSocket::disconnected, &socket,
                         [this] { closeCodes.append(socket.closeCode()); });
        QObject::connect(&socket, &QWebSocket::sslErrors, &socket,
                         [this] { socket.ignoreSslErrors(); });
        socket.open(url);
    }
    bool waitConnected()
    {
        return QTest::qWaitFor(
            [this] { return socket.state() == QAbstractSocket::ConnectedState; }, 30'000);
    }
    bool roundTrip()
    {
        const qsizetype before = received.size();
        socket.sendTextMessage(QStringLiteral(R"({"type":"ping"})"));
        return QTest::qWaitFor([&] { return received.size() > before; }, 30'000)
               && received.last() == pong;
    }
};

QString loopback(int last)
{
    return QStringLiteral("127.0.0.%1").arg(last);
}

} // namespace

class HostileLanTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void waitingDevicesNeverTakeThePhonesPlaces_data();
    void waitingDevicesNeverTakeThePhonesPlaces();
    void approvedDeviceAlwaysGetsAHandshakePlace_data();
    void approvedDeviceAlwaysGetsAHandshakePlace();
    void memoryStaysBounded_data();
    void memoryStaysBounded();
    void webPagesAreRefusedAndNoCorsHeaderIsSent_data();
    void webPagesAreRefusedAndNoCorsHeaderIsSent();
    void logStaysShortAndPlain_data();
    void logStaysShortAndPlain();

private:
    bool start(ServerFixture::Mode mode = ServerFixture::Mode::plain);

    MemoryPreferences m_approvalPreferences;
    std::unique_ptr<PeerApprovals> m_approvals;
    std::unique_ptr<ServerFixture> m_fixture;
};

void HostileLanTest::init()
{
    m_approvals = std::make_unique<PeerApprovals>(m_approvalPreferences);
    // The phone was approved before; nobody else was.
    QVERIFY(m_approvals->approve(phoneAddress));
}

void HostileLanTest::cleanup()
{
    m_fixture.reset();
    m_approvals.reset();
    m_approvalPreferences.remove(ApprovedPeers::key);
}

bool HostileLanTest::start(ServerFixture::Mode mode)
{
    m_fixture = std::make_unique<ServerFixture>(mode);
    // Far longer than any test: nothing is dropped for taking too long.
    m_fixture->server.setHandshakeTimeout(10min);
    m_fixture->server.setPeerApprovals(m_approvals.get());
    return m_fixture->start();
}

void HostileLanTest::waitingDevicesNeverTakeThePhonesPlaces_data()
{
    QTest::addColumn<int>("addresses");
    QTest::addColumn<int>("perAddress");
    QTest::addColumn<int>("stillWaiting");

    // Found by an attack: 16 connections from one address kept the phone out with 1013.
    QTest::newRow("16 from one address") << 1 << 16 << WebSocketOptions::maxPendingPerAddress;
    QTest::newRow("2 each from 10 addresses") << 10 << 2 << WebSocketOptions::maxPendingInTotal;
    QTest::newRow("1 each from 20 addresses") << 20 << 1 << WebSocketOptions::maxPendingInTotal;
}

void HostileLanTest::waitingDevicesNeverTakeThePhonesPlaces()
{
    QFETCH(int, addresses);
    QFETCH(int, perAddress);
    QFETCH(int, stillWaiting);
    QVERIFY(start());
    ServerFixture &f = *m_fixture;

    std::vector<std::unique_ptr<LanDevice>> devices;
    for (int i = 0; i < addresses; ++i) {
        devices.push_back(std::make_unique<LanDevice>(f.url(), loopback(2 + i), perAddress,
                                                      QStringList{"hold"}));
        LanDevice &device = *devices.back();
        QVERIFY(device.waitFor([&] { return device.count("open ") == perAddress; }));
    }
    const auto waiting = [&] {
        qsizetype open = 0;
        for (const auto &device : devices)
            open += device->openNow();
        return open;
    };
    // The oldest made way, told to try again later.
    QTRY_COMPARE_WITH_TIMEOUT(waiting(), qsizetype(stillWaiting), 30'000);
    for (const auto &device : devices) {
        for (int code : device->closeCodes())
            QCOMPARE(code, 1013);
    }
    // The newest of the last address are the ones still waiting.
    const LanDevice &last = *devices.back();
    QCOMPARE(last.count(QString("closed %1 ").arg(perAddress - 1)), 0);

    // The phone gets in at once, and is heard.
    Phone phone(f.url());
    QVERIFY(phone.waitConnected());
    QVERIFY(phone.roundTrip());
    QTRY_COMPARE(f.server.connectionCount(), 1);
    QTRY_VERIFY(f.store.wsConnected());
    QVERIFY(phone.closeCodes.isEmpty());
    QCOMPARE(waiting(), qsizetype(stillWaiting));
}

void HostileLanTest::approvedDeviceAlwaysGetsAHandshakePlace_data()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("tls") << true;
}

// Found by an attack: 16 addresses with 4 idle sockets each held every handshake place.
void HostileLanTest::approvedDeviceAlwaysGetsAHandshakePlace()
{
    QFETCH(bool, tls);
    LogCapture log;
    QVERIFY(start(tls ? ServerFixture::Mode::tls : ServerFixture::Mode::plain));
    ServerFixture &f = *m_fixture;

    std::vector<std::unique_ptr<QTcpSocket>> idle;
    const auto connectFrom = [&](const QString &source) {
        auto socket = std::make_unique<QTcpSocket>();
        if (!socket->bind(QHostAddress(source)))
            return false;
        socket->connectToHost(QHostAddress::LocalHost, f.server.listeningPort());
        if (!socket->waitForConnected(20'000))
            return false;
        idle.push_back(std::move(socket));
        return true;
    };
    const int addresses = HandshakeGate::maxInTotal / HandshakeGate::maxPerAddress;
    for (int a = 0; a < addresses; ++a) {
        for (int i = 0; i < HandshakeGate::maxPerAddress; ++i)
            QVERIFY(connectFrom(loopback(2 + a)));
    }
    const auto open = [&idle] {
        return std::count_if(idle.cbegin(), idle.cend(), [](const auto &socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        });
    };
    // Every place is taken: one more stranger is sent away.
    QVERIFY(connectFrom(loopback(200)));
    QTRY_VERIFY(idle.back()->state() != QAbstractSocket::ConnectedState);
    idle.pop_back();
    QCOMPARE(open(), HandshakeGate::maxInTotal);

    // The approved phone still gets in: the oldest stranger's socket makes way.
    Phone phone(f.url());
    QVERIFY(phone.waitConnected());
    QVERIFY(phone.roundTrip());
    QTRY_COMPARE(f.server.connectionCount(), 1);
    QTRY_COMPARE(open(), HandshakeGate::maxInTotal - 1);
    QVERIFY(idle.front()->state() != QAbstractSocket::ConnectedState);
    QCOMPARE(log.linesStartingWith("Dropping a connection from 127.0.0.2 still in its "
                                   "handshake")
                 .size(),
             1);
}

void HostileLanTest::memoryStaysBounded_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("action");
    // How the device sees its end: empty, it stays open; {-1}, it never learns (it does not
    // read), the desktop's side tells.
    QTest::addColumn<QList<int>>("closeCodes");
    QTest::addColumn<QString>("logged");

    const QString stranger = loopback(2);
    // Found by an attack: 15 waiting devices each holding an unfinished 32 MiB message. It is
    // still sending when the close comes, so it may see the close frame or only the reset.
    QTest::newRow("waiting, unfinished 32 MiB")
        << stranger << QStringList{"unfinished", QString::number(32 * 1024 * 1024)}
        << QList<int>{1009, 1006} << "Receive error: ";
    QTest::newRow("waiting, one message over 64 KiB")
        << stranger << QStringList{"send", QString::number(64 * 1024 + 1)} << QList<int>{1009}
        << "Receive error: ";
    // A waiting device has no business sending more than a phone's backlog.
    QTest::newRow("waiting, streams more than 2 MiB")
        << stranger << QStringList{"sendmany", QString::number(60 * 1024), "40"}
        << QList<int>{1013, 1006}
        << "Closing the connection from 127.0.0.2:";
    // The phone may still send its screenshots.
    QTest::newRow("approved, 1 MiB")
        << phoneAddress << QStringList{"send", QString::number(1024 * 1024)} << QList<int>{}
        << "Received message: notification_posted, id big";
    // Found by an attack: pings whose pongs are never read.
    QTest::newRow("waiting, ping flood not read")
        << stranger << QStringList{"pingflood", "1000000"} << QList<int>{-1}
        << "Closing the connection from 127.0.0.2:";
    QTest::newRow("waiting, ping flood not read, tls")
        << stranger << QStringList{"pingflood", "1000000"} << QList<int>{-1}
        << "Closing the connection from 127.0.0.2:";
    // The phone that stops reading while the desktop sends.
    QTest::newRow("approved, not reading what is sent")
        << phoneAddress << QStringList{"deaf"} << QList<int>{-1}
        << "Closing the connection from 127.0.0.1:";
}

void HostileLanTest::memoryStaysBounded()
{
    QFETCH(QString, source);
    QFETCH(QStringList, action);
    QFETCH(QList<int>, closeCodes);
    QFETCH(QString, logged);

    LogCapture log;
    m_fixture = std::make_unique<ServerFixture>(QString(QTest::currentDataTag()).endsWith("tls")
                                                    ? ServerFixture::Mode::tls
                                                    : ServerFixture::Mode::plain);
    m_fixture->server.setHandshakeTimeout(10min);
    m_fixture->server.setMaxUnsentBytes(256 * 1024);
    m_fixture->server.setPeerApprovals(m_approvals.get());
    QVERIFY(m_fixture->start());
    ServerFixture &f = *m_fixture;

    LanDevice device(f.url(), source, 1, action);
    QVERIFY(device.waitFor([&] { return device.count("open ") == 1; }));
    if (action.first() == "deaf") {
        QTRY_COMPARE(f.server.connectionCount(), 1);
        // The desktop has much to say; nobody takes it.
        const QString reply(60 * 1024, 'r');
        for (int i = 0; i < 400 && f.server.connectionCount() > 0; ++i) {
            f.server.send(OutgoingMessage{"execute_action", "n1", "a1", reply});
            QTest::qWait(i % 20 == 0 ? 5 : 0);
        }
    }
    if (closeCodes.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(log.linesStartingWith(logged).size() == 1, 30'000);
        QCOMPARE(device.count("closed "), 0);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!log.linesStartingWith(logged).isEmpty(), 60'000);
    QTRY_COMPARE(f.server.connectionCount(), 0);
    if (closeCodes != QList<int>{-1}) {
        QVERIFY(device.waitFor([&] { return device.count("closed ") == 1; }, 60'000));
        QVERIFY2(closeCodes.contains(device.closeCodes().value(0)),
                 qPrintable(device.lines("closed ").join(' ')));
    }
    // Nothing it sent while it waited reached the store.
    if (source != phoneAddress)
        QVERIFY(f.store.notifications().isEmpty());
}

void HostileLanTest::webPagesAreRefusedAndNoCorsHeaderIsSent_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QByteArray>("origin"); // empty: no Origin header
    QTest::addColumn<QByteArray>("status");

    for (const bool tls : {false, true}) {
        const char *mode = tls ? "tls" : "plain";
        QTest::addRow("phone, %s", mode) << tls << QByteArray() << QByteArray("101");
        // Found by an attack: a page's Origin was accepted and echoed back.
        QTest::addRow("web page, %s", mode)
            << tls << QByteArray("http://192.168.1.66") << QByteArray("403");
        QTest::addRow("sandboxed page, %s", mode) << tls << QByteArray("null")
                                                  << QByteArray("403");
    }
}

void HostileLanTest::webPagesAreRefusedAndNoCorsHeaderIsSent()
{
    QFETCH(bool, tls);
    QFETCH(QByteArray, origin);
    QFETCH(QByteArray, status);

    QVERIFY(start(tls ? ServerFixture::Mode::tls : ServerFixture::Mode::plain));
    ServerFixture &f = *m_fixture;

    QSslSocket socket;
    connect(&socket, &QSslSocket::sslErrors, &socket, [&] { socket.ignoreSslErrors(); });
    if (tls) {
        socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), f.server.listeningPort());
        QVERIFY(socket.waitForEncrypted(20'000));
    } else {
        socket.connectToHost(QHostAddress::LocalHost, f.server.listeningPort());
        QVERIFY(socket.waitForConnected(20'000));
    }
    QByteArray request = "GET / HTTP/1.1\r\n"
                         "Host: 127.0.0.1\r\n"
                         "Upgrade: websocket\r\n"
                         "Connection: Upgrade\r\n"
                         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                         "Sec-WebSocket-Version: 13\r\n";
    if (!origin.isEmpty())
        request += "Origin: " + origin + "\r\n";
    request += "\r\n";
    socket.write(request);

    QByteArray response;
    QVERIFY(QTest::qWaitFor(
        [&] {
            response += socket.readAll();
            return response.contains("\r\n\r\n")
                   || socket.state() != QAbstractSocket::ConnectedState;
        },
        20'000));
    const QByteArray head = response.left(response.indexOf("\r\n\r\n"));
    QVERIFY2(head.startsWith("HTTP/1.1 " + status), head.constData());
    QVERIFY2(!head.toLower().contains("access-control-"), head.constData());
    if (status == "101") {
        QVERIFY2(head.contains("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo="),
                 head.constData());
        QTRY_COMPARE(f.server.connectionCount(), 1);
    } else {
        // Nothing of it reached the link: no connection, no request to the user.
        QTRY_VERIFY(socket.state() != QAbstractSocket::ConnectedState);
        QCOMPARE(f.server.connectionCount(), 0);
        QVERIFY(m_approvals->pendingPeers().isEmpty());
    }
}

void HostileLanTest::logStaysShortAndPlain_data()
{
    QTest::addColumn<QString>("attack");
    // Found by an attack: every message of a waiting device was logged (616 MiB in 15 s).
    QTest::newRow("waiting device talks") << "talk";
    // A device that connects again and again.
    QTest::newRow("reconnecting in a loop") << "reconnect";
    // Found by an attack: the close reason reached the log raw.
    QTest::newRow("close reason with terminal escapes") << "close";
}

void HostileLanTest::logStaysShortAndPlain()
{
    QFETCH(QString, attack);
    LogCapture log;
    QVERIFY(start());
    ServerFixture &f = *m_fixture;

    if (attack == "talk") {
        QWebSocket stranger;
        // It is 127.0.0.1 for once: it is not approved in this case.
        QVERIFY(m_approvals->forget(phoneAddress));
        QStringList answers;
        connect(&stranger, &QWebSocket::textMessageReceived, &stranger,
                [&](const QString &text) { answers.append(text); });
        stranger.open(f.url());
        QTRY_VERIFY(stranger.state() == QAbstractSocket::ConnectedState);
        qsizetype bytes = 0;
        for (int i = 0; i < 300; ++i) {
            const QString text =
                QStringLiteral(R"({"type":"notification_posted","id":"n%1","appName":"Bank",)"
                               R"("appPackage":"b","title":"Code","text":"secret 4711",)"
                               R"("timestamp":1})")
                    .arg(i);
            bytes += text.size();
            stranger.sendTextMessage(text);
        }
        const QString ping = QStringLiteral(R"({"type":"ping"})");
        bytes += ping.size();
        stranger.sendTextMessage(ping);
        QTRY_COMPARE(answers, QStringList{pong});
        stranger.close();
        QTRY_VERIFY(!log.linesStartingWith("Connection from 127.0.0.1:").isEmpty());
        const QStringList ended = log.linesStartingWith("Connection from 127.0.0.1:");
        QCOMPARE(ended.size(), 1);
        QVERIFY2(ended.first().endsWith(QString("ended without approval: 301 messages (%1 bytes) "
                                                "received, 1 pings answered")
                                            .arg(bytes)),
                 qPrintable(ended.first()));
        QVERIFY(log.linesStartingWith("Received message: ").isEmpty());
        // Nothing of what it said: one line when it came, one when it left, one about the
        // messages it could not keep.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains("secret"), qPrintable(line));
        QVERIFY2(log.lines().size() < 12, qPrintable(log.lines().join('\n')));
    } else if (attack == "reconnect") {
        for (int round = 0; round < 4; ++round) {
            LanDevice device(f.url(), loopback(2), 10, {"hold"});
            QVERIFY(device.waitFor([&] { return device.count("open ") == 10; }));
        }
        QTRY_COMPARE(m_approvals->pendingPeers(), QStringList{});
        // Forty connections, a handful of lines.
        qsizetype about = 0;
        for (const QString &line : log.lines()) {
            // The approvals' own line about each new request is not the link's.
            if (!line.startsWith("A device at "))
                about += line.contains("127.0.0.2") ? 1 : 0;
        }
        QVERIFY2(about <= WebSocketOptions::untrustedLogBurst,
                 qPrintable(log.lines().join('\n')));
    } else if (attack == "close") {
        LanDevice device(f.url(), phoneAddress, 1,
                         {"close", "1002", "\\e[2J\\e]0;owned\\a\\nFAKE: Device approved %2"});
        QVERIFY(device.waitFor([&] { return device.count("closed ") == 1; }));
        QTRY_VERIFY(!log.linesStartingWith("Receive error: ").isEmpty());
        const QString line = log.linesStartingWith("Receive error: ").first();
        QCOMPARE(line,
                 QString(R"(Receive error: \u001b[2J\u001b]0;owned\a\nFAKE: Device approved %2 )"
                         "(close code 1002)"));
        QVERIFY(log.linesStartingWith("FAKE").isEmpty());
    }
}

QTEST_GUILESS_MAIN(HostileLanTest)
#include "tst_hostile_lan.moc"
