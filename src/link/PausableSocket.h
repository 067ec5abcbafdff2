#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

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

template<typename Socket>
class PausableSocket final : public Socket, public ReadPausable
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

private:
    bool m_paused = false;
};
