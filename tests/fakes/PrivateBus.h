#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A message bus of the test's own (dbus-daemon with a permissive policy, eavesdropping
// included, and no service activation, so nothing of the machine's starts on it), so that no
// test touches the machine's buses. Ends with the object, and with the test process if that
// dies.
class PrivateBus
{
public:
    // The bus the daemon plays; only the type it reports differs.
    enum class Kind { system, session };

    explicit PrivateBus(Kind kind = Kind::system);
    ~PrivateBus();

    // Starts the daemon; false (with error()) when it cannot run here. After stop() it
    // starts again on the same socket, with a new address (the bus's id differs).
    bool start();
    // Ends the daemon: every connection to it is lost.
    void stop();
    QString address() const { return m_address; }
    QString error() const { return m_error; }

    // Children that should not outlive the test: SIGTERM when the test process ends.
    static void endWithParent(QProcess &process);

private:
    const Kind m_kind;
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};
