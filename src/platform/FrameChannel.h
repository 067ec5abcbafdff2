#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>
#include <optional>

class QLocalSocket;
class QProcess;

// Messages between Pelorn and a process of its own over a connected stream socket: each send
// arrives whole and in order as one `received`, with its kind. Reading never waits: a message
// is taken once all of it is there. A message larger than `maxMessageBytes`, or bytes that
// are not a message, end the channel (`ended`), as the other side closing it does.
class FrameChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maxMessageBytes = 64 * 1024 * 1024;

    // Takes over `socketDescriptor`, a connected stream socket (one end of a socket pair).
    explicit FrameChannel(int socketDescriptor, QObject *parent = nullptr);
    ~FrameChannel() override;

    bool isOpen() const;
    // Queues the message; it leaves as the event loop runs. Nothing once the channel ended.
    void send(quint32 kind, const QByteArray &payload = {});
    // Writes what is queued before returning, for a side that is about to end.
    void flush();
    void close();

signals:
    void received(quint32 kind, const QByteArray &payload);
    void ended();

private:
    void readMessages();
    void end();

    QLocalSocket *m_socket;
    bool m_ended = false;
};

// A socket pair for a child process: `parentEnd` stays here, `childEnd` is for the child,
// which finds it as `childDescriptor` (set by startWithChannel). Both close on exec in this
// process. Gives nothing when the system refuses.
struct ChannelSockets
{
    int parentEnd = -1;
    int childEnd = -1;
};
std::optional<ChannelSockets> makeChannelSockets();

// The descriptor number a child started by startWithChannel finds its end under.
inline constexpr int childChannelDescriptor = 3;

// Starts `process` (program and arguments set) with `childEnd` as its descriptor 3, and
// closes that end here once the child has it. Returns whether the start began.
bool startWithChannel(QProcess &process, int childEnd);
