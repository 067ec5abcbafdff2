// The phone simulator against the real server.
#include "link/ServerFixture.h"
#include "link/TlsIdentity.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QWebSocket>
#include <QWebSocketServer>

#include <nlohmann/json.hpp>

namespace {

// Outcome of one run of the phone tool: its exit code, which is -1 after a crash or a kill, and
// everything it wrote to each stream.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the tool named by the PELORN_PHONE environment variable, feeds it the given input, and
// waits up to 60 s for it to exit, killing it if it is still running by then.
Run runPhone(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess phone;
    phone.start(qEnvironmentVariable("PELORN_PHONE"), arguments);
    phone.write(input);
    // Closing the write channel ends the tool's standard input, so a run that reads lines from it
    // reaches their end.
    phone.closeWriteChannel();
    Run run;
    // The server answers on its own thread; this thread's events (store updates) run too.
    if (!QTest::qWaitFor([&] { return phone.state() == QProcess::NotRunning; }, 60'000)) {
        phone.kill();
        phone.waitForFinished();
    }
    // A crash or the kill above both give -1, so a test expecting 0 or 1 cannot match a run that
    // never exited normally.
    run.exitCode = phone.exitStatus() == QProcess::NormalExit ? phone.exitCode() : -1;
    run.out = phone.readAllStandardOutput();
    run.err = phone.readAllStandardError();
    return run;
}

// Command-line options that point the tool at the fixture's port and at its transport mode.
QStringList addressOf(const ServerFixture &f)
{
    return {"--port", QString::number(f.server.listeningPort()),
            f.mode == ServerFixture::Mode::plain ? "--plain" : "--tls"};
}

// The types of the messages the server received, as its log tells them (by type, id and
// size, never by content).
QStringList received(const LogCapture &log)
{
    QStringList types;
    const QString prefix = "Received message: ";
    for (const QString &line : log.linesStartingWith(prefix))
        types.append(line.mid(prefix.size()).section(',', 0, 0));
    return types;
}

// A bare WebSocket server that keeps every text it is sent: the tool's JSON exactly as it
// leaves the tool.
struct RecordingServer
{
    // Plain server without TLS; listen in the constructor picks a free port on localhost.
    QWebSocketServer server{QStringLiteral("recorder"), QWebSocketServer::NonSecureMode};
    QList<nlohmann::json> received;
    int closed = 0;

    RecordingServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QWebSocketServer::newConnection, &server, [this] {
            // Drains every pending connection, since one signal may stand for several queued ones.
            while (QWebSocket *socket = server.nextPendingConnection()) {
                // With the socket as context object, these connections end when the socket is
                // deleted.
                QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                                 [this](const QString &text) {
                                     // Each text frame must hold exactly one JSON document;
                                     // nlohmann::json::parse throws on anything else.
                                     received.append(nlohmann::json::parse(text.toStdString()));
                                 });
                // closed counts disconnections, which commands() uses to see that the tool ended
                // its connection.
                QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket] {
                    ++closed;
                    socket->deleteLater();
                });
            }
        });
    }
    QStringList address() const
    {
        return {"--port", QString::number(server.serverPort()), "--plain"};
    }
};

} // namespace

class PelornPhoneTest : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void pingPrintsPong_data();
    void pingPrintsPong();
    void linesFromStandardInput();
    void stayPrintsWhatTheDesktopSends();
    void pinnedCertificate();
    void nobodyListening();
    void loadSendsWhatItReports();
    void loadCountsRefusedConnections();
};

void PelornPhoneTest::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected"); // JSON; "timestamp" is checked apart

    // The image is created in the home directory and kept after this function returns, because the
    // screenshot row reads it later in commands().
    QTemporaryFile image(QDir::homePath() + "/shotXXXXXX.png");
    image.setAutoRemove(false);
    QVERIFY(image.open());
    image.write(QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11));
    image.close();

    // The options map onto message fields: each --action becomes an action whose id is numbered by
    // position, and a --reply-action also takes remote input under the key reply.
    QTest::newRow("notify")
        << QStringList{"notify", "Ann", "Lunch? 🍜", "--app", "Chat", "--package", "org.chat",
                       "--id", "n/1", "--action", "Like", "--reply-action", "Reply", "--url",
                       "https://example.org/a"}
        << QByteArray(R"({"type":"notification_posted","id":"n/1","appName":"Chat",
            "appPackage":"org.chat","title":"Ann","text":"Lunch? 🍜",
            "actions":[{"id":"action-0","label":"Like","hasRemoteInput":false},
                       {"id":"action-1","label":"Reply","hasRemoteInput":true,
                        "remoteInputKey":"reply"}],
            "url":"https://example.org/a"})");
    QTest::newRow("remove") << QStringList{"remove", "n/1"}
                            << QByteArray(R"({"type":"notification_removed","id":"n/1"})");
    QTest::newRow("battery")
        << QStringList{"battery", "42", "--charging"}
        << QByteArray(R"({"type":"battery_status","batteryLevel":42,"isCharging":true})");
    QTest::newRow("call") << QStringList{"call", "ringing", "--number", "+4912", "--contact", "Bo"}
                          << QByteArray(R"({"type":"call_state","callState":"ringing",
                                 "phoneNumber":"+4912","contactName":"Bo"})");
    // The expected fileName is the image's base name without its directory, and imageData holds
    // the encoded content of the bytes written above.
    QTest::newRow("screenshot")
        << QStringList{"screenshot", image.fileName()}
        << (R"({"type":"screenshot","imageData":"iVBORw0KGgoAAQI=","fileName":")"
            + QFileInfo(image.fileName()).fileName().toUtf8() + "\"}");
}

