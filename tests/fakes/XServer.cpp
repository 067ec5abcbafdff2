/*
 * Starts Xvfb when the object is made and learns its display from the number it writes to stdout,
 * which -displayfd 1 selects. A failure leaves the display empty and its reason in error(), so
 * callers must check. The destructor ends the server, and the server also receives SIGTERM if the
 * test process dies. environment() and runInside() let a test run its own program again under this
 * server.
 */
#include "XServer.h"

#include "PrivateBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

XServer::XServer()
{
    PrivateBus::endWithParent(m_process);
    m_process.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1280x800x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_process.waitForStarted(20'000)) {
        m_error = QStringLiteral("Xvfb does not start: ") + m_process.errorString();
        return;
    }
    // It writes its display number once it listens; no event loop is needed to wait.
    const QDeadlineTimer deadline(30'000);
    // The loop also stops if Xvfb exits. The 500 ms waits let it recheck the deadline and the
    // process state.
    while (!m_process.canReadLine() && !deadline.hasExpired()
           && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(500);
    const QString number = QString::fromLatin1(m_process.readLine()).trimmed();
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb gave no display: ")
                  + QString::fromLocal8Bit(m_process.readAllStandardError());
        return;
    }
    // A printed "99" becomes ":99".
    m_display = QLatin1Char(':') + number;
}

XServer::~XServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished();
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

int XServer::runInside(QProcessEnvironment env, const char *stageVariable,
                       const QStringList &arguments)
{
    env.insert(QString::fromLatin1(stageVariable), QStringLiteral("inside"));
    QProcess test;
    test.setProcessEnvironment(env);
    test.setProcessChannelMode(QProcess::ForwardedChannels);
    test.start(QCoreApplication::applicationFilePath(), arguments);
    // Passing -1 waits with no time limit. Because the channels are forwarded, the inner run's
    // output appears in this process's output.
    test.waitForFinished(-1);
    // After a crash the exit code means nothing, so 1 is returned and the outer run still fails.
    return test.exitStatus() == QProcess::NormalExit ? test.exitCode() : 1;
}
