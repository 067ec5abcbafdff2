/*
 * Tests the Avahi service announcer end to end against real avahi-daemon instances in the
 * AvahiLab. initTestCase starts the lab once, points this process's system bus at side A and keeps
 * one ServiceBrowser on side B for the whole run, so each test publishes under a name of its own
 * and watches it appear across the wire. Announcers reach the daemons through named bus
 * connections from announcerOn, which cleanupTestCase closes. Tests needing the lab skip with the
 * reason start() gave; name fitting and the no-daemon cases run anywhere. Tests that stop side A's
 * daemon start it again before they finish.
 */
#include "AvahiLab.h"

#include "fakes/LogCapture.h"
#include "fakes/PrivateBus.h"

#include "platform/AvahiServiceAnnouncer.h"
#include "platform/HandOff.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <QThread>

namespace {

// The one service type both the announcers and the shared browser use.
const QString type = "_pelornws._tcp";
const QString deviceId = "0F8FAD5B-D9CB-469F-A165-70867728950E";
const ServiceAnnouncer::TxtRecord txt = {{"id", deviceId.toUtf8()}, {"v", "1"}};
// The TXT as ServiceBrowser reports it: "key=value" strings, already sorted, since "id=" sorts
// before "v=".
const QStringList expectedTxt = {"id=" + deviceId, "v=1"};
// Probing, announcing and browsing take a few seconds; this only bounds a failing wait.
constexpr int settle = 30000;

// A thread with an event loop, as the WebSocket server has.
class Worker
{
public:
    // The context object is moved after the thread starts so queued calls on it run in the
    // worker's event loop.
    Worker()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
    }
    // quit() then wait() so the thread has stopped before m_thread and m_context are destroyed.
    ~Worker()
    {
        m_thread.quit();
        m_thread.wait();
    }
    // Runs `function` there and waits for it. Qt waits where the thread checker cannot see
    // it, so the hand-off both ways is told to it.
    template<typename Function>
    void run(Function function)
    {
        // BlockingQueuedConnection keeps the caller waiting until the lambda returns, which is
        // what makes capturing function by reference valid; calling run() from the worker thread
        // itself would deadlock.
        QMetaObject::invokeMethod(&m_context, handedOver([this, &function] {
                                      function();
                                      handOffRelease(this);
                                  }),
                                  Qt::BlockingQueuedConnection);
        handOffAcquire(this);
    }

private:
    QThread m_thread;
    QObject m_context;
};

// Collects signals of one kind that reach a connection.
class SignalLog : public QObject
{
    Q_OBJECT

public:
    // Every matching message in arrival order; the test searches it for marker tokens.
    QList<QDBusMessage> received;

public slots:
    void onSignal(const QDBusMessage &message) { received.append(message); }
};

} // namespace

// Owns the lab and the browser for the whole test case; tests that need them start with
// REQUIRE_LAB.
class TestAvahiAnnouncer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutADaemonLogsOneLine_data();
    void withoutADaemonLogsOneLine();
    void nameIsCutToOneLabel_data();
    void nameIsCutToOneLabel();
    void publishesFromAWorkerThread_data();
    void publishesFromAWorkerThread();
    void withdrawnServiceGoesAndComesBack();
    void collidingNamesTakeAnAlternative_data();
    void collidingNamesTakeAnAlternative();
    void republishesWhenTheDaemonRestarts();
    void publishesOnceADaemonAppears();
    void saysPublishedOnceTheDaemonConfirms();
    void signalsFromOtherClientsAreIgnored_data();
    void signalsFromOtherClientsAreIgnored();

private:
    std::unique_ptr<AvahiServiceAnnouncer> announcerOn(AvahiLab::Side side);

    std::unique_ptr<AvahiLab> m_lab;
    QString m_labMissing;
    std::unique_ptr<ServiceBrowser> m_browser;
};

