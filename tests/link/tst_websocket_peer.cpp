// The server against a WebSocket client written by others (python3-websockets).
#include "ServerFixture.h"

#include <QProcess>

class WebSocketPeerTest : public QObject
{
    Q_OBJECT

private slots:
    void peer_data();
    void peer();
};

void WebSocketPeerTest::peer_data()
{
    // Scenario name passed to the Python client as its last argument.
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("tls");
    // Each of the four scenarios runs once without and once with TLS, with tags such as "binary
    // tls".
    for (const char *scenario : {"ping-and-broadcast", "binary", "close", "too-big"}) {
        QTest::addRow("%s plain", scenario) << QString::fromLatin1(scenario) << false;
        QTest::addRow("%s tls", scenario) << QString::fromLatin1(scenario) << true;
    }
}

void WebSocketPeerTest::peer()
{
    QFETCH(QString, scenario);
    QFETCH(bool, tls);

    LogCapture log;
    ServerFixture f(tls ? ServerFixture::Mode::tls : ServerFixture::Mode::plain);
    QVERIFY(f.start());

    QProcess phone;
    QByteArray output;
    // The store forgets the battery once the phone is gone: look while it is connected.
    std::optional<qint64> batteryWhileConnected;
    // Each complete line from the client is handled here. "SEND <text>" asks the server to send
    // text to the phone. The store's battery level is read at that moment, while the phone is
    // still connected.
    connect(&phone, &QProcess::readyReadStandardOutput, this, [&] {
        while (phone.canReadLine()) {
            const QByteArray line = phone.readLine().trimmed();
            output += line + '\n';
            if (line.startsWith("SEND ")) {
                batteryWhileConnected = f.store.batteryLevel();
                // mid(5) drops the "SEND " prefix; the other message fields are left empty.
                f.server.send(OutgoingMessage{QString::fromUtf8(line.mid(5)), {}, {}, {}});
            }
        }
    });
    // The client's stderr goes straight to the test's stderr, while stdout stays readable through
    // the handler.
    phone.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Needs PELORN_SOURCE_DIR to find the client script. The fixture's URL carries ws or wss
    // according to the mode.
    phone.start(QStringLiteral("/usr/bin/python3"),
                {qEnvironmentVariable("PELORN_SOURCE_DIR") + "/tests/link/phone_client.py",
                 f.url().toString(), scenario});
    QVERIFY(QTest::qWaitFor([&] { return phone.state() == QProcess::NotRunning; }, 120'000));
    // Output the handler has not read yet is only kept for the failure message; a SEND line in it
    // would not be acted on.
    output += phone.readAllStandardOutput();
    QVERIFY2(phone.exitStatus() == QProcess::NormalExit && phone.exitCode() == 0,
             output.constData());

    // Every connection ended with the close handshake, and the store saw the last one go.
    QTRY_COMPARE(f.server.connectionCount(), 0);
    QTRY_VERIFY(!f.store.wsConnected());
    QVERIFY(log.linesStartingWith("Connection failed: ").isEmpty());

    if (scenario == "ping-and-broadcast") {
        // This scenario opens two connections, and each must end with its own "Connection
        // cancelled".
        QCOMPARE(log.linesStartingWith("New connection from: 127.0.0.1:").size(), 2);
        QTRY_COMPARE(log.lines().count("Connection cancelled"), 2);
    } else if (scenario == "binary") {
        // The battery level the binary message reported, as the store held it while the phone was
        // connected.
        QCOMPARE(batteryWhileConnected, std::optional<qint64>(42));
        QCOMPARE(log.linesStartingWith("Received message: "),
                 QStringList({
                     "Received message: battery_status, 61 bytes",
                     "Received message: ping, 15 bytes",
                 }));
        // The bytes that are not UTF-8 leave no trace.
        QVERIFY(log.linesStartingWith("Failed to decode message: ").isEmpty());
    } else if (scenario == "close") {
        QTRY_VERIFY(log.contains("Connection cancelled"));
    } else if (scenario == "too-big") {
        QVERIFY(log.linesStartingWith("Received message: ").isEmpty());
        const QStringList errors = log.linesStartingWith("Receive error: ");
        QCOMPARE(errors.size(), 1);
        // 1009 is the WebSocket close code for a message too big to process.
        QVERIFY2(errors.first().endsWith("(close code 1009)"), qPrintable(errors.first()));
        QTRY_VERIFY(log.contains("Connection cancelled"));
    }
}

QTEST_GUILESS_MAIN(WebSocketPeerTest)
#include "tst_websocket_peer.moc"
