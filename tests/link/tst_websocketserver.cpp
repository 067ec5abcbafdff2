// The server with Qt's own WebSocket client, on loopback.
#include "ServerFixture.h"

#include "link/WebSocketServerDelegate.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtEndian>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// One phone: a client socket and every text it received.
struct Phone
{
    // Every text message received, in arrival order.
    QStringList received;
    // One entry per disconnected signal; waitClosed waits for the first.
    QList<QWebSocketProtocol::CloseCode> closeCodes;
    // Last: its destructor still reports the disconnection to the members above.
    QWebSocket socket;

    // The lambdas use the socket as their context, so they are dropped together with it. open()
    // only starts connecting; waitConnected waits for the result.
    explicit Phone(const QUrl &url)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyNone); // self-signed
        socket.setSslConfiguration(tls);
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString &text) { received.append(text); });
        QObject::connect(&socket, &QWebSocket::disconnected, &socket,
                         [this] { closeCodes.append(socket.closeCode()); });
        socket.open(url);
    }

    // Spins the event loop for up to 20 s until the socket reports it is connected.
    bool waitConnected()
    {
        return QTest::qWaitFor(
            [this] { return socket.state() == QAbstractSocket::ConnectedState; }, 20'000);
    }
    bool waitClosed()
    {
        return QTest::qWaitFor([this] { return !closeCodes.isEmpty(); }, 20'000);
    }
    // A round trip through the server: every frame sent before has been handled there.
    bool roundTrip()
    {
        // Counts first, then sends a ping. The newest message must be the pong; any other message
        // arriving in between makes the round trip fail.
        const qsizetype before = received.size();
        socket.sendTextMessage(QStringLiteral(R"({"type":"ping"})"));
        return QTest::qWaitFor([&] { return received.size() > before; }, 20'000)
               && received.last() == QStringLiteral(R"({"type":"pong"})");
    }
};

ServerFixture::Mode modeOf(bool tls)
{
    return tls ? ServerFixture::Mode::tls : ServerFixture::Mode::plain;
}

// Opens a WebSocket by hand and returns the status code of the close frame that comes back
// at once, or -1. (Qt's client takes codes it does not know for a protocol error.)
int closeCodeOfRawUpgrade(quint16 port, QTcpSocket &socket)
{
    // A plain TCP socket, so the frames arrive unparsed and can be read byte by byte.
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(20'000))
        return -1;
    // A minimal upgrade request with a fixed key, since the accept value sent back is not checked.
    socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                 "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                 "Sec-WebSocket-Version: 13\r\n\r\n");
    QByteArray received;
    const bool complete = QTest::qWaitFor(
        [&] {
            received += socket.readAll();
            const qsizetype end = received.indexOf("\r\n\r\n");
            // Four bytes past the blank line: two frame header bytes and two status bytes. If the
            // headers end at index 120, that means 128 bytes.
            return end >= 0 && received.size() >= end + 4 + 4;
        },
        20'000);
    if (!complete || !received.startsWith("HTTP/1.1 101"))
        return -1;
    const QByteArray frame = received.mid(received.indexOf("\r\n\r\n") + 4);
    // FIN with the close opcode, an unmasked payload, then the status code.
    if (quint8(frame.at(0)) != 0x88 || (quint8(frame.at(1)) & 0x80) != 0)
        return -1;
    // The status code is the first two payload bytes, big-endian, read from bytes 2 and 3 of the
    // frame.
    return qFromBigEndian<quint16>(frame.constData() + 2);
}

// Ignores notifications and records each screenshot with its file name, in arrival order.
class ScreenshotDelegate final : public WebSocketServerDelegate
{
public:
    void didReceiveNotification(const PhoneNotification &) override {}
    void didRemoveNotification(const QString &) override {}
    void didReceiveScreenshot(const QByteArray &imageData, const QString &fileName) override
    {
        screenshots.append({imageData, fileName});
    }
    QList<std::pair<QByteArray, QString>> screenshots;
};

} // namespace

class WebSocketServerTest : public QObject
{
    Q_OBJECT

private slots:
    void startAnnounceAndStop_data();
    void startAnnounceAndStop();
    void nothingAnnouncedWithoutFactory();
    void publishedOnlyOnceConfirmed();
    void twoPhones();
    void staleConnections_data();
    void staleConnections();
    void emptyMessagesDoNotCountAsTraffic();
    void nonAsciiMessageLoggedAndStoredIntact();
    void portInUse();
    void handshakeTimeout_data();
    void handshakeTimeout();
    void deviceIdentifier_data();
    void deviceIdentifier();
    void connectionsAreCapped();
    void everyEndIsCountedOnce();
    void largeScreenshotArrivesWholeAndIsLoggedShort_data();
    void largeScreenshotArrivesWholeAndIsLoggedShort();
    void idleSocketsFromOneAddressDoNotLockOthersOut_data();
    void idleSocketsFromOneAddressDoNotLockOthersOut();
};

void WebSocketServerTest::startAnnounceAndStop_data()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("tls") << true;
}

void WebSocketServerTest::startAnnounceAndStop()
{
    QFETCH(bool, tls);
    LogCapture log;
    ServerFixture f(modeOf(tls));
    QVERIFY(f.start());

    const quint16 port = f.server.listeningPort();
    // Start stores the device id under "pelornDeviceId"; it must not be empty.
    const QString id = f.preferences.text("pelornDeviceId").value_or(QString());
    QVERIFY(!id.isEmpty());
    QString name = computerDisplayName();
    if (name.isEmpty())
        name = "Pelorn Computer";
    QStringList startLines = log.lines();
    // Lines from making the identity depend on whether openssl can run and a bundle already
    // exists. Only the fixed lines are compared.
    startLines.removeIf([](const QString &line) {
        return line.startsWith("Process failed: ") || line.startsWith("Failed to generate ")
               || line.startsWith("Self-signed TLS certificate generated at ");
    });
    // The TLS outcome, then the announcement, then the listening port, in that order.
    QCOMPARE(startLines,
             (QStringList{
                 tls ? "TLS configured with self-signed certificate"
                     : "Warning: Could not create TLS identity, falling back to plain TCP",
                 "Bonjour service published: _pelornws._tcp name=" + name + " id=" + id,
                 QString("WebSocket server listening on port %1").arg(port)
                     + (tls ? " (TLS)" : ""),
             }));
    {
        // The fake announcer's record is read under its mutex.
        QMutexLocker lock(&f.announced->mutex);
        QCOMPARE(f.announced->thread, QString("com.pelorn.websocket"));
        QCOMPARE(f.announced->name, name);
        QCOMPARE(f.announced->type, QString("_pelornws._tcp"));
        QCOMPARE(f.announced->port, port);
        // TXT record holding the device id and the version "1".
        const ServiceAnnouncer::TxtRecord txt = {{"id", id.toUtf8()}, {"v", "1"}};
        QCOMPARE(f.announced->txt, txt);
    }

    Phone phone(f.url());
    QVERIFY(phone.waitConnected());
    // A plain connection has no peer certificate; a TLS one carries the self-signed one.
    QCOMPARE(phone.socket.sslConfiguration().peerCertificate().isNull(), !tls);
    if (tls) {
        QCOMPARE(phone.socket.sslConfiguration().peerCertificate().subjectInfo(
                     QSslCertificate::CommonName),
                 QStringList{"Pelorn Local"});
    }
    // The store learns of the connection asynchronously, so this check retries until it passes.
    QTRY_VERIFY(f.store.wsConnected());
    QCOMPARE(f.store.isServerEncrypted(), tls);

    // The list is already empty when the flags drop, before the sockets report their end.
    int connectionsWhenFlagDropped = -1;
    connect(&f.store, &NotificationStore::isServerListeningChanged, this, [&] {
        if (!f.store.isServerListening())
            connectionsWhenFlagDropped = f.server.connectionCount();
    });
    log.clear();
    f.server.stop();
    QVERIFY(phone.waitClosed());
    // Stop closes each phone with the normal close code, 1000.
    QCOMPARE(phone.closeCodes, {QWebSocketProtocol::CloseCodeNormal});
    QTRY_COMPARE(connectionsWhenFlagDropped, 0);
    QVERIFY(!f.store.isServerListening());
    QVERIFY(!f.store.isServerEncrypted());
    QVERIFY(!f.store.wsConnected());
    QCOMPARE(f.server.listeningPort(), 0);
    QTRY_VERIFY(log.contains("Connection cancelled"));
    // Stopping withdraws the announcement exactly once.
    QCOMPARE(f.announced->withdrawals, 1);

    // Nobody listens any more; sending and stopping again are harmless.
    Phone late(f.url());
    QTRY_VERIFY(late.socket.state() == QAbstractSocket::UnconnectedState);
    // Neither call may fail or crash once the server is stopped.
    f.server.send(OutgoingMessage{"find_phone", {}, {}, {}});
    f.server.stop();
}

void WebSocketServerTest::nothingAnnouncedWithoutFactory()
{
    LogCapture log;
    ServerFixture f;
    // An empty factory: start goes on without announcing anything.
    f.server.setAnnouncerFactory({});
    QVERIFY(f.start());
    QVERIFY(log.linesStartingWith("Bonjour service published: ").isEmpty());
    QVERIFY(f.announced->type.isEmpty());
}

void WebSocketServerTest::publishedOnlyOnceConfirmed()
{
    // As without a DNS-SD daemon: the service is asked for and never confirmed.
    LogCapture log;
    ServerFixture f;
    // The fake records the request but never confirms it.
    f.announced->confirms = false;
    QVERIFY(f.start());
    // Waiting for the listening line gives the announcement time to go out before checking it is
    // unlogged.
    QTRY_VERIFY(!log.linesStartingWith("WebSocket server listening on port ").isEmpty());
    {
        QMutexLocker lock(&f.announced->mutex);
        QCOMPARE(f.announced->type, QString("_pelornws._tcp"));
    }
    QVERIFY(log.linesStartingWith("Bonjour service published: ").isEmpty());
}

void WebSocketServerTest::twoPhones()
{
    LogCapture log;
    ServerFixture f(ServerFixture::Mode::tls);
    QVERIFY(f.start());

    Phone first(f.url());
    QVERIFY(first.waitConnected());
    Phone second(f.url());
    QVERIFY(second.waitConnected());
    QTRY_COMPARE(f.server.connectionCount(), 2);
    QVERIFY(f.server.hasConnections());
    QTRY_COMPARE(f.store.activeTransport(), PhoneTransport::websocket);
    // The server logs each connection with the phone's local port, in the order they connected.
    QCOMPARE(log.linesStartingWith("New connection from: "),
             (QStringList{
                 QString("New connection from: 127.0.0.1:%1").arg(first.socket.localPort()),
                 QString("New connection from: 127.0.0.1:%1").arg(second.socket.localPort()),
             }));
    QCOMPARE(log.lines().count("Connection ready, starting to receive messages"), 2);

    f.server.send(OutgoingMessage{"dismiss", "a/b", {}, {}});
    f.server.send(OutgoingMessage{"find_phone", {}, {}, {}});
    // Both messages reach every phone in order, and the slash in the id arrives escaped as \/.
    const QStringList expected = {R"({"type":"dismiss","id":"a\/b"})", R"({"type":"find_phone"})"};
    QTRY_COMPARE(first.received, expected);
    QTRY_COMPARE(second.received, expected);

    const QString posted = R"({"type":"notification_posted","id":"n1","appName":"Chat",)"
                           R"("appPackage":"org.chat","title":"Ann","text":"Hi",)"
                           R"("timestamp":1500})";
    second.socket.sendTextMessage(posted);
    QTRY_COMPARE(f.store.notifications().size(), 1);
    // 1500 ms on the wire is stored as 1.5 s.
    QCOMPARE(f.store.notifications().first().timestamp, 1.5);
    // By type, id and size: what the notification says stays out of the log.
    QVERIFY(log.contains(QString("Received message: notification_posted, id n1, %1 bytes")
                             .arg(posted.toUtf8().size())));

    // The store's flag follows the last connection, not the first.
    first.socket.close();
    QVERIFY(first.waitClosed());
    QTRY_COMPARE(f.server.connectionCount(), 1);
    QVERIFY(second.roundTrip());
    QVERIFY(f.store.wsConnected());
    second.socket.close();
    QVERIFY(second.waitClosed());
    QTRY_VERIFY(!f.store.wsConnected());
    QCOMPARE(f.server.connectionCount(), 0);
    QCOMPARE(log.lines().count("Connection cancelled"), 2);
    QVERIFY(log.linesStartingWith("Connection failed: ").isEmpty());
}

void WebSocketServerTest::staleConnections_data()
{
    // How far the manual clock is moved forward after the connection opens.
    QTest::addColumn<std::chrono::nanoseconds>("idle");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<QString>("expectedLine"); // empty: the connection stays

    // Idle time equal to the threshold keeps the connection: only idle time strictly longer closes
    // it.
    QTest::newRow("idle exactly the threshold") << std::chrono::nanoseconds(10s) << 10.0
                                                << QString();
    QTest::newRow("idle a moment longer")
        << std::chrono::nanoseconds(10s + 1ms) << 10.0
        << "Closing stale WS (idle > 10s) — BLE central subscribed";
    // 3 s is more than 2.9, so the connection closes, but the log shows the threshold cut to whole
    // seconds as 2s.
    QTest::newRow("fraction of the threshold cut off")
        << std::chrono::nanoseconds(3s) << 2.9
        << "Closing stale WS (idle > 2s) — BLE central subscribed";
}

void WebSocketServerTest::staleConnections()
{
    QFETCH(std::chrono::nanoseconds, idle);
    QFETCH(double, threshold);
    QFETCH(QString, expectedLine);

    LogCapture log;
    ServerFixture f;
    ManualClock clock;
    // Set before start, so the connection's last activity is stamped with this clock.
    f.server.setClock(clock.function());
    QVERIFY(f.start());
    Phone phone(f.url());
    QVERIFY(phone.waitConnected());
    QTRY_COMPARE(f.server.connectionCount(), 1);

    clock.advance(idle);
    f.server.closeStaleConnections(threshold);
    if (expectedLine.isEmpty()) {
        // The round trip proves the connection still works.
        QVERIFY(phone.roundTrip());
        QVERIFY(log.linesStartingWith("Closing stale WS").isEmpty());
        QCOMPARE(f.server.connectionCount(), 1);
        return;
    }
    QVERIFY(phone.waitClosed());
    QCOMPARE(phone.closeCodes, {QWebSocketProtocol::CloseCodeNormal});
    QCOMPARE(log.linesStartingWith("Closing stale WS"), QStringList{expectedLine});
    QTRY_VERIFY(log.contains("Connection cancelled"));
    QTRY_VERIFY(!f.store.wsConnected());
    QCOMPARE(f.server.connectionCount(), 0);
}

void WebSocketServerTest::emptyMessagesDoNotCountAsTraffic()
{
    LogCapture log;
    ServerFixture f;
    ManualClock clock;
    f.server.setClock(clock.function());
    QVERIFY(f.start());
    Phone silent(f.url());
    QVERIFY(silent.waitConnected());
    Phone talking(f.url());
    QVERIFY(talking.waitConnected());

    // Both phones are now 11 s idle by the manual clock.
    clock.advance(11s);
    silent.socket.sendTextMessage(QString());
    silent.socket.sendBinaryMessage(QByteArray());
    // The protocol's own ping is answered by the server once it has read the frames above.
    bool ponged = false;
    connect(&silent.socket, &QWebSocket::pong, this, [&] { ponged = true; });
    // Frames are handled in order, so once the pong is back the empty frames have already been
    // read.
    silent.socket.ping();
    QTRY_VERIFY(ponged);
    // Only this real message makes the talking phone active again at the advanced time.
    QVERIFY(talking.roundTrip());

    // Only the silent phone is more than 10 s idle, so it alone is closed.
    f.server.closeStaleConnections(10);
    QVERIFY(silent.waitClosed());
    QVERIFY(talking.roundTrip());
    QTRY_COMPARE(f.server.connectionCount(), 1);
    QCOMPARE(log.linesStartingWith("Closing stale WS").size(), 1);
    // The two pings from the talking phone's round trips; the empty messages are not logged.
    QCOMPARE(log.linesStartingWith("Received message: ").size(), 2);
}

void WebSocketServerTest::nonAsciiMessageLoggedAndStoredIntact()
{
    LogCapture log;
    ServerFixture f;
    QVERIFY(f.start());
    Phone phone(f.url());
    QVERIFY(phone.waitConnected());

    // Two-, three- and four-byte UTF-8 sequences, a combining mark and an escaped quote.
    const QString title = QStringLiteral("Zo\u00eb \u20ac \U0001F4F1 e\u0301 \"q\"");
    const auto posted = [&](const QString &id) {
        return QStringLiteral(R"({"type":"notification_posted","id":"%1","appName":"Chat",)"
                              R"("appPackage":"org.chat","title":"%2","text":"t",)"
                              R"("timestamp":1500})")
            .arg(id, QString(title).replace(u'"', QStringLiteral("\\\"")));
    };
    phone.socket.sendTextMessage(posted("text"));
    phone.socket.sendBinaryMessage(posted("binary").toUtf8());
    QTRY_COMPARE(f.store.notifications().size(), 2);
    for (const PhoneNotification &n : f.store.notifications())
        QCOMPARE(n.title, title);
    const qsizetype size = posted("text").toUtf8().size();
    // The binary message's id "binary" is two characters longer than "text", so its size is size +
    // 2.
    QCOMPARE(log.linesStartingWith("Received message: "),
             (QStringList{QString("Received message: notification_posted, id text, %1 bytes")
                              .arg(size),
                          QString("Received message: notification_posted, id binary, %1 bytes")
                              .arg(size + 2)}));
    // The title's text itself never reaches the log.
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(QStringLiteral("Zo\u00eb")), qPrintable(line));
}

void WebSocketServerTest::portInUse()
{
    QTcpServer occupant;
    // Takes a free port on every address, so the server cannot bind it.
    QVERIFY(occupant.listen(QHostAddress::Any));

    LogCapture log;
    ServerFixture f;
    f.server.setPort(occupant.serverPort());
    // Started directly, without the fixture's start.
    f.server.start(&f.store);
    QTRY_COMPARE(log.linesStartingWith("Failed to start listener: ").size(), 1);
    // The error line carries a reason after its prefix.
    QVERIFY(log.linesStartingWith("Failed to start listener: ").first().size()
            > QString("Failed to start listener: ").size());
    QVERIFY(log.linesStartingWith("Bonjour service published: ").isEmpty());
    QVERIFY(log.linesStartingWith("WebSocket server listening").isEmpty());
    QCOMPARE(f.server.listeningPort(), 0);
    QVERIFY(!f.store.isServerListening());

    // Send, stale check and stop on a server that never listened must all do nothing harmful.
    f.server.send(OutgoingMessage{"find_phone", {}, {}, {}});
    f.server.closeStaleConnections(0);
    f.server.stop();
    QTRY_VERIFY(!f.store.isServerListening());
}

void WebSocketServerTest::handshakeTimeout_data()
{
    startAnnounceAndStop_data();
}

// A socket that connects and never sends a byte is dropped within the 200 ms handshake timeout,
// for plain and TLS alike. It is never counted or logged as a connection.
void WebSocketServerTest::handshakeTimeout()
{
    QFETCH(bool, tls);
    LogCapture log;
    ServerFixture f(modeOf(tls));
    f.server.setHandshakeTimeout(200ms);
    QVERIFY(f.start());

    // Connects and then says nothing at all.
    QTcpSocket mute;
    mute.connectToHost(QHostAddress::LocalHost, f.server.listeningPort());
    QVERIFY(mute.waitForConnected(20'000));
    QTRY_COMPARE_WITH_TIMEOUT(mute.state(), QAbstractSocket::UnconnectedState, 5000);
    QVERIFY(log.linesStartingWith("New connection from: ").isEmpty());
    QCOMPARE(f.server.connectionCount(), 0);
}

void WebSocketServerTest::deviceIdentifier_data()
{
    QTest::addColumn<bool>("hasStored");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("kept");
    // Absent, or stored as empty text: a new identifier is made and saved.
    QTest::newRow("absent") << false << QString() << false;
    QTest::newRow("empty text") << true << QString() << false;
    QTest::newRow("present") << true << "5B1F0C2A-0000-4000-8000-00000000CAFE" << true;
}

void WebSocketServerTest::deviceIdentifier()
{
    QFETCH(bool, hasStored);
    QFETCH(QString, stored);
    QFETCH(bool, kept);

    MemoryPreferences preferences;
    if (hasStored)
        preferences.setText("pelornDeviceId", stored);
    const QString id = DeviceIdentifier::read(preferences);
    if (kept) {
        QCOMPARE(id, stored);
    } else {
        // Uppercase hexadecimal in the 8-4-4-4-12 form.
        static const QRegularExpression uuid(
            "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        QVERIFY2(uuid.match(id).hasMatch(), qPrintable(id));
        // A newly made identifier is written back, so later reads return it.
        QCOMPARE(preferences.text("pelornDeviceId"), std::optional<QString>(id));
    }
    // Stable from then on.
    QCOMPARE(DeviceIdentifier::read(preferences), id);
}

void WebSocketServerTest::connectionsAreCapped()
{
    LogCapture log;
    ServerFixture f;
    QVERIFY(f.start());
    std::vector<std::unique_ptr<Phone>> phones;
    // Fills every place up to the cap, which the count below expects to be 16.
    for (int i = 0; i < WebSocketOptions::maxConnections; ++i) {
        phones.push_back(std::make_unique<Phone>(f.url()));
        QVERIFY(phones.back()->waitConnected());
    }
    QTRY_COMPARE(f.server.connectionCount(), 16);

    // One more is told to try again later, and is not counted.
    QTcpSocket extra;
    // 1013 is the WebSocket close code asking the client to try again later.
    QCOMPARE(closeCodeOfRawUpgrade(f.server.listeningPort(), extra), 1013);
    // The refusal names the extra socket's port and the count of open connections.
    QTRY_VERIFY(log.contains(
        QString("Refusing connection from 127.0.0.1:%1: 16 connections are open")
            .arg(extra.localPort())));
    // abort drops the socket at once, without a close handshake.
    extra.abort();
    QCOMPARE(log.linesStartingWith("New connection from: ").size(), 16);
    // The refusal disturbed none of the 16 open connections.
    for (const auto &phone : phones)
        QVERIFY(phone->roundTrip());
    QCOMPARE(f.server.connectionCount(), 16);

    // A slot that frees up can be taken again.
    phones.front()->socket.close();
    QVERIFY(phones.front()->waitClosed());
    QTRY_COMPARE(f.server.connectionCount(), 15);
    Phone again(f.url());
    QVERIFY(again.waitConnected());
    QVERIFY(again.roundTrip());
    QCOMPARE(f.server.connectionCount(), 16);
}

// Connections that fail and connections that close, one after another: each end is reported
// and counted once, and the count comes back to zero.
void WebSocketServerTest::everyEndIsCountedOnce()
{
    LogCapture log;
    ServerFixture f;
    QVERIFY(f.start());
    constexpr int rounds = 12;
    for (int i = 0; i < rounds; ++i) {
        Phone phone(f.url());
        QVERIFY(phone.waitConnected());
        QVERIFY(phone.roundTrip());
        QCOMPARE(f.server.connectionCount(), 1);
        // Even rounds abort and odd rounds close: six of each across the twelve rounds.
        if (i % 2 == 0)
            phone.socket.abort(); // the server sees the connection fail
        else
            phone.socket.close();
        QTRY_COMPARE(f.server.connectionCount(), 0);
        QTRY_VERIFY(!f.store.wsConnected());
    }
    // The ends logged add up to exactly the rounds, so no end is reported twice or missed.
    QTRY_COMPARE(log.lines().count("Connection cancelled")
                     + log.linesStartingWith("Connection failed: ").size(),
                 rounds);
    // At least the six clean closes show up as "Connection cancelled"; an abort may be reported
    // either way.
    QVERIFY(log.lines().count("Connection cancelled") >= rounds / 2);
}

void WebSocketServerTest::largeScreenshotArrivesWholeAndIsLoggedShort_data()
{
    QTest::addColumn<quint64>("frameSize"); // 0: Qt's own (512 KiB)
    QTest::addColumn<QString>("fileName");
    // 0 keeps Qt's own frame size, so the 8 MiB of text is split across many frames.
    QTest::newRow("frames of 512 KiB") << quint64(0) << QString("big.png");
    // maxOutgoingFrameSize puts the whole message in a single frame.
    QTest::newRow("one frame") << QWebSocket::maxOutgoingFrameSize() << QString("big.png");
    // The text is converted a quarter of a MiB of characters at a time: this name puts the
    // two halves of an emoji on both sides of the first cut.
    const QString prefix = R"({"type":"screenshot","fileName":")";
    // The prefix is 33 characters, so 262110 n's bring the text to 262143 characters. The emoji's
    // first UTF-16 unit then ends the first 262144-character block, and its second unit starts the
    // next.
    QTest::newRow("a character across a cut")
        << quint64(0) << QString(256 * 1024 - prefix.size() - 1, 'n') + "\U0001F600.png";
}

// A phone screenshot is tens of MiB: it arrives whole, however it is framed, and its log line
// stays short.
void WebSocketServerTest::largeScreenshotArrivesWholeAndIsLoggedShort()
{
    QFETCH(quint64, frameSize);
    QFETCH(QString, fileName);
    LogCapture log;
    ServerFixture f;
    ScreenshotDelegate delegate;
    QVERIFY(f.start());
    // Set after start, so screenshots reach this delegate.
    f.server.dispatcher().setDelegate(&delegate);

    // 6 MiB of random bytes from a fixed seed, filled four bytes at a time; its base64 form is
    // about 8 MiB.
    QByteArray image(6 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(image.data()), image.size() / 4);
    const QString text = R"({"type":"screenshot","fileName":")" + fileName
                         + R"(","imageData":")" + QString::fromLatin1(image.toBase64()) + R"("})";
    Phone phone(f.url());
    // Set before the connection opens, so it applies to every frame sent.
    if (frameSize > 0)
        phone.socket.setOutgoingFrameSize(frameSize);
    QVERIFY(phone.waitConnected());
    phone.socket.sendTextMessage(text);
    // The pong comes after the screenshot has been handled.
    QVERIFY(phone.roundTrip());

    QTRY_COMPARE(delegate.screenshots.size(), 1);
    QCOMPARE(delegate.screenshots.first().second, fileName);
    // QVERIFY keeps a mismatch from printing megabytes of bytes in the failure message.
    QVERIFY(delegate.screenshots.first().first == image);
    const QStringList received = log.linesStartingWith("Received message: ");
    // The log gives only the type and the size in UTF-8 bytes, never the file name or the image.
    QCOMPARE(received.first(),
             QString("Received message: screenshot, %1 bytes").arg(text.toUtf8().size()));
}

