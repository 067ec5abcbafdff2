/*
 * Replays scripted sequences of connect, disconnect, removal, bond, unbond, service use, notify
 * and reset steps against BluezSubscriptions and checks the subscribe, unsubscribe and disconnect
 * reports it sends to a recording listener. Each row of reports_data pairs a comma-separated
 * script with the expected events in Recorder's notation. reports() marks A, B and H as bonded
 * before replaying the steps, so each row's outcome rests on that setup. A second data-driven test
 * checks countsAsBonded against property maps, with and without a Bonded entry.
 */
#include "platform/BluezSubscriptions.h"

#include <QTest>

namespace {

// The single characteristic that every notify step toggles; the Recorder's checks fail any report
// that names a different one.
const QUuid rx{QStringLiteral("{7b2c8e5c-9f1d-4a3b-b6c7-d8e9f0a1b2c3}")};

// Records the reports as "+A" (subscribed), "-A" (unsubscribed) and "xA" (disconnected),
// with the device named by the last letter of its path; "@" is the anonymous stand-in.
class Recorder : public BluezSubscriptions::Listener
{
public:
    // Reports in the order they arrive. Only the path's last character is kept, so one-letter
    // device names from path() stay distinct.
    QStringList events;

    void subscribed(const QString &device, const QUuid &characteristic) override
    {
        // On a mismatch, QCOMPARE records the failure and returns before the event is appended, so
        // the row's final comparison fails as well.
        QCOMPARE(characteristic, rx);
        events.append(QLatin1Char('+') + device.right(1));
    }
    void unsubscribed(const QString &device, const QUuid &characteristic) override
    {
        QCOMPARE(characteristic, rx);
        events.append(QLatin1Char('-') + device.right(1));
    }
    void disconnected(const QString &device) override
    {
        // A disconnect report carries no characteristic, so there is nothing to check here.
        events.append(QLatin1Char('x') + device.right(1));
    }
};

QString path(const QString &letter)
{
    // For example, "A" gives a path ending in dev_A, and the Recorder keeps that final "A".
    return QStringLiteral("/org/bluez/hci0/dev_") + letter;
}

} // namespace

// Who counts as subscribed when BlueZ names no subscriber. A and B are phones and H is a
// device of the user's that never touches our service (a headset, a mouse): all three are
// bonded with this computer. S is a stranger in range, not bonded.
class BluezSubscriptionsTest : public QObject
{
    Q_OBJECT

private slots:
    // A step is either a verb and a device letter separated by one space, or one of the bare steps
    // "notify on", "notify off" and "reset".
    void reports_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("events");

