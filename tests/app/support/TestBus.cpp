#include "TestBus.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QTest>

namespace {
const char config[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
} // namespace

TestBus::TestBus()
{
    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QString::fromLatin1(config).arg(m_dir.path()).toUtf8());
    file.close();

    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted())
        return;
    // The address is the first line the daemon prints.
    QByteArray line;
    while (!line.contains('\n') && m_daemon.waitForReadyRead(10'000))
        line += m_daemon.readAllStandardOutput();
    m_address = QString::fromUtf8(line).trimmed();
}

TestBus::~TestBus()
{
    stopAll();
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

QDBusConnection TestBus::connect(const QString &connectionName)
{
    return QDBusConnection::connectToBus(m_address, connectionName);
}

void TestBus::disconnect(const QString &connectionName)
{
    QDBusConnection::disconnectFromBus(connectionName);
}

bool TestBus::startMock(const QString &templateName, const QString &busName,
                           QDBusConnection bus)
{
    auto mock = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    mock->setProcessEnvironment(env);
    mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's python packages belong to the system interpreter.
    mock->start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                 templateName});
    if (!mock->waitForStarted())
        return false;
    QProcess *started = mock.get();
    m_mocks.push_back(std::move(mock));
    return QTest::qWaitFor(
        [&] {
            return started->state() == QProcess::Running
                   && bus.interface()->isServiceRegistered(busName).value();
        },
        20'000);
}

void TestBus::stopMocks(const QString &busName, QDBusConnection bus)
{
    stopAll();
    [[maybe_unused]] const bool gone = QTest::qWaitFor(
        [&] { return !bus.interface()->isServiceRegistered(busName).value(); }, 10'000);
}

void TestBus::stopAll()
{
    for (auto &mock : m_mocks) {
        mock->terminate();
        if (!mock->waitForFinished(5000))
            mock->kill();
        mock->waitForFinished();
    }
    m_mocks.clear();
}

void TestBus::exportAddress() const
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}