void WebSocketServerTest::idleSocketsFromOneAddressDoNotLockOthersOut_data()
{
    startAnnounceAndStop_data();
}

// A device on the network opens socket after socket and never starts a handshake. It keeps a
// few places; the phone, from another address, still connects and is answered at once.
void WebSocketServerTest::idleSocketsFromOneAddressDoNotLockOthersOut()
{
    QFETCH(bool, tls);
    LogCapture log;
    ServerFixture f(modeOf(tls));
    // Far longer than the test: the idle sockets are never dropped for taking too long.
    f.server.setHandshakeTimeout(10min);
    QVERIFY(f.start());

    // A second loopback address, so the idle sockets come from a different source than the phone's
    // 127.0.0.1.
    const QHostAddress other(QStringLiteral("127.0.0.2"));
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    // 100 sockets that connect and never start a handshake.
    for (int i = 0; i < 100; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QVERIFY(socket->bind(other));
        socket->connectToHost(QHostAddress::LocalHost, f.server.listeningPort());
        QVERIFY(socket->waitForConnected(20'000));
        idle.push_back(std::move(socket));
    }
    // Beyond the first few, the server sends them away.
    const auto open = [&idle] {
        return std::count_if(idle.cbegin(), idle.cend(), [](const auto &socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        });
    };
    // Only four from that address stay open; the other 96 are closed by the server.
    QTRY_COMPARE(open(), 4);
    QVERIFY(log.contains("Refusing connection from 127.0.0.2: too many connections from "
                         "there still in their handshake"));

    Phone phone(f.url());
    QVERIFY(phone.waitConnected());
    QVERIFY(phone.roundTrip());
    // The phone counts once its handshake is done, while the four idle sockets do not.
    QCOMPARE(f.server.connectionCount(), 1);
    QCOMPARE(open(), 4);

    // Places are given back when sockets go: that address has its few again.
    const QString refused = "Refusing connection from 127.0.0.2: too many connections from "
                            "there still in their handshake";
    // 96 refusals, a few of them written: the rest are counted, not logged.
    const qsizetype refusals = log.lines().count(refused);
    // Of the 96 refusals, only the first untrustedLogBurst are written.
    QCOMPARE(refusals, qsizetype(WebSocketOptions::untrustedLogBurst));
    // Destroying the sockets closes all of them, which gives that address its four places back.
    idle.clear();
    QVERIFY(phone.roundTrip());
    for (int i = 0; i < 4; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QVERIFY(socket->bind(other));
        socket->connectToHost(QHostAddress::LocalHost, f.server.listeningPort());
        QVERIFY(socket->waitForConnected(20'000));
        idle.push_back(std::move(socket));
    }
    QVERIFY(phone.roundTrip());
    // Four new sockets from the same address are all kept.
    QCOMPARE(open(), 4);
    // No refusal line is added, since none of the four was refused.
    QCOMPARE(log.lines().count(refused), refusals);
}

QTEST_GUILESS_MAIN(WebSocketServerTest)
#include "tst_websocketserver.moc"
