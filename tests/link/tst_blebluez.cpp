/*
 * Runs the Bluetooth link end to end against fake_bluez.py, which stands in for bluetoothd on a
 * private D-Bus system bus. Each test starts a PrivateBus and points DBUS_SYSTEM_BUS_ADDRESS at
 * it, or at "disabled:". It then builds an Application, starts FakeBluez in a chosen mode with the
 * application's device id, and only after that calls Application::start. The fake reports progress
 * as lines on its stdout and reports its own failed checks as lines starting "FAIL". FakeBluez
 * keeps all of that output so tests can wait for a prefix, and drives the fake with commands on
 * its stdin. Tests tear the link down before asking the fake to quit, then require no FAIL lines
 * and exit code 0.
 */
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"
#include "fakes/PrivateBus.h"

#include "link/BLEPeripheralServer.h"
#include "link/DeviceIdentifier.h"
#include "link/MessageDispatcher.h"
#include "store/NotificationStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>
#include <QXmlStreamReader>

#include <atomic>
#include <memory>
#include <optional>

namespace {

// Generous: only reached when something is broken, and sanitizers slow everything down.
constexpr int patience = 60'000;

// The Python stand-in for bluetoothd; see fake_bluez.py.
class FakeBluez
{
public:
    // Gives the script its mode and the id it should see the link publish. Returns true only once
    // the process has started and has printed a line beginning "ready"; returns false if that
    // takes longer than `patience` or a FAIL line comes first.
    bool start(const QString &mode, const QString &deviceId)
    {
        // Only stdout is captured and parsed; the script's stderr goes straight to the test's own
        // stderr, so Python tracebacks stay visible.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {qEnvironmentVariable("PELORN_SOURCE_DIR")
                             + QStringLiteral("/tests/link/fake_bluez.py"),
                         QStringLiteral("--mode=") + mode,
                         QStringLiteral("--device-id=") + deviceId});
        return m_process.waitForStarted(patience) && waitFor(QStringLiteral("ready"));
    }

    // A failed QVERIFY returns early without quit(), so the script may still be running here; it
    // is killed and waited for before the QProcess member goes away.
    ~FakeBluez()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for a line that starts with `prefix`; gives up early once a check failed.
    bool waitFor(const QString &prefix)
    {
        // qWaitFor keeps the event loop running while it polls, and it also returns true when a
        // FAIL line appears. hasLine is therefore asked again, so the result is true only when the
        // awaited line is really there.
        return QTest::qWaitFor([&] { return hasLine(prefix) || !failures().isEmpty(); },
                               patience)
               && hasLine(prefix);
    }

    bool hasLine(const QString &prefix)
    {
        // The prefix is escaped so characters such as "." or "(" match literally, and "^" anchors
        // it to the start of each line.
        return !lines().filter(QRegularExpression(
                                   QStringLiteral("^") + QRegularExpression::escape(prefix)))
                    .isEmpty();
    }

    QString lineStartingWith(const QString &prefix)
    {
        // Returns the first matching line in output order, or an empty string when none matches.
        for (const QString &line : lines()) {
            if (line.startsWith(prefix))
                return line;
        }
        return {};
    }

    // The fake's own failed checks; always empty for a fake that was never started, because
    // lines() then reads nothing.
    QStringList failures() { return lines().filter(QRegularExpression(QStringLiteral("^FAIL"))); }

    // Output is cumulative: each call appends whatever stdout has arrived since the last call and
    // splits the whole buffer again. Earlier lines therefore stay visible to later checks, and a
    // line cut across two reads is whole once its rest arrives.
    QStringList lines()
    {
        // isOpen is false when start() was never called, as in the adapterStates rows that run
        // without BlueZ.
        if (m_process.isOpen())
            m_output += m_process.readAllStandardOutput();
        // SkipEmptyParts drops the empty piece after the trailing newline, so a complete final
        // line is not followed by an empty "line".
        return QString::fromUtf8(m_output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The fake reads one command per newline-terminated line on its stdin.
    void command(const QString &line) { m_process.write((line + QLatin1Char('\n')).toUtf8()); }

    // Returns false if the script has not exited within `patience`. Otherwise it stores the exit
    // code and returns whether the process exited normally rather than crashing.
    bool quit(int *exitCode)
    {
        command(QStringLiteral("quit"));
        if (!m_process.waitForFinished(patience))
            return false;
        // Pulls in the last lines written before exit, so failures() called afterwards sees them.
        lines();
        *exitCode = m_process.exitCode();
        return m_process.exitStatus() == QProcess::NormalExit;
    }

private:
    QProcess m_process;
    // Never cleared, so counts such as the number of "advertising " lines cover the whole run of
    // the fake.
    QByteArray m_output;
};

// The application's side: store, dispatch and the Bluetooth link over BlueZ.
struct Application
{
    // Declared first: the store and the device id are both built from these preferences, and
    // members initialise in declaration order.
    MemoryPreferences preferences;
    NotificationStore store{preferences};
    std::shared_ptr<MessageDispatcher> dispatcher = std::make_shared<MessageDispatcher>();
    // Null until start(); tests reset it to take the link down while the fake is still on the bus.
    std::unique_ptr<BLEPeripheralServer> ble;

    // The same preferences back the link, so the id handed to the fake is the one the link
    // publishes.
    QString deviceId() { return DeviceIdentifier::read(preferences); }

    // How often the link asked to close idle WebSocket connections (the phone moving over).
    std::shared_ptr<std::atomic<int>> staleClosings = std::make_shared<std::atomic<int>>(0);

    // Must run after the fake is up and the bus address is set.
    void start()
    {
        // The store is attached before the link starts, so messages that arrive early already have
        // somewhere to go.
        dispatcher->setStore(&store);
        ble = std::make_unique<BLEPeripheralServer>(preferences);
        // The lambda holds its own shared_ptr to the counter and ignores the idle threshold,
        // counting calls only. The counter is atomic so the test thread can read it whichever
        // thread the callback runs on.
        ble->startPeripheral(dispatcher, [count = staleClosings](double) { ++*count; });
    }
};

// One exported object as Introspect describes it.
struct IntrospectedNode
{
    // Names of the <interface> elements directly under the root node.
    QStringList interfaces;
    // Names of the child <node> elements directly under the root, relative to the path that was
    // introspected.
    QStringList children;
};

// Reads Introspect's answer as XML, as D-Bus browsers do; empty with `error` set when it is
// not a document with a <node> root.
std::optional<IntrospectedNode> parseIntrospection(const QString &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    IntrospectedNode node;
    // Depth 1 is the root, which must be <node>, and depth 2 its direct children. Deeper elements
    // such as methods, properties and arguments are skipped.
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            // Rejects at the first start element, so a document with any other root fails before
            // anything is collected.
            if (depth == 1 && reader.name() != QLatin1String("node")) {
                *error = QStringLiteral("root element <%1>").arg(reader.name());
                return std::nullopt;
            }
            const QString name = reader.attributes().value(QLatin1String("name")).toString();
            if (depth == 2 && reader.name() == QLatin1String("interface"))
                node.interfaces.append(name);
            if (depth == 2 && reader.name() == QLatin1String("node"))
                node.children.append(name);
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    // Malformed XML, including a document that ends early, is reported with the reader's own
    // message.
    if (reader.hasError()) {
        *error = reader.errorString();
        return std::nullopt;
    }
    // A document with no root element never reaches the check above. A <node/> that exports
    // nothing is rejected here as well.
    if (node.interfaces.isEmpty() && node.children.isEmpty()) {
        *error = QStringLiteral("no <node> root");
        return std::nullopt;
    }
    return node;
}

} // namespace