// Skips rather than fails when the lab could not start, with the reason start() left in
// m_labMissing.
#define REQUIRE_LAB()                                                                         \
    do {                                                                                      \
        if (!m_lab)                                                                           \
            QSKIP(qPrintable("no network namespace for DNS-SD here: " + m_labMissing));       \
    } while (false)

void TestAvahiAnnouncer::initTestCase()
{
    auto lab = std::make_unique<AvahiLab>();
    if (lab->start()) {
        // The lab must be stored before the environment is set, because busAddress reads the bus
        // that start() created.
        m_lab = std::move(lab);
        // The announcer's own factory takes the system bus from the environment.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_lab->busAddress(AvahiLab::A).toUtf8());
        // The phone's view: the other end of the wire.
        m_browser = std::make_unique<ServiceBrowser>(*m_lab, AvahiLab::B, type);
    } else {
        m_labMissing = lab->error();
        qWarning("DNS-SD tests that need network namespaces are skipped: %s",
                 qPrintable(m_labMissing));
    }
}

void TestAvahiAnnouncer::cleanupTestCase()
{
    // The browser goes first, while its namespace still exists; then the lab stops daemons and
    // deletes namespaces, and the connections announcerOn named "lab-0" and "lab-1" are dropped
    // last.
    m_browser.reset();
    m_lab.reset();
    QDBusConnection::disconnectFromBus("lab-0");
    QDBusConnection::disconnectFromBus("lab-1");
}

std::unique_ptr<AvahiServiceAnnouncer> TestAvahiAnnouncer::announcerOn(AvahiLab::Side side)
{
    // Side prints as its enum value, so A gives "lab-0". Qt returns the already open connection
    // for a name in use, so every announcer on a side shares one connection, which
    // signalsFromOtherClientsAreIgnored reopens by the same name.
    const QString name = QString("lab-%1").arg(side);
    return std::make_unique<AvahiServiceAnnouncer>(
        QDBusConnection::connectToBus(m_lab->busAddress(side), name));
}

void TestAvahiAnnouncer::withoutADaemonLogsOneLine_data()
{
    QTest::addColumn<bool>("withBus");
    QTest::newRow("no system bus") << false;
    QTest::newRow("bus without Avahi") << true;
}

void TestAvahiAnnouncer::withoutADaemonLogsOneLine()
{
    QFETCH(bool, withBus);
    PrivateBus bus;
    // The "no system bus" row keeps this address, on which no PrivateBus was started.
    QString address = "disabled:";
    if (withBus) {
        QVERIFY2(bus.start(), qPrintable(bus.error()));
        address = bus.address();
    }
    LogCapture log;
    {
        // withBus prints as 0 or 1, so each row gets its own connection name.
        const QString connection = QString("no-avahi-%1").arg(withBus);
        AvahiServiceAnnouncer announcer(QDBusConnection::connectToBus(address, connection));
        int published = 0;
        announcer.setPublishedHandler([&published](const QString &) { ++published; });
        announcer.publish("Desk", type, 9876, txt);
        // Exactly one line is required before going on, so the second publish below is measured
        // against a known count.
        QTRY_COMPARE(log.lines().size(), 1);
        // Asking again while there is still no daemon adds nothing.
        announcer.withdraw();
        announcer.publish("Desk", type, 9876, txt);
        // Gives a second attempt time to log or report before the counts are checked.
        QTest::qWait(200);
        QCOMPARE(published, 0);
        QVERIFY(!announcer.isPublished());
        QDBusConnection::disconnectFromBus(connection);
    }
    // Checked after the scope ends, so destroying the announcer must add no line either.
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().constFirst().startsWith("DNS-SD unavailable: "),
             qPrintable(log.lines().constFirst()));
}

