/*
 * Builds i3-ipc messages and talks to the sway or i3 socket without blocking. moveX11Window stores
 * a command and sets the attempts, send writes it, and onReadyRead cuts complete replies out of
 * m_reply and hands each to onReply. A failed run_command reply schedules send again after
 * m_retryInterval while attempts remain; otherwise finished reports the result. The socket is made
 * on the first write and dropped on any socket error, and the next write then makes a new one.
 * requestUsableArea shares the same socket and reply buffer and is answered through
 * usableAreaKnown.
 */
#include "SwayWindowMover.h"

#include "Log.h"

#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <nlohmann/json.hpp>

namespace {

constexpr char magic[] = "i3-ipc";
constexpr int magicSize = 6;
// Header: the six magic bytes, then a 32-bit payload length and a 32-bit message type, so 14 bytes
// come before the payload.
constexpr int headerSize = magicSize + 8;
// Commands sent per move: the first one plus up to four retries.
constexpr int attempts = 5;
constexpr quint32 runCommand = 0;
constexpr quint32 getWorkspaces = 1;
// A reply is a short JSON array; anything larger is not the compositor.
constexpr quint32 largestReply = 64 * 1024;

} // namespace

SwayWindowMover::SwayWindowMover(QString socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
}

SwayWindowMover::~SwayWindowMover() = default;

QString SwayWindowMover::sessionSocket()
{
    const QString sway = qEnvironmentVariable("SWAYSOCK");
    // SWAYSOCK wins when both are set; with neither set the path is empty, which makes the mover
    // unavailable.
    return sway.isEmpty() ? qEnvironmentVariable("I3SOCK") : sway;
}

QByteArray SwayWindowMover::message(quint32 type, const QByteArray &payload)
{
    // Example: an empty get_workspaces payload yields the magic, length 0 and type 1, 14 bytes in
    // all.
    QByteArray message(magic, magicSize);
    char numbers[8];
    // The compositor reads the header in its own byte order: the same machine's.
    qToUnaligned<quint32>(quint32(payload.size()), numbers);
    qToUnaligned<quint32>(type, numbers + 4);
    message.append(numbers, sizeof numbers);
    message.append(payload);
    return message;
}

QByteArray SwayWindowMover::runCommandMessage(const QByteArray &command)
{
    return message(runCommand, command);
}

void SwayWindowMover::requestUsableArea()
{
    if (isAvailable())
        write(message(getWorkspaces, {}));
}

void SwayWindowMover::moveX11Window(quint32 windowId, const QPoint &position)
{
    if (!isAvailable())
        return;
    // Overwrites any pending command and resets the attempts, so a retry already scheduled sends
    // this new command. Example: window 4194309 at (10, 20) gives "[id=4194309] move absolute
    // position 10 20".
    m_command = QByteArrayLiteral("[id=") + QByteArray::number(windowId)
                + QByteArrayLiteral("] move absolute position ") + QByteArray::number(position.x())
                + ' ' + QByteArray::number(position.y());
    m_attemptsLeft = attempts;
    send();
}

void SwayWindowMover::send()
{
    if (m_attemptsLeft <= 0)
        return;
    // Counted before writing; onReply retries only while this stays above zero.
    --m_attemptsLeft;
    write(runCommandMessage(m_command));
}

void SwayWindowMover::write(const QByteArray &message)
{
    if (!m_socket) {
        // Made lazily, so a mover that never writes opens no socket.
        m_socket = std::make_unique<QLocalSocket>();
        connect(m_socket.get(), &QLocalSocket::readyRead, this, &SwayWindowMover::onReadyRead);
        connect(m_socket.get(), &QLocalSocket::errorOccurred, this, [this] {
            Log::write(QStringLiteral("Compositor IPC: ") + m_socket->errorString());
            // Released and deleted later because the socket is still emitting this signal; the
            // next write then builds a fresh socket.
            m_socket.release()->deleteLater();
            m_reply.clear();
            m_attemptsLeft = 0;
            emit finished(false);
        });
    }
    if (m_socket->state() == QLocalSocket::UnconnectedState)
        m_socket->connectToServer(m_socketPath);
    // A socket that is not there fails at once.
    if (m_socket)
        m_socket->write(message);
}

void SwayWindowMover::onReadyRead()
{
    m_reply.append(m_socket->readAll());
    while (m_reply.size() >= headerSize) {
        // The length is read before the magic check but used only after it; a length above
        // largestReply marks a foreign peer.
        const quint32 length = qFromUnaligned<quint32>(m_reply.constData() + magicSize);
        if (!m_reply.startsWith(QByteArray(magic, magicSize)) || length > largestReply) {
            Log::write(
                QStringLiteral("Compositor IPC: an answer that is not sway's; not asking again"));
            m_reply.clear();
            m_attemptsLeft = 0;
            m_socket->abort();
            emit finished(false);
            return;
        }
        // Incomplete message: the partial bytes stay in m_reply until more data arrives.
        if (quint32(m_reply.size()) < headerSize + length)
            return;
        const quint32 type = qFromUnaligned<quint32>(m_reply.constData() + magicSize + 4);
        const QByteArray payload = m_reply.mid(headerSize, length);
        m_reply.remove(0, headerSize + length);
        onReply(type, payload);
        // Stops if the socket was released while the reply was handled; otherwise loops on for
        // further complete messages in the buffer.
        if (!m_socket)
            return;
    }
}

void SwayWindowMover::onReply(quint32 type, const QByteArray &payload)
{
    // Parsed without exceptions: invalid JSON gives a discarded value, which fails every is_array
    // check below.
    const nlohmann::json answer = nlohmann::json::parse(payload.constData(),
                                                        payload.constData() + payload.size(),
                                                        nullptr, false);
    if (type == getWorkspaces) {
        if (!answer.is_array())
            return;
        // Only the first focused workspace counts; a missing or non-object rect ends the search
        // without a signal.
        for (const nlohmann::json &workspace : answer) {
            if (!workspace.is_object() || !workspace.value("focused", false))
                continue;
            const nlohmann::json rect = workspace.value("rect", nlohmann::json());
            if (!rect.is_object())
                return;
            const auto number = [&rect](const char *key) {
                const nlohmann::json value = rect.value(key, nlohmann::json());
                // Missing or non-integer fields become -1, which the check below rejects; e.g. x
                // 0, y 30, width 1920, height 1050 gives QRect(0, 30, 1920, 1050).
                return value.is_number_integer() ? value.get<int>() : -1;
            };
            const QRect area(number("x"), number("y"), number("width"), number("height"));
            if (area.x() >= 0 && area.y() >= 0 && area.width() > 0 && area.height() > 0)
                emit usableAreaKnown(area);
            return;
        }
        return;
    }
    if (type != runCommand)
        return;
    bool moved = false;
    // The reply is an array with one object per command; only the first object's success counts,
    // and any other shape counts as not moved.
    if (answer.is_array() && !answer.empty() && answer.front().is_object())
        moved = answer.front().value("success", false);
    if (!moved && m_attemptsLeft > 0) {
        // Not managed yet: the window maps a moment after Pelorn shows it.
        QTimer::singleShot(m_retryInterval, this, &SwayWindowMover::send);
        return;
    }
    // Reached on success or once attempts run out: with five attempts, the fifth failed reply
    // reports false.
    emit finished(moved);
}
