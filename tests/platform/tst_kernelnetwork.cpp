// What Pelorn learns from the kernel about the network: the neighbour table and address
// changes, in a network namespace of the test's own (tests/app/netns.sh) with a pair of
// virtual Ethernet links and entries set by hand.
#include "platform/AddressChangeMonitor.h"
#include "platform/NeighbourTable.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Returns true only when ip exits normally with status 0 within 10 seconds. If ip cannot be
// started, the wait fails and the result is false.
bool run(const QStringList &arguments)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    return ip.waitForFinished(10'000) && ip.exitStatus() == QProcess::NormalExit
           && ip.exitCode() == 0;
}

} // namespace

class KernelNetworkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lookUp_data();
    void lookUp();
    void addressChangesAreReported();
};

void KernelNetworkTest::initTestCase()
{
    // Outside a namespace of its own, the test would add links and entries to the host's network.
    if (qEnvironmentVariable("PELORN_NETNS") != QLatin1String("1"))
        QSKIP("needs a network namespace of its own (tests/app/netns.sh)");
    // A missing veth facility skips the test instead of failing it.
    if (!run({"link", "add", "pl0", "type", "veth", "peer", "name", "pl1"}))
        QSKIP("no virtual Ethernet links here");
    QVERIFY(run({"link", "set", "pl0", "up"}));
    QVERIFY(run({"link", "set", "pl1", "up"}));
    QVERIFY(run({"addr", "add", "10.77.0.1/24", "dev", "pl0"}));
    // nodad makes the IPv6 address usable at once, without waiting for duplicate address
    // detection.
    QVERIFY(run({"-6", "addr", "add", "fd77::1/64", "dev", "pl0", "nodad"}));
    QVERIFY(run({"neigh", "add", "10.77.0.2", "lladdr", "02:ab:cd:00:00:02", "dev", "pl0",
                 "nud", "permanent"}));
    QVERIFY(run({"neigh", "add", "10.77.0.3", "lladdr", "02:ab:cd:00:00:03", "dev", "pl0",
                 "nud", "reachable"}));
    // Set in uppercase while the expected row is lowercase, so the lookup's answer must come back
    // lowercase.
    QVERIFY(run({"-6", "neigh", "add", "fd77::2", "lladdr", "02:AB:CD:00:00:62", "dev", "pl0",
                 "nud", "permanent"}));
    // An entry that never resolved names no device.
    QVERIFY(run({"neigh", "add", "10.77.0.4", "dev", "pl0", "nud", "failed"}));
}

void KernelNetworkTest::lookUp_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected"); // empty: nothing

    QTest::newRow("IPv4, set by hand") << "10.77.0.2" << "02:ab:cd:00:00:02";
    QTest::newRow("IPv4, reachable") << "10.77.0.3" << "02:ab:cd:00:00:03";
    // An IPv4-mapped IPv6 address must find the entry set for its IPv4 form.
    QTest::newRow("IPv4 inside IPv6") << "::ffff:10.77.0.2" << "02:ab:cd:00:00:02";
    QTest::newRow("IPv6") << "fd77::2" << "02:ab:cd:00:00:62";
    QTest::newRow("failed entry") << "10.77.0.4" << "";
    QTest::newRow("no entry") << "10.77.0.9" << "";
    QTest::newRow("loopback") << "127.0.0.1" << "";
    QTest::newRow("IPv6 loopback") << "::1" << "";
}

void KernelNetworkTest::lookUp()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);

    const KernelNeighbourTable table;
    const std::optional<QString> found = table.linkLayerAddress(QHostAddress(address));
    QCOMPARE(found.value_or(QString()), expected);
    // Checks the presence as well, so an empty expectation means no value at all, not an empty
    // string.
    QCOMPARE(found.has_value(), !expected.isEmpty());
}

void KernelNetworkTest::addressChangesAreReported()
{
    AddressChangeMonitor monitor;
    QVERIFY(monitor.start());
    QSignalSpy changed(&monitor, &AddressChangeMonitor::changed);
    QVERIFY(run({"addr", "add", "10.78.0.1/24", "dev", "pl1"}));
    // Waits for the kernel's notification while processing events, up to QTRY's default timeout.
    QTRY_VERIFY(!changed.isEmpty());
    // Cleared so the link change below must raise a signal of its own.
    changed.clear();
    QVERIFY(run({"link", "set", "pl1", "down"}));
    QTRY_VERIFY(!changed.isEmpty());

    // Stopped: nothing more is heard.
    monitor.stop();
    changed.clear();
    QVERIFY(run({"link", "set", "pl1", "up"}));
    // Processes events for 100 ms, giving any late notification the chance to arrive before the
    // check.
    QTest::qWait(100);
    QVERIFY(changed.isEmpty());
}

QTEST_GUILESS_MAIN(KernelNetworkTest)
#include "tst_kernelnetwork.moc"