void TestAvahiAnnouncer::nameIsCutToOneLabel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << "Ann's Desk" << "Ann's Desk";
    QTest::newRow("63 bytes") << QString(63, 'x') << QString(63, 'x');
    // A label holds at most 63 bytes, so the 64th x is dropped.
    QTest::newRow("64 bytes") << QString(64, 'x') << QString(63, 'x');
    // Two-byte characters: 31 fit into 62 bytes, the 32nd would make 64.
    QTest::newRow("never splits a character")
        << QString(40, QChar(0xe9)) << QString(31, QChar(0xe9));
    // Each ☕ takes three UTF-8 bytes: 61 + 3 = 64 exceeds 63, so the first cup goes and the second
    // with it.
    QTest::newRow("emoji kept whole") << QString(61, 'x') + "☕☕" << QString(61, 'x');
}

void TestAvahiAnnouncer::nameIsCutToOneLabel()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(AvahiServiceAnnouncer::fitServiceName(name), expected);
}

void TestAvahiAnnouncer::publishesFromAWorkerThread_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name with quotes, dots, spaces") << R"(Ann's "Desk" v2.0 ☕)"
                                                    << R"(Ann's "Desk" v2.0 ☕)";
    // "Pelorn " is 7 bytes, so 56 L's fill the 63-byte label.
    QTest::newRow("long name") << "Pelorn " + QString(70, 'L') << "Pelorn " + QString(56, 'L');
}

void TestAvahiAnnouncer::publishesFromAWorkerThread()
{
    REQUIRE_LAB();
    QFETCH(QString, name);
    QFETCH(QString, expected);

    Worker worker;
    std::unique_ptr<ServiceAnnouncer> announcer;
    // The announcer is created, used and later destroyed only on the worker thread; this thread
    // just watches the browser on side B.
    worker.run([&] {
        announcer = createAvahiServiceAnnouncer();
        announcer->publish(name, type, 9876, txt);
    });
    QTRY_VERIFY2_WITH_TIMEOUT(m_browser->service(expected), qPrintable(m_browser->output()),
                              settle);
    const ServiceBrowser::Service service = *m_browser->service(expected);
    QCOMPARE(service.type, type);
    QCOMPARE(service.port, 9876);
    QCOMPARE(service.txt, expectedTxt);
    // The daemon on A resolves under its configured host name in the .local domain, at A's address
    // on the pair.
    QCOMPARE(service.host, m_lab->hostName(AvahiLab::A) + ".local");
    QCOMPARE(service.address, m_lab->address(AvahiLab::A));

    // Going away takes the service with it.
    worker.run([&] { announcer.reset(); });
    QTRY_VERIFY_WITH_TIMEOUT(!m_browser->service(expected), settle);
}

void TestAvahiAnnouncer::withdrawnServiceGoesAndComesBack()
{
    REQUIRE_LAB();
    const auto announcer = announcerOn(AvahiLab::A);
    announcer->publish("Comeback", type, 9876, txt);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->service("Comeback"), settle);
    announcer->withdraw();
    QTRY_VERIFY_WITH_TIMEOUT(!m_browser->service("Comeback"), settle);
    // A different port shows the browser saw a fresh resolution, not the old record.
    announcer->publish("Comeback", type, 9877, txt);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->service("Comeback"), settle);
    QCOMPARE(m_browser->service("Comeback")->port, 9877);
}

void TestAvahiAnnouncer::collidingNamesTakeAnAlternative_data()
{
    QTest::addColumn<int>("secondSide");
    QTest::addColumn<QString>("name");
    QTest::newRow("same daemon") << int(AvahiLab::A) << "Twin here";
    // Each row has its own name because the browser keeps every name it saw during the whole run.
    QTest::newRow("another computer") << int(AvahiLab::B) << "Twin there";
}

