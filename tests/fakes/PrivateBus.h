#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A message bus of the test's own (dbus-daemon with a permissive policy), so that no test
// touches the machine's buses. Ends with the object, and with the test process if that dies.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();

    // Starts the daemon; false (with error()) when it cannot run here.
    bool start();
    QString address() const { return m_address; }
    QString error() const { return m_error; }

    // Children that should not outlive the test: SIGTERM when the test process ends.
    static void endWithParent(QProcess &process);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};
