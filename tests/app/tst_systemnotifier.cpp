#include "fakes/FakeAlertPresenter.h"
#include "FakeNotificationServer.h"
#include "TestBus.h"
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"

#include "app/AppDelegate.h"
#include "platform/DBusSystemNotifier.h"
#include "store/PhoneNotification.h"

#include <QDBusMessage>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {


// Waits for a completion and hands over its error.
struct Outcome
{
    bool done = false;
    std::optional<QString> error;

    SystemNotifier::Completion completion()
    {
        return [this](const std::optional<QString> &e) {
            done = true;
            error = e;
        };
    }
};

} // namespace

class TestSystemNotifier : public QObject
{
    Q_OBJECT

signals:
    void closedSeen();

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void postShowsTitleBodyAndTheDefaultSound();
    void sameIdReplacesTheEarlierNotification();
    void quickRepostWaitsForTheServersId();
    void closedNotificationIsNotReplaced();
    void authorizationAsksTheServer();
    void withoutServerOnlyTheFailureLineIsLogged();
    void withoutBusTheBusErrorIsReported();

private:
    bool startServer()
    {
        return m_bus->startMock("notification_daemon", DBusSystemNotifier::serviceName,
                                m_bus->connect(connectionName));
    }

    const QString connectionName = QStringLiteral("notifier-test");
    std::unique_ptr<TestBus> m_bus;
};

void TestSystemNotifier::initTestCase()
{
    m_bus = std::make_unique<TestBus>();
    QVERIFY(m_bus->isRunning());
    QVERIFY(m_bus->connect(connectionName).isConnected());
}

void TestSystemNotifier::cleanup()
{
    // Every case starts without a server; a new one numbers its notifications from 1.
    m_bus->stopMocks(DBusSystemNotifier::serviceName, m_bus->connect(connectionName));
}

void TestSystemNotifier::cleanupTestCase()
{
    TestBus::disconnect(connectionName);
    m_bus.reset();
}

void TestSystemNotifier::postShowsTitleBodyAndTheDefaultSound()
{
    QVERIFY(startServer());
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    Outcome outcome;

    notifier.post("k1", "Chat", "Ann: Hi", outcome.completion());

    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.error, std::nullopt);
    const auto calls = FakeNotificationServer(bus).notifyCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().appName, "Pelorn");
    QCOMPARE(calls.first().replacesId, 0u);
    QCOMPARE(calls.first().summary, "Chat");
    QCOMPARE(calls.first().body, "Ann: Hi");
    QCOMPARE(calls.first().hints.value("sound-name").toString(),
             "message-new-instant");
    QCOMPARE(calls.first().hints.value("desktop-entry").toString(), "pelorn");
}

void TestSystemNotifier::sameIdReplacesTheEarlierNotification()
{
    QVERIFY(startServer());
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");

    for (const QString id : {"k1", "k2", "k1"}) {
        Outcome outcome;
        notifier.post(id, "Chat", "text of " + id, outcome.completion());
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.error, std::nullopt);
    }

    const auto calls = FakeNotificationServer(bus).notifyCalls();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.at(0).replacesId, 0u);
    QCOMPARE(calls.at(1).replacesId, 0u);
    // The server numbered k1's notification 1; the repost names it.
    QCOMPARE(calls.at(2).replacesId, 1u);
    QCOMPARE(calls.at(2).body, "text of k1");
}

void TestSystemNotifier::quickRepostWaitsForTheServersId()
{
    QVERIFY(startServer());
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    Outcome first, second, third;

    // Three posts before the server has answered the first one.
    notifier.post("k1", "Chat", "one", first.completion());
    notifier.post("k1", "Chat", "two", second.completion());
    notifier.post("k1", "Chat", "three", third.completion());

    QTRY_VERIFY(first.done && second.done && third.done);
    const auto calls = FakeNotificationServer(bus).notifyCalls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).body, "one");
    QCOMPARE(calls.at(1).body, "three");
    QCOMPARE(calls.at(1).replacesId, 1u);
}

void TestSystemNotifier::closedNotificationIsNotReplaced()
{
    QVERIFY(startServer());
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    Outcome posted;
    notifier.post("k1", "Chat", "one", posted.completion());
    QTRY_VERIFY(posted.done);

    // Watched on the same connection, so the notifier has seen the signal once this has.
    QSignalSpy closed(this, SIGNAL(closedSeen()));
    QVERIFY(bus.connect(DBusSystemNotifier::serviceName, DBusSystemNotifier::objectPath,
                        "org.freedesktop.Notifications", "NotificationClosed", this,
                        SIGNAL(closedSeen())));
    FakeNotificationServer(bus).closeFromServer(1);
    QTRY_COMPARE(closed.size(), 1);

    Outcome reposted;
    notifier.post("k1", "Chat", "two", reposted.completion());
    QTRY_VERIFY(reposted.done);
    const auto calls = FakeNotificationServer(bus).notifyCalls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(1).replacesId, 0u);
}

void TestSystemNotifier::authorizationAsksTheServer()
{
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");

    Outcome withoutServer;
    notifier.requestAuthorization(withoutServer.completion());
    QTRY_VERIFY(withoutServer.done);
    QVERIFY(withoutServer.error);
    QVERIFY2(withoutServer.error->contains("org.freedesktop.Notifications"),
             qPrintable(*withoutServer.error));

    QVERIFY(startServer());
    Outcome withServer;
    notifier.requestAuthorization(withServer.completion());
    QTRY_VERIFY(withServer.done);
    QCOMPARE(withServer.error, std::nullopt);
}

void TestSystemNotifier::withoutServerOnlyTheFailureLineIsLogged()
{
    QDBusConnection bus = m_bus->connect(connectionName);
    MemoryPreferences preferences;
    AppServices services;
    services.notifier = std::make_unique<DBusSystemNotifier>(bus, "Pelorn", "pelorn");
    AppDelegate app(preferences, std::move(services));
    LogCapture log;

    PhoneNotification n;
    n.id = "k1";
    n.appName = "Chat";
    n.text = "Hi";
    app.didReceiveNotification(n);

    QTRY_COMPARE(log.lines().size(), 1);
    QTest::qWait(100);
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().first().startsWith(
                 "Failed to schedule notification: The name org.freedesktop.Notifications"),
             qPrintable(log.lines().first()));
}

void TestSystemNotifier::withoutBusTheBusErrorIsReported()
{
    const QString deadName = "dead-bus";
    {
        QDBusConnection dead = QDBusConnection::connectToBus(
            "unix:path=" + QDir::homePath() + "/no-such-bus", deadName);
        QVERIFY(!dead.isConnected());
        DBusSystemNotifier notifier(dead, "Pelorn", "pelorn");
        Outcome authorization, post;
        notifier.requestAuthorization(authorization.completion());
        notifier.post("k1", "Chat", "Hi", post.completion());
        // Answered later, like a call that went over the bus.
        QVERIFY(!authorization.done && !post.done);
        QTRY_VERIFY(authorization.done && post.done);
        QCOMPARE(authorization.error, dead.lastError().message());
        QCOMPARE(post.error, dead.lastError().message());
        QVERIFY(!post.error->isEmpty());
    }
    QDBusConnection::disconnectFromBus(deadName);
}

QTEST_MAIN(TestSystemNotifier)
#include "tst_systemnotifier.moc"