void TestAvahiAnnouncer::collidingNamesTakeAnAlternative()
{
    REQUIRE_LAB();
    QFETCH(int, secondSide);
    QFETCH(QString, name);
    // The alternative expected for the second publisher: the name with " #2" appended.
    const QString alternative = name + " #2";

    LogCapture log;
    const auto first = announcerOn(AvahiLab::A);
    first->publish(name, type, 9876, txt);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->service(name), settle);

    const auto second = announcerOn(AvahiLab::Side(secondSide));
    QStringList published;
    second->setPublishedHandler([&published](const QString &n) { published.append(n); });
    // The second announcer starts on A's daemon or across the wire on B, yet collides with the
    // first in both cases.
    second->publish(name, type, 9877, txt);
    QTRY_VERIFY2_WITH_TIMEOUT(m_browser->service(alternative), qPrintable(m_browser->output()),
                              settle);
    QCOMPARE(m_browser->service(alternative)->port, 9877);
    QCOMPARE(m_browser->service(name)->port, 9876);
    QCOMPARE(second->serviceName(), alternative);
    QCOMPARE(first->serviceName(), name);
    // Exactly one line, naming the alternative; the first announcer keeps its name and port.
    QCOMPARE(log.lines(), QStringList{"DNS-SD name in use, renamed to: " + alternative});
    // The published handler is never called with the colliding name, only once with the
    // alternative.
    QTRY_COMPARE(published, QStringList{alternative});
}

void TestAvahiAnnouncer::republishesWhenTheDaemonRestarts()
{
    REQUIRE_LAB();
    LogCapture log;
    const auto announcer = announcerOn(AvahiLab::A);
    announcer->publish("Phoenix", type, 9876, txt);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->service("Phoenix"), settle);

    // Stopping the daemon both removes the service from the network and must produce exactly one
    // log line.
    m_lab->stopAvahi(AvahiLab::A);
    QTRY_VERIFY_WITH_TIMEOUT(!m_browser->service("Phoenix"), settle);
    QTRY_COMPARE(log.lines(),
                 QStringList{"DNS-SD unavailable: the Avahi daemon left the bus"});

    // After restart the service comes back with its TXT, and no further line is logged for the
    // return.
    QVERIFY2(m_lab->startAvahi(AvahiLab::A), qPrintable(m_lab->error()));
    QTRY_VERIFY2_WITH_TIMEOUT(m_browser->service("Phoenix"), qPrintable(m_browser->output()),
                              settle);
    QCOMPARE(m_browser->service("Phoenix")->txt, expectedTxt);
    QCOMPARE(log.lines().size(), 1);
}

void TestAvahiAnnouncer::publishesOnceADaemonAppears()
{
    REQUIRE_LAB();
    // The daemon is down before the announcer exists, so its first publish finds nobody; the test
    // starts it again before ending.
    m_lab->stopAvahi(AvahiLab::A);
    LogCapture log;
    const auto announcer = announcerOn(AvahiLab::A);
    announcer->publish("Latecomer", type, 9876, txt);
    QTRY_COMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().constFirst().startsWith("DNS-SD unavailable: "),
             qPrintable(log.lines().constFirst()));

    QVERIFY2(m_lab->startAvahi(AvahiLab::A), qPrintable(m_lab->error()));
    QTRY_VERIFY2_WITH_TIMEOUT(m_browser->service("Latecomer"), qPrintable(m_browser->output()),
                              settle);
    QCOMPARE(log.lines().size(), 1);
}

void TestAvahiAnnouncer::saysPublishedOnceTheDaemonConfirms()
{
    REQUIRE_LAB();
    const auto announcer = announcerOn(AvahiLab::A);
    QStringList published;
    announcer->setPublishedHandler([&published](const QString &n) { published.append(n); });
    announcer->publish("Confirmed", type, 9876, txt);
    // Publishing answers at once but is only reported once the daemon confirms, so this must be
    // false right after publish().
    QVERIFY(!announcer->isPublished());
    QTRY_VERIFY_WITH_TIMEOUT(announcer->isPublished(), settle);
    QCOMPARE(published, QStringList{"Confirmed"});
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->service("Confirmed"), settle);

    announcer->withdraw();
    // Withdrawing clears the state at once and calls the handler no more, so published still holds
    // one entry.
    QVERIFY(!announcer->isPublished());
    QTRY_VERIFY_WITH_TIMEOUT(!m_browser->service("Confirmed"), settle);
    QCOMPARE(published.size(), 1);
}