// The Bluetooth link against a fake bluetoothd on a private system bus.
class BleBluez : public QObject
{
    Q_OBJECT

private slots:
    // Each row names the single "BLE: " line the link must log for that situation; an empty mode
    // means no fake is started at all.
    void adapterStates_data()
    {
        QTest::addColumn<bool>("withBus");
        QTest::addColumn<QString>("bluezMode"); // empty: no BlueZ on the bus
        QTest::addColumn<QString>("line");

        const QString unsupported =
            QStringLiteral("BLE: Bluetooth LE unsupported on this computer");
        // Without a bus, without BlueZ, and without an adapter, the link reports the same line
        // each time.
        QTest::newRow("no system bus") << false << QString() << unsupported;
        QTest::newRow("no BlueZ on the bus") << true << QString() << unsupported;
        QTest::newRow("no adapter") << true << QStringLiteral("no-adapter") << unsupported;
        QTest::newRow("adapter off") << true << QStringLiteral("powered-off")
                                     << QStringLiteral("BLE: peripheral powered off");
        QTest::newRow("access denied")
            << true << QStringLiteral("denied")
            << QStringLiteral("BLE: Bluetooth permission denied — Travel Mode won't work on "
                              "this computer");
    }

    void adapterStates()
    {
        QFETCH(bool, withBus);
        QFETCH(QString, bluezMode);
        QFETCH(QString, line);

        // Created in every row so the test has the same shape, but started only when the row asks
        // for a bus.
        PrivateBus bus;
        if (withBus) {
            QVERIFY2(bus.start(), qPrintable(bus.error()));
            // Set before the Application is built and started, so the link connects to the private
            // bus rather than the machine's own.
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
        } else {
            // The link is given "disabled:" as its system bus address instead of the address of a
            // running bus.
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", "disabled:");
        }
        Application app;
        FakeBluez bluez;
        // With no mode, no process is ever started, and failures() stays empty.
        if (!bluezMode.isEmpty())
            QVERIFY(bluez.start(bluezMode, app.deviceId()));

        // Created before start() so the link's first lines are captured.
        LogCapture log;
        app.start();
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(line), patience);
        // Exactly one "BLE: " line: the state is reported once, and no other link line appears.
        QCOMPARE(log.linesStartingWith(QStringLiteral("BLE: ")), QStringList{line});
        QVERIFY(bluez.failures().isEmpty());
    }

    // "full" mode runs a scripted session with two phones, then waits for commands that power the
    // adapter off and on and restart bluetoothd.
    void phonesTalkThroughBlueZ()
    {
        PrivateBus bus;
        QVERIFY2(bus.start(), qPrintable(bus.error()));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
        Application app;
        FakeBluez bluez;
        QVERIFY(bluez.start(QStringLiteral("full"), app.deviceId()));

        LogCapture log;
        app.start();
        // On timeout, the fake's whole output becomes the failure message.
        QVERIFY2(bluez.waitFor(QStringLiteral("scenario-done")),
                 qPrintable(bluez.lines().join(QLatin1Char('\n'))));
        QVERIFY(log.contains(QStringLiteral("BLE: peripheral powered on, publishing service")));
        // The service UUID in the log line is fixed; only the device id varies between runs.
        QVERIFY(log.contains(QStringLiteral("BLE: advertising started (service=7B2C8E5A-9F1D-"
                                            "4A3B-B6C7-D8E9F0A1B2C3, id=%1)")
                                 .arg(app.deviceId())));
        // The fake prints "advertising " followed by the advertisement's local name, which must be
        // this machine's host name.
        QCOMPARE(bluez.lineStartingWith(QStringLiteral("advertising ")),
                 QStringLiteral("advertising ") + QSysInfo::machineHostName());

        // Phone B's notification went through the dispatch into the store.
        QTRY_COMPARE_WITH_TIMEOUT(app.store.notifications().size(), 1, patience);
        // The fake's notification must arrive with its id and its non-ASCII text unchanged.
        QCOMPARE(app.store.notifications().first().id, QStringLiteral("bt-1"));
        QCOMPARE(app.store.notifications().first().text,
                 QString::fromUtf8("caf\xc3\xa9 \xe2\x98\x95"));
        QTRY_VERIFY_WITH_TIMEOUT(app.store.bleConnected(), patience);
        QCOMPARE(app.store.activeTransport(), PhoneTransport::bluetooth);

        // After power-off the store must also show no phone and no transport.
        bluez.command(QStringLiteral("power-off"));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("BLE: peripheral powered off")),
                                 patience);
        QTRY_VERIFY_WITH_TIMEOUT(!app.store.bleConnected(), patience);
        QCOMPARE(app.store.activeTransport(), PhoneTransport::none);

        // Powered on again, the service is published anew.
        bluez.command(QStringLiteral("power-on"));
        // The fake numbers each registration of the GATT application, so "registered-app 2" means
        // the link published again after power-on.
        QVERIFY(bluez.waitFor(QStringLiteral("registered-app 2")));
        // A restart while the advertisement is still being read would race with it.
        QTRY_COMPARE_WITH_TIMEOUT(
            bluez.lines().filter(QRegularExpression(QStringLiteral("^advertising "))).size(), 2,
            patience);

        // bluetoothd leaving the bus and coming back.
        bluez.command(QStringLiteral("restart"));
        // The fake's "restart" command leads the link to log "peripheral resetting".
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("BLE: peripheral resetting")),
                                 patience);
        // A third registration follows the fake coming back on the bus.
        QVERIFY(bluez.waitFor(QStringLiteral("registered-app 3")));
        // Advertising was registered anew each time.
        QTRY_COMPARE_WITH_TIMEOUT(
            bluez.lines().filter(QRegularExpression(QStringLiteral("^advertising "))).size(), 3,
            patience);
        // None of the registrations or advertisements along the way failed.
        QCOMPARE(log.linesStartingWith(QStringLiteral("BLE: failed")), QStringList());
        QCOMPARE(log.linesStartingWith(QStringLiteral("BLE: advertising failed")),
                 QStringList());

        // The link is destroyed while the fake is still running, so whatever the link does on
        // teardown happens on a live bus; only then is the fake asked to quit.
        app.ble.reset();
        int exitCode = -1;
        // quit() fills exitCode only when the fake finished in time.
        QVERIFY(bluez.quit(&exitCode));
        QCOMPARE(bluez.failures(), QStringList());
        QCOMPARE(exitCode, 0);
    }

    // BlueZ calls no StopNotify when a bonded phone leaves, and no StartNotify when it comes
    // back: the link follows the phones' Connected property.
    void aPhoneThatLeavesWithoutStopNotifyEndsTheLink()
    {
        PrivateBus bus;
        QVERIFY2(bus.start(), qPrintable(bus.error()));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
        Application app;
        FakeBluez bluez;
        QVERIFY(bluez.start(QStringLiteral("full"), app.deviceId()));
        LogCapture log;
        app.start();
        QVERIFY2(bluez.waitFor(QStringLiteral("scenario-done")),
                 qPrintable(bluez.lines().join(QLatin1Char('\n'))));
        QTRY_VERIFY_WITH_TIMEOUT(app.store.bleConnected(), patience);
        // The scenario had phone A drop out once already.
        auto disconnects = [&log] {
            // Counts logged lines such as "BLE: central <id> disconnected", across the whole test
            // so far.
            return log.linesStartingWith(QStringLiteral("BLE: central "))
                .filter(QStringLiteral(" disconnected"))
                .size();
        };
        // The "full" scenario itself has already disconnected phone A once.
        QCOMPARE(disconnects(), 1);

        // Phone A is still connected, so the link must stay up.
        bluez.command(QStringLiteral("disconnect B"));
        QTRY_COMPARE_WITH_TIMEOUT(disconnects(), 2, patience);
        // Phone A still hears from us.
        bluez.command(QStringLiteral("ping A"));
        // The fake numbers the pongs it receives, so "pong 3" means phone A has just received its
        // third one.
        QVERIFY2(bluez.waitFor(QStringLiteral("pong 3")),
                 qPrintable(bluez.lines().join(QLatin1Char('\n'))));
        QVERIFY(app.store.bleConnected());

        // Phone A was the last phone, so the link ends and the transport goes back to none.
        bluez.command(QStringLiteral("disconnect A"));
        QTRY_VERIFY_WITH_TIMEOUT(!app.store.bleConnected(), patience);
        QCOMPARE(disconnects(), 3);
        QCOMPARE(app.store.activeTransport(), PhoneTransport::none);

        // The bonded phone comes back, still subscribed as far as BlueZ is concerned.
        bluez.command(QStringLiteral("connect A"));
        // No StartNotify comes with the reconnection, yet the link must count the phone as
        // connected again.
        QTRY_VERIFY_WITH_TIMEOUT(app.store.bleConnected(), patience);
        bluez.command(QStringLiteral("ping A"));
        // The fourth pong shows notifications reach phone A again.
        QVERIFY(bluez.waitFor(QStringLiteral("pong 4")));

        app.ble.reset();
        int exitCode = -1;
        QVERIFY(bluez.quit(&exitCode));
        QCOMPARE(bluez.failures(), QStringList());
        QCOMPARE(exitCode, 0);
    }

    // Any device in range may enable notifications and read the device id; only one bonded
    // with this computer is the phone.
    void aStrangerInRangeIsNotThePhone()
    {
        PrivateBus bus;
        QVERIFY2(bus.start(), qPrintable(bus.error()));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
        Application app;
        FakeBluez bluez;
        // In "stranger" mode an unbonded device at /org/bluez/hci0/dev_CC_CC_CC_CC_CC_03
        // subscribes and writes; the fake prints "stranger-refused" once every write has been
        // refused.
        QVERIFY(bluez.start(QStringLiteral("stranger"), app.deviceId()));
        LogCapture log;
        app.start();
        QVERIFY2(bluez.waitFor(QStringLiteral("stranger-refused")),
                 qPrintable(bluez.lines().join(QLatin1Char('\n'))));
        QCOMPARE(bluez.failures(), QStringList());

        // Whatever the link made of the subscription was handed to this thread before the
        // stranger's writes were answered.
        QCoreApplication::processEvents();
        // The stranger's subscription left the store, the transport, the stale check, the
        // notifications and the central log lines untouched.
        QVERIFY(!app.store.bleConnected());
        QCOMPARE(app.store.activeTransport(), PhoneTransport::none);
        QCOMPARE(app.staleClosings->load(), 0);
        QVERIFY(app.store.notifications().isEmpty());
        QCOMPARE(log.linesStartingWith(QStringLiteral("BLE: central ")), QStringList());
        // One line for all its writes.
        QCOMPARE(log.linesStartingWith(QStringLiteral("BLE: refused a write")),
                 QStringList{QStringLiteral("BLE: refused a write from a device that is not "
                                            "paired with this computer: "
                                            "/org/bluez/hci0/dev_CC_CC_CC_CC_CC_03")});

        // Paired and bonded through the desktop's Bluetooth settings, it is the phone.
        bluez.command(QStringLiteral("bond C"));
        // The fake counts pongs per phone, so "pong 1" is the first reply to phone C after
        // bonding.
        bluez.command(QStringLiteral("ping C"));
        QVERIFY2(bluez.waitFor(QStringLiteral("pong 1")),
                 qPrintable(bluez.lines().join(QLatin1Char('\n'))));
        QTRY_VERIFY_WITH_TIMEOUT(app.store.bleConnected(), patience);
        QCOMPARE(app.store.activeTransport(), PhoneTransport::bluetooth);
        // Once bonded, C is the first central, so it asks once to close idle WebSocket
        // connections.
        QTRY_COMPARE_WITH_TIMEOUT(app.staleClosings->load(), 1, patience);
        // What it wrote before it was bonded never counted.
        QVERIFY(app.store.notifications().isEmpty());

        app.ble.reset();
        int exitCode = -1;
        QVERIFY(bluez.quit(&exitCode));
        QCOMPARE(bluez.failures(), QStringList());
        QCOMPARE(exitCode, 0);
    }

    // busctl, gdbus and D-Bus browsers walk the tree from "/" and parse every answer.
    void exportedObjectsIntrospectAsXml()
    {
        PrivateBus bus;
        QVERIFY2(bus.start(), qPrintable(bus.error()));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
        Application app;
        FakeBluez bluez;
        // "quiet" mode publishes the application without running any phone scenario.
        QVERIFY(bluez.start(QStringLiteral("quiet"), app.deviceId()));
        app.start();
        // Once advertising is registered, every object below is exported.
        QVERIFY(bluez.waitFor(QStringLiteral("advertising ")));
        // The fake prints the bus name that registered the application; Introspect calls go to
        // that name.
        const QString owner =
            bluez.lineStartingWith(QStringLiteral("application-owner ")).section(u' ', 1);
        QVERIFY(!owner.isEmpty());

        // A separate named connection to the private bus, as an outside tool would open.
        QDBusConnection client =
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("introspecting"));
        QVERIFY(client.isConnected());
        QMap<QString, QStringList> interfaces;
        // Breadth-first walk from "/". Child names are joined to their parent: "/" with "com"
        // gives "/com", and "/com" with "pelorn" gives "/com/pelorn".
        QStringList pending{QStringLiteral("/")};
        while (!pending.isEmpty()) {
            const QString path = pending.takeFirst();
            const QDBusMessage answer = client.call(QDBusMessage::createMethodCall(
                owner, path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                QStringLiteral("Introspect")));
            // Every path on the way must answer with a reply, never an error message.
            QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
            QString error;
            const std::optional<IntrospectedNode> node =
                parseIntrospection(answer.arguments().value(0).toString(), &error);
            QVERIFY2(node, qPrintable(path + QStringLiteral(": ") + error));
            interfaces.insert(path, node->interfaces);
            for (const QString &child : node->children)
                pending.append((path == QLatin1String("/") ? path : path + u'/') + child);
        }
        // The named connection is dropped so the name "introspecting" is free again.
        QDBusConnection::disconnectFromBus(QStringLiteral("introspecting"));

        const QString root = QStringLiteral("/com/pelorn/ble");
        // Each object the link exports, with the interface that object must offer.
        const QList<QPair<QString, QString>> expected{
            {root, QStringLiteral("org.freedesktop.DBus.ObjectManager")},
            {root + QStringLiteral("/advertisement0"),
             QStringLiteral("org.bluez.LEAdvertisement1")},
            {root + QStringLiteral("/service0"), QStringLiteral("org.bluez.GattService1")},
            {root + QStringLiteral("/service0/char0"),
             QStringLiteral("org.bluez.GattCharacteristic1")},
            {root + QStringLiteral("/service0/char1"),
             QStringLiteral("org.bluez.GattCharacteristic1")},
            {root + QStringLiteral("/service0/char2"),
             QStringLiteral("org.bluez.GattCharacteristic1")},
        };
        for (const auto &[path, interface] : expected) {
            QVERIFY2(interfaces.value(path).contains(interface),
                     qPrintable(path + QStringLiteral(" lacks ") + interface));
            // Every one of them must also offer the standard Properties interface.
            QVERIFY(interfaces.value(path).contains(
                QStringLiteral("org.freedesktop.DBus.Properties")));
        }

        // The command-line tools that people reach for, where this machine has them.
        const QList<QStringList> tools{
            {QStringLiteral("gdbus"), QStringLiteral("introspect"),
             QStringLiteral("--address"), bus.address(), QStringLiteral("--dest"), owner,
             QStringLiteral("--object-path"), root, QStringLiteral("--recurse")},
            {QStringLiteral("busctl"), QStringLiteral("--address=") + bus.address(),
             QStringLiteral("introspect"), owner, root + QStringLiteral("/service0/char1")},
        };
        for (const QStringList &tool : tools) {
            // Tools missing from PATH are skipped with a note, not treated as a failure.
            const QString program = QStandardPaths::findExecutable(tool.first());
            if (program.isEmpty()) {
                qInfo("%s is not installed here; not tried", qPrintable(tool.first()));
                continue;
            }
            QProcess process;
            // The first entry is the program name; the rest are its arguments.
            process.start(program, tool.mid(1));
            QVERIFY(process.waitForFinished(patience));
            const QByteArray output = process.readAllStandardOutput();
            // The tool must exit normally with code 0; its stderr becomes the failure message.
            QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                     qPrintable(tool.first() + QStringLiteral(": ")
                                + QString::fromLocal8Bit(process.readAllStandardError())));
            QVERIFY2(output.contains("org.bluez.GattCharacteristic1"), output.constData());
        }
        // No quit() here: FakeBluez's destructor kills the fake after the link is gone.
        app.ble.reset();
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(BleBluez)
#include "tst_blebluez.moc"
