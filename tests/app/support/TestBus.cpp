/*
 * Owns a private session bus and the dbusmock processes started on it. Each mock runs the system
 * python3 with the bus address in its environment and stays owned here until stopAll() ends it.
 * Stopping the daemon stops the mocks first. The waits use QTest::qWaitFor, so the event loop
 * keeps running while the bus is polled.
 */
#include "TestBus.h"

#include <QDBusConnectionInterface>
#include <QTest>

TestBus::TestBus()
    : m_bus(PrivateBus::Kind::session)
{
    // A failed start only logs a warning; tests can check isRunning().
    if (!m_bus.start())
        qWarning("No private bus: %s", qPrintable(m_bus.error()));
}

TestBus::~TestBus()
{
    // The fake services go first; the daemon ends with m_bus.
    stopAll();
}

QDBusConnection TestBus::connect(const QString &connectionName)
{
    return QDBusConnection::connectToBus(address(), connectionName);
}

void TestBus::disconnect(const QString &connectionName)
{
    QDBusConnection::disconnectFromBus(connectionName);
}

bool TestBus::startMock(const QString &templateName, const QString &busName,
                        QDBusConnection bus, const QString &parameters)
{
    auto mock = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address());
    mock->setProcessEnvironment(env);
    // The mock's error output appears in the test's own output.
    mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's python packages belong to the system interpreter.
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"),
                          QStringLiteral("--template"), templateName};
    if (!parameters.isEmpty())
        arguments << QStringLiteral("--parameters") << parameters;
    mock->start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!mock->waitForStarted())
        return false;
    // The raw pointer stays valid after the move into m_mocks, which also keeps a mock that never
    // registers so that stopAll() ends it.
    QProcess *started = mock.get();
    m_mocks.push_back(std::move(mock));
    return QTest::qWaitFor(
        [&] {
            // A mock that has exited never satisfies this, so the wait runs to the 20-second
            // timeout and returns false.
            return started->state() == QProcess::Running
                   && bus.interface()->isServiceRegistered(busName).value();
        },
        20'000);
}

void TestBus::stopMocks(const QString &busName, QDBusConnection bus)
{
    stopAll();
    // The result is ignored; the caller goes on even if the name is still owned after 10 seconds.
    [[maybe_unused]] const bool gone = QTest::qWaitFor(
        [&] { return !bus.interface()->isServiceRegistered(busName).value(); }, 10'000);
}

void TestBus::stopAll()
{
    for (auto &mock : m_mocks) {
        mock->terminate();
        // SIGTERM gets five seconds before kill, and the final wait then reaps the process.
        if (!mock->waitForFinished(5000))
            mock->kill();
        mock->waitForFinished();
    }
    m_mocks.clear();
}

void TestBus::stopDaemon()
{
    stopAll();
    m_bus.stop();
}

bool TestBus::startDaemon()
{
    return m_bus.start();
}

void TestBus::exportAddress() const
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", address().toUtf8());
}
