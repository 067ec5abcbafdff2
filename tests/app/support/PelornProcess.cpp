/*
 * Runs the pelorn binary under PELORN_BINARY_DIR as a child with a controlled environment and
 * splits its standard output into lines as they are read. The waiting helpers poll lines() through
 * QTest::qWaitFor, which keeps the event loop running. Lines accumulate for the object's whole
 * life, so a wait also matches a line printed before the wait began.
 */
#include "PelornProcess.h"

#include <QTest>

PelornProcess::PelornProcess(const QString &busAddress, const QString &x11Display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Display variables inherited from the test run are removed, so the child stays headless
    // unless an X display is passed in.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!x11Display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), x11Display);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
}

PelornProcess::~PelornProcess()
{
    // A child still running at destruction is killed and reaped rather than left behind.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString PelornProcess::programPath()
{
    return qEnvironmentVariable("PELORN_BINARY_DIR") + QStringLiteral("/src/pelorn");
}

void PelornProcess::setVariable(const QString &name, const QString &value)
{
    // Changes the environment used by the next start(); a process already running is unaffected.
    QProcessEnvironment env = m_process.processEnvironment();
    env.insert(name, value);
    m_process.setProcessEnvironment(env);
}

bool PelornProcess::start(const QStringList &arguments)
{
    m_process.start(programPath(), arguments);
    return m_process.waitForStarted();
}

QStringList PelornProcess::lines()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    // Only complete lines are kept; a trailing fragment waits in m_pending for its newline, so
    // "ab\ncd" yields "ab" and leaves "cd".
    while ((end = m_pending.indexOf('\n')) >= 0) {
        m_lines.append(QString::fromUtf8(m_pending.left(end)));
        m_pending.remove(0, end + 1);
    }
    return m_lines;
}

bool PelornProcess::waitForLine(const QString &line, int timeoutMs)
{
    return QTest::qWaitFor([&] { return lines().contains(line); }, timeoutMs);
}

bool PelornProcess::waitForLineStartingWith(const QString &prefix, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            const QStringList all = lines();
            return std::any_of(all.cbegin(), all.cend(),
                               [&](const QString &line) { return line.startsWith(prefix); });
        },
        timeoutMs);
}

int PelornProcess::terminate(int timeoutMs)
{
    m_process.terminate();
    return waitForExit(timeoutMs);
}

int PelornProcess::waitForExit(int timeoutMs)
{
    if (!QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; },
                         timeoutMs)) {
        return -1;
    }
    // Reads the last output, so lines() holds everything printed before exit.
    lines();
    // A crash also gives -1, the same as a timeout.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}
