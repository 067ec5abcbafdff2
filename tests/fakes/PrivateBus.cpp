/*
 * Runs a dbus-daemon of its own from a temporary folder. start() writes a config there that names
 * a socket in the same folder and the bus type, launches the daemon on it, and takes the first
 * line the daemon prints as the bus address. stop() ends the daemon and clears the address, and
 * the destructor calls stop(), so the daemon does not outlive the object. endWithParent() is also
 * used for other test children, such as the X server.
 */
#include "PrivateBus.h"

#include <QDeadlineTimer>
#include <QFile>

#include <csignal>
#include <sys/prctl.h>

namespace {
// Generous: only reached when something is broken, and sanitizers slow everything down.
constexpr int patience = 60'000;
} // namespace

PrivateBus::PrivateBus(Kind kind)
    : m_kind(kind)
{
}

PrivateBus::~PrivateBus()
{
    stop();
}

void PrivateBus::stop()
{
    // On a daemon that never started, stop() only clears the address.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        // terminate() asks for a clean exit. After 5 s, kill() forces one, and the unbounded wait
        // below reaps the process either way.
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished();
    }
    m_address.clear();
}

void PrivateBus::endWithParent(QProcess &process)
{
    // The modifier runs in the child after fork and before exec. PR_SET_PDEATHSIG makes the kernel
    // send SIGTERM to the child when the test process dies, even by a crash.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

bool PrivateBus::start()
{
    // The folder is created with the object; it is invalid only if that failed.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QString socket = m_dir.filePath(QStringLiteral("bus"));
    // %1 is the socket path and %2 the bus type, filled in by the arg() call below.
    file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>%2</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow receive_sender="*"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
)")
                   .arg(socket, m_kind == Kind::session ? QStringLiteral("session")
                                                        : QStringLiteral("system"))
                   .toUtf8());
    file.close();

    endWithParent(m_daemon);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                    QStringLiteral("--config-file=") + config});
    if (!m_daemon.waitForStarted(patience)) {
        m_error = QStringLiteral("dbus-daemon: ") + m_daemon.errorString();
        return false;
    }
    const QDeadlineTimer deadline(patience);
    // Waits for a whole line, since the address may arrive in pieces. Each wait gets only the
    // remaining time, so all the waits together stay within patience. A failed wait, as when the
    // daemon exits, ends the loop.
    while (!m_daemon.canReadLine() && !deadline.hasExpired()) {
        if (!m_daemon.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    // No address means the daemon failed, so its stderr is kept as the reason.
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon printed no address: ")
                  + QString::fromUtf8(m_daemon.readAllStandardError());
        return false;
    }
    return true;
}
