#include "Log.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include <cerrno>
#include <unistd.h>

namespace Log {

namespace {

constexpr qsizetype defaultCapacity = 4096;
// The bytes that may wait, whatever the number of lines.
constexpr qsizetype maxQueuedBytes = 4 * 1024 * 1024;

// Lives until the process ends: the logging thread may still be writing during exit.
struct Writer
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<QByteArray> lines;
    qsizetype queuedBytes = 0;
    qsizetype capacity = defaultCapacity;
    quint64 dropped = 0;
    bool writing = false;
    int fd = STDOUT_FILENO;

    std::mutex sinkMutex;
    Sink sink;

    Writer()
    {
        std::thread([this] { run(); }).detach();
        std::atexit([] { flush(); });
    }

    void run()
    {
        // Kept across batches and emptied before the writer says it is idle: whoever waits in
        // flush() finds the memory of its lines released too (a fuzz target tells a leak from
        // a line still queued that way).
        std::deque<QByteArray> batch;
        for (;;) {
            quint64 lost = 0;
            int out = STDOUT_FILENO;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return !lines.empty() || dropped > 0; });
                batch.swap(lines);
                queuedBytes = 0;
                lost = std::exchange(dropped, 0);
                writing = true;
                out = fd;
            }
            QByteArray chunk;
            for (const QByteArray &line : batch) {
                chunk.append(line).append('\n');
                if (chunk.size() >= 64 * 1024) {
                    writeAll(out, chunk);
                    chunk.clear();
                }
            }
            // Every line that was dropped came after the lines queued before it.
            if (lost > 0)
                chunk.append(QByteArray::number(lost) + " log lines dropped: the output was "
                                                        "not keeping up\n");
            writeAll(out, chunk);
            chunk = QByteArray();
            batch.clear();
            {
                std::lock_guard lock(mutex);
                writing = false;
            }
            idle.notify_all();
        }
    }

    static void writeAll(int out, const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(out, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // A closed output loses the lines; there is nobody to tell.
            done += n;
        }
    }

    void enqueue(QByteArray line)
    {
        {
            std::lock_guard lock(mutex);
            if (qsizetype(lines.size()) >= capacity
                || queuedBytes + line.size() > maxQueuedBytes) {
                ++dropped;
                return;
            }
            queuedBytes += line.size();
            lines.push_back(std::move(line));
        }
        wake.notify_one();
    }
};

Writer &writer()
{
    static Writer *w = new Writer;
    return *w;
}

void toSink(Writer &w, const QString &line)
{
    std::lock_guard lock(w.sinkMutex);
    if (w.sink)
        w.sink(line);
}

} // namespace

void write(const QString &line)
{
    Writer &w = writer();
    w.enqueue(line.toUtf8());
    toSink(w, line);
}

void writeUtf8(QByteArrayView line)
{
    Writer &w = writer();
    w.enqueue(line.toByteArray());
    std::lock_guard lock(w.sinkMutex);
    if (w.sink)
        w.sink(QString::fromUtf8(line));
}

QString peerText(QStringView text, qsizetype utf8Size)
{
    const bool cut = text.size() > maxPeerTextLength;
    QStringView shown = cut ? text.first(maxPeerTextLength) : text;
    // Never half a surrogate pair.
    if (cut && shown.back().isHighSurrogate())
        shown.chop(1);

    QString result;
    result.reserve(shown.size() + 24);
    for (const QChar c : shown) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u != 0x7f && !(u >= 0x80 && u < 0xa0) && u != 0x2028 && u != 0x2029) {
            result.append(c);
            continue;
        }
        switch (u) {
        case u'\n':
            result.append(u"\\n");
            break;
        case u'\r':
            result.append(u"\\r");
            break;
        case u'\t':
            result.append(u"\\t");
            break;
        default:
            result.append(QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0')));
            break;
        }
    }
    if (cut) {
        const qsizetype bytes = utf8Size >= 0 ? utf8Size : text.toUtf8().size();
        result.append(QStringLiteral("… (%1 bytes)").arg(bytes));
    }
    return result;
}

QString peerUtf8(QByteArrayView utf8)
{
    // A UTF-16 unit takes at most three bytes (four for a pair of two): this is more than
    // the characters shown, which keeps the cut where the whole text would put it.
    const qsizetype enough = (maxPeerTextLength + 1) * 3;
    return peerText(QString::fromUtf8(utf8.first(std::min(utf8.size(), enough))), utf8.size());
}

bool flush(std::chrono::milliseconds timeout)
{
    Writer &w = writer();
    std::unique_lock lock(w.mutex);
    return w.idle.wait_for(lock, timeout, [&w] {
        return w.lines.empty() && w.dropped == 0 && !w.writing;
    });
}

void setSink(Sink s)
{
    Writer &w = writer();
    std::lock_guard lock(w.sinkMutex);
    w.sink = std::move(s);
}

void setOutput(int fileDescriptor)
{
    Writer &w = writer();
    std::lock_guard lock(w.mutex);
    w.fd = fileDescriptor;
}

void setQueueCapacity(qsizetype lines)
{
    Writer &w = writer();
    std::lock_guard lock(w.mutex);
    w.capacity = lines;
}

} // namespace Log