        auto list = [](const char *text) {
            // SkipEmptyParts turns an empty text into an empty list rather than a list holding one
            // empty step.
            return QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts);
        };

        QTest::newRow("a phone that disconnects without StopNotify leaves")
            << list("connect A,notify on,use A,disconnect A") << list("+A,xA");
        QTest::newRow("a bonded phone that comes back is subscribed without StartNotify")
            << list("connect A,notify on,use A,disconnect A,connect A")
            << list("+A,xA,+A");
        QTest::newRow("StopNotify ends the subscription")
            << list("connect A,use A,notify on,notify off") << list("+A,-A");
        // H and A are both connected and bonded, so notify on reports both, A before H even though
        // H connected first. A's use then withdraws H.
        QTest::newRow("the connected devices stand in until the phone uses the service")
            << list("connect H,connect A,notify on,use A") << list("+A,+H,-H");
        QTest::newRow("a device that never used the service does not hold the link")
            << list("connect H,connect A,notify on,use A,disconnect A")
            << list("+A,+H,-H,xA");
        QTest::newRow("a phone that arrives later counts once it uses the service")
            << list("connect A,notify on,use A,connect B,use B") << list("+A,+B");
        // Nothing is connected at notify on, so nobody is reported until A's use brings +A.
        QTest::newRow("with no device connected nobody stands in")
            << list("notify on,use A") << list("+A");
        QTest::newRow("StartNotify and StopNotify with no device connected")
            << list("notify on,notify off") << QStringList();
        QTest::newRow("a writer that never subscribed is still reported gone")
            << list("use A,disconnect A") << list("xA");
        // Reset forgets the subscription without reporting -A, but A stays known as the device
        // that used the service. The next notify on reports A again and leaves out H.
        QTest::newRow("BlueZ restarting forgets subscriptions silently, not the phone")
            << list("connect A,use A,notify on,reset,connect A,connect H,bond A,bond H,"
                    "notify on")
            << list("+A,+A");
        // Notify on comes before A's bond is set again, and the second +A is expected only once
        // bond A arrives.
        QTest::newRow("after a restart a device counts once its bond is read again")
            << list("connect A,use A,notify on,reset,connect A,notify on,bond A")
            << list("+A,+A");
        // Unlike a plain disconnect, removal also forgets the subscription, so A's reconnect
        // brings no new +A.
        QTest::newRow("an unpaired device is forgotten")
            << list("connect A,use A,notify on,remove A,connect A") << list("+A,xA");
        QTest::newRow("repeated reports change nothing")
            << list("connect A,connect A,notify on,notify on,use A,disconnect A,disconnect A")
            << list("+A,xA");

        // Strangers in range.
        QTest::newRow("a stranger that subscribes and writes is not the phone")
            << list("connect S,notify on,use S,disconnect S") << list("xS");
        QTest::newRow("a stranger does not stand in")
            << list("connect S,connect A,notify on") << list("+A");
        QTest::newRow("a stranger reading the device id leaves the phone's stand-in in place")
            << list("connect A,connect S,notify on,use S") << list("+A");
        QTest::newRow("a stranger that pairs counts once it uses the service")
            << list("connect S,notify on,use S,bond S,use S") << list("+S");
        QTest::newRow("a phone whose bond is removed stops counting at once")
            << list("connect A,notify on,use A,unbond A,use A") << list("+A,-A");
        QTest::newRow("a stand-in whose bond is removed steps down")
            << list("connect H,connect A,notify on,unbond H") << list("+A,+H,-H");
    }

    void reports()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, events);

        // Declared first so it outlives the subscriptions object that reports to it.
        Recorder recorder;
        BluezSubscriptions subscriptions(recorder);
        // S is deliberately left out, so it starts unbonded.
        for (const char *bonded : {"A", "B", "H"})
            subscriptions.setBonded(path(QLatin1String(bonded)), true);
        for (const QString &step : steps) {
            // Takes everything after the first space, for example "A" from "connect A". For the
            // bare steps the result goes unused.
            const QString argument = step.section(QLatin1Char(' '), 1);
            if (step.startsWith(QLatin1String("connect ")))
                subscriptions.deviceConnected(path(argument));
            else if (step.startsWith(QLatin1String("disconnect ")))
                subscriptions.deviceDisconnected(path(argument));
            else if (step.startsWith(QLatin1String("remove ")))
                subscriptions.deviceRemoved(path(argument));
            else if (step.startsWith(QLatin1String("bond ")))
                subscriptions.setBonded(path(argument), true);
            else if (step.startsWith(QLatin1String("unbond ")))
                subscriptions.setBonded(path(argument), false);
            else if (step.startsWith(QLatin1String("use ")))
                subscriptions.deviceUsedService(path(argument));
            else if (step == QLatin1String("notify on"))
                subscriptions.notifyingChanged(rx, true);
            else if (step == QLatin1String("notify off"))
                subscriptions.notifyingChanged(rx, false);
            else if (step == QLatin1String("reset"))
                subscriptions.reset();
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        // The whole list is compared in order, so a missing, extra or reordered report fails the
        // row.
        QCOMPARE(recorder.events, events);
    }

    void bondedDevices_data()
    {
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<bool>("bonded");

        QTest::newRow("bonded") << QVariantMap{{"Bonded", true}, {"Paired", true}} << true;
        // With Bonded true, an explicit Trusted false does not matter.
        QTest::newRow("bonded, not trusted")
            << QVariantMap{{"Bonded", true}, {"Paired", true}, {"Trusted", false}} << true;
        // Paired for this connection only: no keys kept, whatever the trust.
        QTest::newRow("paired and trusted, not bonded")
            << QVariantMap{{"Bonded", false}, {"Paired", true}, {"Trusted", true}} << false;
        // Without a Bonded key, the rows expect true only when both Paired and Trusted are true.
        QTest::newRow("older BlueZ: paired and trusted")
            << QVariantMap{{"Paired", true}, {"Trusted", true}} << true;
        QTest::newRow("older BlueZ: paired only") << QVariantMap{{"Paired", true}} << false;
        QTest::newRow("older BlueZ: trusted only") << QVariantMap{{"Trusted", true}} << false;
        QTest::newRow("nothing known") << QVariantMap{} << false;
    }

    void bondedDevices()
    {
        QFETCH(QVariantMap, properties);
        QFETCH(bool, bonded);
        // countsAsBonded is called without an instance and depends only on the map.
        QCOMPARE(BluezSubscriptions::countsAsBonded(properties), bonded);
    }
};

QTEST_GUILESS_MAIN(BluezSubscriptionsTest)
#include "tst_bluezsubscriptions.moc"
