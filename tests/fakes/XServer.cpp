#include "XServer.h"

#include "PrivateBus.h"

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
    while (!m_process.canReadLine() && !deadline.hasExpired()
           && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(500);
    const QString number = QString::fromLatin1(m_process.readLine()).trimmed();
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb gave no display: ")
                  + QString::fromLocal8Bit(m_process.readAllStandardError());
        return;
    }
    m_display = QLatin1Char(':') + number;
}

XServer::~XServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished();
}
