#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaObject>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <functional>
#include <type_traits>
#include <utility>

// A connection's socket whose reader can be told to wait. While reading is paused the socket
// reports no bytes available, so the WebSocket above it takes no further frame from it: the
// bytes stay in the socket, in the order they came, until reading resumes. Nothing is lost
// or reordered, and the socket keeps its state and signals as usual.
class ReadPausable
{
public:
    virtual ~ReadPausable() = default;
    virtual void setReadingPaused(bool paused) = 0;
    virtual bool isReadingPaused() const = 0;
    // Lets the reader take everything waiting now, at once (the peer went; what it sent
    // still counts).
    virtual void readAllNow() = 0;
};

// An HTTP answer without the cross-origin (Access-Control-*) lines of its header block; what
// follows the block's empty line is kept as it is. Without a complete block, unchanged.
inline QByteArray withoutCorsHeaders(QByteArrayView response)
{
    const qsizetype end = response.indexOf(QByteArrayView("\r\n\r\n"));
    if (end < 0)
        return response.toByteArray();
    QByteArray out;
    out.reserve(response.size());
    // Every header line with its line break; then the empty line and whatever follows.
    for (qsizetype at = 0; at < end + 2;) {
        const qsizetype next = response.indexOf(QByteArrayView("\r\n"), at) + 2;
        const QByteArrayView line = response.sliced(at, next - at);
        if (!line.trimmed().toByteArray().toLower().startsWith("access-control-"))
            out.append(line);
        at = next;
    }
    out.append(response.sliced(end + 2));
    return out;
}

// What is written to a connection's socket, watched.
class WatchedWrites
{
public:
    virtual ~WatchedWrites() = default;
    // `exceeded` is called (from the event loop, once) when more than `bytes` wait to be
    // written to the peer: a peer that does not read is not given memory without bound.
    virtual void setUnsentLimit(qint64 bytes, std::function<void()> exceeded) = 0;
    // Bytes written but not yet taken by the network (before and after encryption).
    virtual qint64 unsentBytes() const = 0;
    // The next header block written (the answer to the WebSocket upgrade) goes out without
    // the cross-origin (CORS) headers that the WebSocket server adds to it: a browser has no
    // business here, and nothing tells it otherwise.
    virtual void stripCorsHeadersFromResponse() = 0;
};

template<typename Socket>
class PausableSocket final : public Socket, public ReadPausable, public WatchedWrites
{
public:
    using Socket::Socket;

    qint64 bytesAvailable() const override
    {
        return m_paused ? 0 : Socket::bytesAvailable();
    }

    void setReadingPaused(bool paused) override
    {
        if (m_paused == paused)
            return;
        m_paused = paused;
        // What came meanwhile raised no signal the reader heard: it is told now, from the
        // event loop, as for fresh bytes.
        if (!paused) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_paused && Socket::bytesAvailable() > 0)
                        emit this->readyRead();
                },
                Qt::QueuedConnection);
        }
    }

    bool isReadingPaused() const override { return m_paused; }

    void readAllNow() override
    {
        const bool wasPaused = std::exchange(m_paused, false);
        if (wasPaused && Socket::bytesAvailable() > 0)
            emit this->readyRead();
    }

    void setUnsentLimit(qint64 bytes, std::function<void()> exceeded) override
    {
        m_unsentLimit = bytes;
        m_exceeded = std::move(exceeded);
        checkUnsent();
    }

    qint64 unsentBytes() const override
    {
        if constexpr (std::is_base_of_v<QSslSocket, Socket>)
            return Socket::bytesToWrite() + Socket::encryptedBytesToWrite();
        else
            return Socket::bytesToWrite();
    }

    void stripCorsHeadersFromResponse() override { m_stripCors = true; }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_stripCors)
            return writeResponse(data, size);
        const qint64 written = Socket::writeData(data, size);
        checkUnsent();
        return written;
    }

private:
    // A header block this long is no answer of ours; it goes out unchanged.
    static constexpr qsizetype maxResponseSize = 16 * 1024;

    qint64 writeResponse(const char *data, qint64 size)
    {
        m_response.append(data, size);
        const qsizetype end = m_response.indexOf("\r\n\r\n");
        if (end < 0 && m_response.size() < maxResponseSize)
            return size;
        m_stripCors = false;
        const QByteArray out = withoutCorsHeaders(m_response);
        m_response = QByteArray();
        if (Socket::writeData(out.constData(), out.size()) < 0)
            return -1;
        checkUnsent();
        return size;
    }

    void checkUnsent()
    {
        if (m_unsentLimit <= 0 || m_overLimit || unsentBytes() <= m_unsentLimit)
            return;
        m_overLimit = true;
        // Not from inside the write: the writer is still at work on this socket.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_exceeded)
                    m_exceeded();
            },
            Qt::QueuedConnection);
    }

    bool m_paused = false;
    qint64 m_unsentLimit = 0;
    bool m_overLimit = false;
    std::function<void()> m_exceeded;
    bool m_stripCors = false;
    QByteArray m_response;
};
