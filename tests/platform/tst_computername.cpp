/*
 * Checks computerDisplayName against a fake hostname service exported on a private D-Bus bus. A
 * pretty name with visible text comes back with control characters and surrounding blanks dropped.
 * An empty or blank pretty name, a missing service or an unavailable bus each give
 * QSysInfo::machineHostName(). The bus and connection are set up once for the whole test case,
 * while each data row registers and unregisters its own service object.
 */
#include "fakes/PrivateBus.h"

#include "platform/ComputerName.h"
#include "platform/ServiceAnnouncer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSysInfo>
#include <QTest>

#include <future>

namespace {

// Stands in for systemd-hostnamed.
class Hostnamed : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.hostname1")
    Q_PROPERTY(QString PrettyHostname READ prettyHostname)

public:
    explicit Hostnamed(const QString &pretty)
        : m_pretty(pretty)
    {}
    QString prettyHostname() const { return m_pretty; }

private:
    QString m_pretty;
};

// computerDisplayName() waits for its answer, so it runs beside the event loop that serves it.
QString nameFrom(const QDBusConnection &bus)
{
    // The bus handle is copied into the lambda. std::launch::async forces a new thread; a deferred
    // launch would instead run the call inside get() on this thread.
    std::future<QString> name = std::async(std::launch::async,
                                           [bus] { return computerDisplayName(bus); });
    // Polls the future without blocking, processing events between polls for up to 30 seconds.
    if (!QTest::qWaitFor(
            [&] { return name.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            30000)) {
        // The pending future's destructor waits for the call to end, so a lookup that never
        // returns still holds up the test here.
        return "<no answer>";
    }
    return name.get();
}

} // namespace

class TestComputerName : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void prettyNameWinsOverTheHostName_data();
    void prettyNameWinsOverTheHostName();
    void withoutHostnamedTheHostNameIsUsed();
    void withoutABusTheHostNameIsUsed();

private:
    PrivateBus m_bus;
    // Built from an empty name and replaced in initTestCase.
    QDBusConnection m_connection{QString()};
};

void TestComputerName::initTestCase()
{
    QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
    m_connection = QDBusConnection::connectToBus(m_bus.address(), "hostnamed-test");
    QVERIFY(m_connection.isConnected());
}

void TestComputerName::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus("hostnamed-test");
}

void TestComputerName::prettyNameWinsOverTheHostName_data()
{
    QTest::addColumn<QString>("pretty");
    QTest::addColumn<QString>("expected"); // empty: the host name

    QTest::newRow("pretty name") << "Ann's \"Desk\" ☕" << "Ann's \"Desk\" ☕";
    QTest::newRow("no pretty name") << "" << "";
    // Blanks alone count as no pretty name.
    QTest::newRow("only blanks") << "   " << "";
    // A hand-edited machine-info could hold them; they must not reach the pairing text.
    QTest::newRow("control characters dropped") << " Desk\tone\n" << "Deskone";
}

void TestComputerName::prettyNameWinsOverTheHostName()
{
    QFETCH(QString, pretty);
    QFETCH(QString, expected);
    // The host name is read at run time because it differs from machine to machine.
    if (expected.isEmpty())
        expected = QSysInfo::machineHostName();

    Hostnamed service(pretty);
    QVERIFY(m_connection.registerObject("/org/freedesktop/hostname1", &service,
                                        QDBusConnection::ExportAllProperties));
    QVERIFY(m_connection.registerService("org.freedesktop.hostname1"));
    const QString name = nameFrom(m_connection);
    // Unregistered before the comparison: a failing QCOMPARE returns early and would otherwise
    // leave the service registered for later rows and for the missing-service test.
    m_connection.unregisterService("org.freedesktop.hostname1");
    m_connection.unregisterObject("/org/freedesktop/hostname1");
    QCOMPARE(name, expected);
}

void TestComputerName::withoutHostnamedTheHostNameIsUsed()
{
    // Relies on the earlier rows having unregistered their service.
    QVERIFY(!m_connection.interface()->isServiceRegistered("org.freedesktop.hostname1"));
    QCOMPARE(nameFrom(m_connection), QSysInfo::machineHostName());
}

void TestComputerName::withoutABusTheHostNameIsUsed()
{
    // The test runner switches the system bus off.
    QCOMPARE(nameFrom(QDBusConnection::systemBus()), QSysInfo::machineHostName());
    // The overload without a bus argument must also fall back to the host name.
    QCOMPARE(computerDisplayName(), QSysInfo::machineHostName());
}

QTEST_GUILESS_MAIN(TestComputerName)
#include "tst_computername.moc"