void TestAvahiAnnouncer::signalsFromOtherClientsAreIgnored_data()
{
    QTest::addColumn<bool>("toGroup");
    QTest::addColumn<int>("state");
    QTest::newRow("server registering") << false << 1; // would withdraw the service
    QTest::newRow("server collision") << false << 3;
    QTest::newRow("group collision") << true << 3; // would rename it
    QTest::newRow("group failure") << true << 4;
}

void TestAvahiAnnouncer::signalsFromOtherClientsAreIgnored()
{
    REQUIRE_LAB();
    QFETCH(bool, toGroup);
    QFETCH(int, state);
    const QString groupInterface = "org.freedesktop.Avahi.EntryGroup";

    // Another client of the system bus; the daemon's objects are no secret to it.
    QDBusConnection forger = QDBusConnection::connectToBus(m_lab->busAddress(AvahiLab::A),
                                                            "lab-forger");

    // The data tag keeps each row's service name apart from the other rows'.
    const QString name = QString("Steadfast ") + QTest::currentDataTag();
    const auto announcer = announcerOn(AvahiLab::A);
    announcer->publish(name, type, 9876, txt);
    QTRY_VERIFY_WITH_TIMEOUT(announcer->isPublished(), settle);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->service(name), settle);
    // The forged group signal must come from this path, the announcer's own entry group, to look
    // real.
    const QString groupPath = announcer->groupPath();
    QVERIFY(!groupPath.isEmpty());

    // Markers from the same connection arrive in order behind the forged signal.
    SignalLog markers;
    // The same named connection announcerOn made for side A, so markers travel the same way as the
    // forged signal.
    QDBusConnection lab = QDBusConnection(QString("lab-%1").arg(AvahiLab::A));
    QVERIFY(lab.connect(QString(), "/marker", "test.Marker", "Ping", &markers,
                        SLOT(onSignal(QDBusMessage))));
    const auto marker = [&forger](const QString &token) {
        return forger.send(QDBusMessage::createSignal("/marker", "test.Marker", "Ping") << token);
    };
    const auto markerArrived = [&markers](const QString &token) {
        for (const QDBusMessage &m : markers.received) {
            if (m.arguments().value(0).toString() == token)
                return true;
        }
        return false;
    };
    // The bus takes the match rule in its own time; until then markers are lost.
    QTRY_VERIFY(marker("ready") && markerArrived("ready"));

    // Captured only from here on, so the announcer's log lines from publishing are not counted.
    LogCapture log;
    const QDBusMessage forged =
        toGroup ? QDBusMessage::createSignal(groupPath, groupInterface, "StateChanged")
                : QDBusMessage::createSignal("/", "org.freedesktop.Avahi.Server", "StateChanged");
    // Sent from the forger's unique name, not the daemon's, which is what the expected log line
    // names.
    QVERIFY(forger.send(QDBusMessage(forged) << state << QString("forged")));
    QVERIFY(marker("after"));
    QTRY_VERIFY(markerArrived("after"));

    // Every row must leave the service published under its name, logged as ignored, and never seen
    // removed by the browser.
    QVERIFY(announcer->isPublished());
    QCOMPARE(announcer->serviceName(), name);
    QCOMPARE(log.lines(), QStringList{"DNS-SD: ignored StateChanged from " + forger.baseService()
                                      + ", which is not the Avahi daemon"});
    QCOMPARE(m_browser->removals(name), 0);

    // Disconnected so markers from a later row's run do not reach this row's destroyed SignalLog.
    lab.disconnect(QString(), "/marker", "test.Marker", "Ping", &markers,
                   SLOT(onSignal(QDBusMessage)));
    QDBusConnection::disconnectFromBus("lab-forger");
}

// No GUI is needed; the moc include compiles Worker's neighbour SignalLog and the test class, both
// declared in this file with Q_OBJECT.
QTEST_GUILESS_MAIN(TestAvahiAnnouncer)
#include "tst_avahiannouncer.moc"
