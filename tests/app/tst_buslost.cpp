#include "ControlClient.h"
#include "FakeNotificationServer.h"
#include "FakePhoneLinks.h"
#include "fakes/FakeStatusItem.h"
#include "TestBus.h"
#include "fakes/FakeAlertPresenter.h"
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"

#include "app/AppDelegate.h"
#include "app/ControlService.h"
#include "platform/BusReconnector.h"
#include "platform/DBusSystemNotifier.h"
#include "store/NotificationStore.h"

#include <QDBusMessage>
#include <QTest>

using namespace std::chrono_literals;

// Pelorn loses its session-bus connection, to the bus's limits or to a restarted daemon, and
// comes back on a new one: its name and control interface, its desktop popups, its tray icon.
class TestBusLost : public QObject
{
    Q_OBJECT

public slots:
    void onPropertiesChanged(const QString &, const QVariantMap &changed, const QStringList &)
    {
        m_changes.append(changed);
    }

private slots:
    void everythingComesBackOnANewConnection_data();
    void everythingComesBackOnANewConnection();

private:
    // A connection name used once: Qt may mistake a closed connection for a new one of the
    // same name.
    QString freshName(const QString &role) { return role + QString::number(++m_names); }

    int m_names = 0;
    QList<QVariantMap> m_changes;
};

void TestBusLost::everythingComesBackOnANewConnection_data()
{
    QTest::addColumn<bool>("restartDaemon");
    QTest::newRow("dropped for a message past the bus's limits") << false;
    QTest::newRow("bus daemon restarted") << true;
}

void TestBusLost::everythingComesBackOnANewConnection()
{
    QFETCH(bool, restartDaemon);
    m_changes.clear();
    TestBus bus;
    QVERIFY(bus.isRunning());
    const auto startNotificationServer = [&] {
        return bus.startMock("notification_daemon", DBusSystemNotifier::serviceName,
                             bus.connect(freshName("watcher")),
                             FakeNotificationServer::parameters({"actions", "body"}));
    };
    QVERIFY(startNotificationServer());

    const QDBusConnection first = bus.connect(freshName("app"));
    MemoryPreferences preferences;
    preferences.setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    AppServices services;
    auto notifier = std::make_unique<DBusSystemNotifier>(first, "Pelorn", "pelorn");
    DBusSystemNotifier *desktop = notifier.get();
    services.notifier = std::move(notifier);
    services.alerts = std::make_unique<FakeAlertPresenter>();
    services.makeLinks = [] {
        auto links = std::make_unique<FakePhoneLinks>();
        links->webSocketConnected = true;
        return links;
    };
    int trayIcons = 0;
    services.makeStatusItem = [&trayIcons]() -> std::unique_ptr<StatusItem> {
        ++trayIcons;
        return std::make_unique<FakeStatusItem>();
    };
    AppDelegate app(preferences, std::move(services));
    QCOMPARE(app.registerURLHandler(first), AppDelegate::Registration::registered);
    app.applicationDidFinishLaunching();
    QCOMPARE(trayIcons, 1);

    // As the application wires it.
    BusReconnector reconnector(
        first,
        [&bus](const QString &name) { return QDBusConnection::connectToBus(bus.address(), name); },
        QStringLiteral("session bus"));
    reconnector.setRetryIntervals(10ms, 50ms);
    connect(&reconnector, &BusReconnector::reconnected, &app,
            [&](const QDBusConnection &connection) {
                desktop->setBus(connection);
                app.rejoinBus(connection);
            });
    LogCapture log;

    if (restartDaemon) {
        bus.stopDaemon();
        QTRY_VERIFY(log.contains("The session bus was lost; connecting again"));
        // Nobody answers for a while; the tries go on without a line each.
        QTRY_VERIFY(!log.linesStartingWith("The session bus is not back yet").isEmpty());
        QVERIFY(!reconnector.isConnected());
        QVERIFY(bus.startDaemon());
        QVERIFY(startNotificationServer());
    } else {
        // What a whole notification list of tens of MiB in one announcement did: an array
        // past the bus's 64 MiB. The bus closes the connection that sent it.
        QDBusMessage signal = QDBusMessage::createSignal(
            ControlService::objectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
        signal << ControlService::interfaceName
               << QVariantMap{{"Notifications", QString(65 * 1024 * 1024, QLatin1Char('x'))}}
               << QStringList();
        QDBusConnection(first).send(signal);
        QTRY_VERIFY_WITH_TIMEOUT(log.contains("The session bus was lost; connecting again"),
                                 30'000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("Connected to the session bus again"), 10'000);
    QVERIFY(reconnector.isConnected());
    QVERIFY(log.contains("The control interface is back on the session bus"));
    QVERIFY(!QDBusConnection(first).isConnected());

    // Pelorn answers by its name again and announces its changes there.
    QDBusConnection client = bus.connect(freshName("client"));
    QVERIFY(client.connect(ControlService::serviceName, ControlService::objectPath,
                           "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                           SLOT(onPropertiesChanged(QString,QVariantMap,QStringList))));
    QCOMPARE(ControlClient::call(client, "FindPhone").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(ControlClient::property(client, "FindingPhone").toBool(), true);
    app.store()->updateBattery(42, true);
    QTRY_VERIFY(std::any_of(m_changes.cbegin(), m_changes.cend(), [](const QVariantMap &c) {
        return c.value("BatteryLevel").toLongLong() == 42;
    }));
    // A second Pelorn finds the name taken.
    MemoryPreferences otherPreferences;
    AppDelegate second(otherPreferences, AppServices{});
    QCOMPARE(second.registerURLHandler(bus.connect(freshName("second"))),
             AppDelegate::Registration::alreadyRunning);

    // Desktop popups go out over the new connection.
    std::optional<std::optional<QString>> posted;
    SystemNotification popup;
    popup.title = "Ann";
    popup.body = "Hi";
    desktop->post("n1", popup, [&posted](const std::optional<QString> &error) {
        posted = error;
    });
    QTRY_VERIFY(posted.has_value());
    QCOMPARE(*posted, std::nullopt);
    const FakeNotificationServer server(client);
    QTRY_COMPARE(server.notifyCalls().size(), 1);
    QCOMPARE(server.notifyCalls().first().summary, QString("Ann"));

    // The tray icon was made anew: Qt's own connection for it is not reopened.
    QCOMPARE(trayIcons, 2);
}

QTEST_MAIN(TestBusLost)
#include "tst_buslost.moc"
