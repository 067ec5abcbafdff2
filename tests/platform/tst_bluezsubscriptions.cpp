#include "platform/BluezSubscriptions.h"

#include <QTest>

namespace {

const QUuid rx{QStringLiteral("{7b2c8e5c-9f1d-4a3b-b6c7-d8e9f0a1b2c3}")};

// Records the reports as "+A" (subscribed), "-A" (unsubscribed) and "xA" (disconnected),
// with the device named by the last letter of its path; "@" is the anonymous stand-in.
class Recorder : public BluezSubscriptions::Listener
{
public:
    QStringList events;

    void subscribed(const QString &device, const QUuid &characteristic) override
    {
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
        events.append(QLatin1Char('x') + device.right(1));
    }
};

QString path(const QString &letter)
{
    return QStringLiteral("/org/bluez/hci0/dev_") + letter;
}

} // namespace

// Who counts as subscribed when BlueZ names no subscriber. A is the phone; H is a device of
// the user's that never touches our service (a headset, a mouse).
class BluezSubscriptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void reports_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("events");

        auto list = [](const char *text) {
            return QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts);
        };

        QTest::newRow("a phone that disconnects without StopNotify leaves")
            << list("connect A,notify on,use A,disconnect A") << list("+A,xA");
        QTest::newRow("a bonded phone that comes back is subscribed without StartNotify")
            << list("connect A,notify on,use A,disconnect A,connect A")
            << list("+A,xA,+A");
        QTest::newRow("StopNotify ends the subscription")
            << list("connect A,use A,notify on,notify off") << list("+A,-A");
        QTest::newRow("the connected devices stand in until the phone uses the service")
            << list("connect H,connect A,notify on,use A") << list("+A,+H,-H");
        QTest::newRow("a device that never used the service does not hold the link")
            << list("connect H,connect A,notify on,use A,disconnect A")
            << list("+A,+H,-H,xA");
        QTest::newRow("a phone that arrives later counts once it uses the service")
            << list("connect A,notify on,use A,connect B,use B") << list("+A,+B");
        QTest::newRow("the anonymous stand-in steps down for the phone")
            << list("notify on,use A") << list("+@,+A,-@");
        QTest::newRow("the anonymous stand-in ends with StopNotify")
            << list("notify on,notify off") << list("+@,-@");
        QTest::newRow("a writer that never subscribed is still reported gone")
            << list("use A,disconnect A") << list("xA");
        QTest::newRow("BlueZ restarting forgets subscriptions silently, not the phone")
            << list("connect A,use A,notify on,reset,connect A,connect H,notify on")
            << list("+A,+A");
        QTest::newRow("an unpaired device is forgotten")
            << list("connect A,use A,notify on,remove A,connect A") << list("+A,xA");
        QTest::newRow("repeated reports change nothing")
            << list("connect A,connect A,notify on,notify on,use A,disconnect A,disconnect A")
            << list("+A,xA");
    }

    void reports()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, events);

        Recorder recorder;
        BluezSubscriptions subscriptions(recorder);
        subscriptions.setAnonymousDevice(QStringLiteral("/org/bluez/hci@"));
        for (const QString &step : steps) {
            const QString argument = step.section(QLatin1Char(' '), 1);
            if (step.startsWith(QLatin1String("connect ")))
                subscriptions.deviceConnected(path(argument));
            else if (step.startsWith(QLatin1String("disconnect ")))
                subscriptions.deviceDisconnected(path(argument));
            else if (step.startsWith(QLatin1String("remove ")))
                subscriptions.deviceRemoved(path(argument));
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
        QCOMPARE(recorder.events, events);
    }
};

QTEST_GUILESS_MAIN(BluezSubscriptionsTest)
#include "tst_bluezsubscriptions.moc"
