#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <QHash>
#include <QVarLengthArray>

#include <chrono>
#include <functional>

// Diagnostics are single plain lines on standard output: no time stamp, no level.
//
// Lines are queued and written by one logging thread, so a slow or blocked standard output
// never holds up the thread that logs. The queue is bounded: when it is full, lines are
// dropped and counted, and the count is written once there is room again.
namespace Log {

// Peer-supplied text longer than this many characters is cut in log lines.
constexpr qsizetype maxPeerTextLength = 1024;

// Queues one line; never waits for the output. Safe to call from any thread.
void write(const QString &line);
// The same for a line already in UTF-8, which spares busy paths a conversion.
void writeUtf8(QByteArrayView line);

// Text that a peer chose, made fit for one log line: control characters (line breaks and
// terminal escapes included) and invisible format characters (bidirectional overrides and
// isolates, zero-width characters) are escaped as \uXXXX (\UXXXXXXXX beyond the 16-bit
// range), so that no peer can forge lines or make a line read otherwise than it is written;
// text longer than maxPeerTextLength characters is cut there, followed by "… (N bytes)" with
// its full size in UTF-8. `utf8Size` is that size when the caller knows it already.
QString peerText(QStringView text, qsizetype utf8Size = -1);
// The same; text that needs no change is handed back shared, not copied.
QString peerText(const QString &text, qsizetype utf8Size = -1);
// The same for text that arrived in UTF-8; only its beginning is converted.
QString peerUtf8(QByteArrayView utf8);

// A line put together in UTF-8 where lines are many (one per message from the phone): one of
// usual length takes no memory of its own; writeUtf8() takes it.
using LineBuffer = QVarLengthArray<char, 256>;
// Appends `text` to `line` in UTF-8 as peerText() shows it.
void appendPeerText(LineBuffer &line, QStringView text);

// Lines that an outside party can make us write again and again (a device that reconnects in
// a loop): at most `burst` lines per key in each `window`. The lines held back are counted,
// and the count goes with the next line written for that key. Keys are few and short (an
// address and a kind of event); at most maxKeys are tracked, any more share one. Used on one
// thread.
class Throttle
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr qsizetype maxKeys = 1024;

    Throttle(int burst, std::chrono::milliseconds window, Clock clock = {});

    // Writes `line` unless its key is over its share; says whether it was written.
    bool write(const QString &key, const QString &line);

private:
    struct Entry
    {
        std::chrono::steady_clock::time_point windowStart;
        int written = 0;
        quint64 held = 0;
    };
    std::chrono::steady_clock::time_point now() const;
    void forgetOld(std::chrono::steady_clock::time_point now);

    int m_burst;
    std::chrono::milliseconds m_window;
    Clock m_clock;
    QHash<QString, Entry> m_entries;
};

// Waits until the queued lines are written, at most `timeout`. Done at exit as well.
bool flush(std::chrono::milliseconds timeout = std::chrono::seconds(2));

// Tests observe the lines through a sink, called as each line is queued; the line still
// goes to standard output.
using Sink = std::function<void(const QString &line)>;
void setSink(Sink sink);

// Tests: where lines go (a file descriptor; standard output by default) and how many may
// wait before lines are dropped.
void setOutput(int fileDescriptor);
void setQueueCapacity(qsizetype lines);

} // namespace Log
