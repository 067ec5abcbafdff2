#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A session bus of the test's own: a dbus-daemon with a minimal configuration (no service
// activation, so nothing of the machine's starts on it), and fake services on it from
// python3-dbusmock templates.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // A new connection of this test process to the bus, under a name of its own.
    QDBusConnection connect(const QString &connectionName);
    static void disconnect(const QString &connectionName);

    // Starts `python3 -m dbusmock --template name` and waits until it owns `busName`.
    bool startMock(const QString &templateName, const QString &busName);
    void stopMocks();
    // Points DBUS_SESSION_BUS_ADDRESS of this process (and its children) at the bus.
    void exportAddress() const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    std::vector<std::unique_ptr<QProcess>> m_mocks;
};