void PelornPhoneTest::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);

    RecordingServer desktop;
    // Taken before the run so that the message's timestamp can be checked to fall within a minute
    // after it.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const Run run = runPhone(desktop.address() + arguments);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // A sending command prints nothing on standard output.
    QVERIFY(run.out.isEmpty());

    QCOMPARE(desktop.received.size(), 1);
    nlohmann::json message = desktop.received.first();
    // The timestamp differs from run to run, so it is checked for range and then erased before the
    // comparison.
    if (message.contains("timestamp")) {
        const double timestamp = message["timestamp"].get<double>();
        QVERIFY(timestamp >= double(before) && timestamp <= double(before + 60'000));
        message.erase("timestamp");
    }
    // Both sides are dumped from parsed JSON, whose objects keep their keys sorted, so key order
    // and whitespace in the expected text don't matter.
    QCOMPARE(QString::fromStdString(message.dump()),
             QString::fromStdString(nlohmann::json::parse(expected.toStdString()).dump()));
    // The phone said goodbye with a close frame.
    QTRY_COMPARE(desktop.closed, 1);
}

void PelornPhoneTest::pingPrintsPong_data()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("tls") << true;
}

void PelornPhoneTest::pingPrintsPong()
{
    QFETCH(bool, tls);
    // The same ping runs against the real server in both plain and TLS mode.
    ServerFixture f(tls ? ServerFixture::Mode::tls : ServerFixture::Mode::plain);
    QVERIFY(f.start());
    const Run run = runPhone(addressOf(f) + QStringList{"ping"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.out, QByteArray("{\"type\":\"pong\"}\n"));
}

void PelornPhoneTest::linesFromStandardInput()
{
    LogCapture log;
    ServerFixture f;
    QVERIFY(f.start());
    // Three JSON lines with an empty line between them; the server receiving three messages shows
    // that the empty line is skipped.
    const Run run = runPhone(addressOf(f), R"({"type":"ping"}
{"type":"call_state","callState":"offhook"}

{"type":"ping"}
)");
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Both answers arrive before the phone closes at the end of its input.
    QCOMPARE(run.out, QByteArray("{\"type\":\"pong\"}\n{\"type\":\"pong\"}\n"));
    QCOMPARE(received(log).size(), 3);
    // The call_state line updates the store on this thread, which QTRY lets run.
    QTRY_COMPARE(f.store.incomingCallState(), std::optional<QString>("offhook"));
}

void PelornPhoneTest::stayPrintsWhatTheDesktopSends()
{
    LogCapture log;
    ServerFixture f(ServerFixture::Mode::tls);
    QVERIFY(f.start());
    QProcess phone;
    phone.start(qEnvironmentVariable("PELORN_PHONE"),
                addressOf(f) + QStringList{"--stay", "notify", "Bo", "There?", "--id", "bo-1"});
    // Once the notification has reached the store the connection is up, so the messages sent next
    // have somewhere to go.
    QTRY_VERIFY_WITH_TIMEOUT(f.store.notifications().size() == 1, 30'000);

    f.server.send(OutgoingMessage{"execute_action", "bo-1", "action-0", "Yes!"});
    f.server.send(OutgoingMessage{"dismiss", "bo-1", {}, {}});
    QByteArray out;
    // Output is gathered piece by piece until two full lines have arrived, with each QTRY attempt
    // appending whatever is new.
    QTRY_VERIFY_WITH_TIMEOUT((out += phone.readAllStandardOutput()).count('\n') == 2, 30'000);
    QCOMPARE(out, QByteArray(R"({"type":"execute_action","id":"bo-1","actionId":"action-0",)"
                             R"("replyText":"Yes!"})"
                             "\n"
                             R"({"type":"dismiss","id":"bo-1"})"
                             "\n"));

    // The desktop quits: the phone reports it and ends.
    f.server.stop();
    QTRY_VERIFY_WITH_TIMEOUT(phone.state() == QProcess::NotRunning, 30'000);
    QCOMPARE(phone.exitCode(), 0);
    // The tool still exits with 0 and explains on standard error why it ended.
    QVERIFY(phone.readAllStandardError().contains("the desktop closed the connection"));
}

void PelornPhoneTest::pinnedCertificate()
{
    LogCapture log;
    ServerFixture f(ServerFixture::Mode::tls);
    QVERIFY(f.start());

    // The cert command prints the certificate the server presents as PEM, and it is saved to a
    // file for use as the pin.
    const Run cert = runPhone(addressOf(f) + QStringList{"cert"});
    QVERIFY2(cert.exitCode == 0, cert.err.constData());
    const QList<QSslCertificate> served = QSslCertificate::fromData(cert.out, QSsl::Pem);
    QCOMPARE(served.size(), 1);
    // The server's identity carries this common name.
    QCOMPARE(served.first().subjectInfo(QSslCertificate::CommonName), {"Pelorn Local"});
    QFile good(QDir::homePath() + "/desktop.pem");
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write(cert.out);
    good.close();

    // Pinning the server's own certificate lets the ping through.
    const Run pinned = runPhone(addressOf(f) + QStringList{"--pin-cert", good.fileName(), "ping"});
    QVERIFY2(pinned.exitCode == 0, pinned.err.constData());
    QCOMPARE(pinned.out, QByteArray("{\"type\":\"pong\"}\n"));

    // Another identity, as an impostor on the network would have.
    TLSIdentitySettings other;
    other.folder = QDir::homePath() + "/impostor";
    // A fresh identity in another folder has a different certificate from the one the server
    // presents.
    const auto impostor = loadOrCreateTLSIdentity(other);
    QVERIFY(impostor);
    QFile bad(QDir::homePath() + "/impostor.pem");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(impostor->certificate.toPem());
    bad.close();

    // Clearing the log leaves only the refused run's lines to check below.
    log.clear();
    const Run refused = runPhone(addressOf(f) + QStringList{"--pin-cert", bad.fileName(), "ping"});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.out.isEmpty());
    QVERIFY2(refused.err.contains("not the pinned one"), refused.err.constData());
    // The pin is checked before any message is sent, since the server logged none.
    QVERIFY(received(log).isEmpty());
}

void PelornPhoneTest::nobodyListening()
{
    quint16 port = 0;
    {
        // The probe takes a free port and frees it again when it goes out of scope, which leaves a
        // port with nothing listening on it.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    const Run run = runPhone({"--port", QString::number(port), "--plain", "ping"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // Errors go to standard error with the tool's name as their prefix.
    QVERIFY(run.err.startsWith("pelorn-phone: "));
}

void PelornPhoneTest::loadSendsWhatItReports()
{
    LogCapture log;
    ServerFixture f(ServerFixture::Mode::tls);
    QVERIFY(f.start());
    // A seeded load of 3 phones over 7 connections, sending 300 notifications and 2 screenshots.
    const Run run = runPhone(addressOf(f)
                             + QStringList{"load", "--phones", "3", "--connections", "7",
                                           "--notifications", "300", "--screenshots", "2",
                                           "--seed", "7"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The report printed on standard output is a single JSON object of counters.
    const auto report = nlohmann::json::parse(run.out.toStdString());
    QCOMPARE(report["connectionsOpened"].get<int>(), 7);
    QCOMPARE(report["connectionsRefused"].get<int>(), 0);
    QCOMPARE(report["connectionsDropped"].get<int>(), 0);
    QCOMPARE(report["notifications"].get<int>(), 300);
    QCOMPARE(report["screenshots"].get<int>(), 2);
    QVERIFY(report["pings"].get<int>() > 0);
    QVERIFY(!report["pingLinkLost"].get<bool>());

    // The desktop received exactly what the report counts.
    QMap<std::string, int> byType;
    // Counts the messages of each type from the server log, to compare them with the report.
    for (const QString &type : received(log))
        ++byType[type.toStdString()];
    QCOMPARE(byType["notification_posted"], 300);
    QCOMPARE(byType["screenshot"], 2);
    QVERIFY(report["removals"].get<int>() > 0);
    QCOMPARE(byType["notification_removed"], report["removals"].get<int>());
    QCOMPARE(byType["call_state"], report["callChanges"].get<int>());
    // Seven phones' connections plus the pinging one, each closed by the phone and each ended
    // once. A phone whose socket goes before its close frame is read ends as failed.
    QTRY_COMPARE(log.linesStartingWith("Connection cancelled").size()
                     + log.linesStartingWith("Connection failed").size(),
                 8);
    // After all messages have been applied, the store holds exactly maxNotifications entries.
    QTRY_COMPARE(f.store.notifications().size(), qsizetype(NotificationStore::maxNotifications));
}

void PelornPhoneTest::loadCountsRefusedConnections()
{
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    const Run run = runPhone({"--port", QString::number(port), "--plain", "load", "--phones",
                              "1", "--connections", "1", "--notifications", "1"});
    // With nothing listening, load exits with 1 but still prints its report, which counts the
    // refusals.
    QCOMPARE(run.exitCode, 1);
    const auto report = nlohmann::json::parse(run.out.toStdString());
    QCOMPARE(report["connectionsOpened"].get<int>(), 0);
    QVERIFY(report["connectionsRefused"].get<int>() > 0);
    QCOMPARE(report["notifications"].get<int>(), 0);
}

QTEST_GUILESS_MAIN(PelornPhoneTest)
#include "tst_pelorn_phone.moc"
