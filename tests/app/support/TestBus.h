#pragma once

#include "fakes/PrivateBus.h"

#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <memory>
#include <vector>

// A session bus of the test's own (a PrivateBus), and fake services on it from
// python3-dbusmock templates.
class TestBus
{
public:
    TestBus();
    ~TestBus();

    bool isRunning() const { return !address().isEmpty(); }
    QString address() const { return m_bus.address(); }
    // A connection of this test process to the bus, under a name of its own. Connections
    // are best made once per test: Qt may confuse a closed one with a new one made right
    // after it.
    QDBusConnection connect(const QString &connectionName);
    static void disconnect(const QString &connectionName);

    // Starts `python3 -m dbusmock --template name` and waits, watching through `bus`, until
    // it owns `busName`. `parameters` is the template's JSON parameters, if any.
    bool startMock(const QString &templateName, const QString &busName, QDBusConnection bus,
                   const QString &parameters = {});
    // Stops the fake services and waits until `busName` has no owner any more.
    void stopMocks(const QString &busName, QDBusConnection bus);
    // Ends the daemon (and with it every connection to it and the fake services), or starts
    // it again, with a new address.
    void stopDaemon();
    bool startDaemon();
    // Points DBUS_SESSION_BUS_ADDRESS of this process (and its children) at the bus.
    void exportAddress() const;

private:
    void stopAll();

    PrivateBus m_bus;
    std::vector<std::unique_ptr<QProcess>> m_mocks;
};
