#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

// Diagnostics are single plain lines on standard output: no time stamp, no level.
namespace Log {

// Writes one line and flushes it. Safe to call from any thread.
void write(const QString &line);
// The same for a line already in UTF-8, which spares busy paths a conversion.
void writeUtf8(QByteArrayView line);

// Tests observe the lines through a sink; the line still goes to standard output.
using Sink = std::function<void(const QString &line)>;
void setSink(Sink sink);

} // namespace Log
