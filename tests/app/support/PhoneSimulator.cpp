/*
 * Drives the pelorn-phone program named by PELORN_PHONE, passing the security mode and port before
 * any other arguments. run() executes one command with standard input closed. connect() keeps the
 * process and its input open, so that send() can write JSON lines. Standard output is parsed a
 * line at a time into received messages, and standard error is collected as text.
 */
#include "PhoneSimulator.h"

#include <QTest>

PhoneSimulator::PhoneSimulator(quint16 port, Security security)
    : m_port(port)
    , m_security(security)
{}

PhoneSimulator::~PhoneSimulator()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString PhoneSimulator::programPath()
{
    return qEnvironmentVariable("PELORN_PHONE");
}

QStringList PhoneSimulator::baseArguments() const
{
    return {m_security == Security::plain ? QStringLiteral("--plain") : QStringLiteral("--tls"),
            QStringLiteral("--port"), QString::number(m_port)};
}

int PhoneSimulator::run(const QStringList &arguments)
{
    m_process.start(programPath(), baseArguments() + arguments);
    if (!m_process.waitForStarted())
        return -1;
    // Closing the input tells the program that no messages follow, so a one-shot command can
    // finish.
    m_process.closeWriteChannel();
    if (!waitForExit())
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

bool PhoneSimulator::connect()
{
    // Without a command every line of standard input is one message; while the input stays
    // open, so does the connection.
    m_process.start(programPath(), baseArguments());
    if (!m_process.waitForStarted())
        return false;
    // The connection is detected from the "connected to" text on standard error, polled for up to
    // 20 seconds.
    return QTest::qWaitFor([this] { return errorOutput().contains("connected to"); }, 20'000);
}

void PhoneSimulator::send(const nlohmann::json &message)
{
    // dump() writes compact JSON without newlines, so each message is exactly one input line.
    m_process.write(QByteArray::fromStdString(message.dump()) + '\n');
}

void PhoneSimulator::read()
{
    m_errors += m_process.readAllStandardError();
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        // Parsing without exceptions: a line that is not valid JSON is stored as a discarded value
        // instead of throwing.
        m_received.append(nlohmann::json::parse(line.toStdString(), nullptr, false));
    }
}

QList<nlohmann::json> PhoneSimulator::received()
{
    read();
    return m_received;
}

bool PhoneSimulator::waitForReceived(qsizetype count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return received().size() >= count; }, timeoutMs);
}

QString PhoneSimulator::errorOutput()
{
    read();
    return QString::fromUtf8(m_errors);
}

bool PhoneSimulator::waitForExit(int timeoutMs)
{
    const bool ended = QTest::qWaitFor(
        [this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    // Reads once more after the wait, so output printed just before exit is not lost.
    read();
    return ended;
}
