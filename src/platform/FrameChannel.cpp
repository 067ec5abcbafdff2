#include "FrameChannel.h"

#include "Log.h"

#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each message: its kind (4 bytes), the payload's size (4 bytes), the payload; big-endian.
constexpr qsizetype headerBytes = 8;


} // namespace

FrameChannel::FrameChannel(int socketDescriptor, QObject *parent)
    : QObject(parent)
    , m_socket(new QLocalSocket(this))
{
    connect(m_socket, &QLocalSocket::readyRead, this, &FrameChannel::readMessages);
    connect(m_socket, &QLocalSocket::disconnected, this, &FrameChannel::end);
    connect(m_socket, &QLocalSocket::errorOccurred, this, &FrameChannel::end);
    // Programs this process starts get no copy: the channel is for the two processes alone,
    // and a copy elsewhere would keep it open after this process ended.
    ::fcntl(socketDescriptor, F_SETFD, FD_CLOEXEC);
    if (!m_socket->setSocketDescriptor(socketDescriptor)) {
        ::close(socketDescriptor);
        m_ended = true;
    }
}

FrameChannel::~FrameChannel()
{
    // No `ended` from the socket's own end.
    m_socket->disconnect(this);
}

bool FrameChannel::isOpen() const
{
    return !m_ended;
}

void FrameChannel::send(quint32 kind, const QByteArray &payload)
{
    if (m_ended)
        return;
    if (payload.size() > maxMessageBytes) {
        Log::write(QStringLiteral("A message to the other process was too large to send "
                                  "(%1 bytes)")
                       .arg(payload.size()));
        return;
    }
    char header[headerBytes];
    qToBigEndian(kind, header);
    qToBigEndian(quint32(payload.size()), header + 4);
    m_socket->write(header, headerBytes);
    m_socket->write(payload);
}

void FrameChannel::flush()
{
    if (m_ended)
        return;
    while (m_socket->bytesToWrite() > 0 && m_socket->waitForBytesWritten(1000)) {
    }
}

void FrameChannel::close()
{
    if (m_ended)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
    m_ended = true;
}

void FrameChannel::readMessages()
{
    while (!m_ended && m_socket->bytesAvailable() >= headerBytes) {
        char header[headerBytes];
        m_socket->peek(header, headerBytes);
        const quint32 kind = qFromBigEndian<quint32>(header);
        const quint32 size = qFromBigEndian<quint32>(header + 4);
        if (qsizetype(size) > maxMessageBytes) {
            Log::write(QStringLiteral("The other process sent a message too large to take "
                                      "(%1 bytes)")
                           .arg(size));
            end();
            return;
        }
        if (m_socket->bytesAvailable() < headerBytes + qsizetype(size))
            return;
        m_socket->skip(headerBytes);
        const QByteArray payload = m_socket->read(size);
        emit received(kind, payload);
    }
}

void FrameChannel::end()
{
    if (std::exchange(m_ended, true))
        return;
    m_socket->disconnect(this);
    m_socket->abort();
    emit ended();
}

std::optional<ChannelSockets> makeChannelSockets()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return std::nullopt;
    return ChannelSockets{ends[0], ends[1]};
}

bool startWithChannel(QProcess &process, int childEnd)
{
    // In the child, between fork and exec: the end becomes descriptor 3, without close on
    // exec (dup2 clears it), whatever number it had.
    process.setChildProcessModifier([childEnd] {
        if (childEnd == childChannelDescriptor) {
            ::fcntl(childEnd, F_SETFD, 0);
        } else {
            ::dup2(childEnd, childChannelDescriptor);
        }
    });
    process.start();
    ::close(childEnd);
    return process.state() != QProcess::NotRunning;
}
