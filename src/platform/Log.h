#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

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

// Text that a peer chose, made fit for one log line: control characters (line breaks
// included) are escaped, so that no peer can forge lines, and text longer than
// maxPeerTextLength characters is cut there, followed by "… (N bytes)" with its full size in
// UTF-8. `utf8Size` is that size when the caller knows it already.
QString peerText(QStringView text, qsizetype utf8Size = -1);
// The same for text that arrived in UTF-8; only its beginning is converted.
QString peerUtf8(QByteArrayView utf8);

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
